/*
 * These tests pin down how archive names are built and mapped to databases, how failures are
 * reported, and how the shared handles and record buffers behave. Most of them set the global
 * folder and codes, call procedures that act on global handles, then check stato_archivi and the
 * boxes collected by UtenteDiProva. One table of open and close procedures drives two tests: one
 * in an empty folder, where opening must fail, and one where the files exist. The last tests use
 * the GestioneProva fixture to check a scan against a second process and a damaged database. Since
 * the context is global, a test that changes it must put it back.
 */
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "archivi.h"
#include "azione.h"
#include "gestione_prova.h"
#include "installazione_prova.h"
#include "utente.h"

namespace {

// Sets the working context for one test and puts it back afterwards.
struct Contesto {
    // The default member initialisers run before the constructor body, so these fields hold the
    // old globals by the time the body overwrites them.
    QString cartella = cartella_dati, condominio = codice_condominio, gestione = codice_gestione;
    Contesto(const QString& c, const QString& cond, const QString& ges) {
        cartella_dati = c;
        codice_condominio = cond;
        codice_gestione = ges;
    }
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test early.
    ~Contesto() {
        cartella_dati = cartella;
        codice_condominio = condominio;
        codice_gestione = gestione;
    }
};

// The lines of a report are separated by a carriage return alone, without a line feed.
const QChar CR(13);

// Status and position arrive as text with their sign column already in place: 1318 is passed as "
// 1318" and gives two blanks after "Posizione:", while -3 is passed as "-3" and gives one.
QString rapporto(const QString& stato, const QString& operazione, const QString& archivio,
                 const QString& posizione) {
    return "Errore: " + stato + CR + "Operazione: " + operazione + CR + "Archivio: " + archivio + CR +
           "Posizione: " + posizione;
}

} // namespace

// Names are plain concatenation, so the folder must already end in a slash. With condominium 007
// and year 03, "sd" gives 00703sd, and the next year gives 00704sd with its leading zero kept.
TEST(NomiArchivi, ConcatenanoCartellaCodiciEBase) {
    Contesto c("/dati/", "007", "03");
    EXPECT_EQ(nome_file_installazione("condo"), "/dati/condo");
    EXPECT_EQ(nome_file_condominio("tab"), "/dati/007tab");
    EXPECT_EQ(nome_file_gestione("sd"), "/dati/00703sd");
    EXPECT_EQ(nome_file_nuova_gestione("sd"), "/dati/00704sd");
    // Here the codes come from the arguments and the context's 007 and 03 are ignored; only the
    // folder is still taken from the context.
    EXPECT_EQ(nome_file("012", "05", "pr"), "/dati/01205pr");
    const std::pair<const char*, const char*> successive[] = {
        {"01", "02"}, {"09", "10"}, {"98", "99"}, {"99", "100"}};
    for (auto [ora, dopo] : successive) {
        // The year is changed directly in the global, since the function under test reads it from
        // there; the destructor of c restores it. After "99" the code grows to the three
        // characters "100" and does not wrap round.
        codice_gestione = ora;
        EXPECT_EQ(codice_gestione_successiva(), dopo) << ora;
    }
}

// The digits before the base name choose the database: none gives the file a database of its own,
// three give the condominium's, five the year's. So 00703mcc is table mcc in 00703.ISD. A base
// found under the wrong scope, such as 007sd, is not split and falls back to a database with its
// full name and the table "dati".
TEST(NomiArchivi, OgniFileStaNelDatabaseDelSuoAmbito) {
    struct Caso {
        const char* nome;
        const char* database;
        const char* tabella;
    } casi[] = {
        {"/d/condo", "/d/condo.ISD", "condo"},
        {"/d/param", "/d/param.ISD", "param"},
        {"/d/param2", "/d/param2.ISD", "param2"},
        {"/d/gg", "/d/gg.ISD", "gg"},
        {"/d/007tab", "/d/007.ISD", "tab"},
        {"/d/007mra", "/d/007.ISD", "mra"},
        {"/d/00703sd", "/d/00703.ISD", "sd"},
        {"/d/00703mcc", "/d/00703.ISD", "mcc"},
        {"/d/00703cc", "/d/00703.ISD", "cc"},
        {"/d/00703mca", "/d/00703.ISD", "mca"},
        {"/d/00703cas", "/d/00703.ISD", "cas"},
        // Not a file of the catalogue under its own scope: the library's default.
        {"/d/007sd", "/d/007sd.ISD", "dati"},
        {"/d/0070sd", "/d/0070sd.ISD", "dati"},
        {"/d/x0703sd", "/d/x0703sd.ISD", "dati"},
        {"/d/001condo", "/d/001condo.ISD", "dati"},
        {"/d/00703tab", "/d/00703tab.ISD", "dati"},
        {"/d/altro", "/d/altro.ISD", "dati"},
    };
    for (const auto& c : casi) {
        const auto p = posizione_archivio(c.nome);
        EXPECT_EQ(p.database, c.database) << c.nome;
        EXPECT_EQ(p.tabella, c.tabella) << c.nome;
    }
}

