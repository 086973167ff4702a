/*
 * Exercises the register of condominiums through the RegistroTest fixture: creation, refusal of
 * repeated names, reuse of slots, listing and change of data. A slot is a three-digit code whose
 * record is in the register even while free, its state told by usato and attivo; the files of a
 * condominium and of its years are named from that code. The installation already holds 001, so
 * the first creation in a test gets 002. Messages to the user gather in u, which a test empties
 * before it checks a later step.
 */
#include <QFile>

#include "contesto.h"
#include "fixture_registro.h"

namespace {
// Suffixes of the files a condominium has once, for which nome_file gets an empty year; those in
// file_gestione exist for each year and need its code, such as "01".
const char* const file_condominio[] = {"ted", "tab", "spe", "mra"};
const char* const file_gestione[] = {"ges", "edi", "pp",  "ff",  "bp",  "bs",  "mc",  "sd",
                                     "sf",  "cc",  "mcc", "cas", "mca", "fon", "mfo", "pr"};
} // namespace

TEST_F(RegistroTest, CondominioSempliceConTuttiIFileEIContatoriIniziali) {
    const QString codice = crea("  Condominio Aurora  ");
    ASSERT_EQ(codice, "002");
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    EXPECT_EQ(c.descrizione, "Condominio Aurora");
    EXPECT_EQ(c.usato, 1);
    EXPECT_EQ(c.attivo, 1);
    EXPECT_EQ(c.supercondominio, 0);
    EXPECT_EQ(c.numero_edifici, 1);
    // Buildings are counted from index 1, and a simple condominium has one building that carries
    // all 24 units.
    EXPECT_EQ(c.nomi_edifici[1], "Edificio unico");
    EXPECT_EQ(c.unita_per_edificio[1], 24);
    EXPECT_TRUE(c.password.isEmpty());

    for (const char* f : file_condominio)
        EXPECT_EQ(conta_record(nome_file("002", "", f)), 0) << f;
    // Some files of a new year already hold records, pr nine of them, so the count is only
    // required not to be negative.
    for (const char* f : file_gestione)
        EXPECT_GE(conta_record(nome_file("002", "01", f)), 0) << f;
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.descrizione, "Gestione 2025");
    EXPECT_EQ(g.data_inizio, "20250101");
    EXPECT_EQ(g.euro, 1.0);
    EXPECT_EQ(g.rate_manuali, 0);
    EXPECT_EQ(g.date_rate[4], "31/10/2025");
    Cassa cas;
    EXPECT_TRUE(leggi_record(nome_file("002", "01", "cas"), "1", cas));
    // Nine is the eight counters read below, which start at 0, plus conto, which starts at 50.
    EXPECT_EQ(conta_record(nome_file("002", "01", "pr")), 9);
    for (const char* n : {"sd", "bp", "mc", "mra", "sf", "mcc", "mca", "mfo"}) {
        Progressivo p;
        ASSERT_TRUE(leggi_record(nome_file("002", "01", "pr"), n, p)) << n;
        EXPECT_EQ(p.valore, 0) << n;
    }
    Progressivo conto;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "pr"), "conto", conto));
    EXPECT_EQ(conto.valore, 50);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(RegistroTest, SupercondominioConIsuoiEdifici) {
    Condominio d = dati_condominio_prova("Parco Verde", 24);
    // The pairs fill the arrays from index 1: "Scala B" ends at 2, the 8 units of "Scala C" at 3,
    // and 4 stays empty.
    imposta_edifici_super(d, {{"Scala A", 10}, {"Scala B", 12}, {"Scala C", 8}});
    QString codice;
    ASSERT_EQ(crea_condominio(d, dati_gestione_prova(), &codice), EsitoCreazione::Creato);
    Condominio c;
    ASSERT_TRUE(leggi_condominio(codice, c));
    EXPECT_EQ(c.supercondominio, 1);
    EXPECT_EQ(c.numero_edifici, 3);
    EXPECT_EQ(c.nomi_edifici[2], "Scala B");
    EXPECT_EQ(c.unita_per_edificio[3], 8);
    EXPECT_TRUE(c.nomi_edifici[4].isEmpty());
}

