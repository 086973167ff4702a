/*
 * Holds one journal entry, with the six indexed texts first and the codes, amounts and remaining
 * texts after them. voce_data is stored beside voce and data rather than computed, so code that
 * changes either must set it again before in_record runs. The key is not a member, so two
 * movements with the same contents compare equal whatever their keys.
 */
#pragma once
// A journal movement, key eight digits from the counter "mc".

#include "campi.h"

struct Movimento {
    QString data;      // index 1, width 8
    QString voce;      // index 2, width 30
    // Width 38 is the 30 of voce plus the 8 of data.
    QString voce_data; // index 3, width 38
    QString persona;   // index 4, width 5
    QString fornitore; // index 5, width 5
    // Twenty wide, whereas Scadenza::unita is five: the two share a name but not a width.
    QString unita;     // index 6, width 20
    QString descrizione;
    // One of the MOV_ codes, 1 or 3 to 9; the default 0 is none of them.
    std::int16_t tipo{};
    std::int16_t pagato{};
    std::int16_t riserva_1{};
    // Uses the RUOLO_ codes 1 to 4, as Scadenza::ruolo does.
    std::int16_t lato{};
    double dare{};
    double avere{};
    QString scadenza;
    QString scadenza_fornitore;
    QString movimento_conto;
    QString movimento_cassa;
    QString edificio;
    QString movimento_fondo;
    QString scadenza_inquilino;
    QString pagamento_fornitore;
    QString riserva_2;
    double riserva_3{};
    double riserva_4{};

    static constexpr records::InfoFile info{"mc", 27, 8, 0,
                                            "x8$,x30$,x38$,x5$,x5$,x20$,$,%,%,%,%,#,#,$,$,$,$,$,$,$,$,$,#,#"};

    template <class V> void campi(V&& v) {
        v("data", data);
        v("voce", voce);
        v("voce_data", voce_data);
        v("persona", persona);
        v("fornitore", fornitore);
        v("unita", unita);
        v("descrizione", descrizione);
        v("tipo", tipo);
        v("pagato", pagato);
        v("riserva_1", riserva_1);
        v("lato", lato);
        v("dare", dare);
        v("avere", avere);
        v("scadenza", scadenza);
        v("scadenza_fornitore", scadenza_fornitore);
        v("movimento_conto", movimento_conto);
        v("movimento_cassa", movimento_cassa);
        v("edificio", edificio);
        v("movimento_fondo", movimento_fondo);
        v("scadenza_inquilino", scadenza_inquilino);
        v("pagamento_fornitore", pagamento_fornitore);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
    }
    bool operator==(const Movimento&) const = default;
};
