#pragma once
// Printing the spreadsheet: the used range cut into pages (down the rows,
// then across the columns), each page with the sheet's header and footer, margins,
// orientation and, when asked, grid lines.

#include <QString>
#include <vector>

#include "F1Book.h"

class QPrinter;

// The cell ranges of the pages, in printing order, for a printable area of
// the given size in sheet pixels (1/96 inch at 100%).
std::vector<Intervallo> pagine_foglio(const F1Book& libro, double larghezza, double altezza);

// A header or footer with its codes replaced: "&A" the sheet's name, "&P" the
// page number, "&N" the number of pages, "&D" the date, "&&" an ampersand;
// the section codes "&L", "&C", "&R" are dropped.
QString testo_intestazione_foglio(const QString& codice, const F1Book& libro, int pagina, int pagine);

// Prints the sheet on a printer already chosen; returns the pages printed
// (0 when the printer could not start).
int stampa_foglio(const F1Book& libro, QPrinter& stampante);
