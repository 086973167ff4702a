// What lies beside a database or inside it that the library did not put
// there: another database's journal or WAL, schema objects of another
// program, fields no record may hold, an index out of step with its table,
// a folder that cannot be written. Each is reported and the data folder is
// left byte for byte as it was, but for a foreign journal, moved aside as it is.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "archivi_vmx_prova.h"
#include "commit_interrotto.h"
#include "postazione_prova.h"
#include "vmx.h"
#include "vmx_file_lavoro.h"
#include "vmx_manutenzione.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace test_cartella_integra_cpp {

std::string leggi_file_integra(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
void scrivi_file_integra(const fs::path& p, const std::string& byte) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(byte.data(), std::streamsize(byte.size()));
}

void sql_esterno(const fs::path& db, const std::string& sql) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &c), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(c);
    sqlite3_close(c);
}

class VmxIntegrita : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        char t[] = "/tmp/vmxintegraXXXXXX";
        dir = mkdtemp(t);
        VmxFileMessiDaParte();
    }
    void TearDown() override {
        VmxChiudiTutto();
        VmxImpostaRisolutore(nullptr);
        fs::remove_all(dir);
    }
    std::string nome(const std::string& n, const fs::path& in = {}) const {
        return ((in.empty() ? dir : in) / n).string();
    }
    // A database of the library with `n` records "00000010", "00000020" … in
    // `in`, every file closed after.
    void crea(const std::string& file, int n, const fs::path& in = {}) {
        crea_file_prova_vmx(nome(file, in), n);
    }
    // B and C of 300 records each, every file closed: the folder's files,
    // the records of each, and the steps commit_su_due counts (in a child).
    struct DueArchivi {
        std::map<std::string, std::string> file, b, c;
        int passi = 0;
    };
    DueArchivi prepara_due() {
        crea("B_sd", 300);
        crea("C_sd", 300);
        DueArchivi d{file_della_cartella(dir), record_di("B_sd"), record_di("C_sd")};
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        d.passi = in_figlio([&] { return commit_su_due(0); });
        return d;
    }
    // One commit over B and C (300 records added to each, one deleted from
    // B), run in a child that kills itself (SIGKILL) just before step
    // `passo` of it (0: to the end, counting the steps).
    int commit_su_due(int passo) { return commit_su_due_vmx(dir.string(), passo); }
    // The records of a data file, each key with its bytes.
    std::map<std::string, std::string> record_di(const std::string& file) {
        return record_del_file_vmx(nome(file));
    }
};

} // namespace test_cartella_integra_cpp

using namespace test_cartella_integra_cpp;

