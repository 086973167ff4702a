// The writer of the files a user names: against another user of the folder
// who turns it, between one step and the next, towards the data folder or
// towards a folder of the user's; against every shape its target can have;
// and killed half-way.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "F1Book.h"
#include "avvio.h"
#include "backup.h"
#include "cartella_contesa.h"
#include "cartelle.h"
#include "contesto.h"
#include "documenti.h"
#include "etichette.h"
#include "file_utente.h"
#include "foglio_xlsx.h"
#include "installazione_prova.h"
#include "nomi_riservati_prova.h"
#include "postazione_prova.h"
#include "runtime_proprio.h"
#include "utente.h"
#include "vmx_file_lavoro.h"

namespace {

class ScritturaContesa : public ::testing::Test {
protected:
    static QByteArray contenuto(int i) { return "salvataggio " + QByteArray::number(i) + "\n"; }
    static void salva(Attacco attacco, int volte) {
        salva_sotto_attacco(
            attacco, attacco == Attacco::CartellaAlNascosto ? "lettera.txt" : "00101.ISD", volte,
            [](const QString& file, int i, QString& motivo) {
                return scrivi_file_utente(file, contenuto(i), &motivo);
            },
            [](int i, const QByteArray& dati) {
                return dati == contenuto(i) ? QString() : "vi si legge " + QString::fromLatin1(dati);
            });
    }
    InstallazioneProva inst;
    UtenteDiProva u;
};

QByteArray di_sistema(const QString& p) {
    return QFile::encodeName(p);
}

// Accounts no one uses: the owner of the hostile files, and another user who saves.
constexpr uid_t ALTRO = 54321, TERZO = 54322;

// The calling process becomes another account, for good (a child's whole life).
bool diventa(uid_t uid) {
    return ::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, uid, uid, uid) == 0 &&
           ::syscall(SYS_setresuid, uid, uid, uid) == 0;
}

void scrivi_in(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
    f.write(dati);
}

QByteArray leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder others may write, made as root leaves it: mode set whatever the umask.
void cartella_aperta(const QString& percorso, mode_t modo) {
    ASSERT_EQ(::mkdir(di_sistema(percorso).constData(), 0700), 0) << percorso.toStdString();
    ASSERT_EQ(::chmod(di_sistema(percorso).constData(), modo), 0);
}

} // namespace

// The user's folder swapped, without pause, with a link to the data folder,
// whose year has the very name saved: each save lands in the user's folder
// or is refused saying why; the data folder stays byte for byte as it was.
TEST_F(ScritturaContesa, CartellaScambiataConUnCollegamentoAiDati) {
    ASSERT_TRUE(inst.valida());
    salva(Attacco::Scambio, 2000);
}

// Each hidden entry the writer makes in the user's folder is moved away the
// moment it appears and a link to the year put at its name: the writer
// works through the folder it made, never through what stands at the name,
// and another user cannot reach into that folder.
TEST_F(ScritturaContesa, NascostoSostituitoDaUnCollegamentoAllAnno) {
    ASSERT_TRUE(inst.valida());
    salva(Attacco::Sostituzione, 300);
}

