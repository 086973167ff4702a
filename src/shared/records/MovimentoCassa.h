/*
 * Holds one cash entry, indexed by its date alone, and hands its fields to the codec through
 * campi.
 */
#pragma once
// A cash-book movement, key eight digits from the counter "mca".

#include "campi.h"

struct MovimentoCassa {
    QString data; // index 1, width 8
    QString descrizione;
    double dare{};
    double avere{};
    QString riserva_1;
    QString riserva_2;
    double riserva_3{};
    double riserva_4{};

    static constexpr records::InfoFile info{"mca", 18, 8, 0, "x8$,$,#,#,$,$,#,#"};

    template <class V> void campi(V&& v) {
        v("data", data);
        v("descrizione", descrizione);
        v("dare", dare);
        v("avere", avere);
        // The reserve fields have to be visited too: da_record succeeds only if finito() holds
        // after the last call.
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
    }
    bool operator==(const MovimentoCassa&) const = default;
};
