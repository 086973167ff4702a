#pragma once
// The program's currency type: a fixed-point amount with four decimals, kept
// as a 64-bit count of ten-thousandths so that sums and differences are exact.
// Records keep doubles; an amount enters through da_double (nearest 0.0001,
// halves to the even digit) and leaves through in_double.
//
// Every product, quotient and rounding of amounts is done here, so that each
// computation rounds the same way wherever it runs. Two families:
// - on a currency amount (per, diviso, percentuale): computed on the count of
//   ten-thousandths, exact for whole factors and divisors, then taken to the
//   nearest ten-thousandth with halves to the even digit, as the currency
//   type does;
// - on stored doubles (quota_proporzionale, parte_percentuale, quoziente_valuta):
//   computed in double precision in the written order, then, for the *_valuta
//   forms, taken as currency by da_double.
// Nothing adjusts shares to add up to the amount they come from.

#include <QString>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "records/costanti.h" // VALUTA_LIRE (whole lire), VALUTA_EURO (two decimals)

class Valuta {
public:
    static constexpr std::int64_t SCALA = 10000;

    constexpr Valuta() = default;
    static constexpr Valuta grezzo(std::int64_t decimillesimi) {
        Valuta v;
        v.n_ = decimillesimi;
        return v;
    }
    static constexpr Valuta intero(std::int64_t unita) { return grezzo(1) * unita * SCALA; }
    // Nearest ten-thousandth of v (scaled in double), halves to even; a value
    // that is not finite or beyond the type's range gives 0.
    static Valuta da_double(double v);
    // True when da_double takes v as it is: finite and within the type's range.
    static bool in_scala(double v);
    // a += b; false, and a unchanged, when the sum would leave the type's range
    // (or either is already beyond it).
    static bool somma_in_scala(Valuta& a, Valuta b);
    // Typed Italian text: "1.234,56", "-12", "0,5"; blank text is 0; nullopt
    // when it is not a number, has more than four decimals or a dot that does
    // not stand between thousands ("12.50", "1234.567", "1.23").
    static std::optional<Valuta> da_testo(const QString& testo);

    constexpr std::int64_t decimillesimi() const { return n_; }
    double in_double() const { return valida() ? double(n_) / SCALA : std::nan(""); }

    // This amount times a count, a weight or a rate: 10,00 per 3 = 30,00;
    // 0,0003 per 0,5 = 0,0002 (0,00015, the half to the even digit).
    Valuta per(double fattore) const;
    // This amount divided by a count or a weight: 100,00 diviso 3 = 33,3333;
    // 0 when the divisor is 0 (a division by a zero sum allocates nothing).
    Valuta diviso(double divisore) const;
    // This amount × percento / 100: 1.000,00 at 20 = 200,00.
    Valuta percentuale(double percento) const;
    // Int(x × percento / 100 × 10^d) / 10^d on the exact decimals of both (the
    // rate taken to four decimals), through a wide intermediate: 1,13 at 100 is
    // 1,13 and 0,03 at 33,33 is 0,00 at 2 decimals, where a product in double or
    // one rounded to ten-thousandths first would give 1,12 and 0,01. A share
    // that must never exceed its exact value (the owner's part of a charge).
    Valuta percentuale_per_difetto(double percento, int decimali) const;

    // Roundings to `decimali` decimals (2 the cent, 0 the unit, -3 the
    // thousand), from -6 to 4; each gives a multiple of 10^-decimali.
    // Nearest, halves away from zero: 2,345 → 2,35; -2,345 → -2,35.
    Valuta arrotonda(int decimali) const;
    // Int(x × 10^d) / 10^d, Int the greatest whole number not above its
    // argument: 0,079 → 0,07; -0,075 → -0,08 (downward, also below zero).
    Valuta per_difetto(int decimali) const;
    // Int(x × 10^d + 0,5) / 10^d: nearest, a half upward: 2,345 → 2,35;
    // -2,345 → -2,34; 200,5 → 201 at 0 decimals.
    Valuta arrotonda_meta_su(int decimali) const;
    // Other Int forms are sums and these, all exact on the ten-thousandths:
    // Int(x + 0,99) is (x + 0,99).per_difetto(0); Int((x + 999) / 1000) × 1000
    // is (x + 999).per_difetto(-3); Int((x + 0,005) × 100) / 100 is
    // arrotonda_meta_su(2).

    // Sums, differences and multiples detect overflow: a result beyond the
    // type's range, or any operation on such a result, is fuori_scala(), which
    // no check takes for an amount (valida() false, in_double() NaN, shown as
    // "#NUM!"), never a wrapped-around figure.
    static constexpr Valuta fuori_scala() { return grezzo(MINIMO_); }
    constexpr bool valida() const { return n_ != MINIMO_; }

