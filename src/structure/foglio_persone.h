#pragma once
// Hands the lists of the person windows to the spreadsheet window: a fresh
// sheet, every cell as text, then shown or passed to the external program as
// the parameters say.

#include <QStringList>
#include <QVector>

class F1Book;

// The general list of names: the rows from row 1 (headings first), column 1;
// column widths fitted over the rows and columns 1 to 13.
void scrivi_nominativi(F1Book& b, const QVector<QStringList>& righe);
// The list of owners and tenants: rows from row 1 (title, empty row,
// headings, persons); rows 1 to 3 in Arial 10 bold; widths fitted from row 2.
void scrivi_elenco_condomini(F1Book& b, const QVector<QStringList>& righe);

// The same on the spreadsheet window (false when the user kept the sheet open).
bool copia_nominativi_nel_foglio(const QVector<QStringList>& righe);
bool carica_elenco_condomini_nel_foglio(const QVector<QStringList>& righe);