// A journal left by an interrupted commit of another database, copied beside
// a database: never played into it. It is moved aside as it is, once, and
// the database reads and writes on as it stood; its own journal is still
// rolled back.
TEST_F(VmxIntegrita, GiornaliEstraneiMessiDaParte) {
    const fs::path altrove = dir / "altrove";
    fs::create_directories(altrove);
    crea("B_sd", 400, altrove);
    const std::string commit_ucciso = giornale_caldo(altrove / "B.ISD");
    ASSERT_FALSE(commit_ucciso.empty());

    // A delete over most of another database, its pages spilled into the
    // file before the process was killed, as SQLite's own command line may.
    ASSERT_EQ(in_figlio([&] {
                  sqlite3* c = nullptr;
                  sqlite3_open_v2((altrove / "B.ISD").c_str(), &c, SQLITE_OPEN_READWRITE, "unix");
                  sqlite3_exec(c, "PRAGMA cache_size=10; BEGIN; DELETE FROM sd WHERE k > '00000020';",
                               nullptr, nullptr, nullptr);
                  kill(getpid(), SIGKILL);
                  return 0;
              }),
              128 + SIGKILL);
    const std::string versato = leggi_file_integra(altrove / "B.ISD-journal");
    ASSERT_FALSE(versato.empty());
    ASSERT_NE(versato[0], 0) << "il giornale non è caldo";

    // A new database's creation killed: played, it would leave no page.
    ASSERT_EQ(in_figlio([&] {
                  sqlite3* c = nullptr;
                  sqlite3_open_v2((altrove / "N.ISD").c_str(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  "unix");
                  sqlite3_exec(
                      c,
                      "PRAGMA cache_size=10; BEGIN; CREATE TABLE t(x); "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                      "INSERT INTO t SELECT randomblob(200) FROM n;",
                      nullptr, nullptr, nullptr);
                  kill(getpid(), SIGKILL);
                  return 0;
              }),
              128 + SIGKILL);
    const std::string creazione = leggi_file_integra(altrove / "N.ISD-journal");
    ASSERT_FALSE(creazione.empty());
    ASSERT_NE(creazione[0], 0);

    struct Caso {
        const char* nome;
        const std::string& giornale;
    } casi[] = {
        {"il commit ucciso di un altro archivio", commit_ucciso},
        {"una cancellazione di un altro archivio versata a metà", versato},
        {"la creazione di un altro archivio", creazione},
    };
    crea("A_sd", 300);
    const auto iniziali = file_della_cartella(dir);
    const auto record_prima = record_di("A_sd");
    VmxChiudiTutto();
    VmxImpostaRisolutore(risolutore_per_gruppi);
    ASSERT_EQ(record_prima.size(), 300u);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        rimetti_cartella(dir, iniziali);
        scrivi_file_integra(dir / "A.ISD-journal", c.giornale);
        Handle h = 0;
        ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
        EXPECT_EQ(VmxClose(h), VMX_OK);
        const auto messi = VmxFileMessiDaParte();
        ASSERT_EQ(messi.size(), 1u);
        EXPECT_EQ(messi[0].database, (dir / "A.ISD").string());
        EXPECT_EQ(messi[0].file, (dir / "A.ISD-journal-estraneo").string());
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        auto attesi = iniziali;
        attesi["A.ISD-journal-estraneo"] = c.giornale;
        EXPECT_TRUE(file_della_cartella(dir) == attesi) << "il giornale è solo spostato, l'archivio com'era";
        EXPECT_EQ(record_di("A_sd"), record_prima);
        EXPECT_TRUE(VmxFileMessiDaParte().empty()) << "detto una volta";
        // The database goes on: a write lands, and its own journal is played.
        ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
        EXPECT_EQ(VmxPut(h, "99999999", record_prova_vmx("20240101", "00051", 1), 1), VMX_OK);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        EXPECT_EQ(record_di("A_sd").size(), 301u);
        fs::remove(dir / "A.ISD-journal-estraneo");
    }

    // A second one beside the first moved aside is moved under another name.
    rimetti_cartella(dir, iniziali);
    scrivi_file_integra(dir / "A.ISD-journal-estraneo", "prima");
    scrivi_file_integra(dir / "A.ISD-journal", commit_ucciso);
    EXPECT_EQ(record_di("A_sd"), record_prima);
    EXPECT_EQ(leggi_file_integra(dir / "A.ISD-journal-estraneo"), "prima");
    EXPECT_TRUE(leggi_file_integra(dir / "A.ISD-journal-estraneo-2") == commit_ucciso);
    VmxFileMessiDaParte();
}

// Every step of an interrupted commit of the database's own leaves a journal
// that is its own: rolled back, never moved aside.
TEST_F(VmxIntegrita, IlGiornaleProprioSiApplicaAOgniPasso) {
    const auto [iniziali, b_prima, c_prima, passi] = prepara_due();
    ASSERT_GT(passi, 5);
    ASSERT_LT(passi, 250);
    const auto lavoro = [&](int passo) { return [&, passo] { return commit_su_due(passo); }; };
    int giocati = 0;
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE("passo " + std::to_string(passo));
        rimetti_cartella(dir, iniziali);
        ASSERT_EQ(in_figlio(lavoro(passo)), 128 + SIGKILL);
        const std::string g = leggi_file_integra(dir / "B.ISD-journal");
        giocati += !g.empty() && g[0] != 0;
        const auto b = record_di("B_sd"), c = record_di("C_sd");
        EXPECT_TRUE((b == b_prima && c == c_prima) || (b.size() == 599 && c.size() == 600));
        EXPECT_TRUE(VmxFileMessiDaParte().empty());
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        for (const auto& [nome, byte] : file_della_cartella(dir))
            EXPECT_EQ(nome.find("estraneo"), std::string::npos) << nome;
    }
    EXPECT_GT(giocati, 0) << "nessun passo ha lasciato un giornale da applicare";
}

