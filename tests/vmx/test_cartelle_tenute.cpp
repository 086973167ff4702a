// A folder held for the run is reached through its descriptor by every path
// inside it: moved, it is still the one; deleted and made anew at its name
// (a test's installation at a reused path), the new one is opened; deleted
// with a link put at its name, nothing is made where the link leads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "vmx_cartelle_tenute.h"
#include "vmx_giornali.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace test_cartelle_tenute_cpp {

struct CartelleTenute : ::testing::Test {
    fs::path base;
    void SetUp() override {
        base = fs::temp_directory_path() / ("cartelle_tenute_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "dati");
        fs::create_directories(base / "altra");
    }
    void TearDown() override { fs::remove_all(base); }
    // Makes `nome` under `cartella` by its path, as SQLite or the program would.
    static bool crea(const fs::path& cartella, const char* nome) {
        const int fd =
            apri_percorso((cartella / nome).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
};

TEST_F(CartelleTenute, UnaCartellaSpostataCancellataORifattaAlSuoNome) {
    const fs::path dati = base / "dati";
    ASSERT_TRUE(tieni_cartella(dati.string() + "/")->aperta());
    ASSERT_TRUE(crea(dati, "uno"));
    struct stat st {};
    EXPECT_EQ(stat_percorso((dati / "uno").c_str(), &st), 0);

    // Moved, another folder put at its name: still the one opened.
    fs::rename(dati, base / "via");
    fs::create_directory(dati);
    ASSERT_TRUE(crea(dati, "due"));
    EXPECT_TRUE(fs::exists(base / "via" / "due"));
    EXPECT_FALSE(fs::exists(dati / "due"));
    EXPECT_EQ(accedi_percorso((dati / "uno").c_str(), F_OK), 0);
    EXPECT_EQ(percorso_attuale(*tieni_cartella(dati.string())), (base / "via").string());

    // Deleted, and a folder made anew at its name: the new one.
    fs::remove_all(base / "via");
    ASSERT_TRUE(crea(dati, "tre"));
    EXPECT_TRUE(fs::exists(dati / "tre"));

    // Deleted, and a link to another folder put at its name: nothing made there.
    fs::remove_all(dati);
    fs::create_directory_symlink(base / "altra", dati);
    EXPECT_FALSE(crea(dati, "quattro"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_empty(base / "altra"));
    EXPECT_TRUE(cartella_sparita(*tieni_cartella(dati.string())));
    EXPECT_EQ(percorso_attuale(*tieni_cartella(dati.string())), "");

    // Named anew by the program: the folder the name leads to now.
    ASSERT_TRUE(tieni_di_nuovo(dati.string())->aperta());
    EXPECT_TRUE(crea(dati, "cinque"));
    EXPECT_TRUE(fs::exists(base / "altra" / "cinque"));
}

TEST_F(CartelleTenute, IlTestoDelPercorsoNonSiRisolve) {
    const std::string d = (base / "dati").string();
    EXPECT_EQ(percorso_normalizzato(d + "//./x/"), d + "/x");
    EXPECT_EQ(percorso_normalizzato("/"), "/");
    const fs::path prima = fs::current_path();
    fs::current_path(base);
    EXPECT_EQ(percorso_normalizzato("dati/./x"), d + "/x");
    // A link on the way stays as written.
    fs::create_directory_symlink(base / "dati", base / "collegata");
    EXPECT_EQ(percorso_normalizzato((base / "collegata" / "x").string()),
              (base / "collegata" / "x").string());
    ASSERT_TRUE(tieni_cartella(d)->aperta());
    std::string resto;
    EXPECT_NE(cartella_di_percorso(d + "/a/b", resto), nullptr);
    EXPECT_EQ(resto, "a/b");
    EXPECT_NE(cartella_di_percorso(d + "/", resto), nullptr);
    EXPECT_EQ(resto, ".");
    // Climbing out of it is not inside it, nor is a folder whose name only begins alike.
    EXPECT_EQ(cartella_di_percorso(d + "/../altra/x", resto), nullptr);
    EXPECT_EQ(cartella_di_percorso(d + "2/x", resto), nullptr);
    fs::current_path(prima);
}

} // namespace test_cartelle_tenute_cpp

namespace test_cartelle_tenute_cpp {

// SQLite's file layer keeps the kernel's name of a folder held open
// ("/proc/self/fd/N") as given: resolved to the path the folder had a moment
// before, a database would be opened by that name, wherever another account
// had moved the folder meanwhile.
TEST_F(CartelleTenute, IlNomeDelKernelDiUnaCartellaApertaNonSiRisolve) {
    vmx::assicura_giornali_nella_cartella();
    sqlite3_vfs* v = sqlite3_vfs_find(nullptr);
    ASSERT_NE(v, nullptr);
    const int fd = ::open((base / "dati").c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const std::string p = "/proc/self/fd/" + std::to_string(fd) + "/00101.ISD";
    char completo[1024];
    ASSERT_EQ(v->xFullPathname(v, p.c_str(), sizeof completo, completo), SQLITE_OK);
    EXPECT_EQ(std::string(completo), p);
    // Any other path still has its folder resolved as SQLite resolves it.
    fs::create_directory_symlink(base / "dati", base / "collegamento");
    const std::string altro = (base / "collegamento" / "00101.ISD").string();
    const int rc = v->xFullPathname(v, altro.c_str(), sizeof completo, completo);
    ASSERT_TRUE(rc == SQLITE_OK || rc == SQLITE_OK_SYMLINK) << rc;
    EXPECT_EQ(std::string(completo), (fs::canonical(base / "dati") / "00101.ISD").string());
    ::close(fd);
}

} // namespace test_cartelle_tenute_cpp
