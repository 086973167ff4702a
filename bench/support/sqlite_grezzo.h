#pragma once
// The floor the project is measured against: the same rows read and written
// with plain SQLite, on a connection of its own, through prepared statements,
// with the rollback journal and full synchronisation the data folder uses,
// each stored record's fields found by walking its bytes. Nothing of the
// program's record library or records is used on the measured path.

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace bench::grezzo {

// A prepared statement, reset after each use.
class Istruzione {
public:
    Istruzione(sqlite3* db, const std::string& sql);
    ~Istruzione();
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;

    void testo(int i, std::string_view s) { sqlite3_bind_text(st_, i, s.data(), int(s.size()), SQLITE_STATIC); }
    void blob(int i, std::string_view b) { sqlite3_bind_blob(st_, i, b.data(), int(b.size()), SQLITE_STATIC); }
    // SQLITE_ROW, SQLITE_DONE or an error (which ends the program: the floor must not fail quietly).
    int passo();
    void reset() { sqlite3_reset(st_); }
    // Runs a statement that returns no row, then resets it.
    void esegui();
    std::string_view colonna_testo(int c) const;
    std::string_view colonna_blob(int c) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// The management's database as "main", the condominium's as "c" and, when
// given, the next management's as "n".
class Connessione {
public:
    Connessione(const QString& gestione, const QString& condominio, const QString& successiva = {});
    ~Connessione();
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    sqlite3* db() const { return db_; }
    void esegui(const char* sql);

private:
    sqlite3* db_ = nullptr;
};

// The databases of the current condominium and management (and of the next
// one): cartella_dati, codice_condominio, codice_gestione.
QString database_gestione();
QString database_condominio();
QString database_gestione_successiva();

// Where each field of a stored record starts, from the file's template: a
// text is a varint length and its bytes, the numbers little-endian.
class Tracciato {
public:
    explicit Tracciato(const char* tmpl);
    // The start of every field (of its first element) up to field `fino_a`
    // (all: -1); false when the bytes do not match.
    bool inizi(std::string_view r, std::vector<std::uint32_t>& out, int fino_a = -1) const;
    int campi() const { return int(campi_.size()); }

private:
    struct Campo {
        char tipo; // '$', '%', '&', '#'
        int elementi;
    };
    std::vector<Campo> campi_;
};

// Reads at a position found by Tracciato.
std::string_view testo_in(std::string_view r, std::uint32_t posizione);
inline double doppio_in(std::string_view r, std::uint32_t posizione) {
    double d;
    std::memcpy(&d, r.data() + posizione, 8);
    return d;
}
inline std::int16_t intero_in(std::string_view r, std::uint32_t posizione) {
    std::int16_t v;
    std::memcpy(&v, r.data() + posizione, 2);
    return v;
}
inline std::int32_t intero32_in(std::string_view r, std::uint32_t posizione) {
    std::int32_t v;
    std::memcpy(&v, r.data() + posizione, 4);
    return v;
}

// A record in the stored encoding, field by field.
class Codifica {
public:
    Codifica& testo(std::string_view s);
    Codifica& int16(std::int16_t v) { return grezzo(&v, 2); }
    Codifica& int32(std::int32_t v) { return grezzo(&v, 4); }
    Codifica& dbl(double v) { return grezzo(&v, 8); }
    const std::string& dati() const { return b_; }
    void clear() { b_.clear(); }

private:
    Codifica& grezzo(const void* p, std::size_t n) {
        b_.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string b_;
};

// Days from 1 January 1970 of a "yyyymmdd" date; false when it is not a date.
bool giorni_da_testo(std::string_view aaaammgg, std::int64_t& giorni);

} // namespace bench::grezzo
