// A working file is read, and a working folder removed, only as what the
// program makes there: a link, a FIFO, a device or a file too large for it is
// never followed, waited on or read whole, and nothing outside the folder is
// touched.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
// leaves nothing behind, under any name.
TEST_F(Cartelle, UnaCartellaPropriaPrendeIlNomeSoloProvataERiempita) {
    const fs::path d = base / "dati";
    for (const bool condivisa : {true, false}) {
        SCOPED_TRACE(condivisa ? "condivisa" : "riservata");
        fs::permissions(d, condivisa ? fs::perms::all : fs::perms::owner_all);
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
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_TRUE(fs::exists(d / ".lavoro" / "identita"));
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

} // namespace test_file_lavoro_cpp
