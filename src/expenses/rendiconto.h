#pragma once
// The expense statement of the management: each expense item's total,
// grouped by the item's category or by its allocation table, or every
// expense movement grouped by item; printed or in the spreadsheet. The row
// list, the by-item print and the by-item sheet also serve the credits
// report, which fills the rows with its own items and movements. Nothing here
// needs a window.

#include <QString>
#include <optional>
#include <vector>

#include "valuta.h"

class F1Book;
class VSPrinter;

struct RigaRendiconto {
    QString gruppo;    // category, table name, or (a movement) its date "yyyymmdd"
    QString etichetta; // the item
    QString testo;     // a movement's description
    QString codice;    // the table name, or a movement's supplier code
    Valuta importo;
};
using RigheRendiconto = std::vector<RigaRendiconto>;

// The loaders; nothing when a file could not be read (reported). Expenses are
// the movements of kinds below 5 with an "Avere"; items of kinds 0 and 1 are
// listed.
// One row per item in category order, with its total.
std::optional<RigheRendiconto> carica_voci_per_categoria();
// One row per item with its table's name ("Spese individuali" for individual
// items) and its total, in name order: sort with ordina_per_tabella.
std::optional<RigheRendiconto> carica_voci_per_tabella();
// One row per expense movement, in date order: sort with ordina_per_voce.
std::optional<RigheRendiconto> carica_movimenti_spesa();

// Stable sorts comparing the fields in turn, by character code: table, then
// item; item, then description, then date.
void ordina_per_tabella(RigheRendiconto& righe);
void ordina_per_voce(RigheRendiconto& righe);

// The title line of the print: the heading centred on 40 (half its length
// without outer blanks, a half going to the even number).
QString titolo_centrato(const QString& intestazione);

// The printed layouts, written into a document already started.
void stampa_per_voce(VSPrinter& stampa, const RigheRendiconto& righe, const QString& intestazione);
void stampa_per_tabella(VSPrinter& stampa, const RigheRendiconto& righe, const QString& intestazione);
// The sheet layouts. foglio_dettagliato reads each supplier's name once.
void foglio_per_voce(F1Book& foglio, const RigheRendiconto& righe, const QString& intestazione);
void foglio_per_tabella(F1Book& foglio, const RigheRendiconto& righe, const QString& intestazione);
void foglio_dettagliato(F1Book& foglio, const RigheRendiconto& righe, const QString& intestazione);

enum class TipoRendiconto { PerVoce, PerTabella, Dettagliato };
// Loads, sorts and prints (preview first when asked); the detailed statement
// is not printed. False when nothing was printed.
bool stampa_rendiconto(TipoRendiconto tipo, const QString& intestazione, bool anteprima);
// Loads, sorts and fills the spreadsheet (shown, or handed to the external
// program). False when nothing was loaded.
bool rendiconto_nel_foglio(TipoRendiconto tipo, const QString& intestazione);
