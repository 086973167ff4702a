// A working file is read, and a working folder removed, only as what the
// program makes there: a link, a FIFO, a device or a file too large for it is
// never followed, waited on or read whole, and nothing outside the folder is
// touched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "vmx_file_lavoro.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace test_file_lavoro_cpp {

struct Cartelle : ::testing::Test {
    fs::path base;
    void SetUp() override {
        base = fs::temp_directory_path() / ("file_lavoro_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "dati");
        fs::create_directories(base / "altro" / "sotto");
        scrivi(base / "altro" / "prezioso", "non toccare");
        scrivi(base / "altro" / "sotto" / "anche", "nemmeno questo");
    }
    void TearDown() override { fs::remove_all(base); }
    static void scrivi(const fs::path& p, const std::string& testo) {
        std::ofstream(p, std::ios::binary) << testo;
    }
    bool altro_intatto() const {
        std::ifstream a(base / "altro" / "prezioso"), b(base / "altro" / "sotto" / "anche");
        std::string x, y;
        std::getline(a, x);
        std::getline(b, y);
        return x == "non toccare" && y == "nemmeno questo";
    }
};

TEST_F(Cartelle, SiLeggeSoloUnFileRegolareEntroLaMisura) {
    const fs::path d = base / "dati";
    scrivi(d / "giusto", "abc");
    scrivi(d / "grande", std::string(5000, 'x'));
    fs::create_symlink(base / "altro" / "prezioso", d / "link");
    fs::create_symlink("/dev/zero", d / "zero");
    fs::create_symlink(d / "nessuno", d / "pendente");
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    fs::create_directory(d / "cartella");
    struct Caso {
        const char* nome;
        EsitoLettura atteso;
    } casi[] = {
        {"giusto", EsitoLettura::Letto},        {"assente", EsitoLettura::Assente},
        {"grande", EsitoLettura::TroppoGrande}, {"link", EsitoLettura::NonRegolare},
        {"zero", EsitoLettura::NonRegolare},    {"pendente", EsitoLettura::NonRegolare},
        {"fifo", EsitoLettura::NonRegolare},    {"cartella", EsitoLettura::NonRegolare},
    };
    Cartella c(d.string());
    ASSERT_TRUE(c.aperta());
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        std::string testo = "resto";
        EXPECT_EQ(leggi_file_lavoro(c.fd(), k.nome, 4096, testo), k.atteso);
        EXPECT_EQ(testo, k.atteso == EsitoLettura::Letto ? "abc" : "");
        EXPECT_EQ(leggi_file_lavoro((d / k.nome).string(), 4096, testo), k.atteso);
    }
    // Opened for its descriptor: a FIFO gives none, and nothing waits.
    EXPECT_LT(apri_regolare(c.fd(), "fifo"), 0);
    EXPECT_LT(apri_regolare(c.fd(), "link"), 0);
}

TEST_F(Cartelle, UnaCartellaNonSiRaggiungeAttraversoUnLink) {
    fs::create_directory_symlink(base / "altro", base / "dati" / "appoggio");
    Cartella dati((base / "dati").string());
    ASSERT_TRUE(dati.aperta());
    Cartella appoggio(dati, "appoggio");
    EXPECT_FALSE(appoggio.aperta());
    EXPECT_TRUE(appoggio.errore() == ELOOP || appoggio.errore() == ENOTDIR) << appoggio.errore();
    EXPECT_FALSE(Cartella((base / "dati" / "appoggio").string()).aperta());
    // Only bare names inside a folder.
    EXPECT_FALSE(Cartella(dati, "../altro").aperta());
    EXPECT_FALSE(Cartella(dati, "..").aperta());
    EXPECT_EQ(tipo_voce(dati.fd(), "appoggio"), TipoVoce::Link);
}

