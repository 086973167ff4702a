/*
 * Describes one allocation table, its kind and its fixed percentage, indexed by description.
 */
#pragma once
// An allocation table, key "001".."900".

#include "campi.h"

struct Tabella {
    QString descrizione; // index 1, width 30
    // One of the TABELLA_ codes 1 to 6; the default 0 is none of them.
    std::int16_t tipo{};
    double percentuale_fissa{};
    QString tabella_resto;
    std::int16_t riserva_1{};
    double riserva_2{};
    QString riserva_3;
    QString riserva_4;
    double riserva_5{};
    double riserva_6{};

    // The commas at both ends and the capital X belong to the literal the file is created with, so
    // keep them when editing.
    static constexpr records::InfoFile info{"tab", 6, 3, 0, ",X30$,%,#,$,%,#,$,$,#,#,"};

    template <class V> void campi(V&& v) {
        v("descrizione", descrizione);
        v("tipo", tipo);
        v("percentuale_fissa", percentuale_fissa);
        v("tabella_resto", tabella_resto);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
        v("riserva_6", riserva_6);
    }
    bool operator==(const Tabella&) const = default;
};
