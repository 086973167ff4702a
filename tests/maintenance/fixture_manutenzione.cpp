/*
 * Gives the maintenance tests their tools: it runs outside programs, reads and writes whole files,
 * spoils an index and puts the working context back. The program runners return what the tool
 * printed, so a test compares the program's output with an independent reader's. The fixture's
 * constructor and destructor reset global settings around each test.
 */
#include "fixture_manutenzione.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <sqlite3.h>

#include "archivi.h"
#include "contesto.h"
#include "libreria_indici.h"
#include "ricostruzione.h"

Uscita esegui_programma(const QString& programma, const QStringList& argomenti, const QString& cartella) {
    QProcess p;
    // With the channels merged, a tool's complaints end up in testo, which the tests print when
    // they fail.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!cartella.isEmpty()) p.setWorkingDirectory(cartella);
    p.start(programma, argomenti);
    Uscita u;
    // False both for a program that never started and for one still running after 60 seconds. The
    // process is killed and waited for, and the caller gets stato still at -1.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << programma.toStdString() << ": " << p.errorString().toStdString();
        p.kill();
        p.waitForFinished();
        return u;
    }
    // After a crash exitCode() means nothing, so -1 stands in for it.
    u.stato = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    u.testo = QString::fromLocal8Bit(p.readAll());
    return u;
}

QString integrita_sqlite(const QString& database) {
    return esegui_programma("sqlite3", {database, "PRAGMA integrity_check"}).testo.trimmed();
}

QStringList voci_zipinfo(const QString& zip) {
    const Uscita u = esegui_programma("zipinfo", {"-1", zip});
    EXPECT_EQ(u.stato, 0) << u.testo.toStdString();
    return u.testo.split('\n', Qt::SkipEmptyParts);
}

QByteArray voce_unzip(const QString& zip, const QString& voce) {
    // Runs its own process because the bytes must arrive raw: esegui_programma decodes them as
    // text and mixes in the error channel.
    QProcess p;
    p.start("unzip", {"-p", zip, voce});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// An unreadable file and an empty one give the same empty result.
QByteArray leggi_tutto(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void scrivi_tutto(const QString& file, const QByteArray& dati) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(dati);
}

// The same length and seed give the same bytes, so a test can call it again to get the expected
// content.
QByteArray casuali(int n, quint32 seme) {
    QRandomGenerator g(seme);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(g.generate() & 0xff);
    return b;
}

void guasta_indice(const QString& database, const QString& tabella) {
    const QString indice = tabella + "_i1";
    auto esegui_sql = [&](const QString& sql) {
        sqlite3* db = nullptr;
        // Each call opens a new connection, which reads the schema from the file: the UPDATE does
        // not see the index and leaves its entries alone.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
        char* errore = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &errore);
        EXPECT_EQ(rc, SQLITE_OK) << (errore ? errore : "") << " " << sql.toStdString();
        sqlite3_free(errore);
        sqlite3_close(db);
    };
    // The index is hidden from the schema, the table changed, the index shown again.
    esegui_sql("PRAGMA writable_schema=ON; CREATE TABLE IF NOT EXISTS salvato AS SELECT * FROM sqlite_master "
               "WHERE name='" +
               indice + "'; DELETE FROM sqlite_master WHERE name='" + indice + "';");
    // A key "00051" becomes "ZZ00051" in the table, while the index still holds "00051".
    esegui_sql("UPDATE \"" + tabella + "\" SET i1 = 'ZZ' || i1;");
    esegui_sql(
        "PRAGMA writable_schema=ON; INSERT INTO sqlite_master SELECT * FROM salvato; DROP TABLE salvato;");
}

void riapri_contesto() {
    // The registry comes first, since the last read goes through h_condo.
    apri_condo();
    VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
    QString ik, pk;
    VmxGet(h_condo, 0, 1, codice_condominio, ik, pk, rec_condo);
}

QString nominativo_persona(const QString& condominio, const QString& gestione, const QString& codice) {
    vmx::Handle h = 0;
    // A file that does not open and a code not found both give an empty name; the handle is closed
    // in either case once opened.
    if (VmxOpen(nome_file(condominio, gestione, "pp"), 0, 3, h, password_archivi) != 0) return {};
    Persona p;
    QString ik, pk;
    const bool ok = VmxGet(h, 0, 1, codice, ik, pk, p) == 0;
    VmxClose(h);
    return ok ? p.nominativo : QString();
}

ManutenzioneTest::ManutenzioneTest() {
    pausa_ricostruzione_ms = 0;
    imposta_libreria_indici(nullptr);
    if (!h_condo) apri_condo();
    // The same day as the fixture's clock; the two must change together.
    data_oggi = "14/03/2025";
}

ManutenzioneTest::~ManutenzioneTest() {
    imposta_libreria_indici(nullptr);
    versione_windows.clear();
}
