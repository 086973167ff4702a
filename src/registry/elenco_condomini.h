#pragma once
// The list of condominiums as it goes to the spreadsheet.

#include <QString>
#include <QStringList>
#include <vector>

// The codes of the registry in the order of its name index (nameless slots left out).
QStringList codici_elenco_condomini();
// Row 1 the headings, row 2 empty, then one condominium per code in the
// given order: name, address, city, province, postal code, tax code. A code
// whose record cannot be read is left out.
std::vector<QStringList> righe_elenco_condomini(const QStringList& codici);
