#pragma once
// Hands the lists of the person windows to the spreadsheet window: a fresh
// sheet, every cell as text, then shown or passed to the external program as
// the parameters say.

#include <QStringList>
#include <QVector>

// The general list of names: the rows from row 1 (headings first), column 1;
// column widths fitted over the rows and columns 1 to 13.
void copia_nominativi_nel_foglio(const QVector<QStringList>& righe);
// The list of owners and tenants: rows from row 1 (title, empty row,
// headings, persons); rows 1 to 3 in Arial 10 bold; widths fitted from row 2.
void carica_elenco_condomini_nel_foglio(const QVector<QStringList>& righe);
