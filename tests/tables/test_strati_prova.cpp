// The layered test data every subsystem's tests start from, read back through
// the program's own readers: what the layers promise is what they make.

#include <gtest/gtest.h>

#include "contesto.h"
#include "persone.h"
#include "tabelle_prova.h"
#include "valori.h"

// Unit keys are two digits for the building and three for the unit. The {3, 2} layout gives
// building 02 two units, so 02002 can be read and 02003 must not exist.
TEST(StratiProva, CondominioTabelleValoriEVociPredefiniti) {
    TabelleProva c(DatiTabelleProva{supercondominio({3, 2})});
    ASSERT_EQ(c.codice(), "001");
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
    EXPECT_EQ(rec_condo.supercondominio, 1);
    EXPECT_EQ(inizio_gestione, "20240101");

    // The list does not follow the codes: 00052 comes back before 00051, so a position must not be
    // used as a code.
    const auto persone = elenco_persone();
    ASSERT_EQ(persone.size(), 2);
    EXPECT_EQ(persone[0].nominativo, "BIANCHI ANNA");
    EXPECT_EQ(persone[0].codice, "00052");
    EXPECT_EQ(persone[1].codice, "00051");
    const Unita u = c.leggi_unita("02002");
    EXPECT_EQ(u.descrizione, "Appartamento 2");
    EXPECT_EQ(u.proprietario, "00051");
    EXPECT_EQ(u.inquilino, "00052");
    EXPECT_EQ(c.leggi_unita("01003").inquilino, "");
    EXPECT_FALSE(c.esiste_unita("02003"));

    const auto tabelle = elenco_tabelle_per_numero();
    ASSERT_EQ(tabelle.size(), 2u);
    EXPECT_EQ(tabelle[0].descrizione, "Generale");
    EXPECT_EQ(tabelle[1].tipo, TABELLA_CONTATORE);
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 2);
    // Each building's thousandths make 1000 to the thousandth.
    for (const auto& [edificio, unita] : {std::pair{"01", 3}, std::pair{"02", 2}}) {
        ModelloGriglia m({"", "Descrizione", "Scala", "Piano", "Interno"});
        carica_edificio(m, edificio, unita, tabelle_mostrate());
        EXPECT_EQ(m.totale(0), Valuta::intero(1000)) << edificio;
    }
    // 1000 does not divide evenly among three units, so the first takes 333.334 and 666.666 is
    // left for the other two; the fixed-point total checked above is then exactly 1000.
    EXPECT_DOUBLE_EQ(c.leggi_unita("01001").valori_tabelle[1], 333.334);
    EXPECT_EQ(leggi_voce("Pulizia")->tabella, 1);
    EXPECT_EQ(leggi_voce("Acqua fredda")->tipo, VOCE_INDIVIDUALE);
    EXPECT_EQ(categorie_voci(), QStringList({"Ordinarie", "Riscaldamento"}));
    EXPECT_TRUE(c.utente.messaggi.empty());
}

TEST(StratiProva, PersoneConIlCodiceChiestoEAltroCondominio) {
    CondominioProva c(condominio_semplice(2, false));
    EXPECT_TRUE(c.codici_persone().isEmpty());
    // An explicit code also sets where the numbering goes on: after 00012 the next person, given
    // no code, gets 00013.
    EXPECT_EQ(c.persona("ZANI PIO", "00012"), "00012");
    EXPECT_EQ(c.persona("ALBA RE"), "00013");
    Persona p;
    ASSERT_TRUE(c.leggi_persona("00012", p));
    EXPECT_EQ(p.indirizzo, "Via ZANI PIO");
    EXPECT_EQ(p.telefono, "02 00012");
    EXPECT_EQ(c.altro_condominio("Borea", "005"), "005");
    Condominio libero;
    ASSERT_TRUE(leggi_record(nome_file_installazione("condo"), "002", libero));
    EXPECT_EQ(libero.usato, 0) << "the slots held for the creation are released";
    // Neither creating condominium 005 nor opening management 02 switches the current codes, which
    // must stay at 001 and 01.
    EXPECT_EQ(codice_condominio, "001");
    EXPECT_EQ(apri_gestione_successiva_prova(), "02");
    EXPECT_EQ(codice_gestione, "01");
    EXPECT_TRUE(c.utente.messaggi.empty());
}