TEST_F(Cartelle, LaRimozioneNonSegueILink) {
    const fs::path app = base / "dati" / "appoggio";
    fs::create_directories(app / "dentro");
    scrivi(app / "uno", "1");
    scrivi(app / "dentro" / "due", "2");
    fs::create_directory_symlink(base / "altro", app / "verso_altro");
    fs::create_directory_symlink(base / "altro", app / "dentro" / "ancora");
    fs::create_symlink(base / "altro" / "prezioso", app / "file_altrui");
    ASSERT_EQ(::mkfifo((app / "fifo").c_str(), 0600), 0);
    Cartella dati((base / "dati").string());
    EXPECT_EQ(rimuovi_albero(dati.fd(), "appoggio"), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(app)));
    EXPECT_TRUE(altro_intatto());

    // A link at the name itself: only the link goes.
    fs::create_directory_symlink(base / "altro", app);
    EXPECT_EQ(rimuovi_albero(dati.fd(), "appoggio"), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(app)));
    EXPECT_TRUE(altro_intatto());
    EXPECT_EQ(rimuovi_albero(dati.fd(), "../altro"), EINVAL);
    EXPECT_TRUE(altro_intatto());
}

// A folder the program makes and works in: in a folder others can write it
// takes its name only once proven and filled, never over anything; a name
// taken is refused and left as it is; a folder that could not be filled
// leaves nothing behind, under any name. In a group's folder (2775) it
// carries the set-group-id bit the system passes on, and so do its own
// folders: still the folder made, open to nobody else.
TEST_F(Cartelle, UnaCartellaPropriaPrendeIlNomeSoloProvataERiempita) {
    const fs::path d = base / "dati";
    for (const mode_t modo : {0755, 0777, 01777, 02775}) {
        SCOPED_TRACE(modo);
        ASSERT_EQ(::chmod(d.c_str(), modo), 0);
        const mode_t atteso = 0700 | (modo & S_ISGID);
        const Cartella madre(d.string());
        ASSERT_TRUE(madre.aperta());
        bool vista_in_prova = false;
        Cartella c = crea_cartella_propria(madre.fd(), ".lavoro", [&](const Cartella& nuova) {
            vista_in_prova = !fs::exists(d / ".lavoro");
            for (const auto& v : fs::directory_iterator(d))
                vista_in_prova = vista_in_prova && nome_in_prova(v.path().filename().string(), ".lavoro");
            return scrivi_file_nuovo(nuova.fd(), "identita", "1");
        });
        ASSERT_TRUE(c.aperta()) << c.errore();
        EXPECT_TRUE(vista_in_prova);
        struct stat st {};
        ASSERT_EQ(::lstat((d / ".lavoro").c_str(), &st), 0);
        EXPECT_TRUE(stessa_voce(st, c.identita()));
        EXPECT_EQ(st.st_mode & 07777, atteso);
        EXPECT_TRUE(fs::exists(d / ".lavoro" / "identita"));
        // Its own folders, made where only this account can write.
        const Cartella sotto = crea_cartella_propria(c.fd(), "nuovi");
        ASSERT_TRUE(sotto.aperta()) << sotto.errore();
        EXPECT_EQ(sotto.identita().st_mode & 07777, atteso);
        // Taken: refused, and what stands there stays.
        EXPECT_EQ(crea_cartella_propria(madre.fd(), ".lavoro").errore(), EEXIST);
        EXPECT_TRUE(fs::exists(d / ".lavoro" / "identita"));
        // Not filled: nothing left.
        EXPECT_EQ(crea_cartella_propria(madre.fd(), "altra", [](const Cartella&) { return ENOSPC; }).errore(),
                  ENOSPC);
        fs::remove_all(d / ".lavoro");
        EXPECT_TRUE(fs::is_empty(d));
    }
    EXPECT_TRUE(altro_intatto());
}

