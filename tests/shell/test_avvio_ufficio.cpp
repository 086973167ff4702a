// The start on a data folder an office shares, as the accounts of the office
// and as accounts outside it. The registry's owner is 54321 (of "nogroup"),
// a colleague and a reader are "nobody" (65534, of "nogroup" in the account
// database), a stranger is 54322 or "nobody" outside the office. A reader
// starts, reads and is told once why it does not write, and each write of
// its says the same; folders of the program another account made are named
// and not used; a parameters file that is missing or no database is named;
// a lock a stranger holds in an older lock file is named, the lock file made
// anew, and the start goes on; a reader holding the year open holds up no
// choice, and the posting it holds up names it; a database its owner cannot
// write refuses each write naming it and why.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AGENDA.h"
#include "BACK1.h"
#include "BACK2.h"
#include "MDIForm1.h"
#include "MESSAGG.h"
#include "REGCONT5.h"
#include "SCELTA.h"
#include "VXWRITE.h"
#include "agenda.h"
#include "albero_cartelle.h"
#include "ambiente.h"
#include "backup.h"
#include "cartelle.h"
#include "commit_interrotto.h"
#include "duplicazione.h"
#include "finestre_prova.h"
#include "parametri.h"
#include "persone.h"
#include "postazione_prova.h"
#include "registrazione_contatore.h"
#include "ricostruzione.h"
#include "ripristino.h"
#include "tariffa_acqua.h"

namespace fs = std::filesystem;

