/*
 * Checks how a management year is chosen, edited and carried into the following year, against real
 * archive files in the data folder. Tests usually build a condominium with crea and select it with
 * scegli, which fills shared globals such as codice_condominio, codice_gestione, inizio_gestione
 * and the open handle h_pr. They then call the operation under test and read the result back with
 * leggi_record or conta_record, so the stored files are judged as well as the globals. Refusals
 * are checked through the returned outcome and the messages collected in u. Because the globals
 * persist between calls, the order of crea, scegli and any direct edit of a file matters.
 */
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>

#include "contesto.h"
#include "finestra.h"
#include "fixture_registro.h"

// The first condominium created gets code 002 and the second 003, so choosing 003 must load Borea
// and not merely the first entry.
TEST_F(RegistroTest, SceltaImpostaIlContestoEApreIProgressivi) {
    crea("Aurora");
    Gestione g = dati_gestione_prova("Anno 2");
    crea("Borea", g);
    ASSERT_EQ(elenca_gestioni("003").size(), 1u);
    scegli("003", "01");
    EXPECT_EQ(codice_condominio, "003");
    EXPECT_EQ(codice_gestione, "01");
    EXPECT_EQ(inizio_gestione, "20250101");
    EXPECT_EQ(fine_gestione, "20251231");
    EXPECT_EQ(flag_euro, 1);
    EXPECT_EQ(rec_condo.descrizione, "Borea");
    // Fatal on purpose: the reads below go through this handle and would mean nothing if the
    // choice had not opened it.
    ASSERT_NE(h_pr, 0);
    QString ik, pk;
    Progressivo v;
    ASSERT_EQ(VmxGet(h_pr, 0, 1, "versione", ik, pk, v), 0);
    EXPECT_EQ(v.testo, "7.0.14");
    // A new choice closes the previous counters file and opens the new one.
    scegli("002", "01");
    ASSERT_EQ(VmxGet(h_pr, 0, 1, "conto", ik, pk, v), 0);
    Progressivo conto;
    // Reading the same counters file by name works here while h_pr still has it open.
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "pr"), "versione", conto));
}

TEST_F(RegistroTest, SceltaRifiutataNonCambiaNulla) {
    crea("Aurora");
    scegli("002", "01");
    Gestione g;
    EXPECT_EQ(applica_scelta("002", "02", g), EsitoScelta::GestioneNonAperta);
    EXPECT_EQ(applica_scelta("005", "01", g), EsitoScelta::CondominioNonTrovato);
    // Whole-list comparison: exactly these two messages, in this order, so a silent refusal or an
    // extra warning also fails the test.
    EXPECT_EQ(u.testi(), (QStringList{"Archivi non aperti", "Archivi azienda non aperti"}));
    EXPECT_EQ(codice_gestione, "01");
    EXPECT_EQ(codice_condominio, "002");
}

// A year whose stored period is no span of days is damage of that year: the
// choice names its file and the period, and opens nothing.
TEST_F(RegistroTest, UnPeriodoImpossibileEUnDannoDellAnno) {
    crea("Aurora");
    scegli("002", "01");
    // Each row breaks the period differently: 31 February does not exist, the end precedes the
    // start, the start is all zeros, the end is empty. The third field is how the message must
    // show it: dates turned to dd/mm/yyyy even when impossible, and an empty one as a pair of
    // quotes.
    const struct Caso {
        const char* inizio;
        const char* fine;
        const char* detto;
    } casi[] = {
        {"20250101", "20250231", "dal 01/01/2025 al 31/02/2025"},
        {"20251231", "20250101", "dal 31/12/2025 al 01/01/2025"},
        {"00000000", "20251231", "dal 00/00/0000 al 31/12/2025"},
        {"20250101", "", "dal 01/01/2025 al \"\""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.inizio) + "-" + c.fine);
        vmx::Handle h = 0;
        ASSERT_EQ(VmxOpen(nome_file("002", "01", "ges"), 0, 3, h, password_archivi), 0);
        QString ik, pk;
        Gestione g;
        ASSERT_EQ(VmxGet(h, 0, 1, "1", ik, pk, g), 0);
        // The bad period is written straight into the stored record, so it is the choice, reading
        // the file afterwards, that has to detect it.
        g.data_inizio = c.inizio;
        g.data_fine = c.fine;
        ASSERT_EQ(VmxPut(h, "1", g, 2), 0);
        VmxClose(h);
        u.messaggi.clear();
        // Known value for the check at the end of the loop. Rows two and three store a different
        // start, so a choice that copied the period before validating it would show up there.
        inizio_gestione = "20250101";
        Gestione letta;
        EXPECT_EQ(applica_scelta("002", "01", letta), EsitoScelta::GestioneNonAperta);
        EXPECT_EQ(u.testi(), QStringList{"L'archivio " + cartella_dati +
                                         "00201.ISD è danneggiato: il periodo "
                                         "della gestione (" +
                                         c.detto +
                                         ") non è valido. La gestione non è "
                                         "stata aperta."});
        EXPECT_EQ(inizio_gestione, "20250101") << "nothing changed";
    }
}