TEST(NomeSemplice, SoloNomiNudi) {
    for (const char* n : {"001.ISD", "00101.ISD", ".ripristino", "giornale", "a b"})
        EXPECT_TRUE(nome_semplice(n)) << n;
    for (const char* n : {"", ".", "..", "../x", "a/b", "a\\b", "/etc", "a\nb", "a\x01"})
        EXPECT_FALSE(nome_semplice(n)) << n;
    EXPECT_FALSE(nome_semplice(std::string("a\0b", 3)));
}

// An account no one uses, owner of the hostile entries (root makes them its).
constexpr uid_t ALTRO = 54321;

bool stesso_file(int fd, const fs::path& p) {
    struct stat a {
    }, b{};
    return fd >= 0 && ::fstat(fd, &a) == 0 && ::stat(p.c_str(), &b) == 0 && stessa_voce(a, b);
}

// A link is followed only when it is this account's or root's, or stands in
// a folder no other account can write: another's, in a folder another can
// write (sticky or not, by its group or by all) or owns, is not, and is named.
TEST_F(Cartelle, UnCollegamentoSiSegueSoloSeNessunAltroPoteva) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's link needs root to be made";
    const fs::path bersaglio = base / "altro" / "prezioso";
    const struct Caso {
        const char* caso;
        mode_t modo_cartella;
        uid_t cartella, collegamento;
        bool seguito;
    } casi[] = {
        {"dell'utente, cartella scrivibile da tutti", 0777, 0, 0, true},
        {"di un altro, cartella scrivibile da tutti", 0777, 0, ALTRO, false},
        {"di un altro, cartella con il bit sticky", 01777, 0, ALTRO, false},
        {"di un altro, cartella scrivibile dal gruppo", 0775, 0, ALTRO, false},
        {"di un altro, cartella dell'utente", 0755, 0, ALTRO, true},
        {"di un altro, cartella sua", 0755, ALTRO, ALTRO, false},
    };
    int i = 0;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.caso);
        const fs::path c = base / ("c" + std::to_string(++i));
        fs::create_directory(c);
        ASSERT_EQ(::chmod(c.c_str(), k.modo_cartella), 0);
        ASSERT_EQ(::chown(c.c_str(), k.cartella, k.cartella), 0);
        fs::create_symlink(bersaglio, c / "l");
        ASSERT_EQ(::lchown((c / "l").c_str(), k.collegamento, k.collegamento), 0);
        // At the name itself, and on the way (a link to the folder).
        fs::create_directory_symlink(base / "altro", c / "via");
        ASSERT_EQ(::lchown((c / "via").c_str(), k.collegamento, k.collegamento), 0);
        for (const auto& [percorso, collegamento] :
             {std::pair{c / "l", c / "l"}, std::pair{c / "via" / "prezioso", c / "via"}}) {
            const PercorsoRaggiunto r = raggiungi_percorso(percorso.string());
            EXPECT_EQ(r.errore, k.seguito ? 0 : EPERM) << percorso;
            EXPECT_EQ(stesso_file(r.voce, bersaglio), k.seguito) << percorso;
            EXPECT_EQ(r.altrui.percorso, k.seguito ? "" : collegamento.string());
            if (!k.seguito) {
                EXPECT_EQ(r.altrui.proprietario, ALTRO);
            }
        }
    }
    EXPECT_TRUE(altro_intatto());
}

