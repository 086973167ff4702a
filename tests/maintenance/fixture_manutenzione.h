#pragma once
// The maintenance tests start from the layered condominium ("Condominio
// Aurora", slot 001, with persons and units, the working context on its year
// 01) with the registry and the counters file open, a clock standing still,
// and independent tools to read back what the maintenance wrote: unzip,
// zipinfo, zip, sqlite3 and isoinfo.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "condominio_prova.h"
#include "date.h"
#include "lettori_file.h"

// A window's control by its name (a test failure when it is missing).
template <class W> W* controllo(QObject& finestra, const char* nome) {
    W* w = finestra.findChild<W*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// Runs a program and gives its exit code and its output (both channels).
struct Uscita {
    int stato = -1;
    QString testo;
};
Uscita esegui_programma(const QString& programma, const QStringList& argomenti, const QString& cartella = {});

// What sqlite3 says of a database's integrity ("ok" when it is sound).
QString integrita_sqlite(const QString& database);
// The entries of an archive as zipinfo lists them.
QStringList voci_zipinfo(const QString& zip);
// An entry's bytes, as unzip extracts them.
QByteArray voce_unzip(const QString& zip, const QString& voce);

QByteArray leggi_tutto(const QString& file);
void scrivi_tutto(const QString& file, const QByteArray& dati);
// Bytes that do not compress.
QByteArray casuali(int n, quint32 seme = 7);

// Leaves a data file's secondary index stale: its entries no longer match
// the table (the table's index column is changed behind the index's back).
void guasta_indice(const QString& database, const QString& tabella);

// Opens the registry and the current year's counters file again (after a
// child process, which closes every file of this one).
void riapri_contesto();

// The name of a person of a year (empty when missing), read straight from its file.
QString nominativo_persona(const QString& condominio, const QString& gestione, const QString& codice);

class ManutenzioneTest : public CondominioTest {
protected:
    ManutenzioneTest();
    ~ManutenzioneTest() override;
    OrologioDiProva orologio{QDateTime(QDate(2025, 3, 14), QTime(10, 0))};
};
