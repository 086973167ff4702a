/*
 * Holds one fund, its five fields listed alike in info and campi.
 */
#pragma once
// A fund, keyed by its name.

#include "campi.h"

struct Fondo {
    // Since the fund is keyed by this name, changing it here leaves the record at odds with the
    // key it was stored under.
    QString nome; // index 1, width 30
    double saldo{};
    double saldo_precedente{};
    double riserva_1{};
    QString riserva_2;

    static constexpr records::InfoFile info{"fon", 19, 30, 0, "x30$,#,#,#,$"};

    template <class V> void campi(V&& v) {
        v("nome", nome);
        v("saldo", saldo);
        v("saldo_precedente", saldo_precedente);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
    }
    bool operator==(const Fondo&) const = default;
};
