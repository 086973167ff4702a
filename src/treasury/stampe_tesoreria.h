#pragma once
// The movement reports of the treasury: a bank account's movements, the cash
// journal and a fund's movements, each on paper (through the preview or
// straight to the printer) or in the spreadsheet. The builders write into a
// print component or a workbook given to them; the others run the report.

#include <QString>
#include <vector>

#include "movimenti_tesoreria.h"

class F1Book;
class VSPrinter;

// Paper: the seven-line heading, the lines, a new page with the heading again
// whenever the count of lines passes righe_stampa.
void scrivi_movimenti_conto(VSPrinter& stampa, const QString& nome_conto, const std::vector<RigaMovimento>& righe);
void scrivi_giornale_cassa(VSPrinter& stampa, const std::vector<RigaMovimento>& righe);
void scrivi_movimenti_fondo(VSPrinter& stampa, const QString& nome_fondo, const std::vector<RigaMovimento>& righe);

// Sheet: title in row 1, headings in row 3, a row per line from row 4.
void riempi_foglio_movimenti_conto(F1Book& b, const QString& nome_conto, const std::vector<RigaMovimento>& righe);
void riempi_foglio_giornale_cassa(F1Book& b, const std::vector<RigaMovimento>& righe);
void riempi_foglio_movimenti_fondo(F1Book& b, const QString& nome_fondo, const std::vector<RigaMovimento>& righe);

// The reports as the windows run them. False when nothing was produced (the
// account or fund could not be read, printing failed or a sheet with unsaved
// changes was kept).
bool stampa_movimenti_conto(const QString& codice, const QString& nome_conto, const Periodo& periodo,
                            bool anteprima);
bool carica_foglio_movimenti(const QString& codice, const QString& nome_conto, const Periodo& periodo);
bool stampa_giornale_cassa(const Periodo& periodo, bool anteprima);
bool carica_foglio_giornale_cassa(const Periodo& periodo);
bool stampa_movimenti_fondo(const QString& nome_fondo, bool anteprima);
bool carica_foglio_movimenti_fondo(const QString& nome_fondo);