namespace test_avvio_ufficio_cpp {
constexpr unsigned TITOLARE = 54321, NOBODY = 65534, NOGROUP = 65534, ESTRANEO = 54322;

// Gives the data folder to the registry's owner: every file in it (and in
// its folders) of TITOLARE and "nogroup", with `archivi` bits; the data
// folder itself `modo`, of `proprietario` and `gruppo`.
void allestisci(const QString& dati, mode_t modo, uid_t proprietario, gid_t gruppo, mode_t archivi) {
    const fs::path d = dati.chopped(1).toStdString();
    for (const auto& e : fs::recursive_directory_iterator(d)) {
        ASSERT_EQ(::lchown(e.path().c_str(), TITOLARE, NOGROUP), 0);
        if (!e.is_symlink())
            ASSERT_EQ(
                ::chmod(e.path().c_str(), e.is_directory() ? (archivi | ((archivi & 0444) >> 2)) : archivi),
                0);
    }
    ASSERT_EQ(::chown(d.c_str(), proprietario, gruppo), 0);
    ASSERT_EQ(::chmod(d.c_str(), modo), 0);
}

// What a child's start said, for a failure.
int detto(bool buono, const QStringList& testi) {
    if (!buono) std::fprintf(stderr, "detto: %s\n", qPrintable(testi.join(" | ")));
    return buono ? 0 : 1;
}
bool senza_errori(const QStringList& testi) {
    return testi.filter("Errore").isEmpty() && testi.filter("ERRORE").isEmpty() &&
           testi.filter("SOLA LETTURA").isEmpty();
}

// The start as accounts of the office and as accounts outside it: the data
// folder's own folder passed through by every account, "www" naming the
// first condominium.
class AvvioUfficio : public AmbienteShell {
protected:
    void SetUp() override {
        AmbienteShell::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "other accounts need the tests to run as root";
        scrivi_file(dati + "www", "Primo condominio\r\n");
        chiudi_archivi_di_prova();
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    }
};

// A reader (a colleague under the usual mask, whose registry is another's
// 0644; a stranger who may read the files) starts, reaches the choice and
// reads, told once that it reads only and why; a write is refused saying
// so, naming the database it was for, not as a folder or a disk failing;
// nothing is made in the folder, and its prints go into a Temp folder of
// its own. What it would keep beside the databases it keeps nowhere, each
// in one box before anything happens: the water tariff (no param2.ISD:
// opening reads, the tariff shows as never saved), the index rebuild, a
// minute, the backup's date, the last condominium at the exit; the exit
// asks no backup (its date could never be kept).
TEST_F(AvvioUfficio, UnLettoreSiAvviaELegge) {
    const struct Caso {
        const char* nome;
        mode_t modo;
        uid_t proprietario;
        unsigned chi, gruppo;
    } casi[] = {
        {"cartella 0755 del titolare, un collega", 0755, TITOLARE, NOBODY, NOGROUP},
        {"cartella 0755 del titolare, un estraneo", 0755, TITOLARE, ESTRANEO, ESTRANEO},
        {"cartella 1777, un collega", 01777, 0, NOBODY, NOGROUP},
        {"cartella 1777, un estraneo", 01777, 0, ESTRANEO, ESTRANEO},
    };
    // Each account's own folders for the program's data, in the test's folder.
    const QString dati_propri = tmp.path() + "/propri";
    ASSERT_TRUE(QDir().mkpath(dati_propri));
    ASSERT_EQ(::chmod(QFile::encodeName(dati_propri).constData(), 01777), 0);
    ASSERT_FALSE(QFileInfo::exists(dati + "param2.ISD"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        allestisci(dati, c.modo, c.proprietario, 0, 0644);
        const auto prima = file_della_cartella(dati.chopped(1).toStdString());
        const int esito = in_figlio_come(c.chi, c.gruppo, {c.gruppo}, [&] {
            ::alarm(120);
            ::umask(022);
            const QString propri = dati_propri + "/" + QString::number(c.chi);
            qputenv("XDG_DATA_HOME", QFile::encodeName(propri));
            MDIForm1 f;
            if (!avvia_e_scegli(f)) return detto(false, u.testi()) + 10;
            const QStringList avvio = u.testi();
            if (detto(avvio.size() == 1 && avvio[0].startsWith("Archivi in sola lettura: ") &&
                          u.messaggi[0].titolo == "Archivi in sola lettura" &&
                          avvio[0].contains("li legge soltanto") && senza_errori(avvio) &&
                          nel_riquadro(avvio),
                      avvio))
                return 2;
            // Each refusal: one box, naming the file the write was for.
            const auto rifiutato = [&](const QString& file) {
                const QStringList t = u.testi();
                const bool titolo = !u.messaggi.empty() && u.messaggi[0].titolo == "Registrazione rifiutata";
                u.messaggi.clear();
                return detto(t.size() == 1 && titolo &&
                                 t[0].startsWith("Registrazione rifiutata: " + file + QChar(13)) &&
                                 t[0].contains("li legge soltanto") && nel_riquadro(t),
                             t);
            };
            u.messaggi.clear();
            rec_param_w = rec_param;
            if (scrivi_parametri(1, 2)) return 3;
            if (rifiutato(dati + "param.ISD")) return 4;
            Persona persona;
            persona.nominativo = "ROSSI MARIO";
            if (registra_persona(persona) == EsitoPersona::Fatto) return 11;
            if (rifiutato(dati + "00101.ISD")) return 12;
            // The office's maintenance is refused for the same reason, never
            // as databases in use elsewhere or a lock file that fails.
            u.messaggi.clear();
            if (duplica_condominio("Copia") != EsitoDuplicazione::Fallito) return 6;
            const QStringList duplicazione = u.testi();
            if (detto(duplicazione.size() == 1 && duplicazione[0].startsWith("Registrazione rifiutata: ") &&
                          duplicazione[0].contains("li legge soltanto"),
                      duplicazione))
                return 7;
            OpzioniRipristino o;
            o.archivio = propri + "/nessuno.zip";
            o.cartella_dati = dati;
            const RisultatoRipristino r = ripristina(o, {});
            // The folder it would replace is named, not a file of its own making.
            const QString cartella_nominata =
                "Registrazione rifiutata: " + QDir::toNativeSeparators(QDir(dati).path());
            if (detto(r.esito == EsitoRipristino::NonEffettuato &&
                          r.dettaglio.startsWith(cartella_nominata + QChar(13)) &&
                          r.dettaglio.contains("li legge soltanto"),
                      {r.dettaglio}))
                return 8;
            // Its restore from the window: that one box, before anything is closed or written.
            u.messaggi.clear();
            {
                BACK2 w;
                finestre_prova::controllo<QLineEdit>(&w, "text1")->setText(o.archivio);
                finestre_prova::controllo<QPushButton>(&w, "Command2")->click();
            }
            const QStringList finestra = u.testi();
            if (detto(finestra.size() == 1 && finestra[0].startsWith(cartella_nominata + QChar(13)) &&
                          finestra[0].contains("li legge soltanto") && nel_riquadro(finestra),
                      finestra))
                return 9;
            // It prints into a Temp folder of its own account.
            const QString temp = cartella_temp();
            if (detto(temp.startsWith(propri + "/") && temp.endsWith("/Temp/") && QDir(temp).exists(),
                      {temp}))
                return 5;
            // The water window opens as on a tariff never saved, without a word.
            u.messaggi.clear();
            {
                REGCONT5 acqua;
                if (detto(u.testi().isEmpty() && !carica_parametri_acqua() &&
                              acqua.findChild<QLineEdit*>("text101")->text().isEmpty(),
                          u.testi()))
                    return 13;
            }
            SpesaContatore spesa;
            const OpzioniRegistrazioneContatore o_acqua{true,
                                                        [] { salva_parametri_acqua(ParametriAcqua{}); }};
            if (registra_spesa_contatore(spesa, {}, o_acqua).registrata) return 14;
            if (rifiutato(dati + "param2.ISD")) return 15;
            // The rebuild, refused before it closes or walks anything.
            if (!ricostruisci_indici().righe.isEmpty()) return 16;
            if (rifiutato(dati.chopped(1))) return 17;
            // A minute, before the word that it goes among the minutes.
            {
                VXWRITE w;
                u.file_scelti = {propri + "/assemblea.ver"};
                w.findChild<QToolButton*>("CSCmdBtn3")->click();
                if (rifiutato(dati + "Verbali/assemblea.ver")) return 18;
            }
            // A backup of its own is made, and said as made: no date is kept.
            {
                BACK1 w;
                if (!w.cartelle->imposta_percorso(propri)) return 19;
                w.findChild<QLineEdit*>("text1")->setText("Copia");
                w.findChild<QPushButton*>("command1")->click();
                if (detto(u.testi() == QStringList{"Operazione effettuata"} &&
                              QFileInfo::exists(propri + "/Copia.zip"),
                          u.testi()))
                    return 20;
                u.messaggi.clear();
            }
            // The exit asks nothing and writes nothing.
            int terminato = 0;
            f.termina = [&] { ++terminato; };
            f.esci();
            return detto(terminato == 1 && u.testi().isEmpty(), u.testi()) * 21;
        });
        EXPECT_EQ(esito, 0);
        EXPECT_TRUE(file_della_cartella(dati.chopped(1).toStdString()) == prima) << "nulla fatto né cambiato";
        EXPECT_FALSE(QFileInfo::exists(dati + "Verbali/assemblea.ver"));
    }
}

// Temp, Immagini and Verbali made by another account before the office's
// first start, where any account may make folders: each named once, with
// its owner and who can remove it, and not used (a minute is never saved
// among a stranger's); what needs one says so again. A colleague's, made
// where the folder passes its group on, is the office's and used.
TEST_F(AvvioUfficio, LeCartelleDelProgrammaDiUnAltroNonSiUsano) {
    const struct Caso {
        const char* nome;
        mode_t modo;
        gid_t gruppo;
        mode_t archivi;
        bool usate; // a colleague's: the office's
        const char* chi_toglie;
    } casi[] = {
        {"cartella 1777, un estraneo", 01777, 0, 0644, false,
         "Può toglierla solo l'utente nobody (che l'ha fatta) o l'amministratore del sistema."},
        {"cartella 0777, un estraneo", 0777, 0, 0644, false,
         "Può toglierla chiunque usi la cartella, anche l'utente che usa ora il programma."},
        {"cartella 2775 del gruppo, un collega", 02775, NOGROUP, 0664, true, ""},
    };
    const QStringList nomi = {"Temp", "Immagini", "Verbali"};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& n : nomi)
            fs::remove_all((dati + n).toStdString());
        allestisci(dati, c.modo, 0, c.gruppo, c.archivi);
        ASSERT_EQ(in_figlio_come(NOBODY, NOGROUP, {NOGROUP},
                                 [&] {
                                     ::umask(002);
                                     for (const QString& n : nomi)
                                         if (::mkdir(QFile::encodeName(dati + n).constData(), 0777) != 0)
                                             return 1;
                                     std::ofstream((dati + "Verbali/Suo.ver").toStdString()) << "suo";
                                     return 0;
                                 }),
                  0);
        struct stat verbali {};
        ASSERT_EQ(::stat(QFile::encodeName(dati + "Verbali").constData(), &verbali), 0);
        const int esito = in_figlio_come(TITOLARE, NOGROUP, {NOGROUP}, [&] {
            ::alarm(60);
            MDIForm1 f;
            if (!avvia_e_scegli(f)) return detto(false, u.testi()) + 10;
            const QStringList avvio = u.testi();
            if (c.usate)
                return detto(avvio.isEmpty() && sottocartella_dati("Verbali") == dati + "Verbali/", avvio);
            const QChar cr(13);
            int male = 0;
            for (const QString& n : nomi) {
                const QString atteso = "Cartella non usata: " + dati + n + cr +
                                       "È dell'utente nobody, che non è tra chi scrive gli archivi di questa "
                                       "cartella (l'utente n. 54321): il programma non la usa come " +
                                       n + ", e ciò che la richiede non si fa finché resta lì. " +
                                       c.chi_toglie;
                male += detto(avvio.count(atteso) == 1, avvio);
            }
            male += nel_riquadro(avvio) ? 0 : 1;
            u.messaggi.clear();
            const QString minute = sottocartella_dati("Verbali");
            male += detto(minute.isEmpty() && u.testi().size() == 1 &&
                              u.testi()[0].startsWith("Cartella non usata"),
                          u.testi());
            return male;
        });
        EXPECT_EQ(esito, 0);
        struct stat dopo {};
        ASSERT_EQ(::stat(QFile::encodeName(dati + "Verbali").constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino, verbali.st_ino);
        EXPECT_EQ(dopo.st_uid, NOBODY);
        EXPECT_EQ(leggi_file(dati + "Verbali/Suo.ver"), "suo");
    }
}

// The parameters file missing, or random bytes at its name: the start's
// report names the file and says what is wrong with it, once, and the start
// goes on with empty settings; the read and the close of a file not opened
// say nothing more.
TEST_F(AmbienteShell, UnFileDeiParametriGuastoOMancanteSiNomina) {
    scrivi_file(dati + "www", "Primo condominio\r\n");
    chiudi_archivi_di_prova();
    const QString param = dati + "param.ISD";
    const QString originale = dati + "param.originale";
    ASSERT_TRUE(QFile::rename(param, originale));
    const struct Caso {
        const char* nome;
        std::function<void()> fai;
        const char* errore;
        const char* perche;
    } casi[] = {
        {"mancante", [] {}, "13", "il file non c'è."},
        {"byte a caso", [&] { scrivi_file(param, QString(4096, QChar('x'))); }, "23",
         "è danneggiato, o non è un archivio del programma; è lasciato com'è."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(param);
        c.fai();
        u.messaggi.clear();
        {
            MDIForm1 f;
            f.termina = [] {};
            EXPECT_TRUE(f.avvia(nullptr, dati));
        }
        const QChar cr(13);
        EXPECT_EQ(u.testi().join(" | ").toStdString(),
                  (QString(c.errore) == "13" ? "ERRORE DOS | " : "") +
                      ("Errore:  " + QString(c.errore) + cr + "Operazione: apertura file" + cr +
                       "Archivio: parametri" + cr + "Posizione:  109" + cr + "File: " + param + ": " +
                       c.perche)
                          .toStdString());
        chiudi_archivi_di_prova();
    }
    QFile::remove(param);
    ASSERT_TRUE(QFile::rename(originale, param));
}

// A lock file of before, open to all: an account outside the office took a
// lock on the whole of it, a process's or an open file description's (whose
// holder the system shows as no process), shared or exclusive. The start
// goes on, never calls it a restore and shows no data-file box nor the
// network hint: one box names who held it and that the lock file was made
// anew, the office's alone, which the old lock no longer holds.
TEST_F(AvvioUfficio, UnBloccoDiUnEstraneoNonFermaLAvvio) {
    const struct Caso {
        const char* nome;
        bool ofd;
        short tipo;
    } casi[] = {{"esclusivo", false, F_WRLCK},
                {"esclusivo, della descrizione del file", true, F_WRLCK},
                {"condiviso", false, F_RDLCK}};
    ASSERT_EQ(::chmod(QFile::encodeName(dati).constData(), 0755), 0);
    const QByteArray lck = QFile::encodeName(dati + "vmx.lck");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(::chmod(lck.constData(), 0666), 0);
        struct stat prima {};
        ASSERT_EQ(::stat(lck.constData(), &prima), 0);
        AltraPostazione tiene([&] {
            if (!diventa_account(NOBODY, NOGROUP, {NOGROUP})) return false;
            const int fd = ::open(lck.constData(), c.tipo == F_WRLCK ? O_RDWR : O_RDONLY);
            struct flock fl {};
            fl.l_type = c.tipo;
            fl.l_whence = SEEK_SET;
            return fd >= 0 && ::fcntl(fd, c.ofd ? F_OFD_SETLK : F_SETLK, &fl) == 0;
        });
        ASSERT_TRUE(tiene.pronta());
        const int esito = in_figlio([&] {
            ::alarm(60);
            MDIForm1 f;
            if (!avvia_e_scegli(f)) return detto(false, u.testi()) + 10;
            const QString atteso =
                QStringLiteral(
                    "Il file dei blocchi %1vmx.lck era tenuto bloccato dall'utente nobody (processo "
                    "%2), che non scrive gli archivi: non era un avvio né un "
                    "ripristino del programma. Il programma ne ha fatto uno nuovo, riservato a chi "
                    "scrive gli archivi (l'utente root): quel blocco non trattiene più nulla.")
                    .arg(dati)
                    .arg(tiene.pid());
            // What went right is no error.
            return detto(u.testi() == QStringList{atteso} &&
                             u.messaggi[0].titolo == "File dei blocchi rifatto" && nel_riquadro(u.testi()),
                         u.testi());
        });
        EXPECT_EQ(esito, 0);
        struct stat dopo {};
        ASSERT_EQ(::stat(lck.constData(), &dopo), 0);
        EXPECT_NE(dopo.st_ino, prima.st_ino);
        EXPECT_EQ(dopo.st_mode & 0777, 0600u) << "il file dei blocchi è ora dell'ufficio soltanto";
    }
}

// Where the lock file cannot be made anew, the start still goes on, in one
// box: with a colleague at work in it (who could not replace the owner's
// file in a folder with the sticky bit), the owner's start names the lock
// and the colleague; a colleague that cannot even hold its place there
// (another account holds the whole file) reads only, saying who holds it
// and who will make the file anew, and no data-file box or network hint
// follows.
TEST_F(AvvioUfficio, DoveIlFileDeiBlocchiNonSiRifaLAvvioProsegueInUnRiquadro) {
    allestisci(dati, 01777, 0, 0, 0664);
    const QByteArray lck = QFile::encodeName(dati + "vmx.lck");
    const auto estraneo_blocca = [&](bool ofd, short tipo, off_t da, off_t n) {
        return std::make_unique<AltraPostazione>([&, ofd, tipo, da, n] {
            if (!diventa_account(ESTRANEO, ESTRANEO, {ESTRANEO})) return false;
            const int fd = ::open(lck.constData(), tipo == F_WRLCK ? O_RDWR : O_RDONLY);
            struct flock fl {};
            fl.l_type = tipo;
            fl.l_whence = SEEK_SET;
            fl.l_start = da;
            fl.l_len = n;
            return fd >= 0 && ::fcntl(fd, ofd ? F_OFD_SETLK : F_SETLK, &fl) == 0;
        });
    };
    const QString propri = tmp.path() + "/propri";
    ASSERT_TRUE(QDir().mkpath(propri));
    ASSERT_EQ(::chmod(QFile::encodeName(propri).constData(), 01777), 0);
    const auto avvio_come = [&](unsigned chi, const std::function<int(const QStringList&)>& esame) {
        return in_figlio_come(chi, NOGROUP, {NOGROUP}, [&] {
            ::alarm(60);
            ::umask(002);
            qputenv("XDG_DATA_HOME", QFile::encodeName(propri + "/" + QString::number(chi)));
            MDIForm1 f;
            if (!avvia_e_scegli(f)) return detto(false, u.testi()) + 10;
            return esame(u.testi());
        });
    };
    {
        ASSERT_EQ(::chmod(lck.constData(), 0666), 0);
        AltraPostazione collega([&] {
            if (!diventa_account(NOBODY, NOGROUP, {NOGROUP})) return false;
            ::umask(002);
            apri_condo();
            return stato_archivi == 0;
        });
        ASSERT_TRUE(collega.pronta());
        const auto estraneo = estraneo_blocca(true, F_RDLCK, 1, 0x7ffffffe);
        ASSERT_TRUE(estraneo->pronta());
        EXPECT_EQ(avvio_come(TITOLARE,
                             [&](const QStringList& avvio) {
                                 return detto(
                                     avvio.size() == 1 &&
                                         avvio[0].startsWith("Il file dei blocchi " + dati +
                                                             "vmx.lck è tenuto bloccato da un altro "
                                                             "utente: non è un avvio né un ripristino") &&
                                         avvio[0].endsWith(QStringLiteral("ora è in uso anche "
                                                                          "dall'utente nobody "
                                                                          "(processo %1).")
                                                               .arg(collega.pid())) &&
                                         nel_riquadro(avvio),
                                     avvio);
                             }),
                  0);
    }
    ASSERT_EQ(::unlink(lck.constData()), 0);
    { std::ofstream(lck.toStdString()); }
    ASSERT_EQ(::chown(lck.constData(), TITOLARE, NOGROUP), 0);
    ASSERT_EQ(::chmod(lck.constData(), 0666), 0);
    const auto estraneo = estraneo_blocca(false, F_WRLCK, 0, 0);
    ASSERT_TRUE(estraneo->pronta());
    EXPECT_EQ(
        avvio_come(
            NOBODY,
            [&](const QStringList& avvio) {
                const QString chi = QStringLiteral("dall'utente n. 54322 (processo %1)").arg(estraneo->pid());
                return detto(avvio.size() == 1 &&
                                 avvio[0].startsWith("Archivi in sola lettura: " + dati.chopped(1)) &&
                                 avvio[0].contains("Il file dei blocchi vmx.lck è tenuto bloccato " + chi +
                                                   ", che non scrive gli archivi: questa "
                                                   "postazione non vi può tenere i suoi "
                                                   "blocchi. Può rifarlo solo l'utente n. "
                                                   "54321") &&
                                 senza_errori(avvio) && nel_riquadro(avvio),
                             avvio);
            }),
        0);
}

// A reader outside the office holds a read transaction open on the year
// (its database 0644). The choice takes the year at the first "OK", with no
// box and no wait. A posting waits, saying for which database and whom,
// for the bound; then one box names the database and the account holding
// it open, nothing is written, and no data-file box follows.
TEST_F(AvvioUfficio, UnLettoreCheTieneApertoLAnnoSiNomina) {
    const QByteArray anno = QFile::encodeName(dati + "00101.ISD");
    ASSERT_EQ(::chmod(anno.constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dati).constData(), 0755), 0);
    AltraPostazione lettore([&] {
        if (!diventa_account(ESTRANEO, ESTRANEO, {ESTRANEO})) return false;
        sqlite3* db = nullptr;
        return sqlite3_open_v2(anno.constData(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK &&
               sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
    });
    ASSERT_TRUE(lettore.pronta());
    const int esito = in_figlio([&] {
        ::alarm(60);
        vmx::VmxImpostaAttesa(600);
        MDIForm1 f;
        if (!avvia_e_scegli(f)) return detto(false, u.testi()) + 10;
        if (detto(u.testi().isEmpty() && u.avanzamenti.empty(), u.testi())) return 1;
        Persona p;
        p.nominativo = "ROSSI MARIO";
        if (registra_persona(p) != EsitoPersona::Fallito) return 2;
        const QString chi = QStringLiteral("dall'utente n. 54322 (processo %1)").arg(lettore.pid());
        const QStringList detti = u.testi();
        if (detto(detti.size() == 1 && detti[0].startsWith("Archivio in uso: " + dati + "00101.ISD\r") &&
                      detti[0].contains("È tenuto aperto " + chi + ": finché resta aperto") &&
                      detti[0].contains("Nulla è stato registrato") &&
                      detti[0].contains("L'utente n. 54322 non scrive gli archivi") && nel_riquadro(detti),
                  detti))
            return 3;
        // The wait said what it waited for, and was closed.
        const bool attesa =
            !u.avanzamenti.empty() &&
            u.avanzamenti.front().first == "In attesa dell'archivio 00101.ISD, tenuto aperto " + chi + "…" &&
            u.avanzamenti.back().second < 0;
        if (detto(attesa, {u.avanzamenti.empty() ? QString() : u.avanzamenti.front().first})) return 4;
        Persona letta;
        return leggi_persona("ROSSI MARIO", letta) ? 5 : 0;
    });
    EXPECT_EQ(esito, 0);
}

// The registry held by another process past the wait (a write lock on it,
// which keeps any read out): the start ends with one box naming the
// registry and who holds it, and not with the network hint.
TEST_F(AvvioUfficio, UnRegistroTenutoSiNominaSenzaIlSuggerimentoDiRete) {
    const QByteArray registro = QFile::encodeName(dati + "condo.ISD");
    AltraPostazione tiene([&] {
        const int fd = ::open(registro.constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0x40000000; // the byte every reader of a database locks first
        fl.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
    });
    ASSERT_TRUE(tiene.pronta());
    const int esito = in_figlio([&] {
        ::alarm(60);
        vmx::VmxImpostaAttesa(300);
        MDIForm1 f;
        f.termina = [] {};
        if (f.avvia(nullptr, dati)) return 1;
        const QStringList detti = u.testi();
        return detto(detti.size() == 1 && detti[0].startsWith("Archivio in uso: " + dati + "condo.ISD\r") &&
                         detti[0].contains(QStringLiteral("È tenuto in uso dall'utente root (processo %1)")
                                               .arg(tiene.pid())) &&
                         nel_riquadro(detti),
                     detti) *
               2;
    });
    EXPECT_EQ(esito, 0);
}

// A stranger's database at the year's name (put there, in a folder open to
// all, in place of the office's): named with whose it is and who can
// remove it, and the choice that cannot open it says the same, never that
// it is damaged.
TEST_F(AvvioUfficio, UnAnnoDiUnEstraneoSiNominaUnaVolta) {
    allestisci(dati, 01777, 0, 0, 0644);
    const QByteArray anno = QFile::encodeName(dati + "00101.ISD");
    ASSERT_EQ(::chown(anno.constData(), ESTRANEO, ESTRANEO), 0);
    const int esito = in_figlio_come(TITOLARE, NOGROUP, {NOGROUP}, [&] {
        ::alarm(60);
        MDIForm1 f;
        avvia_e_scegli(f);
        const QStringList t = u.testi();
        const QStringList anno = t.filter("00101.ISD");
        return detto(
            anno.size() == 2 && anno[0].startsWith("File non usato") &&
                anno[1].endsWith("00101.ISD è un archivio dell'utente n. 54322, che non scrive gli archivi "
                                 "di questa cartella: il programma non lo apre") &&
                t.filter("danneggiato").isEmpty(),
            t);
    });
    EXPECT_EQ(esito, 0);
}

// Where any account may make files, a stranger put its own at the
// program's names: a link at "www", a water tariff, a year after the
// office's last. Each is named with whose it is and who can remove it, in
// one box for each thing that needs it and never followed by a generic
// report; the stranger's year is listed as such and never proposed.
TEST_F(AvvioUfficio, IFileDiUnEstraneoSiDiconoInUnaCasellaCiascuno) {
    {
        ParametriAcqua t;
        t.prezzo_fascia1 = 2;
        ASSERT_TRUE(salva_parametri_acqua(t));
        chiudi_archivi_di_prova();
    }
    ASSERT_TRUE(QFile::copy(dati + "00101.ISD", dati + "00102.ISD"));
    ASSERT_TRUE(QFile::remove(dati + "www"));
    allestisci(dati, 01777, 0, 0, 0664);
    ASSERT_EQ(::symlink("/etc/hostname", QFile::encodeName(dati + "www").constData()), 0);
    for (const char* nome : {"www", "param2.ISD", "00102.ISD"})
        ASSERT_EQ(::lchown(QFile::encodeName(dati + nome).constData(), ESTRANEO, ESTRANEO), 0) << nome;
    const QChar cr(13);
    const QString chi =
        "Può toglierlo solo l'utente n. 54322 (di cui è il file) o l'amministratore del sistema.";
    const int esito = in_figlio_come(TITOLARE, NOGROUP, {NOGROUP}, [&] {
        ::alarm(60);
        int male = 0;
        apri_condo();
        u.messaggi.clear();
        {
            SCELTA s;
            finestre_prova::scegli(s.findChild<QComboBox*>("combo1"), "Primo condominio");
            const QStringList t = u.testi();
            male += detto(t.size() == 2 &&
                              t[0] == "File non usato: " + dati + "www" + cr +
                                          "Non è un file che il programma abbia scritto (un collegamento "
                                          "dell'utente n. 54322): non è stato letto né modificato. " +
                                          chi &&
                              t[1].startsWith("File non usato: " + dati + "00102.ISD" + cr),
                          t);
            const auto* anni = s.findChild<QComboBox*>("combo2");
            male += detto(anni->count() == 2 &&
                              anni->itemText(1) == "Archivio 00102.ISD non usato: è dell'utente n. 54322" &&
                              anni->currentIndex() == 0,
                          {anni->currentText()});
        }
        u.messaggi.clear();
        chiusura_programma();
        male += detto(u.testi() == QStringList{"Non è possibile scrivere il file " + dati +
                                               "www: al suo posto c'è un collegamento dell'utente n. 54322, "
                                               "che il programma non usa e lascia com'è. " +
                                               chi},
                      u.testi());
        // The tariff: one box opening the water window, the same one saving it.
        u.messaggi.clear();
        male += carica_parametri_acqua() ? 1 : 0;
        const QStringList apertura = u.testi();
        male +=
            detto(apertura.size() == 1 && apertura[0].startsWith("File non usato: " + dati + "param2.ISD") &&
                      apertura[0].contains("dell'utente n. 54322"),
                  apertura);
        u.messaggi.clear();
        male += salva_parametri_acqua(ParametriAcqua{}) ? 1 : 0;
        male += detto(u.testi() == apertura, u.testi());
        return male;
    });
    EXPECT_EQ(esito, 0);
}

// Only the agenda's file cannot be written (its bits): each note saved says
// which file and why, not that the folder is read only.
TEST_F(AvvioUfficio, UnArchivioCheNonSiScriveSiNomina) {
    allestisci(dati, 0755, TITOLARE, NOGROUP, 0644);
    ASSERT_EQ(::chmod(QFile::encodeName(dati + "gg.ISD").constData(), 0444), 0);
    const int esito = in_figlio_come(TITOLARE, NOGROUP, {NOGROUP}, [&] {
        ::alarm(60);
        u.messaggi.clear();
        apri_gg();
        const QChar cr(13);
        const QString perche = "È suo, ma con i permessi r--r--r--: l'utente n. 54321, che usa ora il "
                               "programma, lo legge e lo stampa, ma non vi registra nulla.";
        int male =
            detto(u.testi() == QStringList{"Archivio in sola lettura: " + dati + "gg.ISD" + cr + perche},
                  u.testi());
        for (int volta = 0; volta < 2; ++volta) {
            u.messaggi.clear();
            NotaAgenda nota;
            nota.testo = "Assemblea";
            male += scrivi_nota(46000, "amministratore", nota) == vmx::VMX_SOLA_LETTURA ? 0 : 1;
            male += detto(u.testi() == QStringList{"Registrazione rifiutata: " + dati + "gg.ISD" + cr +
                                                   perche + " Nulla è stato registrato."},
                          u.testi());
        }
        chiudi_gg();
        // Typed into the agenda's note: refused at its first write, the note
        // is then only read; no box for every key, and nothing typed stays shown.
        u.messaggi.clear();
        {
            // Never shown: painting in a forked child would wait for the
            // parent's drawing threads, which the child does not have.
            AGENDA agenda;
            auto* nota = agenda.findChild<QTextEdit*>("RichTextBox1");
            QTest::keyClicks(nota, "Assemblea");
            agenda.registragg(); // the write a moment after the keys
            QTest::keyClicks(nota, " ordinaria");
            agenda.registragg();
            QCoreApplication::processEvents();
            const QStringList t = u.testi();
            male += detto(t.size() == 1 && t[0].startsWith("Registrazione rifiutata: " + dati + "gg.ISD"), t);
            male += nota->isReadOnly() && nota->toPlainText().isEmpty() ? 0 : 1;
            agenda.close();
        }
        return male;
    });
    EXPECT_EQ(esito, 0);
}

// A colleague's interrupted write of the parameters left their journal,
// which a folder open to all gave the colleague's own group: another
// colleague of the office may read it but not write it. Its start reads the
// parameters as they stood before that write, says once which journal,
// whose it is and who can roll it back, and its write of the parameters is
// refused with that; the owner's next start rolls it back.
TEST_F(AvvioUfficio, UnGiornaleCheSiPuoSoloLeggereSiDiceELArchivioSiLeggeComEraPrima) {
    constexpr unsigned ALTRO_GRUPPO = 54399;
    rec_param_w = rec_param;
    rec_param_w.giorni_backup = 7;
    ASSERT_TRUE(scrivi_parametri());
    chiudi_archivi_di_prova();
    const fs::path param = (dati + "param.ISD").toStdString();
    const std::string voluto = file_della_cartella(param.parent_path()).at("param.ISD");
    rec_param_w = rec_param;
    rec_param_w.giorni_backup = 9;
    ASSERT_TRUE(scrivi_parametri());
    chiudi_archivi_di_prova();
    const std::string ora = file_della_cartella(param.parent_path()).at("param.ISD");
    allestisci(dati, 01777, 0, 0, 0664);
    // The owner's, of the owner's own group (not the database's).
    const fs::path giornale = param.string() + "-journal";
    ASSERT_EQ(in_figlio_come(TITOLARE, ALTRO_GRUPPO, {ALTRO_GRUPPO},
                             [&] {
                                 std::ofstream(giornale, std::ios::binary) << giornale_falso(ora, voluto);
                                 return ::chmod(giornale.c_str(), 0664);
                             }),
              0);
    const auto prima = file_della_cartella(param.parent_path());
    const int esito = in_figlio_come(NOBODY, NOGROUP, {NOGROUP}, [&] {
        ::alarm(60);
        MDIForm1 f;
        if (!avvia_e_scegli(f)) return detto(false, u.testi()) + 10;
        const QChar cr(13);
        const QString perche = "L'utente n. 54321 ha lasciato a metà un'operazione e l'utente nobody non può "
                               "scriverne il giornale "
                               "param.ISD-journal: l'archivio si legge com'era prima, senza "
                               "registrazioni finché il giornale resta. Lo annulla il prossimo avvio "
                               "dell'utente n. 54321 o di chi "
                               "può scrivere il giornale (gruppo n. 54399, l'amministratore).";
        const QStringList avvio = u.testi();
        int male =
            detto(avvio == QStringList{"Archivio in sola lettura: " + dati + "param.ISD" + cr + perche} &&
                      nel_riquadro(avvio),
                  avvio);
        male += rec_param.giorni_backup == 7 ? 0 : 1;
        u.messaggi.clear();
        rec_param_w = rec_param;
        male += scrivi_parametri() ? 1 : 0;
        male += detto(u.testi() == QStringList{"Registrazione rifiutata: " + dati + "param.ISD" + cr +
                                               perche + " Nulla è stato registrato."} &&
                          nel_riquadro(u.testi()),
                      u.testi());
        return male;
    });
    EXPECT_EQ(esito, 0);
    // The parameters and their journal as they were (the year, the colleague writes).
    const auto dopo = file_della_cartella(param.parent_path());
    for (const char* n : {"param.ISD", "param.ISD-journal"})
        EXPECT_TRUE(dopo.count(n) && dopo.at(n) == prima.at(n)) << n << " toccato";
    // The owner's start rolls it back.
    EXPECT_EQ(in_figlio_come(TITOLARE, NOGROUP, {NOGROUP},
                             [&] {
                                 leggi_parametri(1, 2, 3);
                                 return rec_param.giorni_backup == 7 ? 0 : 1;
                             }),
              0);
    EXPECT_FALSE(fs::exists(giornale));
    EXPECT_EQ(file_della_cartella(param.parent_path()).at("param.ISD").substr(100), voluto.substr(100));
}

// A restore of the registry's owner killed half-way in a folder open to all
// with the sticky bit (after each step of its swap in turn, after the
// registry's first step, or before its swap began), and the start of an
// account that cannot settle it: a colleague, who may not move the owner's
// files there; a colleague whose databases the owner alone writes; an
// account outside the office. Each is told in one box whose restore it is
// and that it waits, never followed by the generic data-file box or the
// network hint; the registry among the files kept shut ends the start
// there. A restore killed before its swap keeps nothing shut, and says so.
// The owner's next start undoes it.
TEST_F(AvvioUfficio, UnRipristinoDiUnAltroSiAttendeInUnaSolaFinestra) {
    OpzioniBackup b;
    b.archivio = tmp.path() + "/Anno";
    b.file = file_del_backup(dati, maschere_backup(dati, "001", "01", false));
    ASSERT_EQ(esegui_backup(b, {}), 0);
    const QString archivio = b.archivio + ".zip";
    ASSERT_EQ(::chmod(QFile::encodeName(archivio).constData(), 0644), 0);
    const struct Caso {
        const char* nome;
        mode_t archivi;
        unsigned chi, gruppo;
        mode_t maschera;
        // Killed after the first step of this file; "*": after each step of the swap in turn;
        // empty: once extracted, before the swap.
        QString file;
        QString perche;
    } casi[] = {
        {"collega, a ogni passo", 0664, NOBODY, NOGROUP, 002, "*",
         "nella cartella, con lo sticky bit, solo n. 54321 può spostare i suoi file"},
        {"collega sotto 022", 0644, NOBODY, NOGROUP, 022, "condo.ISD",
         "questo utente non può scrivere gli archivi della cartella"},
        {"estraneo", 0664, ESTRANEO, ESTRANEO, 022, "condo.ISD",
         "questo utente non può scrivere gli archivi della cartella"},
        {"collega, prima dello scambio",
         0664,
         NOBODY,
         NOGROUP,
         002,
         {},
         "nella cartella, con lo sticky bit, solo n. 54321 può spostare i suoi file"},
    };
    for (const Caso& c : casi) {
        for (int passo = 1;; ++passo) {
            SCOPED_TRACE(std::string(c.nome) + ", passo " + std::to_string(passo));
            allestisci(dati, 01777, 0, 0, c.archivi);
            const int ucciso = in_figlio_come(TITOLARE, NOGROUP, {NOGROUP}, [&] {
                ::umask(c.archivi == 0664 ? 002 : 022);
                int passi = 0, del_file = 0;
                dopo_rinomina_ripristino = [&](int, const QString& nome) {
                    ++passi;
                    if ((c.file == "*" && passi == passo) || (nome == c.file && ++del_file == 1))
                        ::kill(::getpid(), SIGKILL);
                };
                dopo_estrazione_ripristino = [&] {
                    if (c.file.isEmpty()) ::kill(::getpid(), SIGKILL);
                };
                OpzioniRipristino o;
                o.archivio = archivio;
                o.cartella_dati = dati;
                return ripristina(o, {}).esito == EsitoRipristino::Effettuato ? 0 : 1;
            });
            // Every step done: the restore went through.
            if (c.file == "*" && ucciso == 0) {
                EXPECT_GT(passo, 12);
                break;
            }
            ASSERT_EQ(ucciso, 128 + SIGKILL);
            const bool chiusi = !c.file.isEmpty();
            const int esito = in_figlio_come(c.chi, c.gruppo, {c.gruppo}, [&] {
                ::alarm(60);
                ::umask(c.maschera);
                MDIForm1 f;
                const bool avviato = avvia_e_scegli(f);
                const QStringList t = u.testi();
                const QString attesa =
                    "Ripristino interrotto dell'utente n. 54321: " +
                    QDir::toNativeSeparators(dati + ".ripristino") +
                    ". Non lo si può sistemare da qui: " + c.perche +
                    ". Lo sistemerà il prossimo avvio del programma dell'utente n. 54321, o "
                    "dell'amministratore. ";
                // A staging folder it cannot open keeps all shut: its journal cannot say which.
                const QString chiude =
                    !chiusi ? QStringLiteral("Nessun archivio resta chiuso.")
                    : c.chi == ESTRANEO || c.archivi == 0644
                        ? QStringLiteral("Fino ad allora non si aprono gli archivi della cartella.")
                        : QStringLiteral("condo.ISD.");
                return detto(avviato == !chiusi && t.size() == 1 && t[0].startsWith(attesa) &&
                                 t[0].endsWith(chiude) && nel_riquadro(t),
                             t);
            });
            EXPECT_EQ(esito, 0);
            // The owner's next start undoes it, and the folder is as it was.
            EXPECT_EQ(in_figlio_come(TITOLARE, NOGROUP, {NOGROUP},
                                     [&] {
                                         ::umask(002);
                                         return completa_ripristino_interrotto(dati) &&
                                                        !QFileInfo::exists(dati + ".ripristino")
                                                    ? 0
                                                    : 1;
                                     }),
                      0);
            if (c.file != "*") break;
        }
    }
}

// The lock file moved away while the program works (anyone may rename the
// entries of a folder open to all): the program notices it by itself, with
// nobody at the keyboard, moves its locks into a lock file at the name and
// says so in one box, so that a colleague's start there excludes it as before.
TEST_F(AvvioUfficio, UnFileDeiBlocchiSpostatoMentreSiLavoraSiDice) {
    allestisci(dati, 0777, 0, 0, 0664);
    const QByteArray lck = QFile::encodeName(dati + "vmx.lck");
    const int esito = in_figlio([&] {
        ::alarm(60);
        MDIForm1 f;
        if (!avvia_e_scegli(f)) return detto(false, u.testi()) + 10;
        u.messaggi.clear();
        struct stat prima {};
        if (::stat(lck.constData(), &prima) != 0 ||
            ::rename(lck.constData(), QFile::encodeName(dati + "spostato").constData()) != 0)
            return 20;
        QTest::qWaitFor([&] { return !u.messaggi.empty(); }, 10000);
        struct stat dopo {};
        const bool al_nome = ::stat(lck.constData(), &dopo) == 0 && dopo.st_ino != prima.st_ino;
        return detto(al_nome && u.messaggi.size() == 1 && u.messaggi[0].titolo == "Archivi condivisi" &&
                         u.messaggi[0].testo ==
                             "Il file dei blocchi " + dati +
                                 "vmx.lck è stato spostato o tolto mentre il programma lavorava. Questa "
                                 "postazione tiene ora i suoi blocchi nel file che sta al suo nome, come ogni "
                                 "altra che si avvia." &&
                         MESSAGG::mostra_intero(u.messaggi[0].testo, 48, "Archivi condivisi"),
                     u.testi());
    });
    EXPECT_EQ(esito, 0);
}

} // namespace test_avvio_ufficio_cpp
