/*
 * Holds everything stored about one unit: its place in the building, its owner and tenant, changes
 * of either, its value in each table and the budget and final totals. Owner and tenant figures sit
 * in neighbouring fields of the same type throughout. The record is by far the heaviest of its
 * kind because of valori_tabelle, so long passes gain from da_record_in_parte or campi_grezzi,
 * which make texts only of the fields asked for.
 */
#pragma once
// A unit, key the building (two digits) followed by the unit number (three).

#include "campi.h"

struct Unita {
    QString edificio;           // index 1, width 2
    // Indexed by itself, apart from the key, so units can be walked in an order other than that of
    // their keys.
    QString chiave_ordinamento; // index 2, width 20
    QString interno;
    QString scala;
    QString piano;
    QString descrizione;
    QString proprietario;
    QString inquilino;
    double persone{};
    QString riserva_1;
    QString riserva_2;
    std::int16_t subentro_proprietario{};
    std::int16_t subentro_inquilino{};
    QString data_subentro_proprietario;
    QString data_subentro_inquilino;
    QString nuovo_proprietario;
    QString nuovo_inquilino;
    // Indices 0 to 900, so a table number from 1 to 900 fits without subtracting one. The run
    // takes 901 * 8 = 7208 bytes in each record, even when every value is zero.
    std::array<double, 901> valori_tabelle{};
    // Stored as 51 separate texts; an empty one still takes its length byte.
    std::array<QString, 51> comproprietari;
    QString riserva_3;
    QString riserva_4;
    QString riserva_5;
    QString riserva_6;
    double preventivo_proprietario{};
    double preventivo_inquilino{};
    double preventivo_inquilino_copia{};
    double straordinario_proprietario{};
    double straordinario_inquilino{};
    double riserva_7{};
    double consuntivo_tabelle_proprietario{};
    double consuntivo_tabelle_inquilino{};
    double consuntivo_individuali_proprietario{};
    double consuntivo_individuali_inquilino{};
    double consuntivo_accrediti_proprietario{};
    double consuntivo_accrediti_inquilino{};
    double consuntivo_pagato_proprietario{};
    double consuntivo_pagato_inquilino{};
    double consuntivo_tabelle_prec_proprietario{};
    double consuntivo_tabelle_prec_inquilino{};
    double consuntivo_accrediti_prec_proprietario{};
    double consuntivo_accrediti_prec_inquilino{};

    // The third number is 8192 here, where records such as Scadenza pass 0.
    static constexpr records::InfoFile info{
        "edi", 8, 5, 8192,
        "x2$,x20$,$,$,$,$,$,$,#,$,$,%,%,$,$,$,$,A901#,A51$,$,$,$,$,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#"};

    // The list has 41 fields, and a mask has one bit for each, so it must not grow past 64.
    // campi_scelti and posizione_campo build a whole Unita on each call: take their result once,
    // before the loop over the records.
    template <class V> void campi(V&& v) {
        v("edificio", edificio);
        v("chiave_ordinamento", chiave_ordinamento);
        v("interno", interno);
        v("scala", scala);
        v("piano", piano);
        v("descrizione", descrizione);
        v("proprietario", proprietario);
        v("inquilino", inquilino);
        v("persone", persone);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("subentro_proprietario", subentro_proprietario);
        v("subentro_inquilino", subentro_inquilino);
        v("data_subentro_proprietario", data_subentro_proprietario);
        v("data_subentro_inquilino", data_subentro_inquilino);
        v("nuovo_proprietario", nuovo_proprietario);
        v("nuovo_inquilino", nuovo_inquilino);
        v("valori_tabelle", valori_tabelle);
        v("comproprietari", comproprietari);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
        v("riserva_5", riserva_5);
        v("riserva_6", riserva_6);
        // From here on all fields are doubles, and descrivi reports only name, type and length.
        // Swapping two of these calls would still fit the template, yet stored totals would be
        // read into the wrong fields.
        v("preventivo_proprietario", preventivo_proprietario);
        v("preventivo_inquilino", preventivo_inquilino);
        v("preventivo_inquilino_copia", preventivo_inquilino_copia);
        v("straordinario_proprietario", straordinario_proprietario);
        v("straordinario_inquilino", straordinario_inquilino);
        v("riserva_7", riserva_7);
        // Position 29 counting from 0: campi_grezzi needs an output array of at least 30 places to
        // return it, as it passes over positions at or beyond N.
        v("consuntivo_tabelle_proprietario", consuntivo_tabelle_proprietario);
        v("consuntivo_tabelle_inquilino", consuntivo_tabelle_inquilino);
        v("consuntivo_individuali_proprietario", consuntivo_individuali_proprietario);
        v("consuntivo_individuali_inquilino", consuntivo_individuali_inquilino);
        v("consuntivo_accrediti_proprietario", consuntivo_accrediti_proprietario);
        v("consuntivo_accrediti_inquilino", consuntivo_accrediti_inquilino);
        v("consuntivo_pagato_proprietario", consuntivo_pagato_proprietario);
        v("consuntivo_pagato_inquilino", consuntivo_pagato_inquilino);
        v("consuntivo_tabelle_prec_proprietario", consuntivo_tabelle_prec_proprietario);
        v("consuntivo_tabelle_prec_inquilino", consuntivo_tabelle_prec_inquilino);
        v("consuntivo_accrediti_prec_proprietario", consuntivo_accrediti_prec_proprietario);
        v("consuntivo_accrediti_prec_inquilino", consuntivo_accrediti_prec_inquilino);
    }
    bool operator==(const Unita&) const = default;
};