// The folder is reached step by step without following a link, and judged by
// what it is: the data folder under another path is still the data folder,
// a folder holding an installation's files is one, a link standing at the
// name now is a path that changed, a second name of a year is refused.
TEST_F(ScritturaContesa, CartellaGiudicataPerQuelloCheE) {
    ASSERT_TRUE(inst.valida());
    NomiRiservatiProva scena(".txt");
    const QString x = scena.fuori();
    ASSERT_TRUE(QFile::link(cartella_dati, x + "dati"));
    ASSERT_TRUE(QDir().mkpath(x + "vera"));
    QFile(x + "file").open(QIODevice::WriteOnly);
    const QString d = QDir::toNativeSeparators(cartella_dati.chopped(1));

    struct Caso {
        QString cartella;
        int errore;
    };
    const Caso percorsi[] = {{x + "vera", 0},
                             {x + "dati", ELOOP},
                             {x + "dati/Temp", ELOOP},
                             {x + "file", ENOTDIR},
                             {x + "manca", ENOENT}};
    for (const Caso& p : percorsi) {
        const vmx::Cartella cartella = vmx::Cartella::lungo_percorso(di_sistema(p.cartella).toStdString());
        EXPECT_EQ(cartella.aperta() ? 0 : cartella.errore(), p.errore) << p.cartella.toStdString();
    }

    const vmx::Cartella dati(di_sistema(cartella_dati).toStdString());
    const vmx::Cartella altra(di_sistema(scena.altra_installazione()).toStdString());
    const vmx::Cartella fuori(di_sistema(x).toStdString());
    ASSERT_TRUE(dati.aperta() && altra.aperta() && fuori.aperta());
    const QByteArray altrove = "/altrove";
    struct Giudizio {
        const vmx::Cartella& cartella;
        QByteArray nome;
        QString motivo;
    };
    const Giudizio casi[] = {
        {dati, "00101.ISD", "è un archivio del programma (cartella dei dati /altrove/)"},
        {dati, "www", "è il file dell'ultimo condominio usato (cartella dei dati /altrove/)"},
        {altra, "WWW", "è il file dell'ultimo condominio usato (cartella dei dati /altrove/)"},
        {fuori, "impostazioni.txt", "il percorso è cambiato mentre il file veniva scritto"},
        {fuori, "doppio.txt",
         "è lo stesso file di " + d +
             "/00101.ISD, che è un archivio del programma "
             "(cartella dei dati " +
             d + "/)"},
        {fuori, "fifo.txt", "non è un file ma un canale tra programmi (FIFO)"},
        {dati, "lettera.txt", ""},
        {fuori, "00101.ISD", ""},
    };
    for (const Giudizio& g : casi)
        EXPECT_EQ(giudica_in_cartella(g.cartella.fd(), g.nome, altrove), g.motivo) << g.nome.toStdString();
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
}

namespace {

// One save made in a child process, as `uid` when given: what it said, and
// whether it ended by itself within seconds (never waiting on what stands at
// the name, never aborting).
struct EsitoFiglio {
    bool finito = false, scritto = false;
    QString motivo;
};
EsitoFiglio salva_in_figlio(const QString& nome, const QByteArray& dati, bool in_memoria, uid_t uid = 0) {
    int canale[2];
    if (::pipe2(canale, O_CLOEXEC) != 0) return {};
    const pid_t pid = avvia_figlio([&] {
        ::close(canale[0]);
        if (uid && !diventa(uid)) return 2;
        scrittura_in_memoria = in_memoria;
        QString motivo;
        const bool scritto = scrivi_file_utente(nome, dati, &motivo);
        const QByteArray esito = (scritto ? "1" : "0") + motivo.toUtf8();
        return ::write(canale[1], esito.constData(), size_t(esito.size())) == esito.size() ? 0 : 3;
    });
    ::close(canale[1]);
    QByteArray letto;
    char buf[4096];
    for (pollfd p{canale[0], POLLIN, 0}; ::poll(&p, 1, 10000) > 0;) {
        const ssize_t n = ::read(canale[0], buf, sizeof buf);
        if (n <= 0) break;
        letto.append(buf, int(n));
    }
    ::close(canale[0]);
    ::kill(pid, SIGKILL);
    EsitoFiglio e;
    e.finito = attendi_figlio(pid) == 0;
    e.scritto = letto.startsWith('1');
    e.motivo = QString::fromUtf8(letto.mid(1));
    return e;
}

} // namespace

