/*
 * Checks how unit keys are composed and how the rows of a building's grid become unit records and
 * come back as rows. Registration validates the rows, turns typed names into person codes and
 * writes the units numbered by row position, all of them or none. Loading goes the other way, from
 * codes to names. Refusals and failures are observed through the messages collected by the test
 * user, and written data by reading the records.
 */
#include <gtest/gtest.h>

#include "condominio_prova.h"
#include "unita.h"

TEST(ChiaveUnita, ChiaveEChiaveDiOrdinamento) {
    // Two digits for the building and three for the unit: 2 and 7 give "02" and "007".
    EXPECT_EQ(chiave_unita(codice_edificio(2), 7), "02007");
    // Staircase and floor are padded to five characters and the internal number is left as it is,
    // so each part starts at a fixed position and the index can compare keys as plain text.
    EXPECT_EQ(chiave_ordinamento("02", "A", "1", "3"),
              QString("02") + "A" + QString(4, ' ') + "1" + QString(4, ' ') + "3");
    // Empty parts still take their five blanks each, keeping the internal number at the same
    // position.
    EXPECT_EQ(chiave_ordinamento("02", "", "", "12"), "02" + QString(10, ' ') + "12");
    // The longest key in use here: 2 + 5 + 5 + 8 = 20 characters.
    EXPECT_EQ(chiave_ordinamento("01", "SCALA", "PIANO", "INTERNO8").size(), 20);
}

namespace {
// Staircase, floor and internal number are fixed to values that differ from those of the stored
// unit in the rewrite test, so that test can see them replaced. The person codes are not set,
// which leaves the owner and tenant to be found by name.
RigaUnita riga(const QString& descrizione, const QString& proprietario, const QString& inquilino = {},
               const QString& persone = {}) {
    RigaUnita r;
    r.descrizione = descrizione;
    r.scala = "B";
    r.piano = "2";
    r.interno = "5";
    r.proprietario = proprietario;
    r.inquilino = inquilino;
    r.persone = persone;
    return r;
}
} // namespace

