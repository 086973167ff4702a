// The memory of the databases found whole, which the data folder keeps for
// every workstation of the office (vmx.ver): a start does not walk a year no
// one has changed since, nor one changed only by the office's own postings;
// anything else has it walked before anything is written into it. Whether a
// start walked a file is told by what it read of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "archivi_vmx_prova.h"
#include "cartella_condivisa.h"
#include "commit_interrotto.h"
#include "postazione_prova.h"
#include "vmx.h"
#include "vmx_file_lavoro.h"
#include "vmx_giornali.h"
#include "vmx_verificati.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace test_memoria_verifiche_cpp {

std::string leggi_tutto(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A commit of another program, which leaves the schema as it was.
void scrittura_esterna(const fs::path& db) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &c), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(c, "CREATE TABLE fuori(x); DROP TABLE fuori;", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(c);
    sqlite3_close(c);
}

// What a start did with the data file it opened: it walked the file and
// found it whole, found it whole reading less than half of it (its
// memory), found it damaged, or anything else.
enum Apertura { PERCORSO = 10, RICORDATO = 11, DANNEGGIATO = 20, ALTRO = 30 };

// A start, in the process it runs in (a child of the test): the memory on,
// the registry opened first, as the program's start does; every file closed
// after.
int apertura(const std::string& file, std::int64_t misura) {
    VmxImpostaRisolutore(risolutore_per_gruppi);
    conta_letture_sqlite();
    VmxImpostaMemoriaVerifiche(true);
    Handle h = 0;
    std::string cartella, nome;
    dividi_percorso(file, cartella, nome);
    if (VmxOpen(cartella + "/condo_sd", 0, 3, h, "") != VMX_OK) return ALTRO;
    const std::int16_t st = VmxOpen(file, 0, 3, h, "");
    std::int64_t letti = 0;
    for (const auto& [f, l] : letture_sqlite())
        if (f.ends_with("/" + nome.substr(0, nome.find('_')) + ".ISD")) letti += l.byte;
    VmxChiudiTutto();
    return st == VMX_FILE_DANNEGGIATO ? DANNEGGIATO
           : st != VMX_OK             ? ALTRO
           : letti >= misura / 2      ? PERCORSO
                                      : RICORDATO;
}

// A posting of one record, in the process it runs in: with the memory or
// without; `dopo` runs once its commit has landed.
int registrazione(const std::string& file, const std::string& chiave, bool memoria, void (*dopo)() = nullptr) {
    VmxImpostaRisolutore(risolutore_per_gruppi);
    VmxImpostaMemoriaVerifiche(memoria);
    Handle h = 0;
    std::int16_t st = VmxOpen(file, 0, 3, h, "");
    if (st == VMX_OK) {
        dopo_il_commit = dopo;
        Azione az;
        st = VmxPut(h, chiave, record_prova_vmx("20240101", "00051", 1), 1);
        if (st == VMX_OK) st = az.fine();
        dopo_il_commit = nullptr;
    }
    VmxChiudiTutto();
    return st;
}

fs::path esterno_dopo_il_commit;

// Rewrites the memory as the program's version `versione` of it wrote it,
// whole to its closing sum.
void memoria_della_versione(const fs::path& p, char versione) {
    std::string t = leggi_tutto(p);
    const std::size_t v = t.find(' ');
    ASSERT_NE(v, std::string::npos);
    t[v + 1] = versione;
    t.resize(t.rfind("fine "));
    std::uint64_t h = 1469598103934665603ull; // as the program sums it
    for (const unsigned char c : t) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char coda[32];
    std::snprintf(coda, sizeof coda, "fine %016llx\n", static_cast<unsigned long long>(h));
    std::ofstream(p, std::ios::binary | std::ios::trunc) << t << coda;
}

class VmxMemoria : public ::testing::Test {
protected:
    fs::path dir;
    std::int64_t misura = 0;
    void SetUp() override {
        VmxChiudiTutto();
        char t[] = "/tmp/vmxmemoriaXXXXXX";
        dir = mkdtemp(t);
        VmxImpostaRisolutore(risolutore_per_gruppi);
        VmxFileMessiDaParte();
    }
    void TearDown() override {
        VmxChiudiTutto();
        VmxImpostaRisolutore(nullptr);
        fs::remove_all(dir);
    }
    std::string nome(const std::string& n) const { return (dir / n).string(); }
    // The registry, which says who the office is, and a year large enough
    // to tell a walk from a look at its schema.
    void crea_cartella() {
        crea_file_prova_vmx(nome("condo_sd"), 1);
        crea_file_prova_vmx(nome("A_sd"), 3);
        crea_file_prova_vmx(nome("A_mc"), 5000);
        VmxChiudiTutto();
        misura = std::int64_t(fs::file_size(dir / "A.ISD"));
    }
};

} // namespace test_memoria_verifiche_cpp

