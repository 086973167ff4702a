// Locks of other accounts on what the office uses: a lock another account
// took in the folder's lock file (opened while an older version left it open
// to all), of every kind the system has (a process's, or an open file
// description's, which shows no process), shared or exclusive, on the whole
// file or on the bytes the program uses; and SQLite's own read lock that a
// reader holds on a database. None stops the office: the lock file is made
// anew when no workstation of the office is at work, the holder is named,
// and a database held past the wait is named with who holds it, nothing
// written.
//
// The owner is 54321 (of "nogroup"), a colleague "nobody" (65534, of
// "nogroup"), the stranger 54322, of no group.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archivi_vmx_prova.h"
#include "cartella_condivisa.h"
#include "commit_interrotto.h"
#include "postazione_prova.h"
#include "vmx.h"
#include "vmx_blocchi.h"
#include "vmx_file_lavoro.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace test_blocchi_estranei_cpp {

constexpr unsigned TITOLARE = 54321, NOBODY = 65534, NOGROUP = 65534, ESTRANEO = 54322;

struct Chi {
    unsigned uid, gid;
    std::vector<unsigned> gruppi;
};
const Chi titolare{TITOLARE, NOGROUP, {NOGROUP}};
const Chi collega{NOBODY, NOGROUP, {NOGROUP}};

// A lock the stranger holds in vmx.lck.
struct Blocco {
    const char* nome;
    bool ofd;
    short tipo;
    std::uint64_t inizio, lunghezza; // lunghezza 0: to the end of the file
};
const Blocco blocchi[] = {
    {"POSIX condiviso, tutto il file", false, F_RDLCK, 0, 0},
    {"POSIX esclusivo, tutto il file", false, F_WRLCK, 0, 0},
    {"OFD condiviso, tutto il file", true, F_RDLCK, 0, 0},
    {"OFD esclusivo, tutto il file", true, F_WRLCK, 0, 0},
    {"POSIX esclusivo, i segni d'uso", false, F_WRLCK, 1, 0x7ffffffe},
    {"OFD condiviso, i segni d'uso", true, F_RDLCK, 1, 0x7ffffffe},
    {"POSIX condiviso, i posti delle postazioni", false, F_RDLCK, INIZIO_POSTI, NUMERO_POSTI},
    {"OFD esclusivo, i posti delle postazioni", true, F_WRLCK, INIZIO_POSTI, NUMERO_POSTI},
    {"POSIX esclusivo, i blocchi dei record", false, F_WRLCK, 0x100000000ull, 0},
};

class BlocchiEstranei : public CartellaCondivisa {
protected:
    std::map<std::string, std::string> iniziali;

    void SetUp() override {
        CartellaCondivisa::SetUp();
        if (IsSkipped()) return;
        tre_archivi();
        iniziali = file_della_cartella(dir);
    }

