// Who is the office of a data folder: the registry's owner, its group when
// the group may write it, everyone when everyone may, and the administrator;
// and what of a file or folder is the office's alone. Accounts of the
// machine's account database ("nobody", a member of "nogroup") and others
// it does not know (54321, 54322).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "vmx_file_lavoro.h"
#include "vmx_ufficio.h"

namespace fs = std::filesystem;

namespace test_ufficio_cpp {

constexpr uid_t TITOLARE = 54321, NESSUNO = 65534, ESTRANEO = 54322;
constexpr gid_t GRUPPO_NESSUNO = 65534, ALTRO_GRUPPO = 54399;

struct Caso {
    mode_t registro;
    bool nessuno, estraneo; // of the office (the owner and root always are)
};

} // namespace test_ufficio_cpp

using namespace test_ufficio_cpp;

TEST(Ufficio, ComprendeChiPuoScrivereIlRegistro) {
    if (::geteuid() != 0) GTEST_SKIP() << "files of other accounts need the tests to run as root";
    char t[] = "/tmp/ufficioXXXXXX";
    const fs::path dir = mkdtemp(t);
    const fs::path registro = dir / "condo.ISD";
    std::ofstream(registro) << "x";
    ASSERT_EQ(::chown(registro.c_str(), TITOLARE, GRUPPO_NESSUNO), 0);
    for (const Caso c : {Caso{0644, false, false}, Caso{0664, true, false}, Caso{0666, true, true},
                         Caso{0660, true, false}, Caso{0600, false, false}}) {
        SCOPED_TRACE(c.registro);
        ASSERT_EQ(::chmod(registro.c_str(), c.registro), 0);
        const vmx::Ufficio u = vmx::ufficio_della_cartella(dir.string());
        EXPECT_TRUE(u.dal_registro);
        EXPECT_TRUE(u.comprende(TITOLARE));
        EXPECT_TRUE(u.comprende(0));
        EXPECT_EQ(u.comprende(NESSUNO), c.nessuno);
        EXPECT_EQ(u.comprende(ESTRANEO), c.estraneo);
        EXPECT_TRUE(u.questo_account()); // root

        // A file of the office's that only the office may write, and the same
        // file others may write: by the other class, or by a group not the office's.
        struct stat f {};
        f.st_uid = NESSUNO;
        f.st_gid = GRUPPO_NESSUNO;
        f.st_mode = S_IFREG | 0664;
        EXPECT_EQ(u.dell_ufficio(f), c.nessuno);
        f.st_gid = ALTRO_GRUPPO;
        EXPECT_EQ(u.scrivibile_da_estranei(f), !c.estraneo);
        f.st_mode = S_IFREG | 0646;
        f.st_gid = GRUPPO_NESSUNO;
        EXPECT_EQ(u.scrivibile_da_estranei(f), !c.estraneo);
        f.st_mode = S_IFREG | 0644;
        EXPECT_FALSE(u.scrivibile_da_estranei(f));

        // The bits that open a file and a folder to the office alone.
        const mode_t file = c.estraneo ? 0666 : c.nessuno ? 0660 : 0600;
        EXPECT_EQ(u.modo_riservato(), file);
        EXPECT_EQ(u.modo_riservato(true), file | ((file & 0444) >> 2));
    }
    fs::remove_all(dir);
}

// Without a registry (a folder being made, one restored into) the office is
// the account that would make it now, shared as its mask would share it.
TEST(Ufficio, SenzaRegistroEQuestoAccountComeLaSuaMaschera) {
    char t[] = "/tmp/ufficioXXXXXX";
    const fs::path dir = mkdtemp(t);
    for (const mode_t maschera : {mode_t(022), mode_t(002), mode_t(0)}) {
        const mode_t prima = ::umask(maschera);
        const vmx::Ufficio u = vmx::ufficio_della_cartella(dir.string());
        ::umask(prima);
        EXPECT_FALSE(u.dal_registro);
        EXPECT_EQ(u.titolare, ::geteuid());
        EXPECT_EQ(u.gruppo_scrive, maschera != 022);
        EXPECT_EQ(u.tutti_scrivono, maschera == 0);
    }
    fs::remove_all(dir);
}