using namespace test_memoria_verifiche_cpp;

// One account's starts: a file found whole is not walked again while it
// stays as it is, nor after a posting of a workstation with the memory.
// Any other change has it walked again: a posting of a workstation without
// it, another program's commit (also right after a posting, before the
// posting's workstation takes the state it left), bytes written into it
// (its time set back too), so that damage is found before anything is
// written into the file. A memory others could write (the group, in an
// office of one account), or one cut short, is not believed.
TEST_F(VmxMemoria, UnFileNonCambiatoNonSiRilegge) {
    const auto rimetti_tempi = [&](const struct timespec (&tempi)[2]) {
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / "A.ISD").c_str(), tempi, 0), 0);
    };
    struct timespec tempi[2]{};
    const struct Caso {
        const char* nome;
        std::function<void()> cambia;
        int atteso;
    } casi[] = {
        {"nulla", [] {}, RICORDATO},
        {"un record registrato da un'altra postazione",
         [&] { ASSERT_EQ(in_figlio([&] { return registrazione(nome("A_sd"), "00000099", true); }), 0); },
         RICORDATO},
        {"un record registrato senza la memoria",
         [&] { ASSERT_EQ(in_figlio([&] { return registrazione(nome("A_sd"), "00000099", false); }), 0); },
         PERCORSO},
        {"un altro programma", [&] { scrittura_esterna(dir / "A.ISD"); }, PERCORSO},
        {"un altro programma subito dopo una registrazione",
         [&] {
             esterno_dopo_il_commit = dir / "A.ISD";
             ASSERT_EQ(in_figlio([&] {
                           return registrazione(nome("A_sd"), "00000099", true,
                                                [] { scrittura_esterna(esterno_dopo_il_commit); });
                       }),
                       0);
         },
         PERCORSO},
        {"un indice fuori passo",
         [&] { cambia_chiave_nella_tabella(dir / "A.ISD", "sd", "00000020", 7, '1'); }, DANNEGGIATO},
        {"un indice fuori passo, l'ora rimessa",
         [&] {
             cambia_chiave_nella_tabella(dir / "A.ISD", "sd", "00000020", 7, '1');
             rimetti_tempi(tempi);
         },
         DANNEGGIATO},
        {"una pagina azzerata, l'ora rimessa",
         [&] {
             std::string b = leggi_tutto(dir / "A.ISD");
             const long meta = long(b.size() / 4096 / 2 * 4096);
             std::fill(b.begin() + meta, b.begin() + meta + 4096, '\0');
             std::fstream f(dir / "A.ISD", std::ios::binary | std::ios::in | std::ios::out);
             f.write(b.data(), std::streamsize(b.size()));
             f.close();
             rimetti_tempi(tempi);
         },
         DANNEGGIATO},
        {"la memoria scrivibile dal gruppo",
         [&] { fs::permissions(dir / "vmx.ver", fs::perms::group_write, fs::perm_options::add); }, PERCORSO},
        {"la memoria troncata",
         [&] { fs::resize_file(dir / "vmx.ver", fs::file_size(dir / "vmx.ver") - 1); }, PERCORSO},
        // Written before the states were taken while each commit held its
        // file: it may hold one another program's write made, and is not believed.
        {"la memoria di una versione precedente", [&] { memoria_della_versione(dir / "vmx.ver", '1'); }, PERCORSO},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(dir);
        fs::create_directories(dir);
        crea_cartella();
        // An office of one account: the registry only its owner writes.
        fs::permissions(dir / "condo.ISD", fs::perms(0644));
        // This process, which made it, knows it whole, and so would the runs
        // forked from it: its times moved, they know it only from the memory.
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / "A.ISD").c_str(), nullptr, 0), 0);
        ASSERT_EQ(in_figlio([&] { return apertura(nome("A_sd"), misura); }), PERCORSO) << "the first start walks";
        ASSERT_EQ(in_figlio([&] { return apertura(nome("A_sd"), misura); }), RICORDATO) << "the next one does not";
        struct stat st {};
        ASSERT_EQ(stat((dir / "vmx.ver").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u) << "the office's alone to write";
        ASSERT_EQ(stat((dir / "A.ISD").c_str(), &st), 0);
        tempi[0] = st.st_atim;
        tempi[1] = st.st_mtim;
        c.cambia();
        const std::string byte = leggi_tutto(dir / "A.ISD");
        EXPECT_EQ(in_figlio([&] { return apertura(nome("A_sd"), misura); }), c.atteso);
        EXPECT_TRUE(leggi_tutto(dir / "A.ISD") == byte) << "nothing written into it";
        // Whatever was found is found again by the start after.
        EXPECT_EQ(in_figlio([&] { return apertura(nome("A_sd"), misura); }),
                  c.atteso == DANNEGGIATO ? DANNEGGIATO : RICORDATO);
    }
}

