/*
 * Checks how co-owners move between the unit record, which holds them in numbered slots, and the
 * list rows, which carry a name and a code. Rows are read from the unit, reduced to codes and
 * saved again, and the record is then read back from the file to see what changed.
 */
#include <gtest/gtest.h>

#include "comproprietari.h"
#include "condominio_prova.h"

TEST(Comproprietari, RigheLetteEAggiunteDannoLoStessoCodice) {
    const QString letta = riga_comproprietario_letta("ROSSI MARIO", "00012");
    const QString aggiunta = riga_comproprietario_aggiunta("ROSSI MARIO", "00012");
    // The 11 letters and 32 blanks put the code at offset 43.
    EXPECT_EQ(letta, "ROSSI MARIO" + QString(32, ' ') + "00012");
    EXPECT_EQ(codice_da_riga(letta), codice_da_riga(aggiunta));
    EXPECT_EQ(nome_da_riga(letta), "ROSSI MARIO");
    EXPECT_EQ(nome_da_riga(aggiunta), "ROSSI MARIO");
}

// Slots 2, 5 and 7 are filled with gaps, and 7 holds a code that isn't registered. Two rows are
// listed, and saving them moves the codes to slots 1 and 2 in the same order.
TEST(Comproprietari, CaricaESalvaCompattando) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString verdi = c.persona("VERDI LUCA");
    Unita u = unita_di_prova("APP", "A", "1", "1", rossi);
    u.comproprietari[2] = verdi;
    u.comproprietari[5] = rossi;
    u.comproprietari[7] = "99999"; // no longer registered: not listed, dropped by the next save
    u.valori_tabelle[3] = 42;
    c.scrivi_unita("01001", u);
    const QStringList righe = righe_comproprietari("01001");
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0], riga_comproprietario_letta("VERDI LUCA", verdi));
    QStringList codici;
    for (const auto& r : righe)
        codici << codice_da_riga(r);
    ASSERT_TRUE(registra_comproprietari("01001", codici));
    Unita dopo = c.leggi_unita("01001");
    EXPECT_EQ(dopo.comproprietari[1], verdi);
    EXPECT_EQ(dopo.comproprietari[2], rossi);
    for (int i : {0, 3, 5, 7, 50})
        EXPECT_EQ(dopo.comproprietari[i], "") << i;
    // Saving the co-owners must keep the rest of the unit's record.
    EXPECT_EQ(dopo.valori_tabelle[3], 42);

    ASSERT_TRUE(registra_comproprietari("01001", {}));
    for (const auto& codice : c.leggi_unita("01001").comproprietari)
        EXPECT_EQ(codice, "");
}

// The only unit is 01001, so reading 01002 fails. The save must neither create that unit nor touch
// its neighbour.
TEST(Comproprietari, UnitaIlleggibileNonScriveNulla) {
    CondominioProva c(condominio_semplice(2, false));
    const QString rossi = c.persona("ROSSI MARIO");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO")});
    EXPECT_FALSE(registra_comproprietari("01002", {rossi}));
    EXPECT_FALSE(c.esiste_unita("01002"));
    EXPECT_EQ(c.leggi_unita("01001").comproprietari[1], "");
    ASSERT_FALSE(c.utente.messaggi.empty());
    EXPECT_EQ(c.utente.messaggi.back().titolo, "Errore durante operazione sugli archivi");
}
