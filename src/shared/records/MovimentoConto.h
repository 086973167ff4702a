/*
 * Holds one bank entry with three indexed texts, the third combining the first two.
 */
#pragma once
// A bank movement, key eight digits from the counter "mcc".

#include "campi.h"

struct MovimentoConto {
    QString conto;      // index 1, width 5
    QString data;       // index 2, width 8
    // Width 13 is the 5 of conto plus the 8 of data. Nothing here builds it, so set it again
    // whenever conto or data changes, or this index keeps the old value.
    QString conto_data; // index 3, width 13
    QString descrizione;
    double dare{};
    double avere{};
    QString riserva_1;
    double riserva_2{};
    double riserva_3{};
    QString riserva_4;
    QString riserva_5;

    static constexpr records::InfoFile info{"mcc", 16, 8, 0, "x5$,x8$,x13$,$,#,#,$,#,#,$,$"};

    template <class V> void campi(V&& v) {
        v("conto", conto);
        v("data", data);
        v("conto_data", conto_data);
        v("descrizione", descrizione);
        v("dare", dare);
        v("avere", avere);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
    }
    bool operator==(const MovimentoConto&) const = default;
};