// The path is reached as the system reaches it: ".." after a link goes up
// from where the link led, a relative target from the link's folder, a
// dangling link at the end to where its target would be made, a ring of
// links ends, and the system's own links (a descriptor's) lead where it knows.
TEST_F(Cartelle, IlPercorsoSiRaggiungeComeLoRaggiungeIlSistema) {
    const fs::path d = base / "dati", altro = base / "altro";
    fs::create_directory_symlink(altro / "sotto", d / "giu");
    fs::create_symlink("../altro/prezioso", d / "relativo");
    fs::create_symlink("nuovo.txt", d / "pendente");
    fs::create_symlink("b", d / "a");
    fs::create_symlink("a", d / "b");
    const int aperto = ::open((altro / "sotto" / "anche").c_str(), O_RDONLY | O_CLOEXEC);
    const struct Caso {
        std::string percorso;
        int errore;
        fs::path file;     // what it reaches, when it stands there
        fs::path cartella; // the folder it reaches (with `nome`), for a file not there
        std::string nome;
    } casi[] = {
        {(d / "giu" / ".." / "prezioso").string(), 0, altro / "prezioso", altro, "prezioso"},
        {(d / "relativo").string(), 0, altro / "prezioso", altro, "prezioso"},
        {(d / "pendente").string(), 0, {}, d, "nuovo.txt"},
        {(d / "a").string(), ELOOP, {}, {}, ""},
        {(d / "manca" / "x").string(), ENOENT, {}, {}, ""},
        {(altro / "prezioso" / "x").string(), ENOTDIR, {}, {}, ""},
        {(altro / "prezioso").string() + "/", ENOTDIR, {}, {}, ""},
        {"/proc/self/fd/" + std::to_string(aperto), 0, altro / "sotto" / "anche", {}, std::to_string(aperto)},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.percorso);
        const PercorsoRaggiunto r = raggiungi_percorso(k.percorso);
        EXPECT_EQ(r.errore, k.errore);
        if (k.errore != 0) continue;
        EXPECT_EQ(r.nome, k.nome);
        if (k.file.empty()) {
            EXPECT_EQ(r.voce, -1);
        } else {
            EXPECT_TRUE(stesso_file(r.voce, k.file));
        }
        if (!k.cartella.empty()) {
            EXPECT_TRUE(stesso_file(r.cartella.fd(), k.cartella));
        }
    }
    ::close(aperto);
}

// Every name the program picks for itself carries its process's number and
// a random part from the kernel; a name taken is passed over for another,
// a hundred times at most, and then the making fails saying so.
TEST(NomiDiLavoro, UnNomePresoSiSaltaFinoACento) {
    const std::regex forma("\\.www\\." + std::to_string(::getpid()) + "-[0-9]+-[0-9a-f]{12}\\.tmp");
    std::set<std::string> visti;
    for (int i = 0; i < 50; ++i) {
        const std::string n = nome_di_lavoro(".www.", ".tmp");
        EXPECT_TRUE(std::regex_match(n, forma)) << n;
        EXPECT_EQ(processo_del_nome(n, "", ".tmp"), ::getpid()) << n;
        visti.insert(n.substr(n.size() - 16, 12));
    }
    EXPECT_EQ(visti.size(), 50u) << "the random part repeats";

    std::vector<std::string> provati;
    const auto presi_i_primi = [&](int presi) {
        provati.clear();
        return con_nome_di_lavoro(".giornale.", ".tmp", [&](const std::string& n) {
            provati.push_back(n);
            return int(provati.size()) <= presi ? EEXIST : 0;
        });
    };
    EXPECT_EQ(presi_i_primi(3), 0);
    EXPECT_EQ(provati.size(), 4u);
    EXPECT_EQ(std::set<std::string>(provati.begin(), provati.end()).size(), 4u);
    EXPECT_EQ(presi_i_primi(1000), NOMI_DI_LAVORO_PRESI);
    EXPECT_EQ(provati.size(), 100u);

    // Each form, with names of it (and not) and the process each tells.
    const struct Forma {
        const char *prima, *dopo;
        std::vector<std::pair<std::string, pid_t>> nomi;
    } forme[] = {
        {".velmora-",
         "",
         {{".velmora-123-4-0123456789ab", 123},
          {".velmora-123-4-0123456789AB", 0},
          {".velmora-123-4-0123456789a", 0},
          {".velmora-x3-4-0123456789ab", 0},
          {".velmora-123-0123456789ab", 0}}},
        {"velmora-", "", {{"velmora-123-4-0123456789ab", 123}}},
        {"",
         ".tmp",
         {{".www.123-4-0123456789ab.tmp", 123},
          {".00101BK.DAT.77-1-ffffffffffff.tmp", 77},
          {".www.123-4.tmp", 0},
          {"www.123-4-0123456789ab.tmp", 0},
          {"..123-4-0123456789ab.tmp", 0},
          {".velmora-123-4-0123456789ab", 0}}},
    };
    for (const Forma& f : forme)
        for (const auto& [nome, pid] : f.nomi)
            EXPECT_EQ(processo_del_nome(nome, f.prima, f.dopo), pid) << nome;
}