// errore_archivi takes the status from the global stato_archivi, not from an argument. The
// arguments here are ones that yield a full report when the status is not zero, so the silence
// comes from the status alone.
TEST(ErroreArchivi, StatoZeroNonMostraNulla) {
    UtenteDiProva u;
    stato_archivi = 0;
    errore_archivi(2, 14, 1318);
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(u.beep_suonati, 0);
}

// In this table statuses 11, 12, 13, 14 and 18 show a box of their own before the general report,
// while 1 and 2 show only the report. The beep sounds once even when two boxes follow. Operation
// or archive codes without a name leave their line blank but do not suppress the report.
TEST(ErroreArchivi, BoxPropriPoiRapporto) {
    struct Caso {
        std::int16_t stato, operazione, archivio, posizione;
        const char* proprio; // own box text, or nullptr
        const char* titolo_proprio;
        QString testo;
    } casi[] = {
        {13, 2, 14, 1318, "ERRORE DOS", "Errore", rapporto(" 13", "apertura file", "scadenze", " 1318")},
        {12, 5, 3, 1310, "OUT OF MEMORY", "", rapporto(" 12", "lettura dati", "condominio", " 1310")},
        {11, 4, 27, 7, "DISCO PIENO", "Errore",
         rapporto(" 11", "registrazione dati", "movimenti spese", " 7")},
        {14, 6, 29, 29, "ERRORE DISCO", "Errore",
         rapporto(" 14", "cancellazione dati", "parametri 2", " 29")},
        {18, 3, 16, 55, "TROPPI FILE APERTI", "Errore",
         rapporto(" 18", "chiusura file", "mov. conti correnti", " 55")},
        {2, 1, 9, 21320, nullptr, nullptr,
         rapporto(" 2", "creazione archivi", "ripartizione edifici", " 21320")},
        {1, 7, 21, 1, nullptr, nullptr, rapporto(" 1", "cancellazione archivi", "agenda", " 1")},
        {1, 9, 50, 0, nullptr, nullptr, rapporto(" 1", "", "", " 0")},
        {1, 0, 24, -3, nullptr, nullptr, rapporto(" 1", "", "", "-3")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        // A new user object for each case makes the box and beep counts start from zero.
        UtenteDiProva u;
        stato_archivi = c.stato;
        errore_archivi(c.operazione, c.archivio, c.posizione);
        EXPECT_EQ(u.beep_suonati, 1);
        // This has to be an ASSERT, because the lines below index the list and call back() on it.
        ASSERT_EQ(u.messaggi.size(), c.proprio ? 2u : 1u);
        if (c.proprio) {
            EXPECT_EQ(u.messaggi[0].testo, c.proprio);
            EXPECT_EQ(u.messaggi[0].stile, 16);
            EXPECT_EQ(u.messaggi[0].titolo, c.titolo_proprio);
        }
        EXPECT_EQ(u.messaggi.back().testo, c.testo);
        EXPECT_EQ(u.messaggi.back().stile, 48);
        EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    }
    // The status is global, so the last case's value would otherwise still be set when the next
    // test starts.
    stato_archivi = 0;
}

namespace {
// One row describes a procedure pair and what its failure reports must say. The handle is held by
// pointer because opening changes its value, so it must be read after the call. A null apri or
// chiudi marks a half that the failure test skips.
struct Procedura {
    void (*apri)();
    void (*chiudi)();
    vmx::Handle* h;
    const char* archivio;
    int posizione_apri;
    int posizione_chiudi;
    std::int16_t (*scrivi)(vmx::Handle); // a blank record of the file's type
};
// Instantiating this per record type gives functions with one common signature, so that rows for
// different types can share a table.
template <class R> std::int16_t scrivi(vmx::Handle h) {
    return VmxPut(h, "1", R{}, 0);
}
} // namespace

// The param2 row has no open procedure because apri_param2 creates a missing file, so an empty
// folder gives no failure to expect. Some files appear twice, as with h_sd and h_sd2, since each
// handle has its own procedures. The positions are the exact numbers the reports print, so
// changing one in a procedure means changing it here.
const Procedura procedure[] = {
    {apri_condo, nullptr, &h_condo, "condominio", 1310, 0, &scrivi<Condominio>},
    {apri_param, chiudi_param, &h_param, "parametri", 1310, 1313, &scrivi<Parametri>},
    {nullptr, chiudi_param2, &h_param2, "parametri 2", 0, 1313, &scrivi<ParametriAcqua>},
    {apri_modulo, chiudi_modulo, &h_modulo, "modulo", 29, 48, &scrivi<Modulo>},
    {apri_tab, chiudi_tab, &h_tab, "tabella", 1312, 55, &scrivi<Tabella>},
    {apri_tab2, chiudi_tab2, &h_tab2, "tabella", 1313, 56, &scrivi<Tabella>},
    {apri_ted, chiudi_ted, &h_ted, "ripartizione edifici", 313, 55, &scrivi<RipartizioneEdificio>},
    {apri_spe, chiudi_spe, &h_spe, "spese", 2312, 55, &scrivi<VoceSpesa>},
    {apri_mra, chiudi_mra, &h_mra, "ritenute acconto", 1318, 1318, &scrivi<Ritenuta>},
    {apri_ges, chiudi_ges, &h_ges, "gestione", 1310, 1313, &scrivi<Gestione>},
    {apri_edi, chiudi_edi, &h_edi, "edificio", 1312, 55, &scrivi<Unita>},
    {apri_pp, chiudi_pp, &h_pp, "nominativi", 1318, 1318, &scrivi<Persona>},
    {apri_ff, chiudi_ff, &h_ff, "fornitori", 1318, 1318, &scrivi<Fornitore>},
    {apri_bp, chiudi_bp, &h_bp, "preventivo", 318, 319, &scrivi<RigaPreventivo>},
    {apri_bs, chiudi_bs, &h_bs, "straordinario", 318, 319, &scrivi<BilancioStraordinario>},
    {apri_mc, chiudi_mc, &h_mc, "movimenti spese", 1318, 1318, &scrivi<Movimento>},
    {apri_sd, chiudi_sd, &h_sd, "scadenze", 1318, 1318, &scrivi<Scadenza>},
    {apri_sd2, chiudi_sd2, &h_sd2, "scadenze", 1318, 1318, &scrivi<Scadenza>},
    {apri_sf, chiudi_sf, &h_sf, "scadenze fornitori", 1318, 1318, &scrivi<ScadenzaFornitore>},
    {apri_sf2, chiudi_sf2, &h_sf2, "scadenze fornitori", 1318, 1318, &scrivi<ScadenzaFornitore>},
    {apri_cc, chiudi_cc, &h_cc, "conti correnti", 1318, 1318, &scrivi<ContoCorrente>},
    {apri_mcc, chiudi_mcc, &h_mcc, "mov. conti correnti", 1318, 1318, &scrivi<MovimentoConto>},
    {apri_cas, chiudi_cas, &h_cas, "cassa contante", 1318, 1318, &scrivi<Cassa>},
    {apri_mca, chiudi_mca, &h_mca, "mov. cassa", 1318, 1318, &scrivi<MovimentoCassa>},
    {apri_fon, chiudi_fon, &h_fon, "fondi", 1318, 1318, &scrivi<Fondo>},
    {apri_mfo, chiudi_mfo, &h_mfo, "mov. fondi", 1318, 1318, &scrivi<MovimentoFondo>},
    {apri_pr_nuova_gestione, chiudi_pr_nuova_gestione, &h_pr_nuova_gestione, "progressivi", 21322, 21320,
     &scrivi<Progressivo>},
    {apri_sd_nuova_gestione, chiudi_sd_nuova_gestione, &h_sd_nuova_gestione, "scadenze", 21318, 21320,
     &scrivi<Scadenza>},
};

// Every open and close reports a failure with its archive and position.
TEST(ApriChiudi, OgniProceduraRiportaArchivioEPosizione) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Contesto c(dir.path() + "/", "007", "03");
    chiudi_archivi_di_prova();
    for (const auto& p : procedure) {
        SCOPED_TRACE(p.archivio);
        if (p.apri) {
            UtenteDiProva u;
            p.apri(); // the folder is empty: every file is missing
            EXPECT_EQ(stato_archivi, 13);
            // Status 13 has its own box, so a failed open shows two: that box first, then the
            // report naming the archive and position.
            ASSERT_EQ(u.messaggi.size(), 2u);
            EXPECT_EQ(u.messaggi[0].testo, "ERRORE DOS");
            EXPECT_EQ(u.messaggi[1].testo,
                      rapporto(" 13", "apertura file", p.archivio, " " + QString::number(p.posizione_apri)));
        }
        if (p.chiudi) {
            UtenteDiProva u;
            *p.h = -7; // never a handle of the library
            p.chiudi();
            // The exact status of a bad handle is left open, so only the start and end of the
            // report are compared. The single box expected below also means that this status has
            // no box of its own.
            EXPECT_NE(stato_archivi, 0);
            ASSERT_EQ(u.messaggi.size(), 1u);
            EXPECT_TRUE(u.messaggi[0].testo.startsWith("Errore: "));
            EXPECT_TRUE(u.messaggi[0].testo.endsWith(CR + QString("Operazione: chiusura file") + CR +
                                                     "Archivio: " + p.archivio + CR +
                                                     "Posizione:  " + QString::number(p.posizione_chiudi)));
        }
    }
    chiudi_archivi_di_prova();
}

