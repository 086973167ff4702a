/*
 * Holds the personal details and opening balance of one person, reached by the five-character key
 * or through the index on nominativo. The key is not a member, so code that loads a Persona has to
 * keep it alongside.
 */
#pragma once
// An owner or tenant, key five digits from the counter "conto".

#include "campi.h"

struct Persona {
    // The width belongs to the index: scrivi stores the whole text and cuts nothing to 30.
    QString nominativo; // index 1, width 30
    QString indirizzo;
    // Accented text takes the UTF-8 path in scrivi: "Forlì" has 5 characters but is stored as 6
    // bytes after its length.
    QString citta;
    QString provincia;
    QString cap;
    QString codice_fiscale;
    QString telefono;
    QString telefono2;
    QString fax;
    QString note;
    double saldo_precedente{};
    double riserva_1{};
    double riserva_2{};
    double riserva_3{};
    QString riserva_4;
    QString riserva_5;
    QString riserva_6;
    QString riserva_7;
    double riserva_8{};
    double riserva_9{};
    double riserva_10{};
    double riserva_11{};

    static constexpr records::InfoFile info{"pp", 7, 5, 0, "x30$,$,$,$,$,$,$,$,$,$,#,#,#,#,$,$,$,$,#,#,#,#"};

    template <class V> void campi(V&& v) {
        v("nominativo", nominativo);
        v("indirizzo", indirizzo);
        v("citta", citta);
        v("provincia", provincia);
        v("cap", cap);
        v("codice_fiscale", codice_fiscale);
        v("telefono", telefono);
        v("telefono2", telefono2);
        v("fax", fax);
        v("note", note);
        // Position 10 counting from 0, which is what posizione_campo returns for this name; a
        // field inserted above would shift it.
        v("saldo_precedente", saldo_precedente);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
        v("riserva_6", riserva_6);
        v("riserva_7", riserva_7);
        v("riserva_8", riserva_8);
        v("riserva_9", riserva_9);
        v("riserva_10", riserva_10);
        v("riserva_11", riserva_11);
    }
    bool operator==(const Persona&) const = default;
};
