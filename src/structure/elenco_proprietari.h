#pragma once
// The list of the owners and tenants of the current management, in name
// order, with the columns the user ticks: printed, or as spreadsheet rows.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// Name, address, postal code, city, province, tax code, telephone, second
// telephone, fax: true when the column is part of the list.
using ColonneElenco = std::array<bool, 9>;

// The printed line of one person (values), or the heading line.
QString riga_elenco_condomini(const QStringList& valori, const ColonneElenco& colonne);
QString intestazione_elenco_condomini(const ColonneElenco& colonne);

// Prints the list (preview first when asked). False when printing failed.
bool stampa_elenco_condomini(const ColonneElenco& colonne, bool anteprima);

// The spreadsheet's rows from row 1: the title, an empty row, the headings of
// the ticked columns, then one row per person.
QVector<QStringList> righe_foglio_elenco_condomini(const ColonneElenco& colonne);
