#pragma once
// The address book's list: the owners and tenants or the suppliers of the
// current management who have a telephone number, in name order.

#include <QStringList>
#include <QVector>

// The six headings of the list and their widths in twips.
QStringList intestazioni_rubrica();
QVector<int> larghezze_rubrica();
// One row per record with a first or second telephone: name, telephone,
// second telephone, city, address, fax. Opens and closes "pp" or "ff".
QVector<QStringList> elenco_rubrica(bool fornitori);
// Columns whose double click dials the cell: the telephones and the fax.
bool colonna_componibile(int colonna);
