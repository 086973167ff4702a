/*
 * Describes one expense or credit item: its category, the table it refers to, and the owner and
 * tenant percentages. The description is both key and field, so renaming an item touches both.
 */
#pragma once
// An expense or credit item, keyed by its description.

#include "campi.h"

struct VoceSpesa {
    QString descrizione;           // index 1, width 30
    QString categoria;             // index 2, width 30
    // Width 60 is 30 for categoria plus 30 for descrizione; set it again when either changes.
    QString categoria_descrizione; // index 3, width 60
    std::int16_t ambito{};
    // A number, whereas Tabella::tabella_resto is a text.
    std::int16_t tabella{};
    std::int16_t tipo{};
    double percentuale_proprietario{};
    double percentuale_inquilino{};
    // A double holding the codes SUBENTRO_PRO_RATA 0 and SUBENTRO_DATA_REGISTRAZIONE 1.
    double criterio_subentro{};
    double riserva_1{};
    QString riserva_2;
    QString riserva_3;

    static constexpr records::InfoFile info{"spe", 11, 30, 0, ",X30$,x30$,x60$,%,%,%,#,#,#,#,$,$"};

    template <class V> void campi(V&& v) {
        v("descrizione", descrizione);
        v("categoria", categoria);
        v("categoria_descrizione", categoria_descrizione);
        v("ambito", ambito);
        v("tabella", tabella);
        v("tipo", tipo);
        v("percentuale_proprietario", percentuale_proprietario);
        v("percentuale_inquilino", percentuale_inquilino);
        v("criterio_subentro", criterio_subentro);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
    }
    bool operator==(const VoceSpesa&) const = default;
};