    // The folder as an office sets it up (every file the owner's, of
    // "nogroup", with `archivi` bits), with the lock file an older version
    // left: the owner's, open to everyone.
    void allestisci(mode_t modo, uid_t proprietario, gid_t gruppo, mode_t archivi) {
        rimetti_cartella(dir, iniziali);
        fs::remove(dir / "vmx.lck");
        fs::remove(dir / "vmx.db");
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with(".vmx.lck")) fs::remove(e.path());
        { std::ofstream(dir / "vmx.lck"); }
        ASSERT_EQ(::chown(dir.c_str(), proprietario, gruppo), 0);
        ASSERT_EQ(::chmod(dir.c_str(), modo), 0);
        for (const auto& e : fs::directory_iterator(dir)) {
            ASSERT_EQ(::chown(e.path().c_str(), TITOLARE, NOGROUP), 0);
            ASSERT_EQ(::chmod(e.path().c_str(), archivi), 0);
        }
        ASSERT_EQ(::chmod((dir / "vmx.lck").c_str(), 0666), 0);
    }

    // The stranger, in a child of its own, holding `b` in the lock file until the test ends it.
    std::unique_ptr<AltraPostazione> tiene(const Blocco& b) {
        const std::string lck = (dir / "vmx.lck").string();
        return std::make_unique<AltraPostazione>([lck, b] {
            if (!diventa_account(ESTRANEO, ESTRANEO, {ESTRANEO})) return false;
            const int fd = ::open(lck.c_str(), b.tipo == F_WRLCK ? O_RDWR : O_RDONLY);
            struct flock fl {};
            fl.l_type = b.tipo;
            fl.l_whence = SEEK_SET;
            fl.l_start = off_t(b.inizio);
            fl.l_len = off_t(b.lunghezza);
            return fd >= 0 && ::fcntl(fd, b.ofd ? F_OFD_SETLK : F_SETLK, &fl) == 0;
        });
    }

    // A workstation of the office at work, in a child: the data file A open.
    std::unique_ptr<AltraPostazione> al_lavoro(const Chi& chi) {
        const std::string a = nome("A_sd");
        return std::make_unique<AltraPostazione>([a, chi] {
            if (!diventa_account(chi.uid, chi.gid, chi.gruppi)) return false;
            ::umask(002);
            VmxImpostaRisolutore(risolutore_per_gruppi);
            // As the program runs: the file found whole is written into the
            // memory, under its own turn in the lock file, not over its place.
            VmxImpostaMemoriaVerifiche(true);
            Handle h = 0;
            return VmxOpen(a, 0, 3, h, "") == VMX_OK;
        });
    }

    static int come(const Chi& chi, const std::function<void(const Male& male)>& lavoro) {
        return CartellaCondivisa::come(chi.uid, chi.gid, chi.gruppi, lavoro);
    }

    struct stat lck() const {
        return di("vmx.lck");
    }
    struct stat di(const char* n) const {
        struct stat st {};
        ::lstat((dir / n).c_str(), &st);
        return st;
    }

    // Whether the stranger may open `n` of the folder with `modo`: 0, or why not.
    int apre_come_estraneo(const char* n, int modo) {
        const std::string p = (dir / n).string();
        return in_figlio_come(ESTRANEO, ESTRANEO, {ESTRANEO}, [&] {
            const int fd = ::open(p.c_str(), modo | O_NONBLOCK);
            return fd >= 0 ? 0 : errno;
        });
    }

    // A posting into two databases at once: its commit reserves vmx.db and
    // ties the two through a master journal beside it.
    static void registra_in_due(const std::string& a, const std::string& b, const Male& male) {
        Handle ha = 0, hb = 0;
        if (VmxOpen(a, 0, 3, ha, "") != VMX_OK || VmxOpen(b, 0, 3, hb, "") != VMX_OK)
            return male("non aperti");
        Azione az;
        if (VmxPut(ha, "77777777", record_prova_vmx("20250101", "00051", 1), 0) != VMX_OK ||
            VmxPut(hb, "77777777", record_prova_vmx("20250101", "00051", 1), 0) != VMX_OK)
            return male("non scritti");
        if (const std::int16_t st = az.fine()) male("azione finita con " + std::to_string(st));
    }

    // Whether the stranger can open the lock file now.
    int apre_l_estraneo() {
        const std::string lck = (dir / "vmx.lck").string();
        return in_figlio_come(ESTRANEO, ESTRANEO, {ESTRANEO}, [&] {
            const int fd = ::open(lck.c_str(), O_RDONLY);
            return fd >= 0 ? 0 : errno;
        });
    }

    // The office's work on the folder with no lock left to stop it: a write,
    // a record lock, the exclusive use of a database nobody has open.
    static void lavora(const std::string& a, const std::string& b, const Male& male) {
        Handle h = 0;
        if (VmxOpen(a, 0, 3, h, "") != VMX_OK) return male("non aperto");
        if (VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 0) != VMX_OK) male("non scritto");
        if (VmxLock(h, "00000010") != VMX_OK) male("record non bloccato");
        if (VmxEsclusivo(b) != VMX_OK) male("uso esclusivo rifiutato");
        VmxRilasciaEsclusivo(b);
    }
};

