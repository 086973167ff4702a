#pragma once
// A sheet shaped like the program's long statements: a bold title centred
// across the columns, bold headings with borders, rows of dates, names and
// codes, amounts in two number formats (some negative, some -0), a column in
// a serif italic, and every 25 rows a bold subtotal row whose label is
// centred across three cells. The same rows each time (no randomness).

class F1Book;

// Fills `righe` data rows (plus title, headings and subtotals) over 12 columns.
void riempi_foglio_prova(F1Book& b, int righe);