// Every shape the target and its folder can have, for both ways of making the
// new file (unnamed in the folder, or in memory and copied into a hidden file
// made new): the new bytes land where the user's name leads, or the save is
// refused saying why; either way within seconds, the folder holds nothing
// more than before (no hidden file left), every file outside it and every
// data file is byte for byte as before, and a replaced file keeps its mode.
TEST_F(ScritturaContesa, OgniFormaDelFileEDellaCartella) {
    ASSERT_TRUE(inst.valida());
    const bool root = ::geteuid() == 0;
    struct Forma {
        const char* caso;
        std::function<void(const QString& x, const QString& y)> prepara; // x the user's folder, y another
        QString nome;                                                    // what the user names, in x
        QString cambia_x, cambia_y;                                      // the differences expected
        QString motivo;                                                  // the refusal, as it begins
        uid_t chi = 0;                                                   // who saves (0: this process)
        mode_t modo = 0;                                                 // the written file's, when kept
        bool di_altri = false;                                           // needs another account
        bool enorme = false; // the target made a 4 GiB file (once its bytes were taken)
    };
    const auto file = [](const QString& p, mode_t m = 0644) {
        scrivi_in(p, "prima\n");
        ::chmod(di_sistema(p).constData(), m);
    };
    const auto collega = [](const QString& dest, const QString& p) {
        ASSERT_EQ(::symlink(di_sistema(dest).constData(), di_sistema(p).constData()), 0);
    };
    const auto di = [](const QString& p) { ASSERT_EQ(::lchown(di_sistema(p).constData(), ALTRO, ALTRO), 0); };
    const Forma forme[] = {
        {"assente", [](auto, auto) {}, "lettera.txt", "+lettera.txt", "", ""},
        {"file", [&](auto x, auto) { file(x + "lettera.txt", 0640); }, "lettera.txt", "~lettera.txt", "", "",
         0, 0640},
        {"collegamento dentro",
         [&](auto x, auto) {
             file(x + "vera.txt", 0600);
             collega("vera.txt", x + "lettera.txt");
         },
         "lettera.txt", "~vera.txt", "", "", 0, 0600},
        {"collegamento fuori", [&](auto x, auto y) { collega(y + "fuori.txt", x + "lettera.txt"); },
         "lettera.txt", "", "~fuori.txt", ""},
        {"collegamento a un dispositivo", [&](auto x, auto) { collega("/dev/null", x + "lettera.txt"); },
         "lettera.txt", "", "", "porta al file /dev/null, che non è un file ma un dispositivo"},
        {"collegamento pendente", [&](auto x, auto) { collega("nuova.txt", x + "lettera.txt"); },
         "lettera.txt", "+nuova.txt", "", ""},
        {"FIFO", [](auto x, auto) { ::mkfifo(di_sistema(x + "lettera.txt").constData(), 0666); },
         "lettera.txt", "", "", "non è un file ma un canale tra programmi (FIFO)"},
        {"cartella",
         [&](auto x, auto) {
             QDir().mkpath(x + "lettera.txt");
             file(x + "lettera.txt/dentro.txt");
         },
         "lettera.txt", "", "", "è una cartella"},
        {"collegamento fisico",
         [](auto x, auto y) {
             ::link(di_sistema(y + "fuori.txt").constData(), di_sistema(x + "lettera.txt").constData());
         },
         "lettera.txt", "", "", "è un file con più nomi"},
        {"file enorme", [&](auto x, auto) { file(x + "lettera.txt"); }, "lettera.txt", "~lettera.txt", "", "",
         0, 0, false, true},
        {"file di un altro",
         [&](auto x, auto) {
             file(x + "lettera.txt", 0604);
             di(x + "lettera.txt");
         },
         "lettera.txt", "~lettera.txt", "", "", 0, 0604, true},
        {"file di un altro, cartella con il bit sticky",
         [&](auto x, auto) {
             ::chmod(di_sistema(x).constData(), 01777);
             file(x + "lettera.txt");
             di(x + "lettera.txt");
         },
         "lettera.txt", "", "", "permesso negato", TERZO, 0, true},
        {"cartella di un altro",
         [&](auto x, auto) {
             QDir().mkpath(x + "lettera.txt");
             di(x + "lettera.txt");
         },
         "lettera.txt", "", "", "è una cartella", 0, 0, true},
        {"cartella non scrivibile da chi salva",
         [](auto x, auto) { ::chmod(di_sistema(x).constData(), 0755); }, "lettera.txt", "", "",
         "permesso negato (cartella", TERZO, 0, true},
        {"cartella che è un collegamento ai dati",
         [&](auto x, auto) { collega(cartella_dati.chopped(1), x + "dati"); }, "dati/00101.ISD", "", "",
         "porta al file " + cartella_dati + "00101.ISD, che è un archivio del programma"},
        {"cartella mancante", [](auto, auto) {}, "manca/lettera.txt", "", "", "la cartella "},
    };
    const auto dati_prima = impronte_cartella(cartella_dati);
    for (const bool in_memoria : {false, true})
        for (const Forma& f : forme) {
            const std::string caso = std::string(f.caso) + (in_memoria ? " (in memoria)" : "");
            if (f.di_altri && !root) continue; // another account needs root to be made
            QTemporaryDir dir;
            ::chmod(di_sistema(dir.path()).constData(), 0755);
            const QString x = dir.path() + "/utente/", y = dir.path() + "/altra/";
            cartella_aperta(x, 0777);
            cartella_aperta(y, 0755);
            file(y + "fuori.txt");
            f.prepara(x, y);
            auto prima_x = impronte_cartella(x);
            const auto prima_y = impronte_cartella(y);
            if (f.enorme) ASSERT_EQ(::truncate(di_sistema(x + f.nome).constData(), off_t(1) << 32), 0);
            const EsitoFiglio e = salva_in_figlio(x + f.nome, "dopo\n", in_memoria, f.chi);
            ASSERT_TRUE(e.finito) << caso;
            EXPECT_EQ(e.scritto, f.motivo.isEmpty()) << caso << ": " << e.motivo.toStdString();
            EXPECT_TRUE(e.motivo.startsWith(f.motivo)) << caso << ": " << e.motivo.toStdString();
            EXPECT_EQ(differenze_impronte(prima_x, impronte_cartella(x)), f.cambia_x) << caso;
            EXPECT_EQ(differenze_impronte(prima_y, impronte_cartella(y)), f.cambia_y) << caso;
            const QString scritto = !f.cambia_x.isEmpty() ? x + f.cambia_x.mid(1) : y + f.cambia_y.mid(1);
            if (e.scritto) EXPECT_EQ(leggi(scritto), "dopo\n") << caso;
            struct stat st {};
            if (f.modo) {
                ASSERT_EQ(::stat(di_sistema(scritto).constData(), &st), 0) << caso;
                EXPECT_EQ(st.st_mode & 07777, f.modo) << caso;
            }
        }
    EXPECT_EQ(differenze_impronte(dati_prima, impronte_cartella(cartella_dati)), "");
}