TEST_F(RegistroTest, NomeGiaRegistratoRifiutatoSenzaScrivereNulla) {
    crea("Aurora");
    EXPECT_EQ(crea_condominio(dati_condominio_prova(" Aurora ", 24), dati_gestione_prova()),
              EsitoCreazione::DescrizioneRegistrata);
    EXPECT_EQ(u.testi(), QStringList{"Descrizione già registrata"});
    Condominio c;
    // A free slot still has a readable record, so what shows that the refused creation took
    // nothing is usato at 0 and the absence of files, not a failed read.
    ASSERT_TRUE(leggi_condominio("003", c));
    EXPECT_EQ(c.usato, 0);
    EXPECT_FALSE(QFile::exists(cartella_dati + "003.ISD"));
    EXPECT_FALSE(QFile::exists(cartella_dati + "00301.ISD"));
    // A name that only begins like a registered one is another name.
    EXPECT_FALSE(descrizione_registrata("Auro"));
    EXPECT_TRUE(descrizione_registrata("Aurora  "));
    // The second argument leaves one code out of the search, which lets a condominium keep its own
    // name when it is saved again.
    EXPECT_FALSE(descrizione_registrata("Aurora", "002"));
}

// Names equal but for letter case and blanks name one condominium: creation
// and change refuse another's; a condominium keeps its own in any case.
TEST_F(RegistroTest, NomiUgualiAMenoDelleMaiuscoleRifiutati) {
    crea("Condominio Rossi"); // 002
    crea("Borea");            // 003
    EXPECT_EQ(crea_condominio(dati_condominio_prova(" condominio ROSSI ", 24), dati_gestione_prova()),
              EsitoCreazione::DescrizioneRegistrata);
    EXPECT_EQ(elenca_condomini().size(), 3u);
    struct Caso {
        const char* condominio;
        const char* nome;
        EsitoSalvataggio esito;
    } casi[] = {
        {"003", "condominio rossi", EsitoSalvataggio::Rifiutato},
        {"003", "CONDOMINIO ROSSI ", EsitoSalvataggio::Rifiutato},
        {"002", "CONDOMINIO ROSSI", EsitoSalvataggio::Salvato},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // salva_condominio takes no code: it saves to the condominium that scegli made current, so
        // the choice must come before each save.
        scegli(c.condominio, "01");
        u.messaggi.clear();
        EXPECT_EQ(salva_condominio(dati_condominio_prova(c.nome)), c.esito);
        EXPECT_EQ(u.testi(), c.esito == EsitoSalvataggio::Rifiutato
                                 ? QStringList{"Descrizione già registrata"}
                                 : QStringList{});
    }
    // Both refused saves were aimed at 003, whose stored name must be unchanged.
    Condominio borea;
    ASSERT_TRUE(leggi_condominio("003", borea));
    EXPECT_EQ(borea.descrizione, "Borea");
    EXPECT_TRUE(descrizione_registrata("condominio rossi", "003"));
    EXPECT_FALSE(descrizione_registrata("condominio rossi", "002"));
}

TEST_F(RegistroTest, SlotMaiUsatoPrimaDiQuelloRilasciato) {
    crea("Uno");
    crea("Due");
    // Slot 001 released by the deletion of archives: its files are gone.
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    // Only attivo and the name are cleared. usato stays 1, and that tells a released slot from one
    // never used: with 003 taken by "Due", the next creation gets 004 although 002 comes first.
    c.attivo = 0;
    c.descrizione.clear();
    ASSERT_EQ(VmxPut(h_condo, "002", c, 2), 0);
    for (const char* f : file_condominio)
        VmxKill(nome_file("002", "", f));
    for (const char* f : file_gestione)
        VmxKill(nome_file("002", "01", f));
    ASSERT_FALSE(QFile::exists(cartella_dati + "002.ISD"));
    EXPECT_EQ(crea("Tre"), "004");
    // Every slot used: the first released one is taken again.
    {
        // The 995 writes for slots 005 to 999 form one action, which must end with 0 before the
        // next creation looks for a slot. Codes 001 to 004 are in use or released by now, so no
        // slot is left with usato at 0.
        vmx::Azione azione;
        for (int n = 5; n <= 999; ++n) {
            Condominio usato;
            usato.usato = 1;
            usato.attivo = 1;
            ASSERT_EQ(VmxPut(h_condo, QStringLiteral("%1").arg(n, 3, 10, QChar('0')), usato, 2), 0);
        }
        ASSERT_EQ(azione.fine(), 0);
    }
    EXPECT_EQ(crea("Quattro"), "002");
    // With 002 taken again nothing is free: the search answers with an empty code, and creation
    // turns that into RegistroPieno and a message.
    EXPECT_EQ(trova_slot_libero(), "");
    EXPECT_EQ(crea_condominio(dati_condominio_prova("Cinque", 24), dati_gestione_prova()),
              EsitoCreazione::RegistroPieno);
    EXPECT_EQ(u.testi().back(),
              "Non si possono aprire più condomini. Cancellare quelli inutilizzati e ripetere l'operazione.");
}

