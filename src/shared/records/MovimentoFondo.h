#pragma once
// A fund movement, key eight digits from the counter "mfo".

#include "campi.h"

struct MovimentoFondo {
    QString fondo;      // index 1, width 30
    QString data;       // index 2, width 8
    QString fondo_data; // index 3, width 38
    QString descrizione;
    double dare{};
    double avere{};
    double riserva_1{};
    QString riserva_2;

    static constexpr records::InfoFile info{"mfo", 20, 8, 0, "x30$,x8$,x38$,$,#,#,#,$"};

    template <class V> void campi(V&& v) {
        v("fondo", fondo);
        v("data", data);
        v("fondo_data", fondo_data);
        v("descrizione", descrizione);
        v("dare", dare);
        v("avere", avere);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
    }
    bool operator==(const MovimentoFondo&) const = default;
};
