#include "vmx_schema.h"

#include <sqlite3.h>

#include <map>
#include <optional>
#include <vector>

#include "vmx.h"

namespace vmx {

namespace vmx_schema_impl {

std::string tra_virgolette(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + '"';
}

std::optional<std::string> testo_di(sqlite3_stmt* s, int c) {
    if (sqlite3_column_type(s, c) == SQLITE_NULL) return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return std::string(p ? p : "", std::size_t(sqlite3_column_bytes(s, c)));
}

struct Oggetto {
    std::string tipo, tabella;
    std::optional<std::string> sql;
    bool operator==(const Oggetto&) const = default;
};

struct Istruzione {
    sqlite3_stmt* s = nullptr;
    Istruzione(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;
    ~Istruzione() { sqlite3_finalize(s); }
};

std::int16_t stato_di(int rc) {
    const std::int16_t st = VmxStatoSqlite(rc);
    return st == VMX_OK ? VMX_ERRORE_DISCO : st;
}

} // namespace vmx_schema_impl

namespace si = vmx_schema_impl;

std::string sql_catalogo(const std::string& schema) {
    return "CREATE TABLE " + schema + "vmx_file(nome TEXT PRIMARY KEY, chiave INTEGER, terzo INTEGER, tmpl TEXT)";
}

std::string sql_tabella(const std::string& schema, const std::string& tabella, int indici) {
    std::string sql = "CREATE TABLE " + schema + si::tra_virgolette(tabella) + "(k TEXT PRIMARY KEY NOT NULL, r BLOB NOT NULL";
    for (int i = 1; i <= indici; ++i)
        sql += ", i" + std::to_string(i) + " TEXT NOT NULL";
    return sql + ") WITHOUT ROWID";
}

std::string sql_indice(const std::string& schema, const std::string& tabella, int i) {
    return "CREATE INDEX " + schema + si::tra_virgolette(tabella + "_i" + std::to_string(i)) + " ON " +
           si::tra_virgolette(tabella) + "(i" + std::to_string(i) + ", k)";
}

std::int16_t verifica_schema(sqlite3* db, const std::string& schema, std::string& testo, bool* vuoto) {
    if (vuoto) *vuoto = false;
    std::map<std::string, si::Oggetto> presenti;
    {
        si::Istruzione q(db, "SELECT name, type, tbl_name, sql FROM " + schema + ".sqlite_master");
        if (!q.s) return si::stato_di(sqlite3_errcode(db));
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW)
            presenti[si::testo_di(q.s, 0).value_or("")] = {si::testo_di(q.s, 1).value_or(""), si::testo_di(q.s, 2).value_or(""),
                                                       si::testo_di(q.s, 3)};
        if (rc != SQLITE_DONE) return si::stato_di(rc);
    }
    if (presenti.empty()) {
        if (vuoto) *vuoto = true;
        return VMX_OK;
    }
    // What the library makes: its catalogue, then what the catalogue names.
    std::map<std::string, si::Oggetto> attesi;
    attesi["vmx_file"] = {"table", "vmx_file", sql_catalogo("")};
    attesi["sqlite_autoindex_vmx_file_1"] = {"index", "vmx_file", std::nullopt};
    const auto catalogo = presenti.find("vmx_file");
    if (catalogo == presenti.end() || catalogo->second != attesi["vmx_file"]) {
        testo = "non è un archivio del programma";
        return VMX_FILE_DANNEGGIATO;
    }
    {
        si::Istruzione q(db, "SELECT nome, tmpl FROM " + schema + ".vmx_file");
        if (!q.s) return si::stato_di(sqlite3_errcode(db));
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            const std::string nome = si::testo_di(q.s, 0).value_or("");
            std::vector<Campo> campi;
            if (!analizza_template(si::testo_di(q.s, 1).value_or(""), campi)) {
                testo = "descrizione non valida del file " + nome;
                return VMX_FILE_DANNEGGIATO;
            }
            int indici = 0;
            for (const auto& c : campi)
                if (c.larghezza_indice) ++indici;
            attesi[nome] = {"table", nome, sql_tabella("", nome, indici)};
            for (int i = 1; i <= indici; ++i)
                attesi[nome + "_i" + std::to_string(i)] = {"index", nome, sql_indice("", nome, i)};
        }
        if (rc != SQLITE_DONE) return si::stato_di(rc);
    }
    for (const auto& [nome, oggetto] : presenti) {
        const auto a = attesi.find(nome);
        if (a == attesi.end() || a->second != oggetto) {
            testo = "oggetto estraneo nell'archivio: " + oggetto.tipo + " " + nome;
            return VMX_FILE_DANNEGGIATO;
        }
    }
    // A data file whose table is gone is damage of that file alone, met when
    // it is opened; a table without the indexes its reads go by is not one
    // the library made.
    for (const auto& [nome, oggetto] : attesi)
        if (!presenti.count(nome) && presenti.count(oggetto.tabella)) {
            testo = "manca nell'archivio: " + oggetto.tipo + " " + nome;
            return VMX_FILE_DANNEGGIATO;
        }
    return VMX_OK;
}

} // namespace vmx
