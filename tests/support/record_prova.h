#pragma once
// Records read back from the data files, and the few written straight into
// them. A test builds its data through the layers (condominio_prova.h,
// tabelle_prova.h), which use the program's own procedures; it writes a record
// by hand only where no procedure can make it: a reference the program would
// refuse (a person no longer registered, a building beyond the count), what
// another workstation or a later subsystem leaves behind, or a damaged file.
// Every function opens the file for the call and closes it again.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

#include "archivi.h"

// Reads the record stored under exactly `chiave`; false (rec unchanged) when there is none.
template <class R> bool leggi_record(const QString& file, const QString& chiave, R& rec) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return false;
    QString ik, pk;
    R letto;
    const bool ok = VmxGet(h, 0, 1, chiave, ik, pk, letto) == 0 && pk == chiave;
    VmxClose(h);
    if (ok) rec = letto;
    return ok;
}

// The record stored under `chiave`; a test failure when there is none.
template <class R> R record_di(const QString& file, const QString& chiave) {
    R rec;
    EXPECT_TRUE(leggi_record(file, chiave, rec)) << file.toStdString() << " " << chiave.toStdString();
    return rec;
}

// Writes a record under `chiave` (added or replaced); a test failure when it does not land.
template <class R> void scrivi_record(const QString& file, const QString& chiave, const R& rec) {
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(file, 0, 3, h, password_archivi), 0) << file.toStdString();
    EXPECT_EQ(VmxPut(h, chiave, rec, 0), 0) << file.toStdString() << " " << chiave.toStdString();
    VmxClose(h);
}

bool esiste_record(const QString& file, const QString& chiave);
// Deletes one record; false when it was not there or the file does not open.
bool elimina_record(const QString& file, const QString& chiave);
// Number of records, -1 when the file does not open.
std::int64_t conta_record(const QString& file);
// Primary keys in key order, through a handle already open or a file opened for the call.
QStringList chiavi_record(vmx::Handle h);
QStringList chiavi_record(const QString& file);

// A counter of a counters file (h_pr by default): its value, -1 when it is missing.
std::int32_t valore_contatore(const QString& contatore, vmx::Handle h = h_pr);
// Sets a counter as another workstation or an earlier year would have left it.
void imposta_contatore(const QString& contatore, std::int32_t valore, vmx::Handle h = h_pr);

// Damage inside one record, which SQLite's own checks do not see: the record
// stored under `chiave` in data file `file` is changed in place, as another
// program or a failing disk would leave it, so that it no longer decodes.
enum class DannoRecord {
    Accorciato,        // cut in half
    TestaSovrascritta, // its first 64 bytes 0xFF
    ByteInPiu,         // one byte too many at its end
    Vuoto,             // no bytes at all
    // The record's length and layout whole, one field holding what none may:
    ImportoNonNumerico, // its first number NaN
    ImportoOltreValuta, // its first number 1e300, which the currency cannot hold
    TestoNonUtf8,       // its first text beginning with a byte UTF-8 never has
    ByteDiControllo,    // its first text beginning with the control byte 0x01
};
inline constexpr DannoRecord danni_record[] = {
    DannoRecord::Accorciato,         DannoRecord::TestaSovrascritta,  DannoRecord::ByteInPiu,
    DannoRecord::Vuoto,              DannoRecord::ImportoNonNumerico, DannoRecord::ImportoOltreValuta,
    DannoRecord::TestoNonUtf8,       DannoRecord::ByteDiControllo};
const char* nome_danno(DannoRecord danno);
// A test failure when the record is not there or the file cannot be written.
void danneggia_record(const QString& file, const QString& chiave, DannoRecord danno);
// Puts back the bytes a record had (as copia_record_grezzo read them).
void ripristina_record(const QString& file, const QString& chiave, const QByteArray& grezzo);
QByteArray copia_record_grezzo(const QString& file, const QString& chiave);

// Every file of a folder, by name, with its bytes: a test compares the data
// folder before and after what must have written nothing.
std::map<QString, QByteArray> contenuto_cartella(const QString& cartella);
