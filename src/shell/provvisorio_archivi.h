/*
 * Declares the parameter record, its two shared instances and the calls that check the data folder
 * and read or write the record for it. The calls take the folder from the current cartella_dati,
 * so that must be set first; a change of folder does not by itself refresh rec_param.
 */
#pragma once
// Stand-in for the data-file layer's parameter record and registry calls,
// kept here only until that layer is merged; dati_shell.cpp is the only user.
// The record is kept in memory per data folder.

#include <QString>
#include <array>
#include <cstdint>

// Plain values throughout, so assignment copies the whole record and the copy is independent. A
// new one is all zeros and empty strings: the braces clear the numbers, and a QString starts
// empty.
struct Parametri {
    // Valid indices are 0 to 100, and operator[] does not check them.
    std::array<QString, 101> descrizioni_unita;
    std::array<QString, 101> categorie_spesa;
    std::int32_t colore_sfondo{};
    QString carattere_stampa;
    // The riserva_ numbers run from 1 to 72 in declaration order through all the types, so a
    // number tells the place and not the type: riserva_17 is a double, riserva_18 a 16-bit
    // integer.
    QString riserva_1;
    QString riserva_2;
    QString riserva_3;
    QString riserva_4;
    double riserva_5{};
    double riserva_6{};
    double riserva_7{};
    double riserva_8{};
    double riserva_9{};
    double riserva_10{};
    double riserva_11{};
    double riserva_12{};
    double riserva_13{};
    double riserva_14{};
    double riserva_15{};
    double riserva_16{};
    double riserva_17{};
    // The 16-bit fields hold -32768 to 32767; an int beyond that is narrowed on assignment without
    // an error, 40000 becoming -25536.
    std::int16_t riserva_18{};
    std::int16_t mostra_toolbar{};
    std::int16_t mostra_barra_stato{};
    std::int16_t riserva_19{};
    std::int16_t riserva_20{};
    std::int16_t riserva_21{};
    std::int16_t riserva_22{};
    std::int16_t riserva_23{};
    std::int16_t riserva_24{};
    std::int16_t riserva_25{};
    std::int16_t riserva_26{};
    std::int16_t riserva_27{};
    std::int16_t riserva_28{};
    std::int16_t riserva_29{};
    std::int16_t riserva_30{};
    std::int16_t dimensione_carattere{};
    std::int16_t righe_pagina{};
    std::int16_t agenda_all_avvio{};
    std::int16_t riserva_31{};
    std::int16_t riserva_32{};
    std::int16_t riserva_33{};
    std::int16_t riserva_34{};
    std::int16_t riserva_35{};
    std::int16_t riserva_36{};
    std::int16_t riserva_37{};
    std::int16_t riserva_38{};
    std::int16_t riserva_39{};
    std::int16_t riserva_40{};
    std::int16_t composizione{};
    std::int16_t porta_modem{};
    std::int16_t cifre_escluse{};
    std::int16_t riserva_41{};
    double riserva_42{};
    double margine_alto{};
    double margine_sinistro{};
    double riserva_43{};
    double riserva_44{};
    double riserva_45{};
    double riserva_46{};
    double riserva_47{};
    double riserva_48{};
    double riserva_49{};
    QString zoom_anteprima;
    std::array<QString, 21> testo_sollecito;
    QString riserva_50;
    QString riserva_51;
    QString riserva_52;
    QString riserva_53;
    QString riserva_54;
    QString riserva_55;
    QString riserva_56;
    QString riserva_57;
    QString accesso_linea;
    QString prefisso;
    QString prefisso_locale;
    QString riserva_58;
    QString riserva_59;
    QString riserva_60;
    QString riserva_61;
    QString riserva_62;
    QString riserva_63;
    QString riserva_64;
    QString riserva_65;
    QString riserva_66;
    QString riserva_67;
    QString immagine_sfondo;
    QString percorso_excel;
    std::int16_t usa_immagine_sfondo{};
    std::int16_t riserva_68{};
    std::int16_t riserva_69{};
    std::int16_t giorni_backup{};
    std::int16_t usa_excel{};
    std::int16_t orientamento_stampa{};
    std::int16_t stile_sfondo{};
    std::int16_t riserva_70{};
    std::int16_t riserva_71{};
    std::int16_t riserva_72{};
};

extern Parametri rec_param;
extern Parametri rec_param_w;
extern QString descrizione_condominio_provvisoria;
// True when the folder exists; no record is needed. An empty cartella_dati is refused on its own,
// because QDir takes an empty path as the current directory.
bool provvisorio_apri_condo();
bool provvisorio_leggi_param(Parametri& rec);
bool provvisorio_scrivi_param(const Parametri& rec);
