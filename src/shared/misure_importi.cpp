/*
 * Keeps the digit counts of amount fields in one constant table and applies them to a window. Each
 * row ties a window class and a field name to one size per currency; applying them walks the
 * table, takes the rows of the window's class, finds each field among its children and sets its
 * digits. The fields must exist and the currency flag be set by then, since a row whose field
 * isn't found is passed over.
 */
#include "misure_importi.h"

#include <QWidget>
#include <cstring>

#include "campo_importo.h"
#include "contesto.h"
#include "records/costanti.h"

namespace {

constexpr CifreImporto LIRE{9, 0};
constexpr CifreImporto EURO{6, 2};

// A fund's carried balance runs from -999.999.999 to 9.999.999.999, its
// movements up to 99.999.999.999, in either currency.
constexpr CifreImporto SALDO_FONDO_LIRE{10, 0};
constexpr CifreImporto SALDO_FONDO_EURO{10, 2};
constexpr CifreImporto MOVIMENTO_FONDO_LIRE{11, 0};
constexpr CifreImporto MOVIMENTO_FONDO_EURO{11, 2};

// Class and field name together pick a row, since both repeat: text3 stands under many windows and
// REGRA has four rows. The last number is the digits of a negative amount, given where they are
// fewer than the positive ones.
constexpr MisuraImporto misure[] = {
    // Management data.
    {"VARGES", "text3", LIRE, EURO},
    // Budget, dues, interest.
    {"REGPREV", "text2", LIRE, EURO},
    {"REGSCAD", "text3", LIRE, EURO},
    {"REGSCAD2", "text3", LIRE, EURO},
    {"REGMORA", "text10", LIRE, EURO},
    {"REGMORA", "text2", LIRE, EURO},
    // Slips.
    {"BOLL4", "text2", LIRE, EURO},
    // Expenses.
    {"REGSPE", "text3", LIRE, EURO},
    {"REGSPEIN", "text3", LIRE, EURO},
    {"REGSPECO", "text3", LIRE, EURO},
    // Incomes and credits.
    {"REGINC3", "text2", LIRE, EURO},
    {"REGACCR", "text3", LIRE, EURO},
    {"REGACCR2", "text3", LIRE, EURO},
    // What-if allocation.
    {"RIPVIRT", "text3", LIRE, EURO},
    // Bank accounts, funds, cash.
    {"REGCC", "text10", LIRE, EURO},
    {"VARCC", "text10", LIRE, EURO},
    {"REGMOVCC", "text3", LIRE, EURO},
    {"REGMOVCC", "text4", LIRE, EURO},
    {"REGFON", "text2", SALDO_FONDO_LIRE, SALDO_FONDO_EURO, 9},
    {"VARFON", "text2", SALDO_FONDO_LIRE, SALDO_FONDO_EURO, 9},
    {"REGMOVFO", "text3", MOVIMENTO_FONDO_LIRE, MOVIMENTO_FONDO_EURO},
    {"REGMOVFO", "text4", MOVIMENTO_FONDO_LIRE, MOVIMENTO_FONDO_EURO},
    {"VARCASSA", "text1", LIRE, EURO},
    // Suppliers, their dues and payments, withholding tax.
    {"REGFORN", "text10", LIRE, EURO},
    {"VARFORN", "text10", LIRE, EURO},
    {"REGSCAFO", "text3", LIRE, EURO},
    {"REGSCAF2", "text3", LIRE, EURO},
    {"REGPAG2", "text2", LIRE, EURO},
    {"REGRA", "text2", LIRE, EURO},
    {"REGRA", "text3", LIRE, EURO},
    {"REGRA", "text5", LIRE, EURO},
    {"REGRA", "text7", LIRE, EURO},
    {"STAFORN2", "text2", LIRE, EURO},
    // Extraordinary budgets.
    {"REGSTRA", "text2", LIRE, EURO},
    // Metered consumption: the price of a unit, the water tariff's prices and amounts.
    {"REGCONT", "text3", LIRE, EURO},
    {"REGCONT5", "text121", LIRE, EURO},
    {"REGCONT5", "text122", LIRE, EURO},
    {"REGCONT5", "text123", LIRE, EURO},
    {"REGCONT5", "text124", LIRE, EURO},
    {"REGCONT5", "text125", LIRE, EURO},
    {"REGCONT5", "text126", LIRE, EURO},
    {"REGCONT5", "text160", LIRE, EURO},
    {"REGCONT5", "text203", LIRE, EURO},
    {"REGCONT5", "text204", LIRE, EURO},
    {"REGCONT5", "text205", LIRE, EURO},
    {"REGCONT5", "text303", LIRE, EURO},
    {"REGCONT5", "text304", LIRE, EURO},
    {"REGCONT5", "text305", LIRE, EURO},
};

} // namespace

std::span<const MisuraImporto> misure_importi() {
    return misure;
}

void applica_misure_importi(QWidget* finestra) {
    const char* classe = finestra->metaObject()->className();
    // Read once per call: fields already sized keep their digits after a change of currency until
    // this runs again.
    const bool euro = flag_euro == VALUTA_EURO;
    for (const MisuraImporto& m : misure) {
        // Compares the text, not the pointers, and goes on after a match because a window can have
        // several rows.
        if (std::strcmp(m.finestra, classe) != 0) continue;
        auto* campo = finestra->findChild<campo_importo*>(m.campo);
        if (!campo) continue;
        const CifreImporto& c = euro ? m.euro : m.lire;
        campo->imposta_cifre_intere(c.intere);
        campo->imposta_decimali(c.decimali);
        // For REGFON in euro the three calls pass 10, 2 and 9; a row with no number of its own
        // passes -1 here.
        campo->imposta_cifre_negative(m.intere_negative);
    }
}