// A year that is a link (leading nowhere, or to a file) is listed and, when
// chosen, named as what it is.
TEST_F(RegistroTest, UnAnnoCheEUnCollegamentoENominato) {
    crea("Aurora");
    const QString anno = cartella_dati + "00202.ISD";
    // The target is never created, so the link dangles. The year must still be listed with a
    // damaged state instead of being skipped as absent.
    ASSERT_TRUE(QFile::link(cartella_dati + "nessuno.ISD", anno));
    const auto elenco = elenca_gestioni("002", true);
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[1].codice, "02");
    EXPECT_EQ(elenco[1].stato, vmx::VMX_FILE_DANNEGGIATO);
    u.messaggi.clear();
    Gestione letta;
    EXPECT_EQ(applica_scelta("002", "02", letta), EsitoScelta::GestioneNonAperta);
    EXPECT_EQ(u.testi().last(), "Errore: 23" + QString(QChar(13)) + "L'archivio " + anno +
                                    " non è un archivio ma un collegamento, che il programma non usa");
    EXPECT_TRUE(QFileInfo(anno).isSymLink());
    // Opening through a dangling link could create its target; this shows that the refused choice
    // did not.
    EXPECT_FALSE(QFile::exists(cartella_dati + "nessuno.ISD"));
}

TEST_F(RegistroTest, SalvataggioDatiGestione) {
    crea("Aurora");
    scegli("002", "01");
    // Flags stored by other windows survive the save.
    apri_ges();
    QString ik, pk;
    // The record is read first and written back whole, so only the two flags differ from what was
    // stored.
    VmxGet(h_ges, 0, 1, "1", ik, pk, rec_ges);
    rec_ges.consolidata = 1;
    rec_ges.preventivo_definitivo = 1;
    VmxPut(h_ges, "1", rec_ges, 2);
    chiudi_ges();
    Gestione d = dati_gestione_prova("Gestione 2026");
    d.data_inizio = "20260101";
    d.data_fine = "20261231";
    d.saldo_precedente = -12.5;
    d.euro = 0; // never taken from the window
    EXPECT_EQ(salva_gestione(d), EsitoSalvataggio::Salvato);
    // Saving must refresh the period globals as well as the file, since the year being edited is
    // the one currently selected.
    EXPECT_EQ(inizio_gestione, "20260101");
    EXPECT_EQ(fine_gestione, "20261231");
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.descrizione, "Gestione 2026");
    EXPECT_EQ(g.saldo_precedente, -12.5);
    // The 0 passed in was ignored: the stored flag stays 1.
    EXPECT_EQ(g.euro, 1.0);
    EXPECT_EQ(g.consolidata, 1);
    EXPECT_EQ(g.preventivo_definitivo, 1);
}

