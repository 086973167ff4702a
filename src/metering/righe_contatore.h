#pragma once
// The unit rows of the two metered-consumption windows: one row per unit of
// every building of the current condominium, in the order of the unit keys,
// with the person charged, the meter readings and the amounts. The rows live
// here, apart from the grid that shows them, so that the loading, the item
// choice, the recomputations and the registration run without a window.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "valuta.h"

struct Unita;

struct RigaContatore {
    QString edificio;    // 0: the building's name
    QString descrizione; // 1
    QString scala;       // 2
    QString piano;       // 3
    QString interno;     // 4
    QString locatario;   // 5: the person charged
    // 6 and 7: the readings, empty until an item is chosen.
    std::optional<double> precedente;
    std::optional<double> attuale;
    // A current reading typed since the item choice (a typed 0 too): only
    // those are stored by the registration, so a unit nobody read keeps its
    // stored reading instead of falling back to 0.
    bool letta = false;
    // 8: the meter window's amount or the water window's consumption.
    std::optional<Valuta> importo;
    QString unita;   // 9: building (2 digits) and unit (3 digits)
    QString persona; // 10: the person's code and the role digit, "1" owner or "2" tenant
    // 11 to 17 of the water window: consumption amount, fixed share, the two
    // accessory groups, subtotal, VAT, total.
    std::optional<Valuta> importo_consumo, quota_fissa, accessorie_1, accessorie_2, subtotale, iva, totale;

    // The consumption: current less previous reading (0 for a missing one).
    double consumo() const { return attuale.value_or(0) - precedente.value_or(0); }
};

// Who is charged for a unit: the tenant when there is one (the incoming one
// after a takeover), else the owner (likewise); the code followed by the role
// digit, as column 10 holds it.
QString persona_addebitata(const Unita& u);
// The row of a unit of building `edificio` before its charged person's name
// is looked up (`locatario` empty).
RigaContatore riga_contatore(const Unita& u, const QString& chiave, int edificio);

// The meter items offered by both windows, in description order: items of
// kind VOCE_INDIVIDUALE whose table exists and is of type TABELLA_CONTATORE.
QStringList voci_contatore();

// The rows of the current condominium, read from "edi" and "pp" (opened and
// closed here). A unit number without a unit record is left out, so that no
// row shows another unit's data or takes a share.
std::vector<RigaContatore> carica_righe_contatore();

// The item choice: every row's previous reading becomes the unit's value in
// meter table `tabella`, its current reading and column 8 are 0 and no
// reading counts as typed. A unit gone meanwhile keeps previous reading 0.
void scegli_voce_contatore(std::vector<RigaContatore>& righe, int tabella);
// No item chosen: the readings and every figure of a row empty, as at opening.
void togli_voce_contatore(std::vector<RigaContatore>& righe);

// The meter window's amount of a row: consumption × price when the current
// reading is not 0, else 0; kept to four decimals.
Valuta importo_contatore(const RigaContatore& r, Valuta prezzo);

// The amount the registration charges for a row: column 8 in the meter
// window, column 17 in the water window (0 when empty).
Valuta importo_da_registrare(const RigaContatore& r, bool acqua);