// While a restore's staging folder made by the office stands in the folder
// (at its name, set aside, or moved under another), a registry whose owner
// the lock file's office does not count (another account's, put at the
// name), or none, does not say who the office is: the lock file, made for
// the office alone, does. Without such a folder, or with the registry's
// owner of the lock file's office (a colleague's restore brought it), the
// registry says it, as always; so does it when the folder at hand is
// another account's (it proves nothing of the office).
TEST(Ufficio, MentreStaUnRipristinoDellUfficioValeIlFileDeiBlocchi) {
    if (::geteuid() != 0) GTEST_SKIP() << "files of other accounts need the tests to run as root";
    struct Caso {
        const char* nome;
        uid_t registro; // 0: none at the name
        mode_t bit_registro;
        const char* appoggio; // the staging folder's name; empty: none
        uid_t di_chi;         // its owner
        uid_t titolare;       // the office's owner as found
        bool estraneo;        // whether ESTRANEO is of the office found
    } casi[] = {
        {"registro dell'ufficio", TITOLARE, 0664, ".ripristino", TITOLARE, TITOLARE, false},
        {"registro di un estraneo, ripristino", ESTRANEO, 0644, ".ripristino", TITOLARE, TITOLARE, false},
        {"registro di un estraneo per tutti, ripristino", ESTRANEO, 0666, ".ripristino", TITOLARE, TITOLARE, false},
        {"registro di un estraneo, cartella messa da parte", ESTRANEO, 0644, ".ripristino-scartato", TITOLARE,
         TITOLARE, false},
        {"registro di un estraneo, cartella spostata", ESTRANEO, 0644, "spostata", TITOLARE, TITOLARE, false},
        {"nessun registro, ripristino", 0, 0, ".ripristino", TITOLARE, TITOLARE, false},
        {"registro di un estraneo, nessun ripristino", ESTRANEO, 0644, "", 0, ESTRANEO, true},
        {"registro di un estraneo, cartella dell'estraneo", ESTRANEO, 0644, ".ripristino", ESTRANEO, ESTRANEO, true},
        {"registro di un collega", NESSUNO, 0664, ".ripristino", TITOLARE, NESSUNO, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        char t[] = "/tmp/ufficioXXXXXX";
        const fs::path dir = mkdtemp(t);
        // The lock file the office made: its owner's and its group's.
        std::ofstream(dir / "vmx.lck");
        ASSERT_EQ(::chown((dir / "vmx.lck").c_str(), TITOLARE, GRUPPO_NESSUNO), 0);
        ASSERT_EQ(::chmod((dir / "vmx.lck").c_str(), 0660), 0);
        if (c.registro) {
            std::ofstream(dir / "condo.ISD") << "x";
            ASSERT_EQ(::chown((dir / "condo.ISD").c_str(), c.registro, c.registro == ESTRANEO ? ESTRANEO : GRUPPO_NESSUNO), 0);
            ASSERT_EQ(::chmod((dir / "condo.ISD").c_str(), c.bit_registro), 0);
        }
        if (*c.appoggio) {
            // A staging folder: its identity in it.
            const fs::path a = dir / c.appoggio;
            fs::create_directory(a);
            std::ofstream(a / vmx::NOME_IDENTITA_APPOGGIO)
                << std::string(vmx::INTESTAZIONE_APPOGGIO) << std::string(32, '0') << "\n";
            for (const fs::path& p : {a, a / vmx::NOME_IDENTITA_APPOGGIO})
                ASSERT_EQ(::chown(p.c_str(), c.di_chi, GRUPPO_NESSUNO), 0);
        }
        const vmx::Ufficio u = vmx::ufficio_della_cartella(dir.string());
        EXPECT_TRUE(u.dal_registro);
        EXPECT_EQ(u.titolare, c.titolare);
        EXPECT_EQ(u.comprende(ESTRANEO), c.estraneo);
        fs::remove_all(dir);
    }
}