TEST(GestioneSuccessiva, PianoSpostatoDiUnAnno) {
    Gestione a = dati_gestione_prova();
    a.numero_rate = 3;
    a.rate_manuali = 1;
    // Empties the plan that came with the sample data, so just the entries set below are filled;
    // instalments are numbered from 1.
    a.date_rate = {};
    a.date_rate[1] = "29/02/2024";
    a.date_rate[2] = "31/05/2024";
    a.date_rate[3] = "31/08/2024";
    a.percentuali_rate[1] = 50;
    a.euro = 0;
    a.consolidata = 1;
    const Gestione n = gestione_successiva(a, " Nuova ", "20250101", "20251231");
    EXPECT_EQ(n.descrizione, " Nuova ");
    // Only the year of the text date moves: 29/02/2024 becomes 29/02/2025 although 2025 has no
    // such day. The day is not adjusted to the calendar.
    EXPECT_EQ(n.date_rate[1], "29/02/2025");
    EXPECT_EQ(n.date_rate[3], "31/08/2025");
    EXPECT_EQ(n.date_rate[4], "");
    EXPECT_EQ(n.percentuali_rate[1], 50);
    EXPECT_EQ(n.numero_rate, 3);
    EXPECT_EQ(n.rate_manuali, 1);
    EXPECT_EQ(n.euro, 1.0);
    // The instalment plan carries over, but the consolidated flag belongs to the old year and
    // starts again from 0.
    EXPECT_EQ(n.consolidata, 0);
}

// Prepares year 01 of condominium 002 with one or two records per register, giving non-zero values
// both to fields that must carry over and to fields that must be reset. Each test then starts from
// a year whose successor, 02, does not exist yet.
class GestioneSuccessivaTest : public RegistroTest {
protected:
    void SetUp() override {
        RegistroTest::SetUp();
        crea("Aurora");
        scegli("002", "01");
        // A person, a unit with an owner takeover, a supplier, an account and a fund.
        apri_pp();
        Persona p;
        p.nominativo = "Rossi Mario";
        p.saldo_precedente = 100;
        VmxPut(h_pp, "00051", p, 1);
        // The same object is reused, so the second person also keeps the previous balance of 100.
        p.nominativo = "Bianchi Anna";
        VmxPut(h_pp, "00052", p, 1);
        chiudi_pp();
        apri_edi();
        Unita un;
        un.edificio = "01";
        un.proprietario = "00051";
        un.inquilino = "00053";
        // A pending takeover: 00051 is still the owner and 00052 is due to replace them from 1
        // June 2025. Opening the next year has to resolve it.
        un.subentro_proprietario = 1;
        un.nuovo_proprietario = "00052";
        un.data_subentro_proprietario = "20250601";
        un.valori_tabelle[3] = 125.5;
        un.comproprietari[1] = "00054";
        un.persone = 3;
        un.preventivo_proprietario = 800;
        un.consuntivo_pagato_proprietario = 400;
        un.riserva_7 = 9;
        VmxPut(h_edi, "01001", un, 1);
        chiudi_edi();
        apri_ff();
        Fornitore f;
        f.nominativo = "Idraulica Srl";
        f.saldo_precedente = 300;
        f.saldo = 50;
        VmxPut(h_ff, "00055", f, 1);
        chiudi_ff();
        apri_cc();
        ContoCorrente c;
        c.descrizione = "Banca";
        c.saldo = 1000;
        VmxPut(h_cc, "00056", c, 1);
        chiudi_cc();
        apri_fon();
        Fondo fo;
        fo.nome = "Fondo lavori";
        fo.saldo = 70;
        fo.riserva_2 = "x";
        VmxPut(h_fon, "Fondo lavori", fo, 1);
        chiudi_fon();
        // No opening call is needed for the counters: scegli left h_pr open. The value 56 matches
        // the highest code used above, 00056.
        Progressivo conto;
        conto.valore = 56;
        VmxPut(h_pr, "conto", conto, 0);
        Progressivo mra;
        mra.valore = 7;
        VmxPut(h_pr, "mra", mra, 0);
        Progressivo sd;
        sd.valore = 40;
        VmxPut(h_pr, "sd", sd, 0);
        // The tests start from an empty message list, which is what lets them count messages or
        // expect none. A failure here also keeps the test body from running.
        ASSERT_TRUE(u.messaggi.empty());
    }
};