// ------------------------------------------------------------ the office

namespace test_memoria_verifiche_cpp {

struct Chi {
    unsigned uid, gid;
    std::vector<unsigned> gruppi;
    mode_t maschera;
};

class MemoriaUfficio : public CartellaCondivisa {
protected:
    // The registry's owner is a real account of its own (54321, of the
    // group "nogroup"); its colleague is "nobody" (65534, of "nogroup" in
    // the account database); the stranger is 54322, of no group.
    static constexpr unsigned TITOLARE = 54321, NOBODY = 65534, NOGROUP = 65534, ESTRANEO = 54322;
    static inline const Chi anna{TITOLARE, NOGROUP, {NOGROUP}, 002};
    static inline const Chi bruno{NOBODY, NOGROUP, {NOGROUP}, 002};
    static inline const Chi lettore{NOBODY, NOGROUP, {NOGROUP}, 022};
    std::int64_t misura = 0;

    // The folder as an office sets it up, every file the owner's, of the
    // group "nogroup", with the bits `archivi`.
    void allestisci(mode_t modo, gid_t gruppo, mode_t archivi) {
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove_all(e.path());
        crea_file_prova_vmx(nome("condo_sd"), 1);
        crea_file_prova_vmx(nome("A_sd"), 3);
        crea_file_prova_vmx(nome("A_mc"), 5000);
        VmxChiudiTutto();
        fs::remove(dir / "vmx.lck");
        fs::remove(dir / "vmx.db");
        misura = std::int64_t(fs::file_size(dir / "A.ISD"));
        ASSERT_EQ(::chown(dir.c_str(), 0, gruppo), 0);
        ASSERT_EQ(::chmod(dir.c_str(), modo), 0);
        for (const auto& e : fs::directory_iterator(dir)) {
            ASSERT_EQ(::chown(e.path().c_str(), TITOLARE, NOGROUP), 0);
            ASSERT_EQ(::chmod(e.path().c_str(), archivi), 0);
        }
    }
    int avvio(const Chi& chi) {
        return in_figlio_come(chi.uid, chi.gid, chi.gruppi, [&] {
            ::umask(chi.maschera);
            return apertura(nome("A_sd"), misura);
        });
    }
    int registra(const Chi& chi, const std::string& chiave) {
        return in_figlio_come(chi.uid, chi.gid, chi.gruppi, [&] {
            ::umask(chi.maschera);
            return registrazione(nome("A_sd"), chiave, true);
        });
    }
};

} // namespace test_memoria_verifiche_cpp