// The owner's start, whatever lock of another account stands in an older
// lock file: it goes on, writes, locks and takes databases for itself; the
// lock file is made anew, the office's alone, and the stranger's lock holds
// nothing; the holder is named once, with account and process where the
// system shows them ("un altro utente" for a lock on an open file
// description, whose process another account cannot see).
TEST_F(BlocchiEstranei, UnBloccoDiUnEstraneoNonFermaLUfficio) {
    for (const Blocco& b : blocchi) {
        SCOPED_TRACE(b.nome);
        allestisci(01777, 0, 0, 0644);
        const auto estraneo = tiene(b);
        ASSERT_TRUE(estraneo->pronta());
        const struct stat prima = lck();
        const std::string processo = "(processo " + std::to_string(estraneo->pid()) + ")";
        EXPECT_EQ(come(titolare,
                       [&](const Male& male) {
                           lavora(nome("A_sd"), nome("B.ISD"), male);
                           const auto detti = VmxBlocchiEstranei();
                           if (detti.size() != 1 || !detti[0].rifatto || detti[0].detentori.size() != 1)
                               return male("detti " + std::to_string(detti.size()));
                           const Detentore& d = detti[0].detentori[0];
                           const std::string& m = detti[0].motivo;
                           const bool nominato = b.ofd
                                                     ? d.ofd && !d.processo &&
                                                           contiene(m, "tenuto bloccato da un altro utente:")
                                                     : d.utente_noto && d.utente == ESTRANEO &&
                                                           d.processo == estraneo->pid() &&
                                                           contiene(m, "dall'utente n. 54322 " + processo +
                                                                           ", che non scrive gli archivi:");
                           if (!nominato || !contiene(m, "non era un avvio né un ripristino") ||
                               !contiene(m, "ne ha fatto uno nuovo") || !VmxSoleLetture().empty())
                               male("detto: " + m);
                       }),
                  0);
        const struct stat dopo = lck();
        EXPECT_NE(dopo.st_ino, prima.st_ino) << "fatto di nuovo";
        EXPECT_EQ(dopo.st_uid, TITOLARE);
        EXPECT_EQ(dopo.st_mode & 07777, 0600u);
        EXPECT_EQ(apre_l_estraneo(), EACCES);
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(e.path().filename().string().starts_with(".vmx")) << e.path();
    }
    // The administrator sees whose the open file description is.
    allestisci(01777, 0, 0, 0644);
    const auto estraneo = tiene(blocchi[3]);
    ASSERT_TRUE(estraneo->pronta());
    EXPECT_EQ(in_figlio([&] {
                  VmxImpostaRisolutore(risolutore_per_gruppi);
                  Handle h = 0;
                  const bool aperto = VmxOpen(nome("A_sd"), 0, 3, h, "") == VMX_OK;
                  const auto detti = VmxBlocchiEstranei();
                  const bool nominato = detti.size() == 1 && detti[0].detentori.size() == 1 &&
                                        detti[0].detentori[0].processo == estraneo->pid() &&
                                        detti[0].detentori[0].utente == ESTRANEO;
                  if (!nominato) std::fprintf(stderr, "%s\n", detti.empty() ? "" : detti[0].motivo.c_str());
                  VmxChiudiTutto();
                  return aperto && nominato ? 0 : 1;
              }),
              0);
    EXPECT_EQ(lck().st_uid, TITOLARE) << "fatto dall'amministratore, è del titolare";
}

// While a workstation of the office is at work in the lock file (a
// colleague who could not make it anew: in a folder with the sticky bit the
// owner's file is not the colleague's to replace), another account's lock
// there is named, with that workstation, and the start goes on; what the
// lock holds waits, and is said as held by it, never as a restore. Once no
// workstation of the office is at work, the next start makes it anew.
TEST_F(BlocchiEstranei, ConUnaPostazioneDellUfficioAlLavoroSiNominaEPoiSiRifa) {
    allestisci(01777, 0, 0, 0664);
    auto collega_al_lavoro = al_lavoro(collega);
    ASSERT_TRUE(collega_al_lavoro->pronta());
    const Blocco segni{"OFD condiviso, i segni d'uso", true, F_RDLCK, 1, 0x7ffffffe};
    const auto estraneo = tiene(segni);
    ASSERT_TRUE(estraneo->pronta());
    const struct stat prima = lck();
    const std::string collega_pid = std::to_string(collega_al_lavoro->pid());
    EXPECT_EQ(come(titolare,
                   [&](const Male& male) {
                       Handle h = 0;
                       if (VmxOpen(nome("A_sd"), 0, 3, h, "") != VMX_OK) return male("non aperto");
                       if (VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 0) != VMX_OK)
                           male("non scritto");
                       if (VmxEsclusivo(nome("B.ISD")) != VMX_IN_USO) male("uso esclusivo concesso");
                       const Detentore d = VmxDetentoreEsclusivo(nome("B.ISD"));
                       if (!d.trovato || !d.ofd) male("detentore non dell'altro");
                       const auto detti = VmxBlocchiEstranei();
                       if (detti.size() != 1 || detti[0].rifatto ||
                           !contiene(detti[0].motivo, "è tenuto bloccato da un altro utente:") ||
                           !contiene(detti[0].motivo,
                                     "ora è in uso anche dall'utente nobody (processo " + collega_pid + ")"))
                           male("detto: " + (detti.empty() ? std::string() : detti[0].motivo));
                   }),
              0);
    EXPECT_EQ(lck().st_ino, prima.st_ino) << "non rifatto sotto una postazione al lavoro";
    collega_al_lavoro.reset();
    EXPECT_EQ(come(titolare,
                   [&](const Male& male) {
                       lavora(nome("A_sd"), nome("B.ISD"), male);
                       const auto detti = VmxBlocchiEstranei();
                       if (detti.size() != 1 || !detti[0].rifatto) male("non rifatto");
                   }),
              0);
    EXPECT_NE(lck().st_ino, prima.st_ino);
    EXPECT_EQ(lck().st_mode & 0777, 0660u);
    EXPECT_EQ(lck().st_gid, NOGROUP);
}

