#pragma once
// The generation of an extraordinary budget: its lines allocated over the
// units (the extraordinary shares of every unit cleared first) and, when
// definitive, the instalments of owners, tenants and incoming persons written
// into the dues ledger and the budget marked definitive, as one action. The
// allocation print per unit repeats the same allocation.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "bilanci_straordinari.h"
#include "generazione.h"

// The ledger entries of a budget: kind 2, the budget's name as description
// with one instalment, "<name> <i>° rata" with more, and the name in `bilancio`.
ModelloRate modello_rate_straordinario(const QString& nome, int numero_rate);

// Writes the instalments of every unit from its extraordinary shares (key
// order; owner, tenant, incoming owner, incoming tenant; instalments 1..N, an
// instalment rounded to 0 left out) into the open h_sd, as part of the
// caller's action, the numbers of "sd" taken as one block. False when a write
// failed (reported: the action is cancelled).
bool genera_rate_straordinarie(const std::vector<std::pair<QString, Unita>>& unita, const PianoRate& piano,
                               const QString& nome, std::int16_t valuta);

// A line that cannot be allocated: its item, or the item's table, is not registered.
struct DifettoRigaStraordinaria {
    int posto = 0;            // the line's slot, 0..20
    QString voce;             // the line's item
    bool voce_mancante = true; // else the table is missing
};
// The lines with an amount whose item or table is missing, in slot order
// (opens and closes "spe", "tab" and "ted").
std::vector<DifettoRigaStraordinaria> difetti_righe_straordinarie(const BilancioStraordinario& b);
// Its message: "La spesa … non risulta più registrata", or the engine's
// "…: La tabella corrispondente non risulta più registrata"; a beep first.
void mostra_difetto_riga(const DifettoRigaStraordinaria& d);

// The run of "OK" after the window's own checks (the dates, the percentages),
// from the question of a definitive run on: refused when the budget is not
// registered, already definitive or has a line that cannot be allocated, and
// when the plan has not 1 to 12 instalments or verifica_piano_straordinario
// refuses it (the message shown, nothing written); every message shown.
EsitoGenerazione genera_bilancio_straordinario(const QString& nome, const PianoRate& piano, bool definitivo);

// The checks of the plan in the window's order, each with its own message:
// dates 1..N valid and inside the management period (the number of the first
// refused date in `rata_errata`), then with a plan by percentages the check of
// the percentages. True when the plan passes.
bool verifica_piano_straordinario(PianoRate& piano, int* rata_errata = nullptr);

// The allocation print's allocation: every unit's extraordinary shares
// cleared and the budget's lines allocated into them, as one action; the lines
// that cannot be allocated are told first and left out. The units as written,
// in key order; nullopt when nothing was written (the user has been told).
std::optional<std::vector<std::pair<QString, Unita>>> ripartisci_bilancio_straordinario(
    const BilancioStraordinario& b);