// Colleagues of a group (its folder 2775, or one open to all with the
// sticky bit, where a colleague's file takes no other in its place): what
// one posts, the other's start does not walk again; the memory is the
// office's, for the office alone to write.
TEST_F(MemoriaUfficio, LaRegistrazioneDiUnCollegaNonSiRilegge) {
    const struct {
        const char* nome;
        mode_t modo;
        gid_t gruppo;
    } cartelle[] = {{"2775 del gruppo", 02775, NOGROUP}, {"1777", 01777, 0}};
    for (const auto& c : cartelle) {
        SCOPED_TRACE(c.nome);
        allestisci(c.modo, c.gruppo, 0664);
        EXPECT_EQ(avvio(anna), PERCORSO);
        struct stat prima {}, st {};
        ASSERT_EQ(::stat((dir / "vmx.ver").c_str(), &prima), 0);
        EXPECT_EQ(avvio(bruno), RICORDATO);
        ASSERT_EQ(::stat((dir / "vmx.ver").c_str(), &st), 0);
        EXPECT_TRUE(st.st_ino == prima.st_ino && st.st_mtim.tv_nsec == prima.st_mtim.tv_nsec)
            << "a start that learnt nothing new writes nothing";
        ASSERT_EQ(registra(anna, "00000097"), 0);
        EXPECT_EQ(avvio(bruno), RICORDATO) << "anna's posting";
        ASSERT_EQ(registra(bruno, "00000098"), 0);
        EXPECT_EQ(avvio(anna), RICORDATO) << "bruno's posting";
        EXPECT_EQ(avvio(bruno), RICORDATO);
        ASSERT_EQ(::stat((dir / "vmx.ver").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(st.st_gid, NOGROUP);
        // Another program's commit is still walked, by whoever starts next.
        scrittura_esterna(dir / "A.ISD");
        EXPECT_EQ(avvio(bruno), PERCORSO);
        EXPECT_EQ(avvio(anna), RICORDATO);
    }
}

// A memory another account made, in a folder open to all (with the sticky
// bit or without), is never believed, even when it says what the office's
// would: it is named once, and left as it is.
TEST_F(MemoriaUfficio, LaMemoriaDiUnEstraneoNonECreduta) {
    for (const mode_t modo : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(modo == 01777 ? "1777" : "0777");
        allestisci(modo, 0, 0664);
        ASSERT_EQ(avvio(anna), PERCORSO);
        const std::string detta = leggi_tutto(dir / "vmx.ver");
        fs::remove(dir / "vmx.ver");
        ASSERT_TRUE(fai_come(ESTRANEO, ESTRANEO, dir / "vmx.ver", detta, 0644));
        for (int volta = 0; volta < 2; ++volta) {
            // The start walks the file, and names the memory once.
            EXPECT_EQ(in_figlio_come(anna.uid, anna.gid, anna.gruppi,
                                     [&] {
                                         ::umask(002);
                                         const int esito = apertura(nome("A_sd"), misura);
                                         int detta = 0;
                                         for (const auto& m : VmxFileMessiDaParte())
                                             if (m.file == nome("vmx.ver") &&
                                                 contiene(m.natura, "che non è tra chi scrive gli archivi"))
                                                 ++detta;
                                         return esito + (detta == 1 ? 0 : 1);
                                     }),
                      PERCORSO);
        }
        struct stat st {};
        ASSERT_EQ(::stat((dir / "vmx.ver").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, ESTRANEO);
        EXPECT_EQ(leggi_tutto(dir / "vmx.ver"), detta);
    }
}

// A reader (the registry 0644 of another, its mask 022) uses the office's
// memory and writes nothing into the folder, also when it has to walk a file.
TEST_F(MemoriaUfficio, UnLettoreUsaLaMemoriaENonScriveNulla) {
    allestisci(02775, NOGROUP, 0644);
    ASSERT_EQ(avvio(anna), PERCORSO);
    const auto prima = file_della_cartella(dir);
    EXPECT_EQ(avvio(lettore), RICORDATO);
    ASSERT_EQ(registra(anna, "00000097"), 0);
    const auto dopo_anna = file_della_cartella(dir);
    EXPECT_NE(dopo_anna, prima);
    EXPECT_EQ(avvio(lettore), RICORDATO) << "anna's posting";
    scrittura_esterna(dir / "A.ISD");
    const auto dopo_esterno = file_della_cartella(dir);
    EXPECT_EQ(avvio(lettore), PERCORSO);
    EXPECT_EQ(avvio(lettore), PERCORSO) << "nothing learnt is written";
    EXPECT_EQ(file_della_cartella(dir), dopo_esterno);
    EXPECT_EQ(avvio(anna), PERCORSO);
    EXPECT_EQ(avvio(lettore), RICORDATO);
}

// ------------------------------------------------------------ writes around a commit

namespace test_memoria_verifiche_cpp {

// The moment of a posting at which another account writes into the year:
// the moments are counted over the posting's steps (before its commit
// begins, each step of the commit the library's seam shows, once it has
// landed, after its end); -1 for none.
int momento_scelto = -1, momenti = 0;
int chiede_scrittura = -1, scrittura_fatta = -1;
void forse_scrive() {
    if (momenti++ != momento_scelto) return;
    char c = 0;
    if (::write(chiede_scrittura, "w", 1) != 1 || ::read(scrittura_fatta, &c, 1) != 1) std::_Exit(97);
}

// A posting of one record into the year's "sd" (the other account writes
// into a page of "mc", which the posting never touches): how many moments it had.
int registrazione_con_momenti(const std::string& file) {
    VmxImpostaRisolutore(risolutore_per_gruppi);
    VmxImpostaMemoriaVerifiche(true);
    Handle h = 0;
    if (VmxOpen(file, 0, 3, h, "") != VMX_OK) return 200;
    {
        Azione az;
        if (VmxPut(h, "00000099", record_prova_vmx("20240101", "00051", 1), 1) != VMX_OK) return 201;
        forse_scrive();
        passo_del_commit = forse_scrive;
        dopo_il_commit = forse_scrive;
        const std::int16_t st = az.fine();
        passo_del_commit = nullptr;
        dopo_il_commit = nullptr;
        if (st != VMX_OK) return 202;
    }
    forse_scrive();
    VmxChiudiTutto();
    return momenti;
}

} // namespace test_memoria_verifiche_cpp

// Another account that can write a year writes eight bytes into one of its
// pages at a moment around a posting of the office: before the commit, at
// each step of it, right after it, after it. Whatever the moment, the state
// the posting remembers is never one holding that write: the next two
// starts walk the year and find the damage. The writer is a colleague's
// other program (the year the group's), or an account outside the office
// that may write it (an older install's 0666 another colleague owns, which
// this account cannot narrow): such a year is never remembered at all.
TEST_F(MemoriaUfficio, UnaScritturaDiAltriAttornoAUnCommitNonSiRicorda) {
    struct Caso {
        const char* nome;
        Chi scrittore;
        mode_t archivio;
        unsigned proprietario;
        bool ricordato_senza; // what a start says of the year after a posting and no other write
    } casi[] = {
        {"un altro programma di un collega", {NOBODY, NOGROUP, {NOGROUP}, 002}, 0664, TITOLARE, true},
        {"un estraneo, l'anno aperto a tutti", {ESTRANEO, ESTRANEO, {ESTRANEO}, 022}, 0666, NOBODY, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto allestito = [&] {
            allestisci(02775, NOGROUP, 0664);
            ASSERT_EQ(::chown((dir / "A.ISD").c_str(), c.proprietario, NOGROUP), 0);
            ASSERT_EQ(::chmod((dir / "A.ISD").c_str(), c.archivio), 0);
        };
        allestito();
        const auto registra = [&](int momento) {
            int chiede[2], fatta[2];
            if (::pipe(chiede) != 0 || ::pipe(fatta) != 0) return -1;
            const std::string anno = (dir / "A.ISD").string();
            const off_t pagina = off_t(misura / 4096 / 2 * 4096);
            const Chi w = c.scrittore;
            const pid_t scrittore = avvia_figlio([&] {
                ::close(chiede[1]);
                ::close(fatta[0]);
                if (!diventa_account(w.uid, w.gid, w.gruppi)) return 90;
                const int fd = ::open(anno.c_str(), O_WRONLY);
                if (fd < 0) return 91;
                char cmd = 0;
                while (::read(chiede[0], &cmd, 1) == 1) {
                    const char otto[8] = {'\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff'};
                    if (::pwrite(fd, otto, 8, pagina) != 8 || ::write(fatta[1], "x", 1) != 1) return 92;
                }
                return 0;
            });
            ::close(chiede[0]);
            ::close(fatta[1]);
            const int esito = in_figlio_come(anna.uid, anna.gid, anna.gruppi, [&] {
                ::umask(anna.maschera);
                momento_scelto = momento;
                chiede_scrittura = chiede[1];
                scrittura_fatta = fatta[0];
                return registrazione_con_momenti(nome("A_sd"));
            });
            ::close(chiede[1]);
            ::close(fatta[0]);
            return attendi_figlio(scrittore) == 0 ? esito : -2;
        };
        // Without another write: the state the posting left is known whole
        // where nobody outside the office may write the year.
        EXPECT_EQ(avvio(anna), PERCORSO);
        const int n = registra(-1);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 200);
        EXPECT_EQ(avvio(anna), c.ricordato_senza ? RICORDATO : PERCORSO);
        for (int momento = 0; momento < n; ++momento) {
            SCOPED_TRACE("momento " + std::to_string(momento) + " di " + std::to_string(n));
            allestito();
            ASSERT_EQ(avvio(anna), PERCORSO);
            ASSERT_GT(registra(momento), momento) << "the moment came";
            EXPECT_EQ(avvio(anna), DANNEGGIATO);
            EXPECT_EQ(avvio(bruno), DANNEGGIATO);
        }
    }
}
