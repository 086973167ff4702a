/*
 * Carries a print layout as a few page settings and three arrays of equal length, stored through
 * campi in template order.
 */
#pragma once
// A print template of slips and receipts, keyed by its name.

#include "campi.h"

struct Modulo {
    std::int16_t colonne{};
    std::int16_t righe{};
    std::int16_t tipo{};
    double lunghezza{};
    std::int16_t orientamento{};
    // Indices 0 to 200, here and in the next two arrays. An empty text still costs its length
    // byte, so these take at least 201 bytes, while the numbers go in as raw runs of 201 * 8 =
    // 1608 and 201 * 2 = 402 bytes.
    std::array<QString, 201> testo;
    std::array<double, 201> dimensione{};
    std::array<std::int16_t, 201> grassetto{};
    std::int16_t riserva_1{};
    QString riserva_2;
    QString riserva_3;
    QString riserva_4;
    QString riserva_5;
    double riserva_6{};
    double riserva_7{};
    double riserva_8{};

    static constexpr records::InfoFile info{"modulo", 23, 40, 0,
                                            "%,%,%,#,%,A201$,A201#,A201%,%,$,$,$,$,#,#,#"};

    template <class V> void campi(V&& v) {
        v("colonne", colonne);
        v("righe", righe);
        v("tipo", tipo);
        v("lunghezza", lunghezza);
        v("orientamento", orientamento);
        v("testo", testo);
        v("dimensione", dimensione);
        v("grassetto", grassetto);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
        v("riserva_6", riserva_6);
        v("riserva_7", riserva_7);
        v("riserva_8", riserva_8);
    }
    bool operator==(const Modulo&) const = default;
};