// The race that emptied a user's folder: another account, that may rename
// the entries of a folder everyone can write (no sticky bit), swaps a folder
// of the saving user, full of letters, in at every hidden name that appears
// there, the moment it appears, again and again, for 2,000 saves (each way of
// making the new file). Every save either puts the whole new file in place or
// is refused saying why (the older file then as it was); the user's folder,
// wherever the other account left it, holds every letter byte for byte;
// nothing of the program's is left.
TEST_F(ScritturaContesa, UnaCartellaDellUtenteMessaAlNomeNascosto) {
    ASSERT_TRUE(inst.valida());
    struct Ripristino {
        ~Ripristino() { scrittura_in_memoria = false; }
    } ripristino;
    for (const bool in_memoria : {false, true}) {
        SCOPED_TRACE(in_memoria ? "in memoria" : "senza nome nella cartella");
        scrittura_in_memoria = in_memoria;
        salva(Attacco::CartellaAlNascosto, 2000);
    }
}

// A save killed at any moment leaves the older file, or the new one whole,
// and nothing else: the new file has no name until it takes the target's.
TEST_F(ScritturaContesa, UnSalvataggioInterrottoNonLasciaNulla) {
    QTemporaryDir dir;
    const QString x = dir.path() + "/";
    scrivi_in(x + "copia.bin", "vecchia copia\n");
    const QByteArray nuova(64 << 20, 'n');
    std::minstd_rand caso(11);
    for (int volta = 0; volta < 12; ++volta) {
        const pid_t pid = avvia_figlio([&] {
            ScritturaFile s(x + "copia.bin");
            for (int i = 0; i < 64; ++i)
                if (!s.scrivi(nuova.constData() + (i << 20), 1 << 20)) return 2;
            return s.concludi() ? 0 : 3;
        });
        ::usleep(useconds_t(caso() % 200000));
        ::kill(pid, SIGKILL);
        attendi_figlio(pid);
        EXPECT_EQ(QDir(x).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"copia.bin"})
            << volta;
        const QByteArray ora = leggi(x + "copia.bin");
        EXPECT_TRUE(ora == "vecchia copia\n" || ora == nuova) << volta << ": " << ora.size() << " byte";
    }
}

