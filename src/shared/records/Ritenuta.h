/*
 * Holds the amounts of one withholding entry behind three indexed texts, of which fornitore_data
 * must be set again when fornitore or data changes.
 */
#pragma once
// A withholding-tax registration, key eight digits from the counter "mra".

#include "campi.h"

struct Ritenuta {
    QString data;           // index 1, width 8
    QString fornitore;      // index 2, width 5
    // Width 13 is the 5 of fornitore plus the 8 of data.
    QString fornitore_data; // index 3, width 13
    double imponibile{};
    double non_soggetto{};
    double aliquota{};
    double ritenuta{};
    double corrisposto{};
    double riserva_1{};
    QString causale;
    QString riserva_2;
    QString riserva_3;

    static constexpr records::InfoFile info{"mra", 28, 8, 0, "x8$,x5$,x13$,#,#,#,#,#,#,$,$,$"};

    // campi_scelti numbers the fields by this order: imponibile is 3 and ritenuta 6, so asking for
    // both gives 8 + 64 = 72.
    template <class V> void campi(V&& v) {
        v("data", data);
        v("fornitore", fornitore);
        v("fornitore_data", fornitore_data);
        v("imponibile", imponibile);
        v("non_soggetto", non_soggetto);
        v("aliquota", aliquota);
        v("ritenuta", ritenuta);
        v("corrisposto", corrisposto);
        v("riserva_1", riserva_1);
        v("causale", causale);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
    }
    bool operator==(const Ritenuta&) const = default;
};