// The turn to write the memory of files found whole is a byte of its own:
// a workstation whose place is the first one keeps it after writing the
// memory (taking and letting go of a byte it also held as its place would
// let go of the place, and the next start would take the lock file for one
// nobody works in).
TEST_F(BlocchiEstranei, ScrivereLaMemoriaNonLasciaIlPosto) {
    allestisci(02775, TITOLARE, NOGROUP, 0664);
    EXPECT_EQ(come(titolare,
                   [&](const Male& male) {
                       ::umask(002);
                       lavora(nome("A_sd"), nome("B.ISD"), male);
                   }),
              0);
    const std::string lck = (dir / "vmx.lck").string();
    // Every place but the first held by another workstation of the office.
    const auto occupante = std::make_unique<AltraPostazione>([lck] {
        if (!diventa_account(TITOLARE, NOGROUP, {NOGROUP})) return false;
        const int fd = ::open(lck.c_str(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(INIZIO_POSTI + 1);
        fl.l_len = off_t(NUMERO_POSTI - 1);
        return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
    });
    ASSERT_TRUE(occupante->pronta());
    const auto collega_al_lavoro = al_lavoro(collega); // walks A, writes the memory
    ASSERT_TRUE(collega_al_lavoro->pronta());
    ASSERT_TRUE(fs::exists(dir / "vmx.ver"));
    const int fd = ::open(lck.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(INIZIO_POSTI);
    fl.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_GETLK, &fl), 0);
    ::close(fd);
    EXPECT_EQ(fl.l_type, F_WRLCK) << "il primo posto non è più tenuto";
    EXPECT_EQ(fl.l_pid, collega_al_lavoro->pid());
}

// A colleague that can neither hold its place in the lock file (another
// account holds all of it) nor make it anew (in a folder with the sticky
// bit, the owner's file): it reads, told once why and who will mend it,
// and takes no lock; nothing is left in the folder. The owner's start makes
// it anew, and the colleague writes again.
TEST_F(BlocchiEstranei, UnCollegaCheNonPuoRifarloLegge) {
    allestisci(01777, 0, 0, 0664);
    const auto estraneo = tiene(blocchi[1]);
    ASSERT_TRUE(estraneo->pronta());
    const struct stat prima = lck();
    EXPECT_EQ(
        come(collega,
             [&](const Male& male) {
                 Handle h = 0;
                 if (VmxOpen(nome("A_sd"), 0, 3, h, "") != VMX_OK) return male("non aperto");
                 if (VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 0) != VMX_SOLA_LETTURA)
                     male("scritto");
                 const auto sole = VmxSoleLetture();
                 const std::string m = sole.empty() ? std::string() : sole[0].motivo;
                 if (sole.size() != 1 || !contiene(m, "è tenuto bloccato dall'utente n. 54322 (processo") ||
                     !contiene(m, "questa postazione non vi può tenere i suoi blocchi") ||
                     !contiene(m, "lo farà il prossimo avvio del programma dell'utente n. 54321"))
                     male("detto: " + m);
                 if (!VmxBlocchiEstranei().empty()) male("detto due volte");
             }),
        0);
    EXPECT_EQ(lck().st_ino, prima.st_ino);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().starts_with(".vmx")) << e.path();
    EXPECT_EQ(come(titolare,
                   [&](const Male& male) {
                       ::umask(002); // the anchor made for the office
                       lavora(nome("A_sd"), nome("B.ISD"), male);
                   }),
              0);
    EXPECT_EQ(come(collega, [&](const Male& male) { lavora(nome("A_sd"), nome("B.ISD"), male); }), 0);
}

