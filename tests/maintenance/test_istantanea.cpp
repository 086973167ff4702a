// The record library's whole-database calls the maintenance relies on: the
// image of a database and the quick check of one data file.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "fixture_manutenzione.h"
#include "postazione_prova.h"
#include "vmx_manutenzione.h"

namespace {

// The library calls take a narrow path, so the name is converted with the encoding Qt uses for
// file names.
std::string percorso_ist(const QString& p) {
    return QFile::encodeName(p).toStdString();
}

void esegui_ist(sqlite3* db, const char* sql) {
    // SQLite allocates this text itself, so it goes back through sqlite3_free, which accepts null
    // when the statement succeeded.
    char* errore = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &errore), SQLITE_OK) << (errore ? errore : "") << sql;
    sqlite3_free(errore);
}

// The rows of table t in a database image, read from memory.
int righe_dell_immagine(vmx::Immagine& im) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Read before the call below, because the order in which arguments are evaluated is not fixed
    // and cedi() hands the buffer over. With FREEONCLOSE SQLite owns that memory from then on and
    // frees it, even if the deserialization fails.
    const auto n = im.dimensione;
    EXPECT_EQ(sqlite3_deserialize(db, "main", im.cedi(), n, n,
                                  SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE),
              SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // Stays -1 when the query cannot run, which keeps a broken image apart from an empty table.
    int righe = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        righe = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_stmt* c = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &c, nullptr);
    EXPECT_EQ(sqlite3_step(c), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(c, 0)), "ok");
    sqlite3_finalize(c);
    sqlite3_close(db);
    return righe;
}

} // namespace

TEST(Istantanea, UnaScritturaInterrottaNonEntraNellImmagine) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/prova.ISD";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    // 3000 rows of 200 random bytes make some 600 KB, far more than the ten-page cache used by the
    // writer below can hold.
    esegui_ist(db, "PRAGMA journal_mode=DELETE; CREATE TABLE t(a, b); CREATE INDEX t_b ON t(b);"
                   "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
                   "INSERT INTO t SELECT x, randomblob(200) FROM n;");
    sqlite3_close(db);

    vmx::Immagine prima;
    ASSERT_EQ(vmx::VmxIstantanea(percorso_ist(file), prima), vmx::VMX_OK);
    EXPECT_EQ(prima.dimensione, QFile(file).size());
    EXPECT_EQ(righe_dell_immagine(prima), 3000);

    // A writer whose small cache spills changed pages into the file before
    // its commit, then dies: the file holds half a transaction and a hot journal.
    const pid_t figlio = avvia_figlio([&] {
        sqlite3* w = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &w);
        // _exit runs no destructors and the connection is not closed, so nothing rolls the
        // transaction back and the journal stays beside the file.
        sqlite3_exec(w, "PRAGMA cache_size=10; BEGIN; DELETE FROM t WHERE a % 2 = 0;", nullptr, nullptr, nullptr);
        ::_exit(0);
        return 0;
    });
    ASSERT_EQ(attendi_figlio(figlio), 0);
    ASSERT_GT(QFile(file + "-journal").size(), 4096) << "the journal holds the pages changed in the file";

    vmx::Immagine dopo;
    ASSERT_EQ(vmx::VmxIstantanea(percorso_ist(file), dopo), vmx::VMX_OK);
    // The delete was aimed at the 1500 even rows, so an image taken without the rollback would
    // count fewer than 3000 or fail its integrity check.
    EXPECT_EQ(righe_dell_immagine(dopo), 3000) << "the interrupted delete is rolled back first";

    vmx::Immagine assente;
    EXPECT_EQ(vmx::VmxIstantanea(percorso_ist(dir.path() + "/manca.ISD"), assente), vmx::VMX_FILE_MANCANTE);
}

namespace {
class ControlloRapido : public ManutenzioneTest {};
} // namespace

TEST_F(ControlloRapido, DiUnSoloFileODelDatabase) {
    const std::string anno = percorso_ist(cartella_dati + "00101.ISD");
    std::string testo;
    // Without a third argument the check covers the whole database; with "pp" it is limited to
    // that data file.
    EXPECT_EQ(vmx::VmxControlloRapido(anno, testo), vmx::VMX_OK) << testo;
    EXPECT_EQ(vmx::VmxControlloRapido(anno, testo, "pp"), vmx::VMX_OK) << testo;
    // A data file unknown to an existing database and a database that does not exist give the same
    // status.
    EXPECT_EQ(vmx::VmxControlloRapido(anno, testo, "nessuno"), vmx::VMX_FILE_MANCANTE);
    EXPECT_EQ(vmx::VmxControlloRapido(percorso_ist(cartella_dati + "00199.ISD"), testo, "pp"),
              vmx::VMX_FILE_MANCANTE);
    // Not a database at all.
    scrivi_tutto(cartella_dati + "00199.ISD", QByteArray(8192, 'x'));
    EXPECT_EQ(vmx::VmxControlloRapido(percorso_ist(cartella_dati + "00199.ISD"), testo, "pp"),
              vmx::VMX_FILE_DANNEGGIATO);
}
