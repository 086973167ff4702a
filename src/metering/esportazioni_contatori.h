#pragma once
// The copy of the water window's unit rows into the spreadsheet ("C&opia"):
// one sheet row per unit from row 4 under the headings of row 3, texts for the
// unit and the person charged, numbers for the readings, the consumption and
// every amount of the bill (an empty cell gives 0). A supercondominium's sheet
// starts with the building's name. Only the rows are read, never a data file.

#include <QString>
#include <vector>

#include "righe_contatore.h"

class F1Book;

// Fills an empty sheet: the headings (the accessory groups' names as typed,
// empty ones included), the rows, the number format of the currency
// ("#.##0,00" in euro, "#.##0" in lire), the fitted widths and the active cell.
void riempi_foglio_consumi(F1Book& b, const std::vector<RigaContatore>& righe,
                           const QString& nome_accessorie_1, const QString& nome_accessorie_2,
                           bool con_edificio, bool euro);

// "C&opia": for a supercondominium hands over to esporta_consumi_acqua_edifici;
// otherwise fills a new sheet without the building's column, left in the
// spreadsheet window or handed to the external spreadsheet program as the
// parameters say. False when the user kept a sheet with unsaved changes
// (nothing is written then).
bool esporta_consumi(const std::vector<RigaContatore>& righe, const QString& nome_accessorie_1,
                     const QString& nome_accessorie_2);
// The same sheet with "Edificio" as its first column.
bool esporta_consumi_acqua_edifici(const std::vector<RigaContatore>& righe, const QString& nome_accessorie_1,
                                   const QString& nome_accessorie_2);
