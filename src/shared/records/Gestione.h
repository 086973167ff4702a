/*
 * Holds the settings and instalment plan of a management period and describes their layout twice,
 * in the info template and in campi. in_record and da_record walk campi to write and read the
 * record, so the order of its calls is the order of the stored bytes and must follow the template.
 */
#pragma once
// The management record: the single record "1".

#include "campi.h"

struct Gestione {
    QString descrizione;
    QString data_inizio;
    QString data_fine;
    std::int16_t numero_rate{};
    std::int16_t rate_manuali{};
    // Indices 0 to 12, as A13$ says. The texts start out empty without braces, while the doubles
    // below need {} to start at zero.
    std::array<QString, 13> date_rate;
    std::array<double, 13> percentuali_rate{};
    // A double in the template, though it carries the whole-number codes VALUTA_LIRE 0 and
    // VALUTA_EURO 1.
    double euro{};
    double saldo_precedente{};
    double arrotondamento{};
    double preventivo_definitivo{};
    double consolidata{};
    double riserva_1{};
    double riserva_2{};
    double riserva_3{};
    double riserva_4{};
    double riserva_5{};

    static constexpr records::InfoFile info{"ges", 5, 3, 0, "$,$,$,%,%,A13$,A13#,#,#,#,#,#,#,#,#,#,#"};

    template <class V> void campi(V&& v) {
        v("descrizione", descrizione);
        v("data_inizio", data_inizio);
        v("data_fine", data_fine);
        v("numero_rate", numero_rate);
        v("rate_manuali", rate_manuali);
        v("date_rate", date_rate);
        v("percentuali_rate", percentuali_rate);
        v("euro", euro);
        v("saldo_precedente", saldo_precedente);
        v("arrotondamento", arrotondamento);
        v("preventivo_definitivo", preventivo_definitivo);
        v("consolidata", consolidata);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
    }
    bool operator==(const Gestione&) const = default;
};