TEST_F(RegistroTest, CreazioneFallitaAMetaNonLasciaNulla) {
    // The tenth write of the action (a counter) fails.
    vmx::VmxGuastoScrittura(10, vmx::VMX_DISCO_PIENO);
    EXPECT_EQ(crea_condominio(dati_condominio_prova("Aurora", 24), dati_gestione_prova()),
              EsitoCreazione::Fallito);
    // The failure has to be disarmed before the second creation below, which must be able to
    // write.
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_FALSE(u.messaggi.empty());
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    // The writes made before the failing one are undone with it: the slot is free again and
    // neither the condominium's files nor the year's remain.
    EXPECT_EQ(c.usato, 0);
    EXPECT_FALSE(QFile::exists(cartella_dati + "002.ISD"));
    EXPECT_FALSE(QFile::exists(cartella_dati + "00201.ISD"));
    EXPECT_EQ(elenca_condomini().size(), 1u); // the installation's own
    // The same slot is taken cleanly afterwards.
    u.messaggi.clear();
    EXPECT_EQ(crea("Aurora"), "002");
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(RegistroTest, ElencoPerNomeConICodici) {
    crea("Zeta");
    crea("Alfa");
    const auto v = elenca_condomini();
    ASSERT_EQ(v.size(), 3u);
    // The order is by name and not by code: Alfa is 003, Primo condominio 001 and Zeta 002.
    EXPECT_EQ(v[0].descrizione, "Alfa");
    EXPECT_EQ(v[0].codice, "003");
    EXPECT_EQ(v[1].descrizione, "Primo condominio");
    EXPECT_EQ(v[1].codice, "001");
    EXPECT_EQ(v[2].codice, "002");
}

TEST_F(RegistroTest, CambioDatiCondominioAggiornaIlContesto) {
    crea("Aurora");
    Condominio d = dati_condominio_prova("Parco", 5);
    imposta_edifici_super(d, {{"A", 3}, {"B", 4}, {"C", 5}, {"D", 6}, {"E", 7}});
    crea_condominio(d, dati_gestione_prova());
    scegli("003", "01");
    ASSERT_EQ(rec_condo.numero_edifici, 5);
    // A supercondominium of five buildings becomes a simple one of 12 units.
    Condominio nuovo = rec_condo;
    nuovo.descrizione = "  Parco Nuovo ";
    imposta_edifici_semplice(nuovo, 12);
    rec_condo.password = "pbkdf2$1$x$y";
    VmxPut(h_condo, "003", rec_condo, 2);
    EXPECT_EQ(salva_condominio(nuovo), EsitoSalvataggio::Salvato);
    EXPECT_EQ(rec_condo.descrizione, "Parco Nuovo");
    EXPECT_EQ(rec_condo.numero_edifici, 1);
    EXPECT_EQ(rec_condo.nomi_edifici[1], "Edificio unico");
    EXPECT_EQ(rec_condo.unita_per_edificio[1], 12);
    // Going from five buildings to one must also empty the entries from 2 to 5, or old names and
    // units would stay in the record.
    EXPECT_TRUE(rec_condo.nomi_edifici[2].isEmpty());
    EXPECT_EQ(rec_condo.unita_per_edificio[5], 0);
    EXPECT_EQ(rec_condo.password, "pbkdf2$1$x$y");
    EXPECT_EQ(testo_stato("Gestione 2025"), "Parco Nuovo - Gestione 2025");
    Condominio letto;
    ASSERT_TRUE(leggi_condominio("003", letto));
    // The record in memory and the one in the register must be equal after a save, since other
    // code reads rec_condo without loading it again.
    EXPECT_EQ(letto, rec_condo);
}

TEST_F(RegistroTest, LInstallazioneHaIlPrimoCondominioConLaSuaGestione) {
    const auto v = elenca_condomini();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].codice, "001");
    const auto g = elenca_gestioni("001");
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].codice, "01");
    scegli("001", "01");
    EXPECT_EQ(flag_euro, 1);
    // Only month and day are compared, so the test does not depend on the year the installation
    // opens with.
    EXPECT_EQ(inizio_gestione.right(4), "0101");
    for (const char* f : file_gestione)
        EXPECT_GE(conta_record(nome_file("001", "01", f)), 0) << f;
    Progressivo conto;
    ASSERT_TRUE(leggi_record(nome_file("001", "01", "pr"), "conto", conto));
    EXPECT_EQ(conto.valore, 50);
}
