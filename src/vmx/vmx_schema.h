#pragma once
// The schema objects the library makes in a database, and the check that a
// database holds those and nothing else. A trigger, a view, another table or
// index that some other program added would act on the library's writes
// (a trigger deleting a file's records at each posting) or stand for data the
// library never wrote: such a database is not used.

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace vmx {

// What the library's files that speak SQL share: a statement finalized with
// its scope, a name quoted for SQL, and the status of a failed SQLite call
// (never 0).
struct Istruzione {
    sqlite3_stmt* s = nullptr;
    Istruzione(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;
    ~Istruzione() {
        if (s) sqlite3_finalize(s);
    }
    explicit operator bool() const { return s != nullptr; }
};
std::string tra_virgolette(const std::string& s);
std::int16_t stato_di(int rc);

// The statements that make the catalogue, a data file's table with its
// `indici` secondary index columns, and its i-th index. `schema` is the
// attached database's name followed by "." when making it, empty for the text
// SQLite keeps of it.
std::string sql_catalogo(const std::string& schema);
std::string sql_tabella(const std::string& schema, const std::string& tabella, int indici);
std::string sql_indice(const std::string& schema, const std::string& tabella, int i);

// Whether the database `schema` of connection `db` ("main", "d3") holds what
// the library makes and nothing else: its catalogue and, for each data file
// the catalogue names, its table and indexes as the library makes them (a
// data file whose table is gone altogether is left to the opening of that
// file, which finds it damaged). 0
// also for an empty schema (`vuoto` then true); VMX_FILE_DANNEGGIATO with the
// first object out of place named in `testo`; another status when the schema
// cannot be read.
std::int16_t verifica_schema(sqlite3* db, const std::string& schema, std::string& testo, bool* vuoto = nullptr);

// Whether every secondary index of every data file of the database holds
// exactly its table's rows: a record missing from an index is found by no
// look-up on it, an entry without its record lists what is not there. The
// index key and primary key of each row, read from the table, against those
// the index holds, summed as hashes (index order does not matter) with their
// count: a table scan and an index scan each, cheaper than SQLite's integrity
// check, which looks each row up in each index. 0 when they agree;
// VMX_FILE_DANNEGGIATO naming the index in `testo`; another status when the
// database cannot be read. The schema must have passed verifica_schema.
std::int16_t verifica_indici(sqlite3* db, const std::string& schema, std::string& testo);

} // namespace vmx
