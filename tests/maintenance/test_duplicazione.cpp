/*
 * Drives duplica_condominio, directly and through the DUPLICA window, and judges it by what it
 * leaves behind: the registry record, the two databases named after the new code (005.ISD and
 * 00501.ISD for code 005), hidden temporary files and the open working context. The tests start
 * with condominium 001 as the current one and share global state with the code under test, namely
 * codice_condominio, rec_condo and h_pr. A test that closes the archives or works in a child
 * process calls riapri_contesto before it goes on. Message boxes are read back from u, whose list
 * is cleared between the steps of a test.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "DUPLICA.h"
#include "archivi.h"
#include "cancellazione.h"
#include "contesto.h"
#include "duplicazione.h"
#include "fixture_manutenzione.h"
#include "gestioni.h"
#include "nomi_riservati_prova.h"
#include "password.h"
#include "postazione_prova.h"
#include "registro_condomini.h"

#include <sqlite3.h>

namespace {

class Duplicazione : public ManutenzioneTest {
protected:
    // Takes a bare file name, so cartella_dati must end with its separator. The check follows
    // symbolic links: a dangling link counts as not existing.
    bool esiste(const QString& db) const { return QFileInfo::exists(cartella_dati + db); }
    QStringList file_nascosti() const {
        // QDir::Hidden is needed because names with a leading dot are otherwise left out of the
        // listing, and the list would be empty whatever was left behind.
        return QDir(cartella_dati).entryList({".*.tmp"}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(Duplicazione, LoSlotMaiUsatoVinceSuQuelloLiberato) {
    // 002 released by the deletion of its last year; 003 and 004 in use; 005 never used.
    for (const char* n : {"Borea", "Cirro", "Dorica"})
        cond.altro_condominio(n);
    ASSERT_EQ(cancella_gestione("002", "01"), EsitoCancellazione::Cancellata);
    QString codice;
    // The blanks around the name are deliberate: the record is expected to hold "Aurora bis",
    // trimmed at both ends.
    ASSERT_EQ(duplica_condominio("  Aurora bis ", &codice), EsitoDuplicazione::Duplicato);
    EXPECT_EQ(codice, "005");
    Condominio nuovo, corrente;
    ASSERT_TRUE(leggi_condominio("005", nuovo));
    ASSERT_TRUE(leggi_condominio("001", corrente));
    EXPECT_EQ(nuovo.descrizione, "Aurora bis");
    EXPECT_EQ(nuovo.usato, 1);
    EXPECT_EQ(nuovo.attivo, 1);
    // The description is the one field meant to differ, so it is levelled first and the two
    // records can then be compared whole.
    nuovo.descrizione = corrente.descrizione;
    EXPECT_EQ(nuovo, corrente) << "every other field is the current condominium's";
    EXPECT_TRUE(esiste("005.ISD"));
    EXPECT_TRUE(esiste("00501.ISD"));
    EXPECT_TRUE(file_nascosti().isEmpty());
    EXPECT_EQ(integrita_sqlite(cartella_dati + "00501.ISD"), "ok");
    // Each copy is a database of its own: another's journal is never taken for its.
    const auto identita = [&](const QString& db) {
        QFile f(cartella_dati + db);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray testa = f.read(100);
        // In the 100-byte SQLite header, bytes 60-63 hold the user version and bytes 68-71 the
        // application id; joined they make the eight bytes compared below.
        return testa.mid(60, 4) + testa.mid(68, 4);
    };
    for (const char* db : {"001.ISD", "00101.ISD"}) {
        const QString copia = QString(db).replace("001", "005");
        EXPECT_NE(identita(copia), identita(db)) << db;
        // Eight zero bytes are what SQLite leaves when neither number was set, so differing from
        // the source is not enough: the copy must carry a mark of its own.
        EXPECT_NE(identita(copia), QByteArray(8, '\0')) << db;
    }
    // The working context stays; the counters file is open again.
    EXPECT_EQ(codice_condominio, "001");
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
    EXPECT_NE(h_pr, 0);
}

TEST_F(Duplicazione, LAnnoCorrenteDiventaLAnnoUnoDelNuovo) {
    // Years are opened one from the other, so 02 has to be chosen before 03 can follow it. The
    // person is then registered while 03 is current: finding her in the copy's year 01 proves that
    // 03 was the source, and her absence from year 01 of 001 rules out a copy of the first year.
    ASSERT_EQ(apri_gestione_successiva_prova(), "02");
    ASSERT_TRUE(scegli_condominio_prova("001", "02"));
    ASSERT_EQ(apri_gestione_successiva_prova(), "03");
    ASSERT_TRUE(scegli_condominio_prova("001", "03"));
    const QString persona = cond.persona("GIALLI ROSA");
    QString codice;
    ASSERT_EQ(duplica_condominio("Aurora copia", &codice), EsitoDuplicazione::Duplicato);
    std::vector<QString> anni;
    for (const auto& g : elenca_gestioni(codice))
        anni.push_back(g.codice);
    EXPECT_EQ(anni, std::vector<QString>{"01"});
    EXPECT_EQ(nominativo_persona(codice, "01", persona), "GIALLI ROSA");
    EXPECT_EQ(nominativo_persona("001", "01", persona), "");
    // The copy opens under its new name, with its year "01".
    Gestione g;
    ASSERT_EQ(applica_scelta(codice, "01", g), EsitoScelta::Fatta);
    EXPECT_EQ(rec_condo.descrizione, "Aurora copia");
    // back() stands for year 03, the one duplicated, and relies on the list running in year order.
    // The copied year keeps that description although its code is now 01.
    EXPECT_EQ(g.descrizione, elenca_gestioni("001").back().descrizione);
}

TEST_F(Duplicazione, LaCopiaChiedeLaStessaPassword) {
    Condominio c = rec_condo;
    c.password = codifica_password("segreta", 1000);
    ASSERT_EQ(VmxPut(h_condo, "001", c, 2), 0);
    // The working record is brought in line with the file, so the password is the same wherever
    // the duplication takes it from.
    rec_condo = c;
    QString codice;
    ASSERT_EQ(duplica_condominio("Aurora riservata", &codice), EsitoDuplicazione::Duplicato);
    Condominio nuovo;
    ASSERT_TRUE(leggi_condominio(codice, nuovo));
    // Checked by verifying the plain text, not by comparing stored forms, so the test asks just
    // that the same password opens the copy.
    EXPECT_TRUE(verifica_password("segreta", nuovo.password));
}

TEST_F(Duplicazione, UnaCopiaFallitaNonRegistraNulla) {
    // The persons' name keys no longer those of their records, SQLite's own
    // index following them: the year opens (its check at the opening finds
    // index and table in step), the copy does not pass the library's check.
    chiudi_archivi_di_prova();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(cartella_dati + "00101.ISD").constData(), &db), SQLITE_OK);
        // Plain SQL changes the key column alone: a key K becomes ZZK while the record beside it
        // still yields K. SQLite updates its index in the same statement, so its own integrity is
        // intact.
        EXPECT_EQ(sqlite3_exec(db, "UPDATE pp SET i1 = 'ZZ' || i1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    riapri_contesto();
    ASSERT_NE(h_pr, 0);
    EXPECT_EQ(duplica_condominio("Aurora bis"), EsitoDuplicazione::Fallito);
    EXPECT_TRUE(u.testi().last().startsWith("La duplicazione non è stata effettuata"))
        << u.testi().last().toStdString();
    EXPECT_FALSE(esiste("002.ISD"));
    EXPECT_FALSE(esiste("00201.ISD"));
    EXPECT_TRUE(file_nascosti().isEmpty());
    EXPECT_FALSE(descrizione_registrata("Aurora bis"));
    // The failed attempt must not use up the slot: 002 is still the next one offered.
    EXPECT_EQ(trova_slot_libero(), "002");
    EXPECT_NE(h_pr, 0);
}

TEST_F(Duplicazione, UnNomeGiaRegistratoERifiutato) {
    // Blanks at either end and letter case do not make another name.
    for (const char* nome : {"  Condominio Aurora  ", "CONDOMINIO aurora"}) {
        SCOPED_TRACE(nome);
        // The messages pile up in u, so without this the second name would find two texts where
        // one is expected.
        u.messaggi.clear();
        EXPECT_EQ(duplica_condominio(nome), EsitoDuplicazione::DescrizioneRegistrata);
        EXPECT_EQ(u.testi(), QStringList{"Descrizione già registrata"});
        EXPECT_FALSE(esiste("002.ISD"));
    }
}

TEST_F(Duplicazione, DueProcessiInsiemePrendonoDueSlot) {
    const auto duplica = [](const QString& nome) {
        // The name is captured by value because the returned callable outlives the parameter,
        // which refers to a temporary string.
        return [nome] {
            // The child opens its own context, since an SQLite connection must not be carried
            // across a fork.
            riapri_contesto();
            return duplica_condominio(nome) == EsitoDuplicazione::Duplicato ? 0 : 1;
        };
    };
    // Both children are started before either is waited for; waiting for the first at once would
    // run them one after the other and test no contention.
    const pid_t a = avvia_figlio(duplica("Copia A"));
    const pid_t b = avvia_figlio(duplica("Copia B"));
    EXPECT_EQ(attendi_figlio(a), 0);
    EXPECT_EQ(attendi_figlio(b), 0);
    riapri_contesto();
    QStringList registrati;
    for (const auto& c : elenca_condomini())
        registrati << c.codice + " " + c.descrizione;
    // Which process gets 002 is not fixed, so the rows are sorted by code and the checks below
    // stop at "Copia ", leaving out the A or B.
    registrati.sort();
    ASSERT_EQ(registrati.size(), 3) << registrati.join(", ").toStdString();
    EXPECT_TRUE(registrati[1].startsWith("002 Copia ")) << registrati.join(", ").toStdString();
    EXPECT_TRUE(registrati[2].startsWith("003 Copia "));
    for (const char* db : {"002.ISD", "00201.ISD", "003.ISD", "00301.ISD"})
        EXPECT_EQ(integrita_sqlite(cartella_dati + db), "ok") << db;
}

TEST_F(Duplicazione, LaFinestra) {
    DUPLICA w;
    EXPECT_EQ(w.windowTitle(), "Duplicazione condominio");
    EXPECT_EQ(controllo<QLineEdit>(w, "text1")->text(), "COPIA");
    EXPECT_EQ(controllo<QLineEdit>(w, "text1")->maxLength(), 40);
    // Leaving the name checks it.
    controllo<QLineEdit>(w, "text1")->setText("Condominio Aurora");
    // Sent straight to the field, the event triggers the check on leaving without the window
    // having to be shown or active.
    QFocusEvent via(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(controllo<QLineEdit>(w, "text1"), &via);
    EXPECT_EQ(u.testi(), QStringList{"Descrizione già registrata"});
    u.messaggi.clear();
    controllo<QLineEdit>(w, "text1")->clear();
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stata inserita la descrizione"});
    u.messaggi.clear();
    controllo<QLineEdit>(w, "text1")->setText("Aurora due");
    // With 7 as the answer, the question is the one message that appears and slot 002 stays
    // untouched.
    u.risposte = {7};
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Confermare l'operazione ?"});
    EXPECT_FALSE(esiste("002.ISD"));
    u.messaggi.clear();
    // Shown before the click, so that isVisible() turning false means the window closed itself and
    // not that it was never open.
    w.show();
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList({"Confermare l'operazione ?", "Operazione effettuata"}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(descrizione_registrata("Aurora due"));
    EXPECT_EQ(u.clessidra_livello, 0);
}

// What stands at the names the copies will take (a link to a file outside,
// a dangling link, a FIFO) is never written through nor replaced: the slot
// is passed over or the duplication refused, the file the link leads to
// stays as it was, and what was planted stays where it is. Nothing hidden
// is left behind.
TEST_F(Duplicazione, NullaDiCioCheStaAiNomiDelleCopieSiAttraversaOSiSostituisce) {
    alarm(60); // a copy that waits on the FIFO ends the test here
    QTemporaryDir fuori;
    const QString bersaglio = fuori.path() + "/prezioso";
    scrivi_tutto(bersaglio, "non toccare");
    // Each planter receives the full path to occupy. The assertions sit in lambdas returning void,
    // so a failed one leaves the lambda and not the test.
    const std::function<void(const QString&)> piante[] = {
        [&](const QString& f) { ASSERT_TRUE(QFile::link(bersaglio, f)); },
        [&](const QString& f) { ASSERT_TRUE(QFile::link(fuori.path() + "/nessuno", f)); },
        [](const QString& f) { ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0600), 0); },
    };
    // The library's wait is shortened while the planted names are in the way, and the former value
    // is put back after the loops.
    const int attesa = vmx::VmxAttesa();
    vmx::VmxImpostaAttesa(200);
    int n = 0;
    for (const QString& suffisso : {".ISD", "01.ISD"})
        for (const auto& pianta : piante) {
            // Asked again at every round, because a round that passes over the planted slot
            // registers a condominium elsewhere and may change the next free one.
            const QString slot = trova_slot_libero(), db = slot + suffisso;
            SCOPED_TRACE(db.toStdString() + " " + std::to_string(n));
            pianta(cartella_dati + db);
            // Recorded before the call and compared after it, to show that the link or FIFO itself
            // was not replaced.
            const auto piantato = impronte_cartella(cartella_dati)[db];
            QString codice;
            // Counting n up gives the six rounds the names "Aurora 1" to "Aurora 6"; a repeated
            // name would be refused as already registered before any file was touched.
            const EsitoDuplicazione e = duplica_condominio("Aurora " + QString::number(++n), &codice);
            EXPECT_TRUE(e == EsitoDuplicazione::Fallito ||
                        (e == EsitoDuplicazione::Duplicato && codice != slot));
            EXPECT_TRUE(leggi_tutto(bersaglio) == "non toccare");
            EXPECT_EQ(impronte_cartella(cartella_dati)[db], piantato);
            // Removing a link deletes the link and not its target, which the next rounds still
            // need.
            ASSERT_TRUE(QFile::remove(cartella_dati + db));
        }
    vmx::VmxImpostaAttesa(attesa);
    EXPECT_TRUE(file_nascosti().isEmpty());
    // Cancels the pending alarm, which would otherwise kill whatever test of this process is
    // running when the 60 seconds end.
    alarm(0);
}

// In the office's group folder (2775, its files the group's to write), a
// colleague under the group's mask 002 duplicates the condominium: the new
// databases take the bits a new database of the program takes there, so
// the other colleague registers a person in the new condominium's year.
TEST_F(Duplicazione, UnCondominioDuplicatoLoScriveIlCollega) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    constexpr uid_t ANNA = 65534, BRUNO = 42;
    constexpr gid_t GRUPPO = 65534;
    struct stat prima {};
    ASSERT_EQ(::stat(QFile::encodeName(cartella_dati).constData(), &prima), 0);
    // The owner is changed before the mode because a chown may clear the set-id bits, and the
    // chmod then settles the mode as asked.
    const auto dai = [](const QString& f, mode_t modo, uid_t chi, gid_t gruppo) {
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), chi, gruppo), 0) << f.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), modo), 0) << f.toStdString();
    };
    chiudi_archivi_di_prova();
    dai(cartella_dati, 02775, ANNA, GRUPPO);
    for (const QString& f : QDir(cartella_dati).entryList(QDir::Files | QDir::Hidden))
        dai(cartella_dati + f, f == "vmx.lck" ? 0660 : 0664, ANNA, GRUPPO);
    // The child's variables are lost when it ends and its exit status tells just success or the
    // kind of failure, so the new code travels back through a file.
    const QString codice_file = cartella_dati + "codice";
    ASSERT_EQ(in_figlio_come(BRUNO, GRUPPO, {GRUPPO},
                             [&] {
                                 ::umask(002);
                                 riapri_contesto();
                                 QString codice;
                                 if (duplica_condominio("Copia del collega", &codice) !=
                                     EsitoDuplicazione::Duplicato)
                                     return 1;
                                 QFile f(codice_file);
                                 return f.open(QIODevice::WriteOnly) && f.write(codice.toUtf8()) > 0 ? 0 : 2;
                             }),
              0);
    QFile f(codice_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString codice = QString::fromUtf8(f.readAll());
    for (const QString& db : {codice + ".ISD", codice + "01.ISD"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cartella_dati + db).constData(), &st), 0) << db.toStdString();
        // 0664 is 0666 less the mask 002. BRUNO owns these files, so ANNA reaches them through the
        // group bits: with 0644 she could read the new condominium but not write to it.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0664)) << db.toStdString();
        EXPECT_EQ(st.st_gid, GRUPPO) << db.toStdString();
    }
    EXPECT_EQ(in_figlio_come(ANNA, GRUPPO, {GRUPPO},
                             [&] {
                                 ::umask(002);
                                 // Set before the reopening, so that the context opens on the new
                                 // condominium. The assignment stays inside the child; the parent
                                 // still works on 001.
                                 codice_condominio = codice;
                                 codice_gestione = "01";
                                 riapri_contesto();
                                 const QString persona = cond.persona("ANNA");
                                 return !persona.isEmpty() &&
                                                nominativo_persona(codice, "01", persona) == "ANNA"
                                            ? 0
                                            : 1;
                             }),
              0);
    // Gives the folder back its former mode and owner. The files take a plain 0644, the new
    // databases and the code file among them, before the context is reopened.
    dai(cartella_dati, prima.st_mode & 07777, prima.st_uid, prima.st_gid);
    for (const QString& f : QDir(cartella_dati).entryList(QDir::Files | QDir::Hidden))
        dai(cartella_dati + f, 0644, prima.st_uid, prima.st_gid);
    riapri_contesto();
}