TEST(ApriChiudi, LaGestioneSuccessivaApreIFileDellAnnoDopo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Contesto c(dir.path() + "/", "007", "03");
    chiudi_archivi_di_prova();
    // The paths are written out for year 04 while the context stays at 03, so the test does not
    // rely on the naming functions to find the next year's files.
    ASSERT_EQ(crea_archivio<Progressivo>(dir.path() + "/00704pr"), 0);
    ASSERT_EQ(crea_archivio<Scadenza>(dir.path() + "/00704sd"), 0);
    UtenteDiProva u;
    apri_pr_nuova_gestione();
    EXPECT_EQ(stato_archivi, 0);
    apri_sd_nuova_gestione();
    EXPECT_EQ(stato_archivi, 0);
    rec_pr_w = Progressivo{41, ""};
    EXPECT_EQ(VmxPut(h_pr_nuova_gestione, "sd", rec_pr_w, 0), 0);
    chiudi_pr_nuova_gestione();
    chiudi_sd_nuova_gestione();
    EXPECT_TRUE(u.messaggi.empty());
    // Both next-year files live in the one database 00704.ISD. The absence of 00703.ISD shows that
    // the current year was not touched by mistake.
    EXPECT_TRUE(QFile::exists(dir.path() + "/00704.ISD"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/00703.ISD"));
    chiudi_archivi_di_prova();
}

TEST(ApriChiudi, Param2SiCreaVuotoLaPrimaVolta) {
    InstallazioneProva inst;
    UtenteDiProva u;
    EXPECT_FALSE(vmx::VmxEsiste(nome_file_installazione("param2").toStdString()));
    apri_param2();
    EXPECT_EQ(stato_archivi, 0);
    EXPECT_TRUE(vmx::VmxEsiste(nome_file_installazione("param2").toStdString()));
    // Starting from -1 makes the zero below proof that the count was really stored.
    std::int64_t n = -1;
    EXPECT_EQ(vmx::VmxConta(h_param2, n), 0);
    EXPECT_EQ(n, 0);
    QString ci, cp;
    EXPECT_EQ(VmxGet(h_param2, 0, 1, "1", ci, cp, rec_param2), 1);
    rec_param2_w.aliquota_iva = 10;
    rec_param2_w.note5 = "nota";
    EXPECT_EQ(VmxPut(h_param2, "1", rec_param2_w, 0), 0);
    chiudi_param2();
    apri_param2(); // now found: only opened
    EXPECT_EQ(stato_archivi, 0);
    // Finding the note after closing and reopening shows that the second open kept the contents
    // and did not create the file afresh.
    EXPECT_EQ(VmxGet(h_param2, 0, 1, "1", ci, cp, rec_param2), 0);
    EXPECT_EQ(rec_param2.note5, "nota");
    chiudi_param2();
    EXPECT_TRUE(u.messaggi.empty());
}

TEST(LettureScritture, UnaLetturaFallitaLasciaIlBuffer) {
    InstallazioneProva inst;
    UtenteDiProva u;
    apri_condo();
    QString ci, cp;
    ASSERT_EQ(VmxGet(h_condo, 0, 1, "001", ci, cp, rec_condo), 0);
    // The whole record is copied first, so the write changes two fields and stores the others as
    // they were read.
    rec_condo_w = rec_condo;
    rec_condo_w.descrizione = "Condominio Aurora";
    rec_condo_w.nomi_edifici[1] = "Edificio unico";
    ASSERT_EQ(VmxPut(h_condo, "001", rec_condo_w, 2), 0);
    // This looks the record up by its description through index 1; cp then returns the primary key
    // "001" and ci the index key that matched.
    ASSERT_EQ(VmxGet(h_condo, 1, 1, "Condominio Aurora", ci, cp, rec_condo), 0);
    EXPECT_EQ(cp, "001");
    EXPECT_EQ(ci, "Condominio Aurora");
    EXPECT_EQ(VmxGet(h_condo, 0, 1, "abc", ci, cp, rec_condo), 1);
    // The read sets stato_archivi itself, with no assignment by the caller. A key that is not
    // found shows no box.
    EXPECT_EQ(stato_archivi, 1);
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
    // A stored record of another type is refused, reported, and leaves the buffer too.
    rec_gg = NotaAgenda{"prima", {}};
    // The key exists this time, so the refusal comes from decoding the stored condominium as an
    // agenda note. Unlike a missing key, this opens a box without any call to errore_archivi.
    EXPECT_EQ(VmxGet(h_condo, 0, 1, "001", ci, cp, rec_gg), vmx::VMX_RECORD_NON_VALIDO);
    EXPECT_EQ(rec_gg, (NotaAgenda{"prima", {}}));
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("Record illeggibile"));
    u.messaggi.clear();
    // The exact read: "Condominio" only begins the stored name.
    EXPECT_EQ(VmxGetEsatto(h_condo, 1, "Condominio", rec_condo), 1);
    EXPECT_EQ(stato_archivi, 1);
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
    // The record and both keys are overwritten first, because the earlier read left the very
    // values expected below and would hide an exact read that stored nothing.
    rec_condo = Condominio{};
    ci = cp = "prima";
    EXPECT_EQ(VmxGetEsatto(h_condo, 1, "Condominio Aurora", ci, cp, rec_condo), 0);
    EXPECT_EQ(cp, "001");
    EXPECT_EQ(ci, "Condominio Aurora");
    EXPECT_EQ(rec_condo.nomi_edifici[1], "Edificio unico");
    vmx::Record grezzo;
    EXPECT_EQ(VmxGetEsatto(h_condo, 0, "001", grezzo), 0);
    EXPECT_FALSE(grezzo.dati().empty()) << "a record read without decoding";
    // The key is matched as given: "01" is not padded to "001".
    EXPECT_EQ(VmxGetEsatto(h_condo, 0, "01", grezzo), 1);
    EXPECT_TRUE(u.messaggi.empty());
}

// The copies go from the read buffer to the write buffer and do not cover everything. For the
// progressive only the number moves and the text stays. In several arrays slot 0 is left alone
// while the last slot is copied, so the tests set both ends.
TEST(CopiaRecord, CopiaLeParteUsateDegliArray) {
    rec_pr = Progressivo{12, "letto"};
    rec_pr_w = Progressivo{0, "scritto"};
    copia_rec_pr();
    EXPECT_EQ(rec_pr_w.valore, 12);
    EXPECT_EQ(rec_pr_w.testo, "scritto");

    rec_condo = Condominio{};
    rec_condo.descrizione = "Aurora";
    rec_condo.nomi_edifici[0] = "zero";
    rec_condo.nomi_edifici[99] = "ultimo";
    rec_condo.unita_per_edificio[1] = 8;
    rec_condo_w = Condominio{};
    rec_condo_w.nomi_edifici[0] = "resta";
    copia_rec_condo();
    EXPECT_EQ(rec_condo_w.descrizione, "Aurora");
    EXPECT_EQ(rec_condo_w.nomi_edifici[0], "resta");
    EXPECT_EQ(rec_condo_w.nomi_edifici[99], "ultimo");
    EXPECT_EQ(rec_condo_w.unita_per_edificio[1], 8);

    rec_param = Parametri{};
    // This array differs from testo_sollecito in the same record: its slot 0 is in use and must be
    // copied.
    rec_param.descrizioni_unita[0] = "Appartamento";
    rec_param.categorie_spesa[100] = "Varie";
    rec_param.testo_sollecito[0] = "zero";
    rec_param.testo_sollecito[20] = "riga 20";
    rec_param_w = Parametri{};
    rec_param_w.testo_sollecito[0] = "resta";
    copia_rec_param();
    EXPECT_EQ(rec_param_w.descrizioni_unita[0], "Appartamento");
    EXPECT_EQ(rec_param_w.categorie_spesa[100], "Varie");
    EXPECT_EQ(rec_param_w.testo_sollecito[0], "resta");
    EXPECT_EQ(rec_param_w.testo_sollecito[20], "riga 20");

    rec_edi = Unita{};
    rec_edi.valori_tabelle[0] = 1;
    rec_edi.valori_tabelle[900] = 333.5;
    rec_edi.comproprietari[50] = "00051";
    rec_edi.consuntivo_accrediti_prec_inquilino = 4;
    rec_edi_w = Unita{};
    // The destination holds 7 against the source's 1, so finding 7 afterwards shows that slot 0
    // was skipped.
    rec_edi_w.valori_tabelle[0] = 7;
    copia_rec_edi();
    EXPECT_EQ(rec_edi_w.valori_tabelle[0], 7);
    EXPECT_EQ(rec_edi_w.valori_tabelle[900], 333.5);
    EXPECT_EQ(rec_edi_w.comproprietari[50], "00051");
    EXPECT_EQ(rec_edi_w.consuntivo_accrediti_prec_inquilino, 4);

    // The write buffer starts blank, so percentuali_rate[0] staying at 0 and not becoming 5 shows
    // the skipped slot, while date_rate is copied up to slot 12.
    rec_ges = Gestione{};
    rec_ges.date_rate[12] = "31/12/2026";
    rec_ges.percentuali_rate[0] = 5;
    rec_ges.euro = 1;
    rec_ges_w = Gestione{};
    copia_rec_ges();
    EXPECT_EQ(rec_ges_w.date_rate[12], "31/12/2026");
    EXPECT_EQ(rec_ges_w.percentuali_rate[0], 0);
    EXPECT_EQ(rec_ges_w.euro, 1);

    rec_sd = Scadenza{};
    rec_sd.riferimento = "00000012";
    copia_rec_sd();
    EXPECT_EQ(rec_sd_w, rec_sd);
}

// With every file in place, each procedure opens its own file: a record of the
// file's type is accepted through the handle.
TEST(ApriChiudi, OgniProceduraApreIlSuoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Contesto c(dir.path() + "/", "007", "03");
    chiudi_archivi_di_prova();
    // Walking the catalogue creates every listed file under the name its scope requires, with the
    // key length and template the catalogue gives for it.
    for (const auto& v : records::catalogo) {
        const QString base = v.info.base;
        const QString nome = v.ambito == records::Ambito::Installazione ? nome_file_installazione(base)
                             : v.ambito == records::Ambito::Condominio  ? nome_file_condominio(base)
                                                                        : nome_file_gestione(base);
        ASSERT_EQ(VmxCreate(nome, v.info.lunghezza_chiave, v.info.terzo, 0, 0, v.info.tmpl), 0)
            << v.info.base;
    }
    // The catalogue loop names year files for the current year only, so the two next-year files
    // opened by the last rows are made separately.
    ASSERT_EQ(crea_archivio<Progressivo>(nome_file_nuova_gestione("pr")), 0);
    ASSERT_EQ(crea_archivio<Scadenza>(nome_file_nuova_gestione("sd")), 0);
    UtenteDiProva u;
    for (const auto& p : procedure) {
        SCOPED_TRACE(p.archivio);
        // Only the param2 row lacks an open procedure; it is opened directly here, because its
        // write and close are still to be tested.
        if (p.apri)
            p.apri();
        else
            apri_param2();
        EXPECT_EQ(stato_archivi, 0);
        EXPECT_EQ(p.scrivi(*p.h), 0);
        if (p.chiudi) p.chiudi();
        EXPECT_EQ(stato_archivi, 0);
    }
    EXPECT_TRUE(u.messaggi.empty());
    chiudi_archivi_di_prova();
}

// A file of another condominium or year is opened by name, never created.
TEST(ApriArchivio, FileDiAltriCondominiEAnni) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + "/";
    Contesto c(d, "007", "03");
    chiudi_archivi_di_prova();
    // All four files take the deadline record type, whatever their base name, so one loop below
    // can read any of them into a Scadenza.
    for (const char* nome : {"00702sd", "00702pr", "012tab", "condo"})
        ASSERT_EQ(crea_archivio<Scadenza>(d + nome), 0) << nome;
    // Each file holds one record under its own name, to tell them apart.
    for (const char* nome : {"00702sd", "00702pr", "012tab", "condo"}) {
        vmx::Handle h = 0;
        ASSERT_EQ(VmxOpen(d + nome, 0, 3, h, password_archivi), 0);
        ASSERT_EQ(VmxPut(h, nome, Scadenza{}, 1), 0);
        VmxClose(h);
    }
    const QStringList prima = QDir(d).entryList(QDir::Files);
    struct CasoApri {
        const char* base;
        const char* condominio;
        const char* gestione;
        std::int16_t stato;
        const char* chiave; // the record the handle reads
    };
    // The table separates two kinds of failure. Well-formed codes for a file that does not exist
    // give 13; a condominium code that is not three digits, a year that is not two, or an unknown
    // base gives an invalid argument. An empty year is accepted for "tab" but refused for "sd",
    // which needs one.
    const CasoApri casi[] = {
        {"sd", "007", "02", 0, "00702sd"},
        {"pr", "007", "02", 0, "00702pr"},
        {"tab", "012", "", 0, "012tab"},
        {"tab", "012", "77", 0, "012tab"},     // the year is not the condominium's
        {"condo", "", "", 0, "condo"},
        {"condo", "999", "99", 0, "condo"},    // nor are the codes the installation's
        {"sd", "007", "04", 13, nullptr},      // a year not made
        {"ff", "007", "02", 13, nullptr},      // a file the year lacks
        {"sd", "008", "02", 13, nullptr},
        {"tab", "007", "", 13, nullptr},
        {"sd", "07", "02", vmx::VMX_ARGOMENTO_NON_VALIDO, nullptr},
        {"sd", "007", "2", vmx::VMX_ARGOMENTO_NON_VALIDO, nullptr},
        {"sd", "007", "", vmx::VMX_ARGOMENTO_NON_VALIDO, nullptr},
        {"sd", "0a7", "02", vmx::VMX_ARGOMENTO_NON_VALIDO, nullptr},
        {"xyz", "007", "02", vmx::VMX_ARGOMENTO_NON_VALIDO, nullptr},
        {"", "007", "02", vmx::VMX_ARGOMENTO_NON_VALIDO, nullptr},
    };
    UtenteDiProva u;
    for (const auto& k : casi) {
        SCOPED_TRACE(std::string(k.base) + " " + k.condominio + " " + k.gestione);
        // Starting from a value other than zero shows that a failed open resets the caller's
        // handle to 0.
        vmx::Handle h = 5;
        EXPECT_EQ(apri_archivio(k.base, k.condominio, k.gestione, h), k.stato);
        EXPECT_EQ(stato_archivi, k.stato);
        if (k.chiave) {
            ASSERT_NE(h, 0);
            QString ci, cp;
            Scadenza s;
            // An empty key on a fresh handle reads the first record. Each file holds just one,
            // keyed by its own name, so the key tells which file was opened.
            EXPECT_EQ(VmxGet(h, 0, 2, QString(), ci, cp, s), 0);
            EXPECT_EQ(cp, k.chiave);
            EXPECT_EQ(VmxClose(h), 0);
        } else {
            EXPECT_EQ(h, 0);
        }
    }
    EXPECT_TRUE(u.messaggi.empty()) << "the plain form reports nothing";
    EXPECT_EQ(QDir(d).entryList(QDir::Files), prima) << "nothing created";

    // With a position, a failure is reported as the open procedures do.
    vmx::Handle h = 0;
    // The extra position argument turns reporting on: status 13 gives its own box and then the
    // report, which is why the text is checked at index 1.
    EXPECT_EQ(apri_archivio("sd", "007", "05", h, 4711), 13);
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_EQ(u.messaggi[1].testo, rapporto(" 13", "apertura file", "scadenze", " 4711"));
    EXPECT_EQ(numero_archivio("mfo"), 20);
    EXPECT_EQ(numero_archivio("boh"), 0);
    chiudi_archivi_di_prova();
}

