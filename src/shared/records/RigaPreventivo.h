/*
 * Holds one budget line and its amount. No field is indexed and the position is not a member, so
 * the order of the lines rests on the key alone.
 */
#pragma once
// A line of the ordinary budget, key its position "00000" upward.

#include "campi.h"

struct RigaPreventivo {
    QString descrizione;
    QString voce;
    double importo{};
    QString edificio;
    double riserva_1{};
    QString riserva_2;

    static constexpr records::InfoFile info{"bp", 12, 5, 0, "$,$,#,$,#,$"};

    template <class V> void campi(V&& v) {
        v("descrizione", descrizione);
        v("voce", voce);
        v("importo", importo);
        v("edificio", edificio);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
    }
    bool operator==(const RigaPreventivo&) const = default;
};
