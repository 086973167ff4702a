/*
 * Holds one account as ten texts, five amounts and two more texts, an order that the members, info
 * and campi share. Callers reach the fields by member, generic code through campi.
 */
#pragma once
// A bank account, key five digits from the counter "conto".

#include "campi.h"

struct ContoCorrente {
    QString descrizione; // index 1, width 30
    QString indirizzo;
    QString citta;
    QString numero_conto;
    QString abi;
    QString cab;
    QString telefono;
    QString telefono2;
    QString fax;
    QString note;
    double saldo{};
    double saldo_precedente{};
    double riserva_1{};
    double riserva_2{};
    double riserva_3{};
    QString riserva_4;
    QString riserva_5;

    static constexpr records::InfoFile info{"cc", 15, 5, 0, "x30$,$,$,$,$,$,$,$,$,$,#,#,#,#,#,$,$"};

    // Each field is passed as a modifiable reference, so one visitor type can fill a record and
    // another read it; it must accept both QString and double.
    template <class V> void campi(V&& v) {
        v("descrizione", descrizione);
        v("indirizzo", indirizzo);
        v("citta", citta);
        v("numero_conto", numero_conto);
        v("abi", abi);
        v("cab", cab);
        v("telefono", telefono);
        v("telefono2", telefono2);
        v("fax", fax);
        v("note", note);
        v("saldo", saldo);
        v("saldo_precedente", saldo_precedente);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
    }
    // Amounts are compared exactly: a saldo computed as 0.1 + 0.2 differs from one set to 0.3.
    bool operator==(const ContoCorrente&) const = default;
};
