/*
 * Holds one supplier: contact details, running amounts, birth details and reserve fields. The
 * members, info and campi keep one order for all 26 fields, so the position of an entry in the
 * descriptor identifies the member it describes.
 */
#pragma once
// A supplier, key five digits from the counter "conto".

#include "campi.h"

struct Fornitore {
    QString nominativo; // index 1, width 30
    QString indirizzo;
    QString citta;
    QString provincia;
    QString cap;
    QString codice_fiscale;
    QString telefono;
    QString telefono2;
    QString fax;
    QString note;
    double saldo_precedente{};
    double progressivo_dare{};
    double progressivo_avere{};
    double saldo{};
    QString data_nascita;
    QString comune_nascita;
    QString provincia_nascita;
    QString sesso;
    QString riserva_1;
    QString riserva_2;
    QString riserva_3;
    QString riserva_4;
    double riserva_5{};
    double riserva_6{};
    double riserva_7{};
    double riserva_8{};

    // Counted against campi: ten texts up to note, four doubles up to saldo, eight texts from
    // data_nascita to riserva_4, then four doubles, riserva_5 to riserva_8.
    static constexpr records::InfoFile info{"ff", 10, 5, 0,
                                            "x30$,$,$,$,$,$,$,$,$,$,#,#,#,#,$,$,$,$,$,$,$,$,#,#,#,#"};

    // Not const, because the visitor gets references it may write through; a const Fornitore has
    // to be copied before it can be visited.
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
        v("saldo_precedente", saldo_precedente);
        v("progressivo_dare", progressivo_dare);
        v("progressivo_avere", progressivo_avere);
        v("saldo", saldo);
        v("data_nascita", data_nascita);
        v("comune_nascita", comune_nascita);
        v("provincia_nascita", provincia_nascita);
        v("sesso", sesso);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
        v("riserva_6", riserva_6);
        v("riserva_7", riserva_7);
        v("riserva_8", riserva_8);
    }
    // The reserve fields count too, so two suppliers alike in every named detail still differ if
    // one reserve differs; a null QString equals an empty one.
    bool operator==(const Fornitore&) const = default;
};