// A folder for libraries that work by file names: this account's alone, and
// gone with everything in it (a library's leftovers too) at the end; one that
// a process killed at work left behind goes when the next one is made.
TEST(CartellaPrivata, SoloDiQuestoUtenteEVaViaIntera) {
    // The leftover this test makes must stand until its own next folder clears it.
    const RuntimeProprio runtime;
    ASSERT_TRUE(runtime.pronto());
    QString percorso;
    {
        const CartellaPrivata c;
        ASSERT_TRUE(c.pronta()) << c.motivo().toStdString();
        percorso = c.percorso();
        struct stat st {};
        ASSERT_EQ(::stat(di_sistema(percorso).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        const int fd = c.nuovo_file("libro.xlsx");
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_LT(c.nuovo_file("libro.xlsx"), 0) << "made twice";
        QDir().mkpath(percorso + "/volumi/altro");
        scrivi_in(percorso + "/volumi/altro/resto.tmp", "x");
    }
    EXPECT_FALSE(QFileInfo::exists(percorso));

    int canale[2];
    ASSERT_EQ(::pipe(canale), 0);
    const pid_t pid = avvia_figlio([&] {
        const CartellaPrivata c;
        const QByteArray p = c.percorso().toUtf8();
        scrivi_in(c.percorso() + "/mezzo.zip", "PK");
        if (::write(canale[1], p.constData(), size_t(p.size())) != p.size()) return 2;
        ::close(canale[1]);
        for (;;)
            ::pause();
    });
    ::close(canale[1]);
    char buf[PATH_MAX];
    const ssize_t n = ::read(canale[0], buf, sizeof buf);
    ::close(canale[0]);
    ASSERT_GT(n, 0);
    const QString lasciata = QString::fromUtf8(buf, int(n));
    ::kill(pid, SIGKILL);
    attendi_figlio(pid);
    ASSERT_TRUE(QFileInfo::exists(lasciata + "/mezzo.zip"));
    const CartellaPrivata dopo;
    EXPECT_TRUE(dopo.pronta());
    EXPECT_FALSE(QFileInfo::exists(lasciata)) << lasciata.toStdString();
}

namespace {

// Every writer of a file the user names, with the extension it writes: the
// reason it gives, empty when it wrote the file.
struct Scrittore {
    const char* nome;
    QString estensione;
    std::function<QString(const QString& file)> scrivi;
};
std::vector<Scrittore> scrittori() {
    const auto fatto = [](bool ok, const QString& motivo) { return ok ? QString() : motivo + " "; };
    return {
        {"scrivi_file_utente", ".txt",
         [=](const QString& f) {
             QString m;
             return fatto(scrivi_file_utente(f, "nuovo\n", &m), m);
         }},
        {"documento", ".kdz",
         [=](const QString& f) {
             QTextDocument d;
             d.setPlainText("Verbale dell'assemblea");
             QString m;
             return fatto(scrivi_file_documento(f, FORMATO_DOCUMENTO, d, pagina_a4(), &m) == EsitoFile::Fatto,
                          m);
         }},
        {"layout di etichette", ".eti",
         [=](const QString& f) {
             QString m;
             return fatto(salva_layout_eti(f, LayoutEtichette{}, &m), m);
         }},
        {"cartella di lavoro", ".xlsx",
         [=](const QString& f) {
             F1Book libro;
             libro.imposta_testo(1, 1, "nuovo");
             QString m;
             return fatto(scrivi_xlsx(libro, f, &m), m);
         }},
        {"archivio del backup", ".zip",
         [=](const QString& f) {
             OpzioniBackup o;
             o.archivio = f.chopped(4);
             o.file = {cartella_dati + "00101.ISD"};
             QString m;
             const int esito = esegui_backup(o, {{}, [&](int, int, const QString& file) {
                                                     m += file;
                                                     return true;
                                                 }});
             return fatto(esito == 0, m);
         }},
    };
}

} // namespace

// Another account puts, in a folder everyone can write, a link at the name
// the user saves to (or on the way to it, or leading nowhere) into a private
// folder of the user's: every writer refuses, naming the link, its owner and
// where it leads, and nothing in the private folder changes (a dangling link
// makes no new file there). The same link in a folder only the user writes,
// and the user's own link anywhere, are followed as before.
TEST_F(ScritturaContesa, UnCollegamentoDiUnAltroUtenteNonSiSegue) {
    ASSERT_TRUE(inst.valida());
    if (::geteuid() != 0) GTEST_SKIP() << "another account's link needs root to be made";
    for (const Scrittore& s : scrittori()) {
        SCOPED_TRACE(s.nome);
        const CollegamentiDiUnAltro scena(s.estensione);
        const QString x = scena.condivisa(), y = scena.privata();
        for (const CollegamentiDiUnAltro::Forma& f : scena.forme()) {
            SCOPED_TRACE(f.caso);
            scrivi_in(scena.privato(), "privata\n");
            const auto prima_x = impronte_cartella(x), prima_y = impronte_cartella(y);
            const QString detto = s.scrivi(f.nome);
            EXPECT_EQ(differenze_impronte(prima_x, impronte_cartella(x)), "");
            if (f.collegamento.isEmpty()) {
                EXPECT_EQ(detto, "");
                EXPECT_EQ(differenze_impronte(prima_y, impronte_cartella(y)), "~privato" + s.estensione);
                continue;
            }
            EXPECT_TRUE(detto.contains(f.rifiuto())) << detto.toStdString();
            EXPECT_EQ(differenze_impronte(prima_y, impronte_cartella(y)), "");
        }
    }
}

namespace {
// The random part of every name, known here in advance.
void caso_noto(unsigned char* byte, std::size_t n) {
    std::fill(byte, byte + n, 0xab);
}
} // namespace

// Another account that can make files in the user's folder (sticky, as a
// shared folder is) takes in advance the hidden names each writer will pick
// (known here through the random part's seam): the writer passes over them
// and saves; with every name it could try taken, it refuses saying so. What
// the other account made is never opened nor removed.
TEST_F(ScritturaContesa, NomiNascostiPresiInAnticipo) {
    ASSERT_TRUE(inst.valida());
    if (::geteuid() != 0) GTEST_SKIP() << "another account's files need root to be made";
    struct Ripristino {
        ~Ripristino() { vmx::caso_dei_nomi = nullptr; }
    } ripristino;
    for (const Scrittore& s : scrittori()) {
        SCOPED_TRACE(s.nome);
        QTemporaryDir dir;
        const QString x = dir.path() + "/utente/", file = x + "lettera" + s.estensione;
        cartella_aperta(x, 01777);
        vmx::caso_dei_nomi = caso_noto;
        // The names to come: the count goes on from one asked now (a writer
        // may pick a name elsewhere first: a few more are taken).
        const auto presi = [&](int quanti) {
            const QString sonda = QString::fromStdString(vmx::nome_di_lavoro("", ""));
            const int contati = sonda.section('-', 1, 1).toInt();
            QStringList n;
            for (int k = 1; k <= quanti; ++k) {
                n << ".velmora-" + QString::number(::getpid()) + "-" + QString::number(contati + k) +
                         "-abababababab";
                scrivi_in(x + n.back(), "");
                EXPECT_EQ(::chown(di_sistema(x + n.back()).constData(), ALTRO, ALTRO), 0);
            }
            return n;
        };
        const auto togli = [&](const QStringList& n) {
            for (const QString& v : n) {
                EXPECT_EQ(QFileInfo(x + v).ownerId(), ALTRO) << v.toStdString();
                QFile::remove(x + v);
            }
        };
        const QStringList pochi = presi(8);
        EXPECT_EQ(s.scrivi(file), "");
        togli(pochi);
        EXPECT_EQ(QDir(x).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"lettera" + s.estensione});
        const auto prima = impronte_cartella(x);
        const QStringList tutti = presi(110);
        const QString detto = s.scrivi(file);
        EXPECT_TRUE(detto.contains("nessun nome libero per un file di lavoro")) << detto.toStdString();
        togli(tutti);
        EXPECT_EQ(differenze_impronte(prima, impronte_cartella(x)), "");
        vmx::caso_dei_nomi = nullptr;
    }
}

namespace {
QString cartella_scambiata;
} // namespace

// Another account that may rename the entries of the user's folder (writable
// by all, no sticky bit) moves the letter away and puts a folder of the
// user's at its name in the last instant, after the save examined the target
// and before the exchange: what comes back from the exchange is not the file
// examined, so the exchange is undone and the letter put back at its name
// (the folder where the other account had put the letter, never under a
// hidden name), and the save is refused, saying why; nothing of it stays.
TEST_F(ScritturaContesa, CioCheTornaDalloScambioNonEIlFileEsaminato) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs root to be taken";
    struct Ripristino {
        ~Ripristino() {
            passo_salvataggio = nullptr;
            scrittura_in_memoria = false;
        }
    } ripristino;
    for (const bool in_memoria : {false, true}) {
        SCOPED_TRACE(in_memoria ? "in memoria" : "senza nome nella cartella");
        scrittura_in_memoria = in_memoria;
        QTemporaryDir dir;
        ::chmod(di_sistema(dir.path()).constData(), 0755);
        cartella_scambiata = dir.path() + "/utente/";
        cartella_aperta(cartella_scambiata, 0777);
        scrivi_in(cartella_scambiata + "lettera.txt", "prima\n");
        cartella_aperta(cartella_scambiata + "Lettere", 0755);
        scrivi_in(cartella_scambiata + "Lettere/assemblea.txt", "Convocazione\n");
        passo_salvataggio = [](PassoSalvataggio p) {
            if (p != PassoSalvataggio::PrimaDelloScambio) return;
            EXPECT_TRUE(come_altro_utente([] {
                const QByteArray c = di_sistema(cartella_scambiata);
                EXPECT_EQ(::rename((c + "lettera.txt").constData(), (c + "presa.txt").constData()), 0);
                EXPECT_EQ(::rename((c + "Lettere").constData(), (c + "lettera.txt").constData()), 0);
            }));
        };
        QString motivo;
        EXPECT_FALSE(scrivi_file_utente(cartella_scambiata + "lettera.txt", "dopo\n", &motivo));
        passo_salvataggio = nullptr;
        EXPECT_EQ(motivo.toStdString(),
                  "il file è stato sostituito da altri mentre veniva salvato: il "
                  "salvataggio è annullato e quanto stava al suo posto è rimesso com'era");
        EXPECT_EQ(QDir(cartella_scambiata)
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"lettera.txt", "presa.txt"}));
        EXPECT_EQ(leggi(cartella_scambiata + "lettera.txt"), "prima\n");
        EXPECT_EQ(leggi(cartella_scambiata + "presa.txt/assemblea.txt"), "Convocazione\n");
    }
}