// Workstations of the office that start at one moment, while another
// account holds the whole lock file, all end in the one lock file that
// stands at its name: none is left holding its place in a file another
// made anew under it, and none reads only (in a folder with the sticky bit
// a colleague may not make the owner's file anew, and sees the owner's
// start make it).
TEST_F(BlocchiEstranei, PostazioniCheAvvianoInsiemeStannoInUnSoloFile) {
    for (int giro = 0; giro < 12; ++giro) {
        SCOPED_TRACE(giro);
        if (giro < 4)
            allestisci(02775, 0, NOGROUP, 0664);
        else
            allestisci(01777, 0, 0, 0664);
        const auto estraneo = tiene(blocchi[giro % 2 ? 3 : 1]);
        ASSERT_TRUE(estraneo->pronta());
        int via[2], pronte[2];
        ASSERT_EQ(::pipe(via), 0);
        ASSERT_EQ(::pipe(pronte), 0);
        std::vector<pid_t> figli;
        for (int i = 0; i < 4; ++i) {
            const Chi chi = i % 2 ? collega : titolare;
            const std::string a = nome("A_sd");
            figli.push_back(avvia_figlio([&, chi, i] {
                ::close(via[1]);
                ::close(pronte[0]);
                if (!diventa_account(chi.uid, chi.gid, chi.gruppi)) return 2;
                ::umask(002);
                ::alarm(60);
                char c;
                while (::read(via[0], &c, 1) > 0) {
                }
                VmxImpostaRisolutore(risolutore_per_gruppi);
                Handle h = 0;
                if (VmxOpen(a, 0, 3, h, "") != VMX_OK ||
                    VmxPut(h, "9999999" + std::to_string(i), record_prova_vmx("20250101", "00051", 1), 0) !=
                        VMX_OK)
                    return 3;
                if (::write(pronte[1], "x", 1) != 1) return 4;
                for (;;)
                    ::pause();
            }));
        }
        ::close(via[0]);
        ::close(pronte[1]);
        ::close(via[1]); // all at once
        int pronti = 0;
        for (char c; pronti < 4;) {
            struct pollfd p {
                pronte[0], POLLIN, 0
            };
            if (::poll(&p, 1, 30000) != 1 || ::read(pronte[0], &c, 1) != 1) break;
            ++pronti;
        }
        ::close(pronte[0]);
        EXPECT_EQ(pronti, 4);
        // Each holds its place in the file at the name.
        const struct stat ora = lck();
        std::ifstream tabella("/proc/locks");
        std::string riga, testo;
        while (std::getline(tabella, riga))
            testo += riga + "\n";
        char file[64];
        std::snprintf(file, sizeof file, "%02x:%02x:%lu", ::major(ora.st_dev), ::minor(ora.st_dev),
                      static_cast<unsigned long>(ora.st_ino));
        for (const pid_t f : figli) {
            const std::string suo = "WRITE " + std::to_string(f) + " " + file + " ";
            bool al_suo_posto = false;
            for (std::size_t i = testo.find(suo); i != std::string::npos; i = testo.find(suo, i + 1)) {
                const std::uint64_t da = std::strtoull(testo.c_str() + i + suo.size(), nullptr, 10);
                al_suo_posto = al_suo_posto || (da >= INIZIO_POSTI && da < INIZIO_POSTI + NUMERO_POSTI);
            }
            EXPECT_TRUE(al_suo_posto) << "processo " << f << " fuori dal file dei blocchi\n" << testo;
            ::kill(f, SIGKILL);
            attendi_figlio(f);
        }
        EXPECT_EQ(ora.st_mode & 0777, 0660u);
    }
}

