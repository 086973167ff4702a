#include "record_prova.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

bool esiste_record(const QString& file, const QString& chiave) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return false;
    std::string ik, pk;
    vmx::Record r;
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
    std::int64_t n = -1;
    vmx::VmxConta(h, n);
    VmxClose(h);
    return n;
}

QStringList chiavi_record(vmx::Handle h) {
    QStringList v;
    std::string ik, pk;
    vmx::Record r;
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
    vmx::VmxRilasciaLetture();
    const vmx::Posizione p = posizione_archivio(file.toStdString());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.database.c_str(), &db), SQLITE_OK);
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
    EXPECT_EQ(sqlite3_changes(db), 1) << "no record " << chiave.toStdString() << " in " << p.database;
    sqlite3_close(db);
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
    }
    return "";
}

void danneggia_record(const QString& file, const QString& chiave, DannoRecord danno) {
    QByteArray r = copia_record_grezzo(file, chiave);
    ASSERT_FALSE(r.isEmpty()) << "no record " << chiave.toStdString() << " in " << file.toStdString();
    switch (danno) {
    case DannoRecord::Accorciato:
        r.truncate(r.size() / 2);
        break;
    case DannoRecord::TestaSovrascritta:
        r = QByteArray(64, '\xFF') + r.mid(64);
        break;
    case DannoRecord::ByteInPiu:
        r.append('\0');
        break;
    case DannoRecord::Vuoto:
        r.clear();
        break;
    }
    ripristina_record(file, chiave, r);
}

void ripristina_record(const QString& file, const QString& chiave, const QByteArray& grezzo) {
    sul_record(file, chiave, "UPDATE %T SET r = ?2 WHERE k = ?1", &grezzo);
}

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
    for (const QString& nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(cartella).filePath(nome));
        if (f.open(QIODevice::ReadOnly)) v[nome] = f.readAll();
    }
    return v;
}
