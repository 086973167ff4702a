#pragma once
// The water bills: one bill per unit row whose total (column 17) is not 0,
// printed from the rows as they stand (nothing is computed here and no data
// file is read), either each on a page of its own or two to a sheet. The
// labels are 23 characters and every value ends in the 11-character field after
// them, so the figures stand in one column under the rules; a figure longer
// than its field is printed whole, still ending in the field's last column.

#include <QString>
#include <QStringList>
#include <vector>

#include "righe_contatore.h"

class VSPrinter;

// What the tab "Stampa" holds at the click of "&Stampa". Every part starts
// ticked, as the tab does when the window opens.
struct OpzioniBollette {
    QString intestazione; // the bill's heading line, printed also when empty
    bool intestazione_condominio = true;
    bool lettura_precedente = true;
    bool lettura_attuale = true;
    bool consumo = true;
    bool importo_consumo = true;
    bool quota_fissa = true;
    // The accessory groups: whether they print and the caption of their tick.
    bool accessorie_1 = true;
    QString nome_accessorie_1;
    bool accessorie_2 = true;
    QString nome_accessorie_2;
    bool totale_importi = true;
    bool iva = true;
    bool totale = true;
    QStringList note; // the note lines, in order; empty ones are left out
    bool anteprima = false;
};

// Whether a row gets a bill: its total is not 0 (an empty total is 0).
bool riga_da_fatturare(const RigaContatore& r);

// The lines of one row's bill, in euro or in lire; the condominium's heading
// comes from the current condominium's record.
QStringList righe_bolletta(const RigaContatore& r, const OpzioniBollette& o, bool euro);

// Writes the bills of `righe` into a document already begun: each bill on a
// page of its own, or two to a sheet (four empty lines after the first bill of
// a sheet, a page break after every second printed bill).
void scrivi_bollette(VSPrinter& stampa, const std::vector<RigaContatore>& righe, const OpzioniBollette& o,
                     bool due_per_foglio);

// The print of "&Stampa" through the preview's component: with "Anteprima"
// the preview is shown modally, otherwise the bills go to the current printer.
// Rows without a bill (none calculated yet) print nothing and say so. False
// when nothing was printed (the user has been told).
bool stampa_bollette(const std::vector<RigaContatore>& righe, const OpzioniBollette& o);
bool stampa_bollette_due_per_foglio(const std::vector<RigaContatore>& righe, const OpzioniBollette& o);