// SQLite's own locks: a reader's open read transaction on a database (an
// account that may read it, outside the office) keeps the office's commit
// waiting, and a colleague's write under way keeps the next writer from
// beginning. The wait is bounded and said while it lasts; past it the
// write lands nothing, and which database and who holds it are known, from
// the system's table of locks.
TEST_F(BlocchiEstranei, UnArchivioTenutoApertoSiAttendeDicendoloESiNomina) {
    struct Caso {
        const char* nome;
        bool lettore; // the stranger's read transaction; otherwise a colleague's write under way
        const char* tenuto;
    } casi[] = {{"la lettura di un estraneo", true, "A.ISD"},
                {"la scrittura di un collega", false, "vmx.db"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        allestisci(02775, 0, NOGROUP, 0664);
        ::chmod((dir / "vmx.lck").c_str(), 0660);
        // The anchor made by the owner's first start, for the office.
        ASSERT_EQ(come(titolare,
                       [&](const Male& male) {
                           ::umask(002);
                           lavora(nome("A_sd"), nome("B.ISD"), male);
                       }),
                  0);
        const std::string a = nome("A.ISD"), a_sd = nome("A_sd");
        std::unique_ptr<AltraPostazione> tiene;
        if (c.lettore) {
            tiene = std::make_unique<AltraPostazione>([a] {
                if (!diventa_account(ESTRANEO, ESTRANEO, {ESTRANEO})) return false;
                sqlite3* db = nullptr;
                return sqlite3_open_v2(a.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK &&
                       sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
            });
        } else {
            tiene = std::make_unique<AltraPostazione>([a_sd] {
                if (!diventa_account(NOBODY, NOGROUP, {NOGROUP})) return false;
                VmxImpostaRisolutore(risolutore_per_gruppi);
                Handle h = 0;
                return VmxOpen(a_sd, 0, 3, h, "") == VMX_OK && VmxInizioAzione() == VMX_OK &&
                       VmxPut(h, "88888888", record_prova_vmx("20250101", "00051", 1), 0) == VMX_OK;
            });
        }
        ASSERT_TRUE(tiene->pronta());
        const auto prima = record_del_file_vmx(a_sd);
        const unsigned chi = c.lettore ? ESTRANEO : NOBODY;
        const std::string tenuto = nome(c.tenuto);
        EXPECT_EQ(
            come(titolare,
                 [&](const Male& male) {
                     std::vector<std::pair<std::string, int>> attese;
                     VmxImpostaAttesa(400);
                     VmxImpostaAttesaArchivio(
                         [&](const std::string& d, int passati, int) { attese.emplace_back(d, passati); });
                     Handle h = 0;
                     if (VmxOpen(a_sd, 0, 3, h, "") != VMX_OK) return male("non aperto");
                     if (VmxPut(h, "99999998", record_prova_vmx("20250101", "00051", 1), 0) != VMX_OCCUPATO)
                         male("non atteso");
                     if (attese.size() < 2 || attese.front().first != tenuto || attese.back().second != -1)
                         male("attesa non detta: " + std::to_string(attese.size()));
                     const Occupato o = VmxUltimoOccupato();
                     bool nominato = o.database == tenuto && o.attesa_ms >= 400;
                     for (const Detentore& d : o.detentori)
                         nominato =
                             nominato && d.utente_noto && d.utente == chi && d.processo == tiene->pid();
                     if (!nominato || o.detentori.empty()) male("detentore non nominato: " + o.database);
                 }),
            0);
        tiene.reset();
        EXPECT_EQ(record_del_file_vmx(a_sd), prima) << "nulla registrato";
    }
}

// The office's own files are the office's alone: vmx.db, which every
// writer reserves (a read held there keeps every commit waiting), and the
// lock file open to nobody else, and a database others could write narrowed
// at its owner's start. A read the stranger took of an older vmx.db while it
// could stops nothing either: the start makes it anew, naming the holder.
// Whatever the stranger still holds open of what it may read (the memory of
// the files found whole), a posting into two databases at once lands at once.
TEST_F(BlocchiEstranei, LeLettureDiUnEstraneoNonFermanoLeRegistrazioni) {
    allestisci(01777, 0, 0, 0664);
    for (const char* n : {"A.ISD", "B.ISD"})
        ASSERT_EQ(::chmod((dir / n).c_str(), 0666), 0);
    // The older install's vmx.db, a database every account could read.
    ASSERT_EQ(come(titolare, [&](const Male& male) { registra_in_due(nome("A_sd"), nome("B_sd"), male); }),
              0);
    ASSERT_EQ(::chmod((dir / "vmx.db").c_str(), 0644), 0);
    const struct stat vecchio = di("vmx.db");
    const std::string ancora = (dir / "vmx.db").string();
    auto lettura = std::make_unique<AltraPostazione>([ancora] {
        if (!diventa_account(ESTRANEO, ESTRANEO, {ESTRANEO})) return false;
        sqlite3* db = nullptr;
        return sqlite3_open_v2(ancora.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK &&
               sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
    });
    ASSERT_TRUE(lettura->pronta());
    const std::string processo = "(processo " + std::to_string(lettura->pid()) + ")";
    EXPECT_EQ(come(titolare,
                   [&](const Male& male) {
                       ::umask(002);
                       VmxImpostaAttesa(500);
                       VmxImpostaMemoriaVerifiche(true);
                       registra_in_due(nome("A_sd"), nome("B_sd"), male);
                       const auto detti = VmxBlocchiEstranei();
                       if (detti.size() != 1 || !detti[0].rifatto || !detti[0].libreria ||
                           !contiene(detti[0].motivo, "vmx.db della libreria degli archivi era tenuto aperto "
                                                      "dall'utente n. 54322 " +
                                                          processo) ||
                           !contiene(detti[0].motivo, "ne ha fatto uno nuovo"))
                           male("detto: " + (detti.empty() ? std::string() : detti[0].motivo));
                   }),
              0);
    EXPECT_NE(di("vmx.db").st_ino, vecchio.st_ino) << "fatto di nuovo";
    lettura.reset();
    // Nothing of the office's own for the stranger to open, nor a database to write.
    const struct {
        const char* nome;
        mode_t modo;
    } attesi[] = {{"vmx.db", 0660}, {"vmx.lck", 0660}, {"A.ISD", 0664}, {"B.ISD", 0664}};
    for (const auto& a : attesi) {
        SCOPED_TRACE(a.nome);
        EXPECT_EQ(di(a.nome).st_mode & 07777, a.modo);
        EXPECT_EQ(di(a.nome).st_gid, NOGROUP);
        EXPECT_EQ(apre_come_estraneo(a.nome, O_RDWR), EACCES);
    }
    EXPECT_EQ(apre_come_estraneo("vmx.db", O_RDONLY), EACCES);
    EXPECT_EQ(apre_come_estraneo("vmx.lck", O_RDONLY), EACCES);
    // What it may read, it holds open and locked: nothing waits for it.
    ASSERT_TRUE(fs::exists(dir / "vmx.ver"));
    const std::string memoria = (dir / "vmx.ver").string();
    const auto tiene_la_memoria = std::make_unique<AltraPostazione>([memoria] {
        if (!diventa_account(ESTRANEO, ESTRANEO, {ESTRANEO})) return false;
        const int fd = ::open(memoria.c_str(), O_RDONLY);
        struct flock fl {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
    });
    ASSERT_TRUE(tiene_la_memoria->pronta());
    EXPECT_EQ(come(collega,
                   [&](const Male& male) {
                       VmxImpostaAttesa(500);
                       VmxImpostaMemoriaVerifiche(true);
                       registra_in_due(nome("A_sd"), nome("B_sd"), male);
                       if (!VmxBlocchiEstranei().empty() || !VmxSoleLetture().empty()) male("detto qualcosa");
                   }),
              0);
}

// An older vmx.db open to every reader is made anew at the owner's start
// only while it holds the empty database the library leaves there: one that
// holds anything else (a table another program made, damaged pages) is
// somebody's data, and stays as it is, byte for byte.
TEST_F(BlocchiEstranei, UnVmxDbNonVuotoNonSiRifa) {
    const struct Caso {
        const char* nome;
        std::function<void(const std::string&)> prepara;
        bool rifatto;
    } casi[] = {
        {"vuoto, come la libreria lo lascia", [](const std::string&) {}, true},
        {"con una tabella di un altro programma",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(
                 sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
                 SQLITE_OK);
             sqlite3_close(db);
         },
         false},
        {"con la pagina danneggiata",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);
             f.write("\x55\x55\x55\x55\x55\x55\x55\x55", 8);
         },
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        allestisci(01777, 0, 0, 0664);
        ASSERT_EQ(
            come(titolare, [&](const Male& male) { registra_in_due(nome("A_sd"), nome("B_sd"), male); }), 0);
        const std::string ancora = (dir / "vmx.db").string();
        c.prepara(ancora);
        ASSERT_EQ(::chmod(ancora.c_str(), 0644), 0);
        const struct stat prima = di("vmx.db");
        const std::string byte = file_della_cartella(dir)["vmx.db"];
        come(titolare, [&](const Male&) {
            ::umask(002);
            Handle h = 0;
            VmxOpen(nome("A_sd"), 0, 3, h, "");
        });
        EXPECT_EQ(di("vmx.db").st_ino != prima.st_ino, c.rifatto);
        if (!c.rifatto) {
            EXPECT_TRUE(file_della_cartella(dir)["vmx.db"] == byte) << "cambiato";
        }
    }
}

// Another account that makes files in the folder first, at every name the
// office would make its lock file and vmx.db anew under (the older rule's,
// known to anyone; the ones the start will pick, known here through the
// tests' seam): the start passes over them, makes both anew all the same,
// and leaves those files as they are.
TEST_F(BlocchiEstranei, INomiDiLavoroPresiPrimaNonFermanoNulla) {
    allestisci(01777, 0, 0, 0664);
    ASSERT_EQ(come(titolare, [&](const Male& male) { registra_in_due(nome("A_sd"), nome("B_sd"), male); }),
              0);
    ASSERT_EQ(::chmod((dir / "vmx.db").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((dir / "vmx.lck").c_str(), 0666), 0);
    const auto estraneo = tiene(blocchi[1]);
    ASSERT_TRUE(estraneo->pronta());
    const struct stat vecchio = lck(), vecchia_ancora = di("vmx.db");
    std::vector<std::string> presi;
    char t[96];
    std::snprintf(t, sizeof t, ".vmx.lck-%llx-%llx", static_cast<unsigned long long>(vecchio.st_dev),
                  static_cast<unsigned long long>(vecchio.st_ino));
    presi.push_back(t);
    int chiede[2], fatto[2];
    ASSERT_EQ(::pipe(chiede), 0);
    ASSERT_EQ(::pipe(fatto), 0);
    const std::string a = nome("A_sd"), b = nome("B_sd");
    const pid_t avvio = avvia_figlio([&] {
        ::close(chiede[0]);
        ::close(fatto[1]);
        if (!diventa_account(TITOLARE, NOGROUP, {NOGROUP})) return 90;
        ::umask(002);
        ::alarm(60);
        caso_dei_nomi = [](unsigned char* byte, std::size_t n) { std::memset(byte, 0xab, n); };
        // The start's own number and how many working names it has made so far.
        const std::string sonda = nome_di_lavoro("", "");
        if (::write(chiede[1], sonda.data(), sonda.size()) != ssize_t(sonda.size())) return 91;
        ::close(chiede[1]);
        char c;
        if (::read(fatto[0], &c, 1) != 1) return 92;
        VmxImpostaRisolutore(risolutore_per_gruppi);
        int errori = 0;
        const Male male = [&](const std::string& cosa) {
            std::fprintf(stderr, "%s\n", cosa.c_str());
            ++errori;
        };
        lavora(a, b, male);
        registra_in_due(a, b, male);
        const auto detti = VmxBlocchiEstranei();
        if (detti.size() != 1 || !detti[0].rifatto) male("non rifatto");
        if (!VmxSoleLetture().empty()) male("in sola lettura");
        VmxChiudiTutto();
        return errori;
    });
    ::close(chiede[1]);
    ::close(fatto[0]);
    std::string sonda(64, '\0');
    const ssize_t n = ::read(chiede[0], sonda.data(), sonda.size());
    ::close(chiede[0]);
    ASSERT_GT(n, 0);
    sonda.resize(std::size_t(n));
    const std::string pid = sonda.substr(0, sonda.find('-'));
    const int contati = std::stoi(sonda.substr(pid.size() + 1));
    for (int k = 1; k <= 20; ++k) {
        const std::string coda = pid + "-" + std::to_string(contati + k) + "-abababababab";
        presi.push_back(".vmx.lck-" + coda);
        if (k <= 5) presi.push_back(".vmx.db-" + coda);
    }
    for (const std::string& p : presi)
        ASSERT_TRUE(fai_come(ESTRANEO, ESTRANEO, dir / p, "preso", 0644)) << p;
    ASSERT_EQ(::write(fatto[1], "x", 1), 1);
    ::close(fatto[1]);
    EXPECT_EQ(attendi_figlio(avvio), 0);
    EXPECT_NE(lck().st_ino, vecchio.st_ino);
    EXPECT_NE(di("vmx.db").st_ino, vecchia_ancora.st_ino);
    EXPECT_EQ(lck().st_mode & 07777, 0660u);
    EXPECT_EQ(di("vmx.db").st_mode & 07777, 0660u);
    for (const std::string& p : presi) {
        const struct stat st = di(p.c_str());
        EXPECT_TRUE(st.st_uid == ESTRANEO && st.st_size == 5) << p;
    }
    // Nothing of the office's left under a working name.
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        EXPECT_FALSE(e.path().filename().string().starts_with(".vmx") && st.st_uid != ESTRANEO) << e.path();
    }
}

// What a start killed while it made the lock file or vmx.db anew leaves
// under a working name (the new file before its exchange, or the old one
// after it), the office's, is cleared by the next start of the office once
// it has stood a while; another account's file at such a name, and one just
// made (a start at work now), stay.
TEST_F(BlocchiEstranei, CioCheLasciaUnAvvioUccisoSiToglie) {
    allestisci(0777, 0, 0, 0664);
    ASSERT_EQ(come(titolare, [&](const Male& male) { lavora(nome("A_sd"), nome("B.ISD"), male); }), 0);
    const struct timespec prima[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    const struct Lasciato {
        const char* nome;
        unsigned uid;
        bool vecchio, tolto;
    } lasciati[] = {
        {".vmx.lck-999999-1-0123456789ab", TITOLARE, true, true},
        {".vmx.lck-fe00-12ab", TITOLARE, true, true}, // the older rule's name
        {".vmx.db-999999-2-0123456789ab", NOBODY, true, true},
        {".vmx.lck-999999-3-0123456789ab", ESTRANEO, true, false},
        {".vmx.lck-999999-4-0123456789ab", TITOLARE, false, false},
    };
    for (const Lasciato& l : lasciati) {
        ASSERT_TRUE(fai_come(l.uid, l.uid == ESTRANEO ? ESTRANEO : NOGROUP, dir / l.nome, "", 0660))
            << l.nome;
        if (l.vecchio)
            ASSERT_EQ(::utimensat(AT_FDCWD, (dir / l.nome).c_str(), prima, AT_SYMLINK_NOFOLLOW), 0);
    }
    EXPECT_EQ(come(titolare, [&](const Male& male) { lavora(nome("A_sd"), nome("B.ISD"), male); }), 0);
    for (const Lasciato& l : lasciati)
        EXPECT_EQ(fs::exists(dir / l.nome), !l.tolto) << l.nome;
}

} // namespace test_blocchi_estranei_cpp
