/*
 * Builds the SQL for a database's catalogue, data tables and indexes, and checks an existing
 * database against that same SQL. The schema check lists what SQLite has stored, derives from the
 * catalogue's templates what should be there, and compares the two by name. The index check then
 * works inside the tables that passed, comparing a fingerprint of each index with one of its
 * table. It has to come second, because it takes the templates and index names as already proven.
 * Both return 0 or a status, and put a message in the caller's text when they find damage.
 */
#include "vmx_schema.h"

#include <sqlite3.h>

#include <map>
#include <optional>
#include <vector>

#include "vmx.h"

namespace vmx {

namespace vmx_schema_impl {

// NULL stays distinct from an empty text, which the comparison of stored SQL depends on. The text
// is fetched before its length because sqlite3_column_text may convert the value, and the byte
// count must be that of the converted form.
std::optional<std::string> testo_di(sqlite3_stmt* s, int c) {
    if (sqlite3_column_type(s, c) == SQLITE_NULL) return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return std::string(p ? p : "", std::size_t(sqlite3_column_bytes(s, c)));
}

// Equality covers all three members, so an index with the right name but on another table, or with
// different SQL, does not match. An absent SQL text equals only another absent one.
struct Oggetto {
    std::string tipo, tabella;
    std::optional<std::string> sql;
    bool operator==(const Oggetto&) const = default;
};

// The aggregate vmx_impronta(a, b): the count of its rows and the sum, modulo
// 2^64, of a 64-bit hash of each pair of texts, as a text "count:sum".
struct Impronta {
    // No constructor runs for this: SQLite hands the aggregate zero-filled memory, so the members
    // must stay plain data whose starting value is all zeros.
    std::uint64_t righe = 0, somma = 0;
};
void impronta_passo(sqlite3_context* c, int, sqlite3_value** v) {
    auto* imp = static_cast<Impronta*>(sqlite3_aggregate_context(c, sizeof(Impronta)));
    if (!imp) return;
    std::uint64_t h = 1469598103934665603ull; // FNV-1a over both texts and a separator
    for (int i = 0; i < 2; ++i) {
        const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v[i]));
        const int n = sqlite3_value_bytes(v[i]);
        for (int k = 0; k < n; ++k) {
            h ^= p[k];
            h *= 1099511628211ull;
        }
        // A byte can never flip bit 8, so the separator cannot be mistaken for text: the pairs
        // ("ab", "c") and ("a", "bc") feed the same bytes but hash differently.
        h ^= 0x100u + unsigned(i);
        h *= 1099511628211ull;
    }
    imp->righe++;
    // Unsigned addition wraps and ignores order, so a table scan and an index scan agree whatever
    // order they visit the rows in.
    imp->somma += h;
}
void impronta_fine(sqlite3_context* c) {
    // Asking for 0 bytes allocates nothing, so an aggregate that saw no rows gets null here and
    // yields "0:0". An empty table and its empty index therefore compare equal.
    auto* imp = static_cast<Impronta*>(sqlite3_aggregate_context(c, 0));
    const std::string t = imp ? std::to_string(imp->righe) + ":" + std::to_string(imp->somma) : "0:0";
    sqlite3_result_text(c, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
}

} // namespace vmx_schema_impl

namespace si = vmx_schema_impl;

// Inner quotes are doubled, so a"b becomes "a""b" and a name cannot end its quoting early.
std::string tra_virgolette(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + '"';
}

// Callers come here only after a call did not give what they needed, so a code that maps to VMX_OK
// is turned into a disk error rather than reported as success.
std::int16_t stato_di(int rc) {
    const std::int16_t st = VmxStatoSqlite(rc);
    return st == VMX_OK ? VMX_ERRORE_DISCO : st;
}

// SQLite keeps the text of a CREATE statement without the schema prefix, and verifica_schema
// compares it character by character. Changing even the spacing in this or the next two builders
// would make databases already created fail the check.
std::string sql_catalogo(const std::string& schema) {
    return "CREATE TABLE " + schema + "vmx_file(nome TEXT PRIMARY KEY, chiave INTEGER, terzo INTEGER, tmpl TEXT)";
}

std::string sql_tabella(const std::string& schema, const std::string& tabella, int indici) {
    std::string sql = "CREATE TABLE " + schema + tra_virgolette(tabella) + "(k TEXT PRIMARY KEY NOT NULL, r BLOB NOT NULL";
    for (int i = 1; i <= indici; ++i)
        sql += ", i" + std::to_string(i) + " TEXT NOT NULL";
    return sql + ") WITHOUT ROWID";
}

std::string sql_indice(const std::string& schema, const std::string& tabella, int i) {
    // The schema goes before the index name only, as SQLite's grammar requires; the table is
    // looked up in the same database. Ending with k lets the index alone supply both values that
    // verifica_indici hashes.
    return "CREATE INDEX " + schema + tra_virgolette(tabella + "_i" + std::to_string(i)) + " ON " +
           tra_virgolette(tabella) + "(i" + std::to_string(i) + ", k)";
}