namespace {
using DueArchivi = GestioneProva;

Scadenza scadenza_numero(int i) {
    Scadenza s;
    s.data = "20240115";
    s.descrizione = QString::number(i);
    return s;
}
} // namespace

// A scan left part-way while the program sits idle holds no read: another
// workstation writes at once, and the scan then goes on where it was.
TEST_F(DueArchivi, UnaScansioneInSospesoNonFermaLeAltrePostazioni) {
    // Keys are padded to eight digits so that text order equals number order; unpadded, "10" would
    // sort before "2" and the scan would not run from 1 to 11.
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(VmxPut(h_sd, QString("%1").arg(i, 8, 10, QChar('0')), scadenza_numero(i), 1), 0);
    int via[2];
    ASSERT_EQ(pipe(via), 0);
    // The child blocks on the pipe until the parent has read its first record, so its write is
    // certain to fall in the middle of the scan. Each way of failing has its own exit code, which
    // the parent checks as esito.
    const pid_t scrittore = avvia_figlio([&] {
        char c;
        if (read(via[0], &c, 1) != 1) return 9;
        vmx::VmxImpostaAttesa(2000); // a held read would make the write fail after this
        AzioneAtomica azione;
        if (!azione.iniziata()) return 1;
        if (VmxPut(h_sd, "00000011", scadenza_numero(11), 1) != 0) return 2;
        return azione.concludi() ? 0 : 3;
    });
    apri_tutto();
    QString ci, cp;
    Scadenza s;
    ASSERT_EQ(VmxGet(h_sd, 0, 2, QString(), ci, cp, s), 0);
    EXPECT_EQ(cp, "00000001");
    // This byte releases the child, so it must not be sent before the scan has begun.
    ASSERT_EQ(write(via[1], "x", 1), 1);

    // Idle: the event loop waits for events until the other workstation is done.
    int esito = -1;
    QEventLoop inattivo;
    QTimer controllo;
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        int st = 0;
        // WNOHANG keeps the check from blocking, so the event loop goes on running between the 5
        // ms polls. A child ended by a signal gives 128, which differs from the exit codes used
        // above.
        if (waitpid(scrittore, &st, WNOHANG) == scrittore) {
            esito = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
            inattivo.quit();
        }
    });
    controllo.start(5);
    // This limit ends the loop if the child hangs, leaving esito at -1 so the test fails. It is
    // well above the child's own 2000 ms wait, so a refused write is reported by its exit code
    // first.
    QTimer::singleShot(20000, &inattivo, &QEventLoop::quit);
    inattivo.exec();
    close(via[0]);
    close(via[1]);
    EXPECT_EQ(esito, 0) << "the other workstation's write waited for this one's scan";

    ASSERT_EQ(VmxGet(h_sd, 0, 2, QString(), ci, cp, s), 0);
    EXPECT_EQ(cp, "00000002") << "the scan goes on after the record it had reached";
    // Records 1 and 2 are already read, so the loop adds 3 to 11. The total of 11 includes the
    // record the other process wrote while the scan was suspended.
    int letti = 2;
    while (VmxGet(h_sd, 0, 2, QString(), ci, cp, s) == 0)
        ++letti;
    EXPECT_EQ(letti, 11);
    EXPECT_TRUE(u.messaggi.empty());
}

