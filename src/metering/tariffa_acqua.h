#pragma once
// The water tariff: its record "1" of "param2" (one tariff for the whole
// installation), the pricing of every unit's consumption by bands with the
// minimum consumption, the accessory charges and the VAT, and the fixed
// share. The procedures work on the rows of the water window and on the
// tariff as its controls hold it (a flag is ticked when it is exactly 1.0,
// a mode is 1.0 for the first option and 2.0 for the second), never on a
// window.

#include <optional>
#include <vector>

#include "archivi.h"
#include "righe_contatore.h"

// Record "1", or nothing when it is missing or unreadable (the window then
// keeps its designed state). The file is created when missing.
std::optional<ParametriAcqua> carica_parametri_acqua();
// Writes record "1" (create or replace). A failure is reported; false.
bool salva_parametri_acqua(const ParametriAcqua& p);

// Whether a stored flag ticks its box: only exactly 1.0.
inline bool flag_attivo(double f) {
    return f == 1.0;
}

// The VAT of a subtotal at `aliquota` per cent, rounded up as soon as the part
// beyond the cent reaches a thousandth (euro) or the fraction of the lira a
// tenth (lire): 1,231 -> 1,24, 1,2309 -> 1,23; 12,1 -> 13, 12,09 -> 12.
Valuta iva_acqua(Valuta imponibile, double aliquota, bool euro);

// The band amount of a consumption C (before the minimum consumption).
Valuta importo_scaglioni(const ParametriAcqua& t, Valuta consumo);

// A refusal of the tariff: its message and the control of the field at fault.
struct RifiutoTariffa {
    QString messaggio;
    QString campo;
};

// "&Calcola": checks the band table and the options (the first failure is
// shown, nothing changes, false, and `rifiuto` names it) and then prices every
// row whose consumption (column 8) is not 0. A row priced earlier whose
// consumption has become 0 loses its consumption and accessory amounts and
// keeps its fixed share; a row at 0 all along is left as it is.
bool calcola_tariffa_acqua(std::vector<RigaContatore>& righe, const ParametriAcqua& t, bool euro,
                           RifiutoTariffa* rifiuto = nullptr);

// "&Inserisci ": the fixed share `t.importo_unitario` into every row (mode 1.0
// the whole amount, 2.0 divided among the units, with `importo_unitario_attivo`
// only those consuming), rounded half up to the cent or the lira, and every
// row's subtotal, VAT and total rebuilt. Nothing happens for an amount of 0.
void inserisci_quota_fissa(std::vector<RigaContatore>& righe, const ParametriAcqua& t, bool euro);

// Columns 15 to 17 of a row from its columns 11 to 14.
void ricalcola_totali(RigaContatore& r, const ParametriAcqua& t, bool euro);