// A WAL, its shared memory, or a database in WAL mode: the library never
// makes them. The database is reported and nothing is touched, by the
// library's own opening as by the maintenance's.
TEST_F(VmxIntegrita, WalDiAltriProgrammi) {
    crea("A_sd", 50);
    const fs::path altrove = dir / "altrove";
    fs::create_directories(altrove);
    crea("B_sd", 50, altrove);
    const auto [wal, shm] = wal_di_altri(altrove / "B.ISD");
    ASSERT_FALSE(wal.empty());
    ASSERT_FALSE(shm.empty());
    const auto iniziali = file_della_cartella(dir);
    std::string a_wal = iniziali.at("A.ISD");
    a_wal[18] = a_wal[19] = 2;
    const struct Caso {
        const char* nome;
        std::map<std::string, std::string> file;
    } casi[] = {
        {"un WAL accanto", {{"A.ISD-wal", wal}}},
        {"un WAL e la sua memoria condivisa", {{"A.ISD-wal", wal}, {"A.ISD-shm", shm}}},
        {"la memoria condivisa sola", {{"A.ISD-shm", shm}}},
        {"l'archivio in modo WAL", {{"A.ISD", a_wal}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto attesi = iniziali;
        for (const auto& [n, b] : c.file)
            attesi[n] = b;
        rimetti_cartella(dir, attesi);
        Handle h = 0;
        EXPECT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(VmxCreate(nome("A_mc"), 8, 0, 0, 0, TMPL_PROVA_VMX), VMX_FILE_DANNEGGIATO);
        std::string testo;
        EXPECT_EQ(VmxVerificaDatabase((dir / "A.ISD").string(), {"sd"}, testo), VMX_FILE_DANNEGGIATO);
        Immagine im;
        EXPECT_EQ(VmxIstantanea((dir / "A.ISD").string(), im), VMX_FILE_DANNEGGIATO);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        EXPECT_TRUE(file_della_cartella(dir) == attesi) << "tutto resta com'era";
    }
}

// Schema objects the library does not make, added by another program: the
// database is reported when opened, checked or rebuilt, and left as it is. A
// trigger added while the database stays open stops the next write.
TEST_F(VmxIntegrita, OggettiDiAltriProgrammiNelloSchema) {
    const struct Caso {
        const char* nome;
        const char* sql;
    } casi[] = {
        {"un trigger che svuota", "CREATE TRIGGER t AFTER INSERT ON mc BEGIN DELETE FROM sd; END"},
        {"un trigger che ferma", "CREATE TRIGGER t BEFORE INSERT ON sd BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"una vista", "CREATE VIEW v AS SELECT k FROM sd"},
        {"un'altra tabella", "CREATE TABLE altra(x)"},
        {"un altro indice", "CREATE INDEX altro ON sd(r)"},
        {"le statistiche", "ANALYZE"},
        {"un indice tolto", "DROP INDEX sd_i2"},
        {"una tabella fatta in altro modo",
         "DROP TABLE mc; CREATE TABLE mc(k TEXT PRIMARY KEY NOT NULL, r BLOB NOT NULL, i1 TEXT NOT NULL, "
         "i2 TEXT NOT NULL); CREATE INDEX mc_i1 ON mc(i1, k); CREATE INDEX mc_i2 ON mc(i2, k)"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(dir);
        fs::create_directories(dir);
        crea("A_sd", 20);
        crea("A_mc", 0);
        sql_esterno(dir / "A.ISD", c.sql);
        const auto prima = file_della_cartella(dir);
        Handle h = 0;
        EXPECT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(VmxOpen(nome("A_mc"), 0, 3, h, ""), VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(VmxCreate(nome("A_pr"), 8, 0, 0, 0, TMPL_PROVA_VMX), VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(VmxKill(nome("A_mc")), VMX_FILE_DANNEGGIATO);
        std::string testo;
        EXPECT_EQ(VmxVerificaDatabase((dir / "A.ISD").string(), {"sd", "mc"}, testo), VMX_FILE_DANNEGGIATO);
        EXPECT_FALSE(testo.empty());
        EXPECT_EQ(VmxRicostruisci((dir / "A.ISD").string(), "sd", testo), VMX_FILE_DANNEGGIATO);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        EXPECT_TRUE(file_della_cartella(dir) == prima) << "l'archivio resta com'era";
    }

    fs::remove_all(dir);
    fs::create_directories(dir);
    crea("A_sd", 20);
    crea("A_mc", 0);
    Handle sd = 0, mc = 0;
    ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, sd, ""), VMX_OK);
    ASSERT_EQ(VmxOpen(nome("A_mc"), 0, 3, mc, ""), VMX_OK);
    ASSERT_EQ(VmxPut(mc, "00000001", record_prova_vmx("20240101", "00051", 1), 1), VMX_OK);
    // Another program's connection, while the library keeps the database attached.
    sql_esterno(dir / "A.ISD", "CREATE TRIGGER t AFTER INSERT ON mc BEGIN DELETE FROM sd; END");
    const std::string prima = leggi_file_integra(dir / "A.ISD");
    {
        Azione az;
        EXPECT_EQ(VmxPut(mc, "00000002", record_prova_vmx("20240101", "00051", 2), 1), VMX_FILE_DANNEGGIATO);
        EXPECT_NE(az.fine(), VMX_OK);
    }
    EXPECT_EQ(VmxPut(sd, "99999999", record_prova_vmx("20240101", "00051", 2), 1), VMX_FILE_DANNEGGIATO);
    std::int64_t n = 0;
    EXPECT_EQ(VmxConta(sd, n), VMX_OK);
    EXPECT_EQ(n, 20);
    VmxChiudiTutto();
    EXPECT_TRUE(leggi_file_integra(dir / "A.ISD") == prima);
}

// Fields no record may hold, written into a record behind the library: the
// record does not decode; nothing writes over it or deletes it, and no record
// holding such a field is written. A check of the database names it.
TEST_F(VmxIntegrita, CampiCheNessunRecordPuoTenere) {
    VmxImpostaLimiteNumeri(9e14);
    struct Ripristino {
        ~Ripristino() { VmxImpostaLimiteNumeri(0); }
    } ripristino;
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const struct Caso {
        const char* nome;
        std::string descrizione;
        double importo;
    } cattivi[] =
        {
            {"importo non numerico", "x", nan},
            {"importo infinito", "x", -inf},
            {"importo oltre la valuta", "x", 1e300},
            {"importo appena oltre", "x", 9.1e14},
            {"testo non UTF-8", "RO\xffSI MARIO", 1},
            {"testo con un byte di controllo", "RO\x01SI MARIO", 1},
            {"testo con un NUL", std::string("RO\0SI", 5), 1},
            {"UTF-8 in forma lunga", "\xc0\x80", 1},
            {"un surrogato", "\xed\xa0\x80", 1},
            {"oltre U+10FFFF", "\xf4\x90\x80\x80", 1},
            {"sequenza troncata", "ROSS\xc3", 1},
        },
      buoni[] = {
          {"righe, tabulazioni e DEL", "riga uno\r\nriga\tdue\x7f", 1},
          {"lettere accentate e simboli", "Società «Però» € 😀", -899999999999999.0},
          {"zero negativo", "x", -0.0},
      };
    crea("A_sd", 3);
    for (const auto& c : buoni) {
        SCOPED_TRACE(c.nome);
        Handle h = 0;
        ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
        const Record r = record_prova_vmx("20241002", "00051", c.importo, c.descrizione);
        EXPECT_EQ(VmxPut(h, "00000020", r, 0), VMX_OK);
        Record letto;
        std::string ik, pk;
        ASSERT_EQ(VmxGet(h, 0, 1, "00000020", ik, pk, letto), VMX_OK);
        Record::Lettore l(letto);
        l.testo();
        l.testo();
        EXPECT_EQ(l.testo(), c.descrizione);
        EXPECT_EQ(l.dbl(), c.importo);
        EXPECT_TRUE(l.ok());
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
    }
    for (const auto& c : cattivi) {
        SCOPED_TRACE(c.nome);
        // The index keys of the record as stored: only the field is wrong.
        const Record r = record_prova_vmx("20241002", "00051", c.importo, c.descrizione);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((dir / "A.ISD").c_str(), &db), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "UPDATE sd SET r = ? WHERE k = '00000020'", -1, &st, nullptr);
            sqlite3_bind_blob(st, 1, r.dati().data(), int(r.dati().size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
            sqlite3_close(db);
        }
        const std::string prima = leggi_file_integra(dir / "A.ISD");
        Handle h = 0;
        ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
        Record letto;
        std::string ik, pk;
        ASSERT_EQ(VmxGet(h, 0, 1, "00000020", ik, pk, letto), VMX_OK) << "handed back as stored";
        Record::Lettore l(letto);
        l.testo();
        l.testo();
        l.testo();
        l.dbl();
        l.int16();
        EXPECT_FALSE(l.ok());
        const Record sopra = record_prova_vmx("20240101", "00051", 5);
        EXPECT_EQ(VmxPut(h, "00000020", sopra, 0), VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(VmxPut(h, "00000020", sopra, 2), VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(VmxDelete(h, "00000020"), VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(VmxPut(h, "00000090", r, 1), VMX_RECORD_NON_VALIDO) << "nor is one written";
        EXPECT_EQ(VmxPut(h, "00000010", r, 0), VMX_RECORD_NON_VALIDO);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        std::string testo;
        EXPECT_EQ(VmxVerificaDatabase((dir / "A.ISD").string(), {"sd"}, testo), VMX_RECORD_NON_VALIDO);
        EXPECT_NE(testo.find("00000020"), std::string::npos) << testo;
        EXPECT_TRUE(leggi_file_integra(dir / "A.ISD") == prima);
    }
}

// A key changed inside its table, its index still holding the old one: the
// record is found by no look-up, and SQLite's quick check does not see it.
// The database is reported when first opened, and left as it is.
TEST_F(VmxIntegrita, IndiceETabellaFuoriPasso) {
    crea("A_sd", 3);
    // "00000020" becomes "00000021": still between its neighbours.
    cambia_chiave_nella_tabella(dir / "A.ISD", "sd", "00000020", 7, '1');
    const std::string byte = leggi_file_integra(dir / "A.ISD");
    std::string testo;
    ASSERT_EQ(VmxControlloRapido((dir / "A.ISD").string(), testo), VMX_OK) << "the quick check sees nothing";
    Handle h = 0;
    EXPECT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxVerificaDatabase((dir / "A.ISD").string(), {"sd"}, testo), VMX_FILE_DANNEGGIATO);
    VmxChiudiTutto();
    EXPECT_TRUE(leggi_file_integra(dir / "A.ISD") == byte);
}

// A data folder that cannot be written (a read-only share, a folder without
// write permission) is read, whatever of it exists (the lock file, the
// anchor): said once to be read only, and why; each write refused with
// that, and nothing made or changed in it.
TEST_F(VmxIntegrita, CartellaInSolaLettura) {
    crea("A_sd", 3);
    const auto prova = [&] {
        return in_figlio([&] {
            // The superuser writes anywhere: the folder is tried as another user.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 99;
            VmxImpostaRisolutore(risolutore_per_gruppi);
            Handle h = 0;
            if (VmxOpen(nome("A_sd"), 0, 3, h, "") != VMX_OK) return 1;
            std::int64_t n = 0;
            if (VmxConta(h, n) != VMX_OK || n != 3) return 2;
            const auto dette = VmxSoleLetture();
            if (dette.size() != 1 || !dette[0].database.empty() ||
                dette[0].motivo.find("non può scrivere nella cartella dei dati") == std::string::npos)
                return 3;
            if (VmxPut(h, "99999999", record_prova_vmx("20240101", "00051", 1), 1) != VMX_SOLA_LETTURA)
                return 4;
            if (VmxScritturaNegata().motivo != dette[0].motivo) return 5;
            // Nothing new is made there either.
            if (VmxCreate(nome("C_sd"), 8, 0, 0, 0, "x8$,$") != VMX_SOLA_LETTURA) return 6;
            if (!VmxSoleLetture().empty()) return 7; // said once
            return 0;
        });
    };
    const auto sola_lettura = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const auto prima = file_della_cartella(dir);
    fs::permissions(dir, sola_lettura);
    EXPECT_EQ(prova(), 0);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(file_della_cartella(dir) == prima);
    fs::remove(dir / "vmx.lck");
    fs::remove(dir / "vmx.db");
    const auto senza = file_della_cartella(dir);
    fs::permissions(dir, sola_lettura);
    EXPECT_EQ(prova(), 0) << "senza i file della libreria";
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(file_della_cartella(dir) == senza);
}

namespace test_cartella_integra_cpp {

// What stands at a name of the data folder, as a test compares it before and after.
struct Voce {
    mode_t tipo = 0;
    ino_t inode = 0;
    std::string bersaglio; // of a link
    bool operator==(const Voce&) const = default;
};
Voce voce_di(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return {};
    Voce v{st.st_mode & S_IFMT, st.st_ino, {}};
    if (S_ISLNK(st.st_mode)) v.bersaglio = fs::read_symlink(p).string();
    return v;
}
void togli(const fs::path& p) {
    std::error_code e;
    fs::remove(p, e);
}

// Runs `lavoro` in a child bound to `secondi`: a child that waits for ever is
// ended by the alarm, and the test says so rather than hang.
int in_figlio_entro(int secondi, const std::function<int()>& lavoro) {
    return in_figlio([&] {
        ::alarm(unsigned(secondi));
        return lavoro();
    });
}
std::string esito_figlio(int esito) {
    return esito == 128 + SIGALRM ? "l'avvio è rimasto in attesa" : "esito " + std::to_string(esito);
}

} // namespace test_cartella_integra_cpp

// A journal, a master journal, a data file, the anchor or the lock file that
// is not a regular file of the data folder (a FIFO, a link to a device, to a
// file elsewhere or to a year of the folder, a folder, a file with a second
// name, a master larger than SQLite writes one): at a start nothing waits or
// reads without end; each is reported once, naming it, and left where it was;
// every file outside the folder stays byte for byte as it was and every data
// file whole. A database beside such a journal reads on and takes no write.
TEST_F(VmxIntegrita, FileDellaCartellaCheNonSonoDelProgramma) {
    char t[] = "/tmp/vmxfuoriXXXXXX";
    const fs::path fuori = mkdtemp(t);
    crea("X_sd", 20, fuori); // another installation: its data file, anchor and lock file
    scrivi_file_integra(fuori / "zeri", std::string(4096, '\0') + "di un collega");
    crea("A_sd", 300);
    crea("B_sd", 50);
    const auto fuori_prima = file_della_cartella(fuori);
    const auto iniziali = file_della_cartella(dir);
    const auto a_prima = record_di("A_sd");
    VmxChiudiTutto();
    VmxImpostaRisolutore(risolutore_per_gruppi);
    ASSERT_EQ(a_prima.size(), 300u);

    const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const auto link_a = [](const fs::path& b) {
        return [b](const fs::path& p) { fs::create_symlink(b, p); };
    };
    const auto cartella = [](const fs::path& p) { fs::create_directory(p); };
    const auto secondo_nome = [&](const fs::path& p) { fs::create_hard_link(fuori / "zeri", p); };
    const auto grande = [](const fs::path& p) {
        scrivi_file_integra(p, "");
        fs::resize_file(p, 1 << 20);
    };
    const std::string master = "vmx.db-mj0A1B2C901"; // as SQLite names one
    const struct Caso {
        std::string nome;
        std::function<void(const fs::path&)> fai;
        std::string natura;
        std::int16_t apertura; // of A; of B too when the whole folder is refused
        bool tutta_la_cartella;
        bool scrive; // a write into A lands
    } casi[] = {
        {"A.ISD-journal", fifo, "una FIFO", VMX_OK, false, false},
        {"A.ISD-journal", link_a("/dev/zero"), "un collegamento", VMX_OK, false, false},
        {"A.ISD-journal", link_a(fuori / "zeri"), "un collegamento", VMX_OK, false, false},
        {"A.ISD-journal", cartella, "una cartella", VMX_OK, false, false},
        {"A.ISD-journal", secondo_nome, NATURA_PIU_NOMI, VMX_OK, false, false},
        {master, fifo, "una FIFO", VMX_OK, false, true},
        {master, link_a("/dev/zero"), "un collegamento", VMX_OK, false, true},
        {master, cartella, "una cartella", VMX_OK, false, true},
        {master, grande, NATURA_TROPPO_GRANDE, VMX_OK, false, true},
        {"A.ISD", link_a(fuori / "X.ISD"), "un collegamento", VMX_FILE_DANNEGGIATO, false, false},
        {"A.ISD", fifo, "una FIFO", VMX_FILE_DANNEGGIATO, false, false},
        {"A.ISD", cartella, "una cartella", VMX_FILE_DANNEGGIATO, false, false},
        {"vmx.lck", link_a(dir / "A.ISD"), "un collegamento", VMX_FILE_DANNEGGIATO, true, false},
        {"vmx.lck", [&](const fs::path& p) { fs::create_hard_link(dir / "B.ISD", p); }, NATURA_PIU_NOMI,
         VMX_FILE_DANNEGGIATO, true, false},
        {"vmx.lck", fifo, "una FIFO", VMX_FILE_DANNEGGIATO, true, false},
        {"vmx.db", link_a(fuori / "vmx.db"), "un collegamento", VMX_FILE_DANNEGGIATO, true, false},
        {"vmx.db", fifo, "una FIFO", VMX_FILE_DANNEGGIATO, true, false},
    };
    for (const auto& c : casi) {
        const fs::path p = dir / c.nome;
        SCOPED_TRACE(c.nome + ": " + c.natura);
        rimetti_cartella(dir, iniziali);
        togli(p);
        c.fai(p);
        const Voce prima = voce_di(p);
        const int esito = in_figlio_entro(20, [&] {
            VmxImpostaRisolutore(risolutore_per_gruppi);
            int errori = 0;
            const auto male = [&](const std::string& cosa) {
                std::fprintf(stderr, "%s (%s): %s\n", c.nome.c_str(), c.natura.c_str(), cosa.c_str());
                ++errori;
            };
            Handle a = 0, b = 0;
            const std::int16_t sb = VmxOpen(nome("B_sd"), 0, 3, b, "");
            if (sb != (c.tutta_la_cartella ? c.apertura : VMX_OK)) male("B aperto con " + std::to_string(sb));
            const std::int16_t sa = VmxOpen(nome("A_sd"), 0, 3, a, "");
            if (sa != c.apertura) male("A aperto con " + std::to_string(sa));
            if (sa == VMX_OK) {
                std::int64_t n = 0;
                if (VmxConta(a, n) != VMX_OK || n != 300) male("A non si legge: " + std::to_string(n));
                const std::int16_t sp = VmxPut(a, "99999999", record_prova_vmx("20240101", "00051", 1), 1);
                if ((sp == VMX_OK) != c.scrive) male("scrittura in A: " + std::to_string(sp));
            }
            // The maintenance's exclusive use takes its lock on the same file.
            if (c.nome == "vmx.lck" && VmxEsclusivo((dir / "A.ISD").string()) != VMX_FILE_DANNEGGIATO)
                male("uso esclusivo concesso");
            // A journal's or a master's name: what stands there is said with its owner.
            const bool di_chi =
                (c.nome.ends_with("-journal") || c.nome == master) &&
                (c.natura == "una FIFO" || c.natura == "un collegamento" || c.natura == "una cartella");
            const std::string natura = di_chi ? c.natura + " dell'utente root" : c.natura;
            const auto messi = VmxFileMessiDaParte();
            if (messi.size() != 1 || messi[0].file != p.string() || messi[0].natura != natura ||
                (di_chi && messi[0].seguito.find("l'amministratore del sistema") == std::string::npos))
                male("detto: " +
                     (messi.empty() ? std::string("nulla") : messi[0].file + " " + messi[0].natura) + " (" +
                     std::to_string(messi.size()) + ")");
            return errori;
        });
        EXPECT_EQ(esito, 0) << esito_figlio(esito);
        EXPECT_TRUE(voce_di(p) == prima) << "lasciato dov'era, com'era";
        if (c.natura == NATURA_TROPPO_GRANDE) EXPECT_EQ(fs::file_size(p), 1u << 20);
        if (fs::is_directory(fs::symlink_status(p)))
            fs::remove(p);
        else
            togli(p);
        EXPECT_TRUE(file_della_cartella(fuori) == fuori_prima) << "fuori dalla cartella nulla è cambiato";
        if (iniziali.count(c.nome))
            scrivi_file_integra(p, iniziali.at(c.nome)); // the file the case stood for
        auto attesi = iniziali;
        if (c.scrive) attesi.erase("A.ISD");
        auto ora = file_della_cartella(dir);
        if (c.scrive) ora.erase("A.ISD");
        EXPECT_TRUE(ora == attesi) << "ogni altro file della cartella com'era";
        auto a_dopo = a_prima;
        if (c.scrive) a_dopo["99999999"] = record_prova_vmx("20240101", "00051", 1).dati();
        EXPECT_TRUE(record_di("A_sd") == a_dopo);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        EXPECT_EQ(controllo_integrita(dir / "A.ISD"), "ok");
        EXPECT_EQ(controllo_integrita(dir / "B.ISD"), "ok");
        EXPECT_TRUE(VmxFileMessiDaParte().empty());
    }
    // Opened by SQLite itself through the library's layer, a database that is
    // a link is refused too: a link put there after the library looked at
    // the name is never followed.
    rimetti_cartella(dir, iniziali);
    fs::create_symlink(fuori / "X.ISD", dir / "L.ISD");
    sqlite3* c = nullptr;
    EXPECT_EQ(sqlite3_open_v2((dir / "L.ISD").c_str(), &c, SQLITE_OPEN_READWRITE, nullptr), SQLITE_CANTOPEN);
    sqlite3_close(c);
    EXPECT_TRUE(file_della_cartella(fuori) == fuori_prima);
    VmxFileMessiDaParte();
    fs::remove_all(fuori);
}

// The master a hot journal names, replaced by a FIFO, a link to a device or
// to a copy of it elsewhere, or a folder: it still says that the commit did
// not end, so both databases are rolled back; nothing waits or reads without
// end, and the master's name is reported and left as it stands.
TEST_F(VmxIntegrita, IlMasterDiUnCommitInterrottoCheNonEUnFile) {
    const auto [iniziali, b_prima, c_prima, passi] = prepara_due();
    ASSERT_GT(passi, 5);
    ASSERT_LT(passi, 250);
    // The last step at which both journals are hot and the master names them
    // (looked for from the end: the master is written late in the commit).
    std::map<std::string, std::string> ucciso;
    std::string master;
    for (int passo = passi; passo >= 1 && master.empty(); --passo) {
        rimetti_cartella(dir, iniziali);
        ASSERT_EQ(in_figlio([&] { return commit_su_due(passo); }), 128 + SIGKILL);
        ucciso = file_della_cartella(dir);
        const auto caldo = [&](const char* n) {
            return ucciso.count(n) && !ucciso[n].empty() && ucciso[n][0] != 0;
        };
        if (!caldo("B.ISD-journal") || !caldo("C.ISD-journal")) continue;
        for (const auto& [n, byte] : ucciso)
            if (n.starts_with("vmx.db-mj") && byte.find("B.ISD-journal") != std::string::npos) master = n;
    }
    ASSERT_FALSE(master.empty()) << "nessun passo lascia i giornali caldi e il loro master";
    ASSERT_TRUE(ucciso.at("B.ISD") != iniziali.at("B.ISD")) << "il commit non ha scritto in B";

    char t[] = "/tmp/vmxmasterXXXXXX";
    const fs::path fuori = mkdtemp(t);
    scrivi_file_integra(fuori / master, ucciso.at(master));
    const struct Caso {
        const char* natura;
        std::function<void(const fs::path&)> fai;
    } casi[] = {
        {"una FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"un collegamento", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"un collegamento", [&](const fs::path& p) { fs::create_symlink(fuori / master, p); }},
        {"una cartella", [](const fs::path& p) { fs::create_directory(p); }},
    };
    const fs::path p = dir / master;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.natura);
        rimetti_cartella(dir, ucciso);
        fs::remove(p);
        c.fai(p);
        const Voce prima = voce_di(p);
        const int esito = in_figlio_entro(20, [&] {
            VmxImpostaRisolutore(risolutore_per_gruppi);
            int errori = 0;
            if (record_di("B_sd") != b_prima || record_di("C_sd") != c_prima) {
                std::fprintf(stderr, "%s: il commit interrotto non è stato annullato\n", c.natura);
                ++errori;
            }
            // Said with its owner.
            const auto messi = VmxFileMessiDaParte();
            if (messi.size() != 1 || messi[0].file != p.string() ||
                messi[0].natura != std::string(c.natura) + " dell'utente root") {
                std::fprintf(stderr, "%s: detto %zu\n", c.natura, messi.size());
                ++errori;
            }
            return errori;
        });
        EXPECT_EQ(esito, 0) << esito_figlio(esito);
        EXPECT_TRUE(voce_di(p) == prima) << "lasciato dov'era, com'era";
        if (fs::is_directory(fs::symlink_status(p)))
            fs::remove(p);
        else
            togli(p);
        EXPECT_EQ(leggi_file_integra(fuori / master), ucciso.at(master));
        EXPECT_TRUE(record_di("B_sd") == b_prima);
        EXPECT_TRUE(record_di("C_sd") == c_prima);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        EXPECT_EQ(controllo_integrita(dir / "B.ISD"), "ok");
        EXPECT_EQ(controllo_integrita(dir / "C.ISD"), "ok");
        VmxFileMessiDaParte();
    }
    fs::remove_all(fuori);
}

// What SQLite says of a file, in English, is said to the user in the
// program's words (the caller names the file): one that is no database, one
// with a page zeroed.
TEST_F(VmxIntegrita, IlTestoDiSqliteSiDiceInItaliano) {
    crea("B_sd", 300);
    const std::string b = leggi_file_integra(dir / "B.ISD");
    std::string casuali;
    for (int i = 0; i < 8192; ++i)
        casuali += char((i * 7919 + 13) % 251);
    std::string azzerata = b;
    std::fill(azzerata.begin() + 3 * 4096, azzerata.begin() + 4 * 4096, '\0');
    const struct Caso {
        const char* nome;
        const std::string& byte;
        const char* detto;
    } casi[] = {
        {"byte a caso", casuali, "non è un archivio del programma: il file non è un database"},
        {"una pagina azzerata", azzerata, "l'archivio è danneggiato"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi_file_integra(dir / "B.ISD", c.byte);
        std::string testo;
        EXPECT_NE(VmxVerificaDatabase((dir / "B.ISD").string(), {"sd"}, testo), VMX_OK);
        EXPECT_TRUE(testo.starts_with(c.detto)) << testo;
        testo.clear();
        EXPECT_NE(VmxControlloRapido((dir / "B.ISD").string(), testo), VMX_OK);
        EXPECT_TRUE(testo.starts_with(c.detto)) << testo;
    }
}