// A damaged year's file is reported when it is opened and stays on disk as it was.
TEST_F(DueArchivi, FileDanneggiatoSegnalatoEConservato) {
    {
        // The 5000 writes form one action, which must be concluded before the block ends;
        // otherwise none of them would be kept.
        AzioneAtomica azione;
        for (int i = 1; i <= 5000; ++i)
            ASSERT_EQ(VmxPut(h_sd, QString("%1").arg(i, 8, 10, QChar('0')), scadenza_numero(i), 1), 0);
        ASSERT_TRUE(azione.concludi());
    }
    const QString db = cartella_dati + codice_condominio + codice_gestione + ".ISD";
    // The archives are closed before the database is altered from outside, so that the later open
    // has to read the damaged bytes from disk.
    chiudi_archivi_di_prova();
    {
        // Two zeroed bytes in the first page: the schema reads as empty.
        std::fstream f(db.toStdString(), std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both input and output without truncation overwrites in place: bytes 103 and
        // 104 change and the file keeps its length and all its other contents.
        f.seekp(103);
        f.write("\0\0", 2);
    }
    auto contenuto = [&] {
        std::ifstream f(db.toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    // The image is taken after the damage and before the open, so the final comparison shows
    // whether opening, reporting or closing altered the file.
    const std::string prima = contenuto();
    inizializza_archivi();
    apri_sd();
    EXPECT_EQ(stato_archivi, vmx::VMX_FILE_DANNEGGIATO);
    // The handle must be 0 after the refused open, so that no later call can use it as if the file
    // were open.
    EXPECT_EQ(h_sd, 0);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().testo, "Errore:  23" + QString(QChar(13)) + "Operazione: apertura file" +
                                           QChar(13) + "Archivio: scadenze" + QChar(13) + "Posizione:  1318");
    chiudi_archivi_di_prova();
    ASSERT_TRUE(QFile::exists(db));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary images in full.
    EXPECT_TRUE(contenuto() == prima);
}
