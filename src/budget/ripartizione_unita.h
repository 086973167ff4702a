#pragma once
// The allocation print per unit: the budget allocated afresh over the units
// (their three budget fields refilled) and one sheet row per unit with its
// location, owner and tenant, their shares and one instalment of each.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "records/records.h"
#include "ripartizione.h"
#include "valuta.h"

class F1Book;

// The eleven columns, in the order of their boxes.
enum ColonnaRipartizione {
    COL_DESCRIZIONE,
    COL_SCALA,
    COL_PIANO,
    COL_INTERNO,
    COL_PROPRIETARIO,
    COL_INQUILINO,
    COL_IMPORTO_PROPRIETARIO,
    COL_IMPORTO_INQUILINO,
    COL_NUMERO_RATE,
    COL_RATA_PROPRIETARIO,
    COL_RATA_INQUILINO,
    NUMERO_COLONNE_RIPARTIZIONE
};
using ColonneRipartizione = std::array<bool, NUMERO_COLONNE_RIPARTIZIONE>;

// The boxes' captions and the heading cells.
const QStringList& caselle_ripartizione();
const QStringList& intestazioni_ripartizione();

// Clears Unita.preventivo_proprietario, preventivo_inquilino and
// preventivo_inquilino_copia of every unit and allocates the budget lines
// "00000" to "01000" (up to the first missing key) into them, as one action;
// a line whose item is missing is left out, after its message, which comes
// before the action with the engine's own. The units as written, in key
// order; nullopt when nothing was written (the user has been told).
std::optional<std::vector<std::pair<QString, Unita>>> ripartisci_preventivo();

// One instalment of a share: share / numero_rate to currency, rounded as the
// stored Gestione.arrotondamento says; 0 with instalments by percentages or
// with no instalments.
Valuta rata_ripartizione(double quota, const Gestione& g);

// The persons' names by code, read once from "pp".
std::map<QString, QString> nominativi();

// Fills an empty sheet: title, the headings of the ticked columns (per
// building in a supercondominium), one row per unit, the currency's number
// format, fitted columns, A1 active. A unit naming a person not in `nomi`
// shows "Un nominativo non risulta più registrato" and an empty name.
void foglio_ripartizione(F1Book& foglio, const std::vector<std::pair<QString, Unita>>& unita,
                         const Gestione& g, const ColonneRipartizione& colonne,
                         const std::map<QString, QString>& nomi);

// What a sheet per unit shows besides the units, for the budget whose shares
// it lists: the title, the unit fields of the shares, the number of
// instalments, one instalment of a share, and whether a registered takeover
// names the incoming owner or tenant in place of the current one.
struct SchemaRipartizioneUnita {
    QString titolo;
    Accumulatori quote = ACCUMULATORI_PREVENTIVO;
    double numero_rate = 0;
    std::function<Valuta(double quota)> rata;
    bool subentranti = false;
};
void foglio_ripartizione(F1Book& foglio, const std::vector<std::pair<QString, Unita>>& unita,
                         const SchemaRipartizioneUnita& schema, const ColonneRipartizione& colonne,
                         const std::map<QString, QString>& nomi);

// The run of "OK": the allocation, then the sheet through the spreadsheet window.
void stampa_ripartizione(const ColonneRipartizione& colonne);