TEST_F(GestioneSuccessivaTest, RiportaAnagraficheConSubentriEContatori) {
    ASSERT_TRUE(gestione_successiva_apribile());
    ASSERT_TRUE(apri_gestione_successiva("Gestione 2026", "20260101", "20261231"));
    EXPECT_TRUE(u.messaggi.empty());
    // Creating year 02 does not select it; the program stays on year 01.
    EXPECT_EQ(codice_gestione, "01");
    const auto nome = [](const char* base) { return nome_file("002", "02", base); };
    Gestione g;
    ASSERT_TRUE(leggi_record(nome("ges"), "1", g));
    EXPECT_EQ(g.descrizione, "Gestione 2026");
    EXPECT_EQ(g.date_rate[1], "31/01/2026");
    EXPECT_EQ(g.date_rate[5], "");
    Unita un;
    ASSERT_TRUE(leggi_record(nome("edi"), "01001", un));
    // The takeover is applied: the new owner's code moves into the owner field, and the flag, code
    // and date are cleared so that it is not applied again a year later.
    EXPECT_EQ(un.proprietario, "00052");
    EXPECT_EQ(un.inquilino, "00053");
    EXPECT_EQ(un.subentro_proprietario, 0);
    EXPECT_EQ(un.nuovo_proprietario, "");
    EXPECT_EQ(un.data_subentro_proprietario, "");
    EXPECT_EQ(un.valori_tabelle[3], 125.5);
    EXPECT_EQ(un.comproprietari[1], "00054");
    EXPECT_EQ(un.persone, 3);
    // Amounts restart from zero, while descriptive data such as the number of persons and the
    // co-owners is kept.
    EXPECT_EQ(un.preventivo_proprietario, 0);
    EXPECT_EQ(un.consuntivo_pagato_proprietario, 0);
    EXPECT_EQ(un.riserva_7, 9);
    Persona p;
    ASSERT_TRUE(leggi_record(nome("pp"), "00051", p));
    EXPECT_EQ(p.saldo_precedente, 0);
    EXPECT_EQ(conta_record(nome("pp")), 2);
    Fornitore f;
    ASSERT_TRUE(leggi_record(nome("ff"), "00055", f));
    EXPECT_EQ(f.nominativo, "Idraulica Srl");
    EXPECT_EQ(f.saldo_precedente, 0);
    EXPECT_EQ(f.saldo, 0);
    ContoCorrente c;
    ASSERT_TRUE(leggi_record(nome("cc"), "00056", c));
    EXPECT_EQ(c.saldo, 0);
    Fondo fo;
    ASSERT_TRUE(leggi_record(nome("fon"), "Fondo lavori", fo));
    EXPECT_EQ(fo.saldo, 0);
    EXPECT_EQ(fo.riserva_2, "x");
    // These archives must exist but be empty. A count of 0 differs from the -1 that conta_record
    // gives when there is no archive to count.
    for (const char* vuoto : {"bp", "bs", "mc", "sd", "sf", "mcc", "mca", "mfo"})
        EXPECT_EQ(conta_record(nome(vuoto)), 0);
    Cassa cas;
    EXPECT_TRUE(leggi_record(nome("cas"), "1", cas));
    struct Atteso {
        const char* nome;
        int valore;
    };
    // Most counters restart at 0, but two continue with a gap: conto goes from 56 to 156 and mra
    // from 7 to 207. sd was set to 40 beforehand, so its 0 is a real reset.
    for (const Atteso& a : {Atteso{"sd", 0},
                            {"bp", 0},
                            {"mc", 0},
                            {"conto", 156},
                            {"mra", 207},
                            {"sf", 0},
                            {"mcc", 0},
                            {"mca", 0},
                            {"mfo", 0}}) {
        Progressivo pr;
        ASSERT_TRUE(leggi_record(nome("pr"), a.nome, pr)) << a.nome;
        EXPECT_EQ(pr.valore, a.valore) << a.nome;
    }
    // The current year is untouched.
    Unita attuale;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "edi"), "01001", attuale));
    EXPECT_EQ(attuale.subentro_proprietario, 1);
    EXPECT_EQ(elenca_gestioni("002").size(), 2u);
    // A second opening is refused by the probe.
    EXPECT_FALSE(gestione_successiva_apribile());
    EXPECT_EQ(u.testi().back(), "Gli archivi della gestione successiva sono stati già aperti.");
}

