#pragma once
// The checks a procedure makes on what it is asked to store, so that what a
// window's field filters (digits, decimals, sign, a masked date) holds
// without the window too.

#include <QString>
#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <type_traits>

// Finite, within [minimo, massimo], with at most `decimali` decimals.
bool numero_ammesso(double valore, double minimo, double massimo, int decimali);

// A stored date: eight digits that make a valid date when shown. Anything
// else is refused as data_valida refuses a typed date (beep and message).
bool data_memorizzata_valida(const QString& aaaammgg);

// An amount as wide as an amount field takes it: a finite number of at most
// `cifre_intere` integer digits (14, the widest field, unless the window fixes
// fewer). A procedure refuses anything else with IMPORTO_NON_VALIDO before it
// writes: NaN, infinity or 1e300 would be stored while every balance, taking
// them as currency, stayed as it was. Decimals are each procedure's own rule
// (it rounds them, or keeps the currency's four).
bool importo_ammesso(double importo, int cifre_intere = 14);
extern const QString IMPORTO_NON_VALIDO;
// importo_ammesso, or its refusal shown: a beep and IMPORTO_NON_VALIDO
// (style 48, "Errore"). Call it before the action begins.
bool verifica_importo(double importo, int cifre_intere = 14);

// Whether an amount is zero as the currency takes it, to the ten-thousandth:
// 5e-324, 1e-300 and 0,00004 are. A procedure that needs an amount refuses
// them as it refuses 0, or it would post a movement, a payment or a due of
// 0,00; a comparison of the double with 0 lets them through. A number the
// currency cannot hold (NaN, infinity, 1e300) is no zero: importo_ammesso
// refuses it.
bool importo_nullo(double importo);

// Whether a text the user typed may be stored: no control character (codes
// below 32, 127, 128 to 159, the line and paragraph separators) and no half of
// a surrogate pair alone, which the file would keep as a "?". A line break or
// a NUL in a name, a code or a description breaks every list, report and file
// made of it, and a key holding one is no key a user can type again. A text of
// one line holds no invisible character either (a zero-width space, a joiner,
// a direction mark, a soft hyphen, a variation selector): two names differing
// only by one would look the same everywhere. A text of several lines (a
// note) may hold line breaks, tabs and invisible characters.
bool testo_ammesso(const QString& testo, bool piu_righe = false);
extern const QString TESTO_NON_VALIDO;
// testo_ammesso, or its refusal shown: a beep and TESTO_NON_VALIDO (style 48,
// "Errore"). Call it, or verifica_testi, before the action begins.
bool verifica_testo(const QString& testo, bool piu_righe = false);
// The refusal alone: the beep and TESTO_NON_VALIDO; false.
bool rifiuta_testo();
// testo_ammesso over every text field of a record as the user typed it;
// `piu_righe` names the fields of several lines.
template <class R> bool testi_ammessi(const R& rec, std::initializer_list<std::string_view> piu_righe = {}) {
    bool ammessi = true;
    // The field visitor is not const, but this only reads the fields.
    const_cast<R&>(rec).campi([&](const char* nome, const auto& campo) {
        using F = std::decay_t<decltype(campo)>;
        const bool righe =
            std::find(piu_righe.begin(), piu_righe.end(), std::string_view(nome)) != piu_righe.end();
        if constexpr (std::is_same_v<F, QString>) {
            ammessi = ammessi && testo_ammesso(campo, righe);
        } else if constexpr (!std::is_arithmetic_v<F>) {
            for (const auto& e : campo)
                if constexpr (std::is_same_v<std::decay_t<decltype(e)>, QString>)
                    ammessi = ammessi && testo_ammesso(e, righe);
        }
    });
    return ammessi;
}
// testi_ammessi, or the refusal shown.
template <class R> bool verifica_testi(const R& rec, std::initializer_list<std::string_view> piu_righe = {}) {
    return testi_ammessi(rec, piu_righe) || rifiuta_testo();
}

// Whether a building code is one of the current condominium's: "01" to its last.
bool edificio_registrato(const QString& codice);

// Whether the current management registers a supplier, or a bank account, of
// exactly this code (the file opened and closed here unless a caller holds it
// open). When not: a beep and "Il fornitore non risulta registrato" or "Il
// conto corrente non risulta registrato" (style 48, "Errore"); a file that
// cannot be read is reported. A code stored for a supplier or an account that
// does not exist would send its dues and postings nowhere. Call them before
// the action begins.
bool verifica_fornitore(const QString& codice);
bool verifica_conto(const QString& codice);