// What a killed process of the program left under a hidden name of its own
// goes only when proven so: a regular file of this account with one name, of
// that form (a small file's only when made for one the program writes), its
// process ended, unchanged for ten minutes. Nothing else of that form, nor
// anything else, is touched.
TEST_F(Cartelle, SiTolgeSoloCioCheUnProcessoFinitoHaLasciato) {
    const pid_t figlio = ::fork();
    if (figlio == 0) ::_exit(0);
    ASSERT_GT(figlio, 0);
    ::waitpid(figlio, nullptr, 0);
    const std::string finito = std::to_string(figlio), vivo = std::to_string(::getpid());
    const fs::path d = base / "dati";
    const auto file = [&](const fs::path& p) { scrivi(p, "resto"); };
    const bool root = ::geteuid() == 0;
    const struct Voce {
        std::string nome;
        std::function<void(const fs::path&)> fai;
        bool vecchia, tolta;
    } voci[] = {
        {".velmora-" + finito + "-1-0123456789ab", file, true, true},
        {".www." + finito + "-2-0123456789ab.tmp", file, true, true},
        {".velmora-" + finito + "-3-0123456789ab", file, false, false},
        {".velmora-" + vivo + "-4-0123456789ab", file, true, false},
        {".velmora-1-5-0123456789ab", file, true, false},
        {".velmora-" + finito + "-6-0123456789ab",
         [&](const fs::path& p) {
             file(p);
             fs::create_hard_link(p, d / "secondo");
         },
         true, false},
        {".velmora-" + finito + "-7-0123456789ab",
         [&](const fs::path& p) {
             file(p);
             if (root) {
                 ASSERT_EQ(::chown(p.c_str(), ALTRO, ALTRO), 0);
             }
         },
         true, !root},
        {".velmora-" + finito + "-8-0123456789ab", [](const fs::path& p) { fs::create_directory(p); }, true,
         false},
        {".velmora-" + finito + "-9-0123456789ab",
         [&](const fs::path& p) { fs::create_symlink(base / "altro" / "prezioso", p); }, true, false},
        {".www." + finito + "-10.tmp", file, true, false},
        {"lettera.txt", file, true, false},
        // Of the form, but made for no file the program writes: a user's own.
        {".foto." + finito + "-05-20240517abcd.tmp", file, true, false},
        {".www.vecchio." + finito + "-11-0123456789ab.tmp", file, true, false},
    };
    const struct timespec ora[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const Voce& v : voci) {
        v.fai(d / v.nome);
        if (v.vecchia) {
            ASSERT_EQ(::utimensat(AT_FDCWD, (d / v.nome).c_str(), ora, AT_SYMLINK_NOFOLLOW), 0);
        }
    }
    Cartella c(d.string());
    int attese = 0;
    for (const Voce& v : voci)
        attese += v.tolta;
    EXPECT_EQ(togli_file_lasciati(c.fd(), [](std::string_view n) { return n == "www"; }), attese);
    for (const Voce& v : voci)
        EXPECT_EQ(fs::exists(fs::symlink_status(d / v.nome)), !v.tolta) << v.nome;
    EXPECT_TRUE(fs::exists(d / "secondo"));
    EXPECT_TRUE(altro_intatto());
}

} // namespace test_file_lavoro_cpp
