/*
 * Reads, counts, deletes and damages single records of the data files. The ordinary helpers open a
 * file through the archive library and close it before returning, or work on a handle the caller
 * keeps open. Damage takes another road: the record's raw bytes are copied out, altered in memory
 * and put back by an SQL UPDATE on a separate SQLite connection, so no encoder gets to refuse or
 * repair them. To spoil one field, the file's template is walked to find where that field lies.
 */
#include "record_prova.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <vector>

bool esiste_record(const QString& file, const QString& chiave) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return false;
    std::string ik, pk;
    vmx::Record r;
    // The key that comes back is compared with the one asked for, so a read that lands on another
    // record does not count as found.
    const bool c = vmx::VmxGet(h, 0, 1, chiave.toStdString(), ik, pk, r) == 0 && pk == chiave.toStdString();
    VmxClose(h);
    return c;
}

bool elimina_record(const QString& file, const QString& chiave) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return false;
    const bool ok = VmxDelete(h, chiave) == 0;
    VmxClose(h);
    return ok;
}

std::int64_t conta_record(const QString& file) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return -1;
    // Stays -1 unless the count fills it in.
    std::int64_t n = -1;
    vmx::VmxConta(h, n);
    VmxClose(h);
    return n;
}

QStringList chiavi_record(vmx::Handle h) {
    QStringList v;
    std::string ik, pk;
    vmx::Record r;
    // Starts from the beginning and moves the handle's position; the loop ends at the first
    // nonzero status, whatever its cause.
    vmx::VmxBOF(h, 0);
    while (vmx::VmxGet(h, 0, 2, "", ik, pk, r) == 0)
        v << QString::fromStdString(pk);
    return v;
}

QStringList chiavi_record(const QString& file) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return {};
    const QStringList v = chiavi_record(h);
    VmxClose(h);
    return v;
}

std::int32_t valore_contatore(const QString& contatore, vmx::Handle h) {
    QString ik, pk;
    Progressivo p;
    if (VmxGet(h, 0, 1, contatore, ik, pk, p) != 0 || pk != contatore) return -1;
    return p.valore;
}

void imposta_contatore(const QString& contatore, std::int32_t valore, vmx::Handle h) {
    ASSERT_EQ(VmxPut(h, contatore, Progressivo{valore, ""}, 0), 0) << contatore.toStdString();
}

namespace {
// Runs one statement on the record's row straight through SQLite, beside the
// library's own connection (which holds no read while the test runs this).
void sul_record(const QString& file, const QString& chiave, std::string sql, const QByteArray* blob) {
    // Has to come before the write below: in SQLite a read still open on another connection can
    // keep this one from writing.
    vmx::VmxRilasciaLetture();
    const vmx::Posizione p = posizione_archivio(file.toStdString());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.database.c_str(), &db), SQLITE_OK);
    // A table name cannot be a bound parameter, so it is put into the text, quoted, in place of
    // the first %T. A statement without %T would make replace throw.
    const std::string testo = sql.replace(sql.find("%T"), 2, "\"" + p.tabella + "\"");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, testo.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    const QByteArray k = chiave.toUtf8();
    sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    // An empty array binds a blob of no bytes, not a NULL.
    if (blob && blob->isEmpty()) sqlite3_bind_zeroblob(st, 2, 0);
    if (blob && !blob->isEmpty())
        sqlite3_bind_blob(st, 2, blob->constData(), int(blob->size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    // An UPDATE that matches no row still ends with SQLITE_DONE; only the count of changed rows
    // shows that the key was missing.
    EXPECT_EQ(sqlite3_changes(db), 1) << "no record " << chiave.toStdString() << " in " << p.database;
    sqlite3_close(db);
}
} // namespace

namespace {
// Where a stored record's first number and first text lie, walked by the
// file's template: the offsets of the number's bytes, and of the text's
// length byte; -1 for a field the record has none of.
void primi_campi(const QString& file, const QByteArray& r, qsizetype& numero, qsizetype& testo) {
    numero = testo = -1;
    const std::string base = posizione_archivio(file.toStdString()).tabella;
    std::vector<vmx::Campo> campi;
    // When no catalogue entry has this table's name, the field list stays empty and both offsets
    // stay -1.
    for (const auto& v : records::catalogo)
        if (base == v.info.base) vmx::analizza_template(v.info.tmpl, campi);
    qsizetype p = 0;
    for (const auto& c : campi)
        for (int e = 0; e < std::max(c.elementi, 1) && p < r.size(); ++e)
            switch (c.tipo) {
            case vmx::Tipo::Testo: {
                if (testo < 0) testo = p;
                // The length comes in groups of 7 bits, lowest first, with the high bit set while
                // more follow: AC 02 is 44 + (2 << 7) = 300, and the walk then skips 300 bytes of
                // text.
                std::uint64_t n = 0;
                int shift = 0;
                while (p < r.size()) {
                    const auto b = static_cast<unsigned char>(r[p++]);
                    n |= std::uint64_t(b & 0x7f) << shift;
                    shift += 7;
                    if (!(b & 0x80)) break;
                }
                p += qsizetype(n);
                break;
            }
            // Integers are only stepped over: the "number" looked for is a Double, the field that
            // can hold NaN or 1e300.
            case vmx::Tipo::Int16: p += 2; break;
            case vmx::Tipo::Int32: p += 4; break;
            case vmx::Tipo::Double:
                if (numero < 0) numero = p;
                p += 8;
                break;
            }
}
} // namespace

