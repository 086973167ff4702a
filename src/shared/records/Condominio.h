/*
 * Holds one condominium with its buildings in fixed arrays. The descriptor in info and the visitor
 * in campi run through the same 23 fields in step, so a field added, removed or moved in one has
 * to change in the other too.
 */
#pragma once
// A slot of the condominium registry, key "001".."999".

#include "campi.h"

struct Condominio {
    QString descrizione; // index 1, width 40
    QString indirizzo;
    QString citta;
    QString cap;
    QString codice_fiscale;
    std::int16_t usato{};
    std::int16_t attivo{};
    std::int16_t supercondominio{};
    // The building arrays have 100 elements whatever this says, and the type can hold up to 32767,
    // so a loop bounded by it must also stop at 100.
    std::int16_t numero_edifici{};
    std::array<QString, 100> nomi_edifici;
    // Element i counts the units of the building named in nomi_edifici[i].
    std::array<std::int16_t, 100> unita_per_edificio{};
    QString provincia;
    QString password;
    QString riserva_1;
    QString riserva_2;
    QString riserva_3;
    std::int16_t ultima_tabella{};
    std::int16_t riserva_4{};
    std::int16_t riserva_5{};
    double riserva_6{};
    double riserva_7{};
    double riserva_8{};
    double riserva_9{};

    // $ stands for text, % for std::int16_t and # for double; A100$ and A100% are the two building
    // arrays, the tenth and eleventh fields.
    static constexpr records::InfoFile info{"condo", 3, 3, 0,
                                            "x40$,$,$,$,$,%,%,%,%,A100$,A100%,$,$,$,$,$,%,%,%,#,#,#,#"};

    template <class V> void campi(V&& v) {
        v("descrizione", descrizione);
        v("indirizzo", indirizzo);
        v("citta", citta);
        v("cap", cap);
        v("codice_fiscale", codice_fiscale);
        v("usato", usato);
        v("attivo", attivo);
        v("supercondominio", supercondominio);
        v("numero_edifici", numero_edifici);
        v("nomi_edifici", nomi_edifici);
        v("unita_per_edificio", unita_per_edificio);
        v("provincia", provincia);
        v("password", password);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("ultima_tabella", ultima_tabella);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
        v("riserva_6", riserva_6);
        v("riserva_7", riserva_7);
        v("riserva_8", riserva_8);
        v("riserva_9", riserva_9);
    }
    bool operator==(const Condominio&) const = default;
};
