/*
 * Holds one supplier entry, either a due or a payment as tipo tells, indexed by date, by supplier
 * and by the two combined.
 */
#pragma once
// A supplier due or payment, key eight digits from the counter "sf".

#include "campi.h"

struct ScadenzaFornitore {
    QString data;           // index 1, width 8
    QString fornitore;      // index 2, width 5
    // Width 13 is the 5 of fornitore plus the 8 of data; set it again when either changes.
    QString fornitore_data; // index 3, width 13
    QString descrizione;
    double dare{};
    double avere{};
    QString data_pagamento;
    std::int16_t pagata{};
    // One of the SF_ codes 1 to 4; the default 0 is none of them.
    std::int16_t tipo{};
    QString movimento_cassa;
    QString movimento_conto;
    double parziale{};
    // A number, unlike the texts movimento_cassa and movimento_conto, so the template has # here
    // and not $.
    double scadenza_pagata{};
    double riserva_1{};

    static constexpr records::InfoFile info{"sf", 26, 8, 0, "x8$,x5$,x13$,$,#,#,$,%,%,$,$,#,#,#"};

    template <class V> void campi(V&& v) {
        v("data", data);
        v("fornitore", fornitore);
        v("fornitore_data", fornitore_data);
        v("descrizione", descrizione);
        v("dare", dare);
        v("avere", avere);
        v("data_pagamento", data_pagamento);
        v("pagata", pagata);
        v("tipo", tipo);
        v("movimento_cassa", movimento_cassa);
        v("movimento_conto", movimento_conto);
        v("parziale", parziale);
        v("scadenza_pagata", scadenza_pagata);
        v("riserva_1", riserva_1);
    }
    bool operator==(const ScadenzaFornitore&) const = default;
};