    // The largest amount a record's double gives back exactly, to the
    // ten-thousandth: 2^51 ten-thousandths, 225.179.981.368,5248. A balance
    // or a movement beyond it would be stored as another amount and no
    // longer add up with the rest, so postings stay within it.
    static constexpr std::int64_t MASSIMO_REGISTRABILE = std::int64_t(1) << 51;
    constexpr bool registrabile() const { return n_ > -MASSIMO_REGISTRABILE && n_ < MASSIMO_REGISTRABILE; }

    constexpr Valuta operator-() const { return grezzo(valida() ? -n_ : MINIMO_); }
    constexpr Valuta operator+(Valuta b) const {
        std::int64_t s = 0;
        if (!valida() || !b.valida() || __builtin_add_overflow(n_, b.n_, &s)) return fuori_scala();
        return grezzo(s);
    }
    constexpr Valuta operator-(Valuta b) const {
        std::int64_t s = 0;
        if (!valida() || !b.valida() || __builtin_sub_overflow(n_, b.n_, &s)) return fuori_scala();
        return grezzo(s);
    }
    constexpr Valuta operator*(std::int64_t k) const {
        std::int64_t s = 0;
        if (!valida() || __builtin_mul_overflow(n_, k, &s)) return fuori_scala();
        return grezzo(s);
    }
    constexpr Valuta& operator+=(Valuta b) { return *this = *this + b; }
    constexpr Valuta& operator-=(Valuta b) { return *this = *this - b; }
    constexpr auto operator<=>(const Valuta&) const = default;
    constexpr Valuta assoluto() const { return n_ < 0 ? -*this : *this; }

private:
    // The one count that has no opposite: the mark of a result out of range.
    static constexpr std::int64_t MINIMO_ = INT64_MIN;
    std::int64_t n_ = 0;
};

namespace valuta_cpp {
inline bool decimillesimi_in_scala(double x) {
    return std::isfinite(x) && std::fabs(x) < 9.2e18;
}
// A count of ten-thousandths computed in double: nearest, halves to even;
// out of range or not finite is 0, so a damaged record cannot give an
// undefined conversion.
inline Valuta da_decimillesimi(double x) {
    x = std::nearbyint(x);
    if (!decimillesimi_in_scala(x)) return Valuta();
    return Valuta::grezzo(static_cast<std::int64_t>(x));
}
} // namespace valuta_cpp

// Inline: the allocation converts every share.
inline Valuta Valuta::da_double(double v) {
    // Scaled in double and rounded to even, as the conversion of the stored
    // doubles has always been done.
    return valuta_cpp::da_decimillesimi(v * double(SCALA));
}

// True when the dots of the integer part of a typed amount stand between
// thousands: "1.234.567" and "1234567" are, "12.50" and "1234.567" are not.
bool migliaia_al_loro_posto(const QString& intera);

// importo / totale × peso in double precision, in that order; 0 when totale
// is 0. The share of one unit or building in a sum of weights.
double quota_proporzionale(double importo, double totale, double peso);
// The same taken as currency: 1.200,00 / 1.000 × 500 = 600,00.
Valuta quota_proporzionale_valuta(double importo, double totale, double peso);
// importo × percento / 100 in double precision (a part never rounded).
inline double parte_percentuale(double importo, double percento) {
    return importo * percento / 100;
}
// The same taken as currency: 16,666666… at 50 = 8,3333.
inline Valuta parte_percentuale_valuta(double importo, double percento) {
    return Valuta::da_double(parte_percentuale(importo, percento));
}
// importo / divisore in double precision taken as currency; 0 when the
// divisor is 0: an instalment of a stored share.
Valuta quoziente_valuta(double importo, double divisore);

// Sum of weights, each taken as currency before it is added.
Valuta somma_pesi(std::span<const double> pesi);
// Shares an amount by weights: share i = importo / somma_pesi × peso i, taken
// as currency; every share 0 when the weights add up to 0. The shares are not
// adjusted: their sum may differ from the amount by the roundings.
std::vector<Valuta> ripartisci_per_pesi(Valuta importo, std::span<const double> pesi);

// Adds a currency amount to a stored double as currency: the field is taken
// as currency, the amount added, the sum stored back as a double.
void aggiungi_valuta(double& campo, Valuta importo);

// Decimals of the current management's amounts: 0 in lire, 2 in euro.
int decimali_gestione();

// Converts a lire amount into euro at lire_per_euro, rounding half up on the
// third decimal of the absolute value; the result also replaces the argument.
Valuta lire_in_euro(Valuta& importo);
