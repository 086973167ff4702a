#pragma once
// The two expense statistics, loaded into the spreadsheet: the year's
// expenses by item, largest first with each item's share of the total; and
// each budgeted item against what was spent, in full and pro rata to the part
// of the period gone by. Both read the journal once and write no record.

#include <QString>
#include <functional>
#include <vector>

#include "valuta.h"

class F1Book;

// Progress: value and maximum (the items plus the counter "mc").
using AvanzamentoStatistica = std::function<void(int valore, int massimo)>;

// ---------------------------------------------------------------- expenses by item

struct TotaleVoce {
    QString descrizione;
    Valuta totale;
};

// Every ordinary and individual item ("spe", description order) with the sum
// of `Movimento.avere` of its expense movements (kinds below 5, amount not 0)
// in the whole journal; a movement of an item not listed counts nowhere.
// Opens and closes "spe" and "mc"; reads the counter "mc" for the progress.
std::vector<TotaleVoce> totali_spese_per_voce(const AvanzamentoStatistica& avanzamento = {});

// Into an empty sheet: headings in row 2, one row per item whose total is not
// 0, largest first (rows of no item stay below, whatever the signs), each with
// its share "b<r>/b<n+3>"; the sum of every total under them.
void foglio_statistica_spese(F1Book& foglio, const std::vector<TotaleVoce>& voci);

// The run of "OK" in "Statistica spese": the totals, then the sheet.
void statistica_spese(const AvanzamentoStatistica& avanzamento = {});

// ---------------------------------------------------------------- budget against expenses

struct VoceUtilizzo {
    QString voce;
    Valuta preventivo;   // B: the item's budget lines, every building
    Valuta speso;        // S: its expense movements, whatever their date
    Valuta speso_a_oggi; // T: those dated up to the run's day
};

struct DatiUtilizzo {
    std::vector<VoceUtilizzo> voci; // in the order the items first occur among the budget lines
    Valuta speso_a_oggi;            // the sum of every T
    int periodo = 0;                // P: days from the first to the last day of the management
    int trascorsi = 0;              // E: days from the first day to today (negative before it)
};

// The budget lines ("bp", key order) summed by item, then the journal ("mc")
// once: expense movements (kinds below 5, amount not 0) of a budgeted item.
// P and E come from the management and `data_oggi`; the cut-off of T is the
// clock's date at the run. Opens and closes "bp" and "mc".
DatiUtilizzo dati_utilizzo_preventivo(const AvanzamentoStatistica& avanzamento = {});

// Into an empty sheet: headings in row 2, one row per item whose budget is not
// 0 (B, S, S / B, T / ((B / P) × E)), then the totals over every item. A
// quotient that cannot be computed (P or E at 0, a budget of 0) is left out.
void foglio_utilizzo_preventivo(F1Book& foglio, const DatiUtilizzo& dati);

// The run of "OK" in "Utilizzo preventivo/spese".
void utilizzo_preventivo(const AvanzamentoStatistica& avanzamento = {});
