/*
 * Holds one ledger entry, indexed by date, by person and by unit, with person and unit each also
 * paired with the date. The paired texts are plain stored fields, so a change of data means
 * setting both persona_data and unita_data again.
 */
#pragma once
// An entry of the owners' and tenants' ledger, key eight digits from the counter "sd".

#include "campi.h"

struct Scadenza {
    QString data;         // index 1, width 8
    QString persona;      // index 2, width 5
    QString persona_data; // index 3, width 13
    // Five wide, the length of a Unita key; unita_data adds the 8 of data to make 13.
    QString unita;        // index 4, width 5
    QString unita_data;   // index 5, width 13
    QString descrizione;
    // One of the TIPO_ codes 1 to 8, or 7 or 8 with TIPO_ASSORBITO added: an absorbed 7 is stored
    // as 17, so a test for 7 alone misses it.
    std::int16_t tipo{};
    std::int16_t ruolo{};
    double dare{};
    double avere{};
    QString data_riferimento;
    QString data_pagamento;
    QString bilancio;
    QString movimento;
    std::int16_t saldata{};
    std::int16_t interessi_mora{};
    std::int16_t riserva_1{};
    QString riferimento;
    QString riserva_2;
    QString riserva_3;
    double acconto{};
    double riserva_4{};
    double riserva_5{};

    static constexpr records::InfoFile info{"sd", 14, 8, 0,
                                            "x8$,x5$,x13$,x5$,x13$,$,%,%,#,#,$,$,$,$,%,%,%,$,$,$,#,#,#"};

    // Masks depend on this order: dare is field 8 and avere 9, so campi_scelti for the two gives
    // 256 + 512 = 768.
    template <class V> void campi(V&& v) {
        v("data", data);
        v("persona", persona);
        v("persona_data", persona_data);
        v("unita", unita);
        v("unita_data", unita_data);
        v("descrizione", descrizione);
        v("tipo", tipo);
        v("ruolo", ruolo);
        v("dare", dare);
        v("avere", avere);
        v("data_riferimento", data_riferimento);
        v("data_pagamento", data_pagamento);
        v("bilancio", bilancio);
        v("movimento", movimento);
        v("saldata", saldata);
        v("interessi_mora", interessi_mora);
        v("riserva_1", riserva_1);
        v("riferimento", riferimento);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("acconto", acconto);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
    }
    bool operator==(const Scadenza&) const = default;
};