TEST(RegistraUnita, UnitaNuoveConTuttiICampi) {
    CondominioProva c(condominio_semplice(2, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString bianchi = c.persona("BIANCHI ANNA");
    // 32 characters, well over the 15 that a rewrite keeps.
    const QString lunga = "APPARTAMENTO GRANDE CON GIARDINO";
    // A row's position gives the unit number: the first row becomes 01001 and the second 01002.
    auto esito = registra_unita_edificio(
        "01", {riga(lunga, "ROSSI MARIO", "BIANCHI ANNA", "3"), riga("BOX", "ROSSI MARIO")});
    ASSERT_TRUE(esito.registrato);
    EXPECT_TRUE(c.utente.messaggi.empty());
    Unita u = c.leggi_unita("01001");
    EXPECT_EQ(u.edificio, "01");
    EXPECT_EQ(u.descrizione, lunga); // a new unit keeps the whole text
    EXPECT_EQ(u.proprietario, rossi);
    EXPECT_EQ(u.inquilino, bianchi);
    EXPECT_EQ(u.persone, 3);
    EXPECT_EQ(u.chiave_ordinamento, chiave_ordinamento("01", "B", "2", "5"));
    Unita box = c.leggi_unita("01002");
    EXPECT_EQ(box.inquilino, "");
    // The row's empty text for the number of people is stored as zero.
    EXPECT_EQ(box.persone, 0);
}

// The units of a building, as registered, come in the order of the sort key's
// index: by staircase, then floor, then internal number, each compared as text.
TEST(RegistraUnita, UnitaInOrdineDiScalaPianoEInterno) {
    CondominioProva c(condominio_semplice(4, false));
    c.persona("ROSSI MARIO");
    // Rows that differ in nothing but the three parts of the sort key.
    auto in = [](const char* scala, const char* piano, const char* interno) {
        RigaUnita r = riga("APPARTAMENTO", "ROSSI MARIO");
        r.scala = scala;
        r.piano = piano;
        r.interno = interno;
        return r;
    };
    ASSERT_TRUE(registra_unita_edificio(
                    "01", {in("B", "1", "1"), in("A", "10", "2"), in("A", "2", "5"), in("A", "2", "12")})
                    .registrato);
    apri_edi();
    QStringList ordine;
    QString ci, cp;
    Unita u;
    // The first read positions on the first index key from "01" onwards and the following ones
    // step forward. The prefix test ends the walk when the index runs into another building, the
    // status when it runs out of keys. Here ci receives the index key and cp the unit's own key,
    // which is the one collected.
    for (auto st = VmxGet(h_edi, 2, 0, "01", ci, cp, u); st == 0 && ci.startsWith("01");
         st = VmxGet(h_edi, 2, 2, QString(), ci, cp, u))
        ordine << cp;
    chiudi_edi();
    // Floors and internal numbers compare as texts: "10" before "2", "12" before "5".
    EXPECT_EQ(ordine, QStringList({"01002", "01004", "01003", "01001"}));
}

TEST(RegistraUnita, RiscritturaTieneIDatiDelleAltreFinestreEAzzeraIConsuntivi) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona("ROSSI MARIO");
    // Filled with values from several groups of fields, because a rewrite treats them differently:
    // some are carried over from the stored record, some are reset, and the rest come from the
    // row.
    Unita prima = unita_di_prova("APPARTAMENTO GRANDE", "A", "1", "3", rossi);
    prima.riserva_1 = "R1";
    prima.riserva_2 = "R2";
    prima.riserva_3 = "R3";
    prima.subentro_proprietario = 1;
    prima.data_subentro_proprietario = "20240315";
    prima.nuovo_proprietario = "00009";
    prima.valori_tabelle[4] = 125.5;
    prima.comproprietari[1] = "00007";
    prima.preventivo_proprietario = 100;
    prima.preventivo_inquilino = 50;
    prima.preventivo_inquilino_copia = 5;
    prima.straordinario_proprietario = 10;
    prima.riserva_7 = 3;
    prima.consuntivo_pagato_proprietario = 77;
    prima.consuntivo_accrediti_prec_inquilino = 8;
    c.scrivi_unita("01001", prima);

    ASSERT_TRUE(registra_unita_edificio("01", {riga("APPARTAMENTO GRANDE", "ROSSI MARIO")}).registrato);
    Unita u = c.leggi_unita("01001");
    EXPECT_EQ(u.descrizione, "APPARTAMENTO GR"); // cut to 15 on a rewrite
    // Of these three reserved fields the first is carried over and the other two are emptied.
    EXPECT_EQ(u.riserva_1, "R1");
    EXPECT_EQ(u.riserva_2, "");
    EXPECT_EQ(u.riserva_3, "");
    EXPECT_EQ(u.subentro_proprietario, 1);
    EXPECT_EQ(u.data_subentro_proprietario, "20240315");
    EXPECT_EQ(u.nuovo_proprietario, "00009");
    EXPECT_EQ(u.valori_tabelle[4], 125.5);
    EXPECT_EQ(u.comproprietari[1], "00007");
    // The two budget totals survive the rewrite, while the tenant's copy, the extraordinary amount
    // and the final-balance figures go back to zero.
    EXPECT_EQ(u.preventivo_proprietario, 100);
    EXPECT_EQ(u.preventivo_inquilino, 50);
    EXPECT_EQ(u.preventivo_inquilino_copia, 0);
    EXPECT_EQ(u.straordinario_proprietario, 0);
    EXPECT_EQ(u.riserva_7, 0);
    EXPECT_EQ(u.consuntivo_pagato_proprietario, 0);
    EXPECT_EQ(u.consuntivo_accrediti_prec_inquilino, 0);
    // Taken from the row: the stored unit had staircase "A".
    EXPECT_EQ(u.scala, "B");
}

// The refusal reports the cell at fault. Row and column count from 0 while the message counts
// units from 1, so "unità 2" goes with row 1.
TEST(RegistraUnita, RifiutiNellOrdineDelleRighe) {
    struct Caso {
        std::vector<RigaUnita> righe;
        QString messaggio;
        int riga, colonna;
    };
    // Rows are examined from the top, and within a row the description comes before the owner. In
    // the first case unit 2 lacks both and the description is reported; in the second its missing
    // owner wins over the missing description of unit 3. Column 1 is the description, 5 the owner
    // and 6 the tenant.
    const std::vector<Caso> casi = {
        {{riga("A", "ROSSI MARIO"), riga("", ""), riga("C", "")},
         "Non è stata inserita la descrizione dell'unità 2",
         1,
         1},
        {{riga("A", "ROSSI MARIO"), riga("B", ""), riga("", "")},
         "Non è stato inserito il proprietario dell'unità 2",
         1,
         5},
        // names are checked only when every row has a description and an owner
        {{riga("A", "NESSUNO"), riga("", "ROSSI MARIO")},
         "Non è stata inserita la descrizione dell'unità 2",
         1,
         1},
        // a typed text that neither is nor begins a registered name picks nobody
        {{riga("A", "ROSSA"), riga("B", "ROSSI MARIO")},
         "Il nominativo inserito non risulta registrato",
         0,
         5},
        {{riga("A", "ROSSI MARIO"), riga("B", "ROSSI MARIO", "BIANCA")},
         "Il nominativo inserito non risulta registrato",
         1,
         6},
    };
    for (const auto& caso : casi) {
        // As many units as the case has rows, so the size of the building plays no part in the
        // refusal.
        CondominioProva c(condominio_semplice(int(caso.righe.size()), false));
        c.persona("ROSSI MARIO");
        c.persona("BIANCHI ANNA");
        auto esito = registra_unita_edificio("01", caso.righe);
        EXPECT_FALSE(esito.registrato);
        EXPECT_EQ(esito.riga, caso.riga);
        EXPECT_EQ(esito.colonna, caso.colonna);
        // One message even when several rows are wrong: the check stops at the first fault found.
        ASSERT_EQ(c.utente.messaggi.size(), 1u);
        EXPECT_EQ(c.utente.messaggi[0].testo, caso.messaggio);
        EXPECT_EQ(c.utente.messaggi[0].stile, 48);
        EXPECT_EQ(c.utente.messaggi[0].titolo, "Errore");
        EXPECT_EQ(c.utente.beep_suonati, 1);
        EXPECT_FALSE(c.esiste_unita("01001"));
    }
}

TEST(RegistraUnita, OmonimiPrimoDellIndiceOVoceScelta) {
    CondominioProva c(condominio_semplice(2, false));
    const QString primo = c.persona("VERDI LUCA");
    // A homonym: the registration refuses one, a year carried over may hold one.
    const QString secondo = "00099";
    // Goes straight to the file, since the normal registration would refuse a second person with
    // this name.
    scrivi_record(nome_file_gestione("pp"), secondo, dati_persona_prova("VERDI LUCA"));
    std::vector<RigaUnita> righe = {riga("A", "VERDI LUCA"), riga("B", "VERDI LUCA")};
    // A code already set on the row takes precedence over the name lookup, which would otherwise
    // give both units to the first homonym.
    righe[1].codice_proprietario = secondo; // chosen from the list
    ASSERT_TRUE(registra_unita_edificio("01", righe).registrato);
    EXPECT_EQ(c.leggi_unita("01001").proprietario, primo);
    EXPECT_EQ(c.leggi_unita("01002").proprietario, secondo);
}

TEST(RegistraUnita, UnaScritturaFallitaNonLasciaNulla) {
    CondominioProva c(condominio_semplice(3, false));
    c.persona("ROSSI MARIO");
    // The fault hits the second write, with three units to register. The absence of 01001 shows
    // that what was written before the failure is undone, that of 01003 that nothing was written
    // after it.
    vmx::VmxGuastoScrittura(2, vmx::VMX_ERRORE_DISCO);
    auto esito = registra_unita_edificio(
        "01", {riga("A", "ROSSI MARIO"), riga("B", "ROSSI MARIO"), riga("C", "ROSSI MARIO")});
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_FALSE(esito.registrato);
    EXPECT_FALSE(c.esiste_unita("01001"));
    EXPECT_FALSE(c.esiste_unita("01003"));
    ASSERT_FALSE(c.utente.messaggi.empty());
    EXPECT_EQ(c.utente.messaggi.back().titolo, "Errore durante operazione sugli archivi");
}

TEST(CaricaUnita, RigheConINomiERigheVuote) {
    CondominioProva c(condominio_semplice(3, false));
    const QString rossi = c.persona("ROSSI MARIO");
    // Just the middle unit has a record, and its tenant code belongs to nobody registered.
    c.scrivi_unita("01002", unita_di_prova("NEGOZIO", "A", "T", "1", rossi, "99999"));
    c.scrivi_unita("02001", unita_di_prova("ALTRO", "A", "T", "1", rossi));
    // One row per unit up to the given count, with unit n at index n - 1. Units without a record
    // give empty rows, and those of building 02 must not slip in.
    auto righe = carica_unita_edificio("01", 3);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].descrizione, "");
    EXPECT_EQ(righe[1].descrizione, "NEGOZIO");
    EXPECT_EQ(righe[1].proprietario, "ROSSI MARIO");
    EXPECT_EQ(righe[1].inquilino, ""); // a code no longer registered
    EXPECT_EQ(righe[1].persone, "0");
    EXPECT_EQ(righe[2].descrizione, "");
}