namespace {
PassoSalvataggio passo_mortale;
} // namespace

// A save killed right after its file took the hidden name, or right after
// the exchange, leaves that hidden file (the new content, or the older one)
// in the user's folder. A later save into that folder removes such a file
// once it has stood unchanged for ten minutes (a workstation sharing the
// folder may be saving right now), and so does the start, in the data folder
// and its own folders.
TEST_F(ScritturaContesa, CioCheLasciaUnSalvataggioUccisoVaVia) {
    ASSERT_TRUE(inst.valida());
    QTemporaryDir dir;
    const QString utente = dir.path() + "/", verbali = cartella_dati + "Verbali/";
    ASSERT_TRUE(QDir().mkpath(verbali));
    const auto nascosti = [](const QString& c) {
        return QDir(c).entryList({".velmora-*"}, QDir::Files | QDir::Hidden | QDir::System);
    };
    const auto invecchia = [&](const QString& c) {
        const struct timespec ora[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        for (const QString& n : nascosti(c))
            ASSERT_EQ(::utimensat(AT_FDCWD, di_sistema(c + n).constData(), ora, AT_SYMLINK_NOFOLLOW), 0);
    };
    for (const QString& c : {utente, verbali, cartella_dati})
        for (const PassoSalvataggio p : {PassoSalvataggio::NomeNascosto, PassoSalvataggio::DopoLoScambio}) {
            const bool scambiato = p == PassoSalvataggio::DopoLoScambio;
            SCOPED_TRACE((c + (scambiato ? " dopo lo scambio" : " dopo il nome nascosto")).toStdString());
            scrivi_in(c + "lettera.txt", "prima\n");
            const QStringList prima = nascosti(c);
            passo_mortale = p;
            const pid_t pid = avvia_figlio([&] {
                passo_salvataggio = [](PassoSalvataggio q) {
                    if (q == passo_mortale) ::raise(SIGKILL);
                };
                return scrivi_file_utente(c + "lettera.txt", "dopo\n") ? 2 : 3;
            });
            EXPECT_EQ(attendi_figlio(pid), 128 + SIGKILL);
            QStringList lasciati = nascosti(c);
            for (const QString& n : prima)
                lasciati.removeOne(n);
            ASSERT_EQ(lasciati.size(), 1);
            EXPECT_TRUE(lasciati[0].startsWith(".velmora-" + QString::number(pid) + "-"))
                << lasciati[0].toStdString();
            EXPECT_EQ(leggi(c + lasciati[0]), scambiato ? "prima\n" : "dopo\n");
            EXPECT_EQ(leggi(c + "lettera.txt"), scambiato ? "dopo\n" : "prima\n");
        }
    // Just left: a later save leaves them.
    ASSERT_TRUE(scrivi_file_utente(utente + "altra.txt", "x"));
    EXPECT_EQ(nascosti(utente).size(), 2);
    for (const QString& c : {utente, verbali, cartella_dati})
        invecchia(c);
    ASSERT_TRUE(scrivi_file_utente(utente + "altra.txt", "y"));
    EXPECT_EQ(nascosti(utente), QStringList());
    EXPECT_EQ(nascosti(verbali).size(), 2);
    crea_cartelle();
    EXPECT_EQ(nascosti(verbali), QStringList());
    EXPECT_EQ(nascosti(cartella_dati), QStringList());
    EXPECT_TRUE(u.testi().isEmpty()) << u.testi().join(" | ").toStdString();
}

// The error numbers files and folders meet are said in words of their own;
// only a number the program does not know is said as a number.
TEST(MotivoDiSistema, GliErroriDeiFileSonoDettiInParole) {
    std::set<QString> parole;
    for (const int e : {ENOENT,    EACCES,     EEXIST, ENOTDIR,   EISDIR,   ENOSPC,   EROFS,        ENOTEMPTY,
                        ESTALE,    ELOOP,      EXDEV,  EBUSY,     EIO,      EDQUOT,   ENAMETOOLONG, EMLINK,
                        EFBIG,     EMFILE,     ENXIO,  ETIMEDOUT, ENOTCONN, EAGAIN,   ENOLCK,       EINVAL,
                        EOVERFLOW, EOPNOTSUPP, ENOMEM, EILSEQ,    EUCLEAN,  ENOMEDIUM}) {
        const QString detto = motivo_di_sistema(e);
        EXPECT_FALSE(detto.contains("n.")) << e << ": " << detto.toStdString();
        EXPECT_TRUE(parole.insert(detto).second) << e << " detto come un altro: " << detto.toStdString();
    }
    EXPECT_EQ(motivo_di_sistema(ENOTEMPTY), "la cartella non è vuota");
    EXPECT_EQ(motivo_di_sistema(EPERM), motivo_di_sistema(EACCES));
    EXPECT_EQ(motivo_di_sistema(EHWPOISON), "errore del sistema n. " + QString::number(EHWPOISON));
}
