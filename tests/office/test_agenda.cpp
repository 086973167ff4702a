// The agenda's notes: the serial day, the key, writing and the search over gg.

#include "agenda.h"
#include "archivi.h"
#include "contesto.h"
#include "prova_office.h"

namespace test_agenda {

TEST(GiornoAgenda, SerialeEChiave) {
    EXPECT_EQ(giorno_seriale(QDate(1899, 12, 31)), 1);
    EXPECT_EQ(giorno_seriale(QDate(1995, 1, 1)), 34700);
    EXPECT_EQ(giorno_seriale(QDate(2000, 1, 1)), 36526);
    EXPECT_EQ(giorno_seriale(QDate(2050, 12, 31)), 55153);
    EXPECT_EQ(data_seriale(36526), QDate(2000, 1, 1));
    EXPECT_EQ(chiave_agenda(36526, "amministratore"), "00036526amministratore");
}

class NoteAgenda : public OfficeTest {
protected:
    NoteAgenda() { apri_gg(); }
    ~NoteAgenda() override { chiudi_gg(); }
    void nota(int giorno, const QString& testo, const QString& utente = "amministratore") {
        NotaAgenda n;
        n.testo = testo;
        n.testo_rtf = "{\\rtf1 " + testo + "}";
        ASSERT_EQ(scrivi_nota(giorno, utente, n), 0);
    }
    static constexpr int D = 36526;
};

TEST_F(NoteAgenda, UnaNotaSvuotataRestaNelFile) {
    ASSERT_NE(h_gg, 0);
    nota(D, "prima");
    NotaAgenda vuota;
    EXPECT_EQ(scrivi_nota(D, "amministratore", vuota), 0);
    NotaAgenda letta;
    ASSERT_TRUE(leggi_nota(D, "amministratore", letta));
    EXPECT_EQ(letta.testo, "prima");
    EXPECT_FALSE(leggi_nota(D + 1, "amministratore", letta));
}

TEST_F(NoteAgenda, RicercaAvantiEIndietro) {
    nota(D - 10, "Riunione con Rossi");
    nota(D, "rossi oggi");
    nota(D + 5, "rossi altrui", "bianchi");
    nota(D + 20, "Chiamare ROSSI");
    nota(D + 30, "nulla");
    nota(D + 40, "Verifica della Città");
    nota(D + 50, "perché ROSSI no");
    struct Caso {
        int da;
        const char* testo;
        bool avanti;
        bool trovato;
        int giorno;
        int inizio;
    } casi[] = {
        {D, "rossi", true, true, D + 20, 9},   // the day shown and other users are skipped
        {D, "rossi", false, true, D - 10, 13}, // "rossi" finds "Rossi"
        {D - 10, "rossi", false, false, 0, 0},
        {D + 40, "rossi", true, true, D + 50, 7}, // counted in characters, not bytes
        {D + 30, "CITTÀ", true, true, D + 40, 15},
        {D + 50, "rossi", true, false, 0, 0},
        {D, "", true, false, 0, 0},
        {D + 3, "rossi", false, true, D, 0}, // from a day without a note
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.da - D) + c.testo + (c.avanti ? " avanti" : " indietro"));
        const EsitoRicercaAgenda e = cerca_agenda(c.da, "amministratore", c.testo, c.avanti);
        EXPECT_EQ(e.trovato, c.trovato);
        if (!c.trovato) continue;
        EXPECT_EQ(e.giorno, c.giorno);
        EXPECT_EQ(e.inizio, c.inizio);
    }
}

// A failed write shows the error box and reports its status.
TEST_F(NoteAgenda, ScritturaSenzaFile) {
    chiudi_gg();
    NotaAgenda n;
    n.testo = "x";
    EXPECT_NE(scrivi_nota(D, "amministratore", n), 0);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    apri_gg();
}

} // namespace test_agenda
