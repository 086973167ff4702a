#pragma once
// The program's currency type: a fixed-point amount with four decimals, kept
// as a 64-bit count of ten-thousandths so that sums and differences are exact.
// Records keep doubles; an amount enters through da_double (nearest 0.0001,
// halves to the even digit) and leaves through in_double.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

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
    static constexpr Valuta intero(std::int64_t unita) { return grezzo(unita * SCALA); }
    static Valuta da_double(double v);
    // Typed Italian text: "1.234,56", "-12", "0,5"; blank text is 0; nullopt
    // when it is not a number or has more than four decimals.
    static std::optional<Valuta> da_testo(const QString& testo);

    constexpr std::int64_t decimillesimi() const { return n_; }
    double in_double() const { return double(n_) / SCALA; }

    // Nearest amount with the given decimals (0..4), halves away from zero.
    Valuta arrotonda(int decimali) const;
    // Greatest amount with the given decimals not above this one.
    Valuta per_difetto(int decimali) const;

    constexpr Valuta operator-() const { return grezzo(-n_); }
    constexpr Valuta operator+(Valuta b) const { return grezzo(n_ + b.n_); }
    constexpr Valuta operator-(Valuta b) const { return grezzo(n_ - b.n_); }
    constexpr Valuta operator*(std::int64_t k) const { return grezzo(n_ * k); }
    constexpr Valuta& operator+=(Valuta b) {
        n_ += b.n_;
        return *this;
    }
    constexpr Valuta& operator-=(Valuta b) {
        n_ -= b.n_;
        return *this;
    }
    constexpr auto operator<=>(const Valuta&) const = default;
    constexpr Valuta assoluto() const { return n_ < 0 ? -*this : *this; }

private:
    std::int64_t n_ = 0;
};

// Decimals of the current management's amounts: 0 in lire, 2 in euro.
int decimali_gestione();

// Converts a lire amount into euro at lire_per_euro, rounding half up on the
// third decimal of the absolute value; the result also replaces the argument.
Valuta lire_in_euro(Valuta& importo);