std::int16_t verifica_schema(sqlite3* db, const std::string& schema, std::string& testo, bool* vuoto) {
    if (vuoto) *vuoto = false;
    std::map<std::string, si::Oggetto> presenti;
    {
        Istruzione q(db, "SELECT name, type, tbl_name, sql FROM " + schema + ".sqlite_master");
        if (!q.s) return stato_di(sqlite3_errcode(db));
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW)
            presenti[si::testo_di(q.s, 0).value_or("")] = {si::testo_di(q.s, 1).value_or(""), si::testo_di(q.s, 2).value_or(""),
                                                       si::testo_di(q.s, 3)};
        if (rc != SQLITE_DONE) return stato_di(rc);
    }
    if (presenti.empty()) {
        if (vuoto) *vuoto = true;
        return VMX_OK;
    }
    // What the library makes: its catalogue, then what the catalogue names.
    std::map<std::string, si::Oggetto> attesi;
    attesi["vmx_file"] = {"table", "vmx_file", sql_catalogo("")};
    // SQLite makes this index itself for the catalogue's text primary key and stores no SQL for
    // it. The data tables need no such entry, being WITHOUT ROWID.
    attesi["sqlite_autoindex_vmx_file_1"] = {"index", "vmx_file", std::nullopt};
    const auto catalogo = presenti.find("vmx_file");
    if (catalogo == presenti.end() || catalogo->second != attesi["vmx_file"]) {
        testo = "non è un archivio del programma";
        return VMX_FILE_DANNEGGIATO;
    }
    {
        Istruzione q(db, "SELECT nome, tmpl FROM " + schema + ".vmx_file");
        if (!q.s) return stato_di(sqlite3_errcode(db));
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            const std::string nome = si::testo_di(q.s, 0).value_or("");
            std::vector<Campo> campi;
            if (!analizza_template(si::testo_di(q.s, 1).value_or(""), campi)) {
                testo = "descrizione non valida del file " + nome;
                return VMX_FILE_DANNEGGIATO;
            }
            // The template decides how many indexes are expected: with two, file X must have table
            // X with columns i1 and i2, plus indexes X_i1 and X_i2.
            const int indici = numero_indici(campi);
            attesi[nome] = {"table", nome, sql_tabella("", nome, indici)};
            for (int i = 1; i <= indici; ++i)
                attesi[nome + "_i" + std::to_string(i)] = {"index", nome, sql_indice("", nome, i)};
        }
        if (rc != SQLITE_DONE) return stato_di(rc);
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

std::int16_t verifica_indici(sqlite3* db, const std::string& schema, std::string& testo) {
    sqlite3_create_function_v2(db, "vmx_impronta", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                               nullptr, si::impronta_passo, si::impronta_fine, nullptr);
    std::vector<std::pair<std::string, int>> file; // with their secondary indexes
    {
        // Only files whose table exists are read, since verifica_schema lets a catalogue entry
        // without its table pass.
        Istruzione q(db, "SELECT nome, tmpl FROM " + schema + ".vmx_file WHERE nome IN (SELECT name FROM " + schema +
                                 ".sqlite_master WHERE type = 'table')");
        if (!q.s) return stato_di(sqlite3_errcode(db));
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            std::vector<Campo> campi;
            analizza_template(si::testo_di(q.s, 1).value_or(""), campi);
            const int indici = numero_indici(campi);
            if (indici) file.emplace_back(si::testo_di(q.s, 0).value_or(""), indici);
        }
        if (rc != SQLITE_DONE) return stato_di(rc);
    }
    // Reads the first row only, which is enough here: an aggregate query without GROUP BY returns
    // exactly one row, even over an empty table.
    const auto righe = [&](const std::string& sql, std::vector<std::string>& valori) -> std::int16_t {
        Istruzione q(db, sql);
        if (!q.s) return stato_di(sqlite3_errcode(db));
        const int rc = sqlite3_step(q.s);
        if (rc != SQLITE_ROW) return stato_di(rc);
        valori.clear();
        for (int c = 0; c < sqlite3_column_count(q.s); ++c)
            valori.push_back(si::testo_di(q.s, c).value_or(""));
        return VMX_OK;
    };
    for (const auto& [nome, indici] : file) {
        const std::string t = schema + "." + tra_virgolette(nome);
        // Every index's pairs from one pass over the table.
        std::string sql = "SELECT ";
        for (int i = 1; i <= indici; ++i)
            sql += std::string(i > 1 ? ", " : "") + "vmx_impronta(i" + std::to_string(i) + ", k)";
        std::vector<std::string> dalla_tabella, dall_indice;
        // The record named, so that the rows come from the table itself: an
        // index holding the columns asked for would be read in its place.
        if (const std::int16_t st = righe(sql + " FROM " + t + " NOT INDEXED WHERE typeof(r) <> ''", dalla_tabella))
            return st;
        for (int i = 1; i <= indici; ++i) {
            const std::string indice = nome + "_i" + std::to_string(i);
            // INDEXED BY makes the statement fail to prepare if that index cannot be used, so the
            // fingerprint never comes silently from the table instead.
            if (const std::int16_t st = righe("SELECT vmx_impronta(i" + std::to_string(i) + ", k) FROM " + t +
                                                  " INDEXED BY " + tra_virgolette(indice),
                                              dall_indice))
                return st;
            // Indexes count from 1 and result columns from 0, so i1 is compared with column 0. The
            // whole "count:sum" text must match, so a missing entry shows in the count and a
            // changed key in the sum.
            if (dall_indice[0] != dalla_tabella[std::size_t(i - 1)]) {
                testo = "indice " + indice + " fuori passo con la sua tabella";
                return VMX_FILE_DANNEGGIATO;
            }
        }
    }
    return VMX_OK;
}

} // namespace vmx