const char* nome_danno(DannoRecord danno) {
    switch (danno) {
    case DannoRecord::Accorciato:
        return "accorciato";
    case DannoRecord::TestaSovrascritta:
        return "64 byte 0xFF in testa";
    case DannoRecord::ByteInPiu:
        return "un byte in piu";
    case DannoRecord::Vuoto:
        return "vuoto";
    case DannoRecord::ImportoNonNumerico:
        return "importo non numerico";
    case DannoRecord::ImportoOltreValuta:
        return "importo oltre la valuta";
    case DannoRecord::TestoNonUtf8:
        return "testo non UTF-8";
    case DannoRecord::ByteDiControllo:
        return "byte di controllo in un testo";
    }
    return "";
}

// Copies the raw record, alters the copy by the kind of damage and writes it back at the end. The
// ASSERT checks return before that write, so a record lacking the needed field stays as it was.
void danneggia_record(const QString& file, const QString& chiave, DannoRecord danno) {
    QByteArray r = copia_record_grezzo(file, chiave);
    // A record with no bytes looks the same as a missing one here, so after Vuoto the old bytes
    // must be restored before another damage.
    ASSERT_FALSE(r.isEmpty()) << "no record " << chiave.toStdString() << " in " << file.toStdString();
    switch (danno) {
    case DannoRecord::Accorciato:
        r.truncate(r.size() / 2);
        break;
    case DannoRecord::TestaSovrascritta:
        // A record shorter than 64 bytes grows: one of 20 becomes 64 bytes of 0xFF, since mid(64)
        // is then empty.
        r = QByteArray(64, '\xFF') + r.mid(64);
        break;
    case DannoRecord::ByteInPiu:
        r.append('\0');
        break;
    case DannoRecord::Vuoto:
        r.clear();
        break;
    case DannoRecord::ImportoNonNumerico:
    case DannoRecord::ImportoOltreValuta:
    case DannoRecord::TestoNonUtf8:
    case DannoRecord::ByteDiControllo: {
        qsizetype numero = -1, testo = -1;
        primi_campi(file, r, numero, testo);
        if (danno == DannoRecord::ImportoNonNumerico || danno == DannoRecord::ImportoOltreValuta) {
            ASSERT_GE(numero, 0) << "no number in " << file.toStdString();
            const double v = danno == DannoRecord::ImportoOltreValuta ? 1e300 : std::nan("");
            // Eight bytes replace eight, in the machine's own byte order, so the offsets of the
            // later fields do not move.
            r.replace(numero, 8, QByteArray(reinterpret_cast<const char*>(&v), 8));
            break;
        }
        ASSERT_GE(testo, 0) << "no text in " << file.toStdString();
        const char byte = danno == DannoRecord::TestoNonUtf8 ? '\xFF' : '\x01';
        if (r[testo] == 0) {
            // An empty text becomes a text of that one byte.
            r[testo] = 1;
            // Here the record grows by one byte: 00 becomes 01 FF, or 01 01 for the control byte.
            r.insert(testo + 1, byte);
        } else {
            // A length of one byte or more: the text's first byte follows it.
            qsizetype p = testo;
            // Goes to the last byte of the length, the first without the high bit: for AC 02 it
            // stops on 02, and the text begins just after.
            while (static_cast<unsigned char>(r[p]) & 0x80)
                ++p;
            r[p + 1] = byte;
        }
        break;
    }
    }
    ripristina_record(file, chiave, r);
}

void ripristina_record(const QString& file, const QString& chiave, const QByteArray& grezzo) {
    // Being an UPDATE, this changes the bytes of a row that exists; it cannot bring back a deleted
    // record.
    sul_record(file, chiave, "UPDATE %T SET r = ?2 WHERE k = ?1", &grezzo);
}

// Gives the stored bytes without decoding them, so it also serves for damaged records. An empty
// result can mean a file that did not open, a missing record or a record of no bytes.
QByteArray copia_record_grezzo(const QString& file, const QString& chiave) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return {};
    std::string ik, pk;
    vmx::Record r;
    QByteArray grezzo;
    if (vmx::VmxGetEsatto(h, 0, chiave.toStdString(), ik, pk, r) == 0)
        grezzo = QByteArray(r.dati().data(), qsizetype(r.dati().size()));
    VmxClose(h);
    return grezzo;
}

std::map<QString, QByteArray> contenuto_cartella(const QString& cartella) {
    std::map<QString, QByteArray> v;
    // Hidden files are listed too, but subfolders are not entered. A file that cannot be opened is
    // left out of the map, so in a comparison it looks like an absent one.
    for (const QString& nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(cartella).filePath(nome));
        if (f.open(QIODevice::ReadOnly)) v[nome] = f.readAll();
    }
    return v;
}
