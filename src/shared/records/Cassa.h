/*
 * Holds three amounts that start at zero; campi hands them over in the order of the three #
 * entries in info.
 */
#pragma once
// The cash balance: the single record "1".

#include "campi.h"

struct Cassa {
    double saldo{};
    double saldo_precedente{};
    double riserva_1{};

    static constexpr records::InfoFile info{"cas", 17, 1, 0, "#,#,#"};

    template <class V> void campi(V&& v) {
        v("saldo", saldo);
        v("saldo_precedente", saldo_precedente);
        v("riserva_1", riserva_1);
    }
    bool operator==(const Cassa&) const = default;
};