TEST_F(GestioneSuccessivaTest, FallimentoAMetaNonLasciaAnno) {
    // Arms an injected disk-full error that strikes during the writes of the opening, after part
    // of the work is done.
    vmx::VmxGuastoScrittura(15, vmx::VMX_DISCO_PIENO);
    EXPECT_FALSE(apri_gestione_successiva("Gestione 2026", "20260101", "20261231"));
    // The fault must be disarmed before the retry below, which needs its writes to succeed.
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_FALSE(u.messaggi.empty());
    EXPECT_FALSE(QFile::exists(cartella_dati + "00202.ISD"));
    u.messaggi.clear();
    EXPECT_TRUE(gestione_successiva_apribile());
    // The retry also proves the cleanup: a leftover archive of year 02 would make the opening
    // fail, as the stray units file does in a later test.
    EXPECT_TRUE(apri_gestione_successiva("Gestione 2026", "20260101", "20261231"));
    EXPECT_EQ(conta_record(nome_file("002", "02", "pp")), 2);
}

TEST_F(GestioneSuccessivaTest, OltreLa99ENonLeggibileRifiutate) {
    // Year codes have two digits, so 99 has no successor. The global is set directly and put back
    // to 01 before the second case.
    codice_gestione = "99";
    EXPECT_FALSE(gestione_successiva_apribile());
    codice_gestione = "01";
    // A next-year database that is not ours: not taken as absent.
    QFile f(cartella_dati + "00202.ISD");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("questo non è un archivio");
    f.close();
    EXPECT_FALSE(gestione_successiva_apribile());
    // One message per refusal; index 1 is therefore the one about the unreadable file.
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_EQ(u.messaggi[1].titolo, "Errore durante operazione sugli archivi");
    QFile::remove(cartella_dati + "00202.ISD");
}

TEST_F(GestioneSuccessivaTest, UnArchivioGiaPresenteNonVieneSovrascritto) {
    // A stray units file of the next year, left by something else.
    ASSERT_EQ(crea_archivio<Unita>(nome_file("002", "02", "edi")), 0);
    Unita estranea;
    estranea.descrizione = "estranea";
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome_file("002", "02", "edi"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, "99999", estranea, 1), 0);
    VmxClose(h);
    // The probe does not notice the stray units file; the opening itself has to detect it and
    // stop.
    ASSERT_TRUE(gestione_successiva_apribile());
    EXPECT_FALSE(apri_gestione_successiva("Gestione 2026", "20260101", "20261231"));
    EXPECT_FALSE(u.messaggi.empty());
    // No main archive of year 02 remains, so the failed opening cannot pass for an existing year.
    EXPECT_EQ(conta_record(nome_file("002", "02", "ges")), -1);
    EXPECT_EQ(conta_record(nome_file("002", "02", "edi")), 1);
}

TEST_F(RegistroTest, SceltaEDatiGestioneScrivonoLoStatoDellaFinestraPrincipale) {
    QMainWindow principale;
    auto* area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    auto* stato = new QLabel(&principale);
    // The status text reaches the label through this object name, so it has to be set before the
    // first choice.
    stato->setObjectName("Label4");
    imposta_area_finestre(area);
    crea("Aurora");
    scegli("002", "01");
    EXPECT_EQ(stato->text(), "Aurora - Gestione 2025");
    Gestione d = dati_gestione_prova("Esercizio 2025");
    salva_gestione(d);
    // Saving alone rewrites the label with the new description, without choosing the year again.
    EXPECT_EQ(stato->text(), "Aurora - Esercizio 2025");
    // The window and its area are destroyed when the test returns; clearing the registration keeps
    // later code from using a dangling pointer.
    imposta_area_finestre(nullptr);
}
