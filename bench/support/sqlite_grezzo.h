#pragma once
// The floor the project is measured against: the same rows read and written
// with plain SQLite, on a connection of its own, through prepared statements,
// with the rollback journal and full synchronisation the data folder uses,
// each stored record's fields found by walking its bytes. Nothing of the
// program's record library or records is used on the measured path.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench::grezzo {

// A prepared statement, reset after each use.
class Istruzione {
public:
    Istruzione(sqlite3* db, const std::string& sql);
    ~Istruzione();
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;

    // An empty text is bound as one, never as NULL.
    void testo(int i, std::string_view s) {
        sqlite3_bind_text(st_, i, s.data() ? s.data() : "", int(s.size()), SQLITE_STATIC);
    }
    void blob(int i, std::string_view b) {
        sqlite3_bind_blob(st_, i, b.data(), int(b.size()), SQLITE_STATIC);
    }
    // SQLITE_ROW, SQLITE_DONE or an error (which ends the program: the floor must not fail quietly).
    int passo();
    void reset() { sqlite3_reset(st_); }
    // Runs a statement that returns no row, then resets it.
    void esegui();
    std::string_view colonna_testo(int c) const;
    std::string_view colonna_blob(int c) const;
    std::int64_t colonna_intero(int c) const { return sqlite3_column_int64(st_, c); }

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
    // A record of empty texts (but those given, by field) and zero numbers.
    std::string vuoto(std::initializer_list<std::pair<int, std::string_view>> testi = {}) const;
    // The index columns of a record, as the library stores them: each indexed
    // text's first characters, in order; false when the bytes do not match.
    bool chiavi_indice(std::string_view r, std::vector<std::string_view>& out) const;
    int indici() const { return indici_; }

private:
    struct Campo {
        char tipo; // '$', '%', '&', '#'
        int elementi;
        int larghezza_indice; // 0: not indexed
    };
    int indici_ = 0;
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
    Codifica& grezzo(const void* p, std::size_t n) {
        b_.append(static_cast<const char*>(p), n);
        return *this;
    }

private:
    std::string b_;
};

// The template of a record type, read once.
template <class R> const Tracciato& tracciato_di() {
    static const Tracciato t(R::info.tmpl);
    return t;
}

// One read transaction over the current management's and condominium's
// databases (and the next management's as "n", when asked), from its opening
// to its end.
struct Lettura {
    Connessione c;
    explicit Lettura(bool successiva = false);
    ~Lettura();
    Lettura(const Lettura&) = delete;
    Lettura& operator=(const Lettura&) = delete;
};

// A stored record met by a scan: its key, its bytes and where its fields start.
struct Letto {
    std::string_view chiave, r, valore_indice;
    const std::vector<std::uint32_t>& inizi;

    std::string_view testo(int campo) const { return testo_in(r, inizi[std::size_t(campo)]); }
    double doppio(int campo) const { return doppio_in(r, inizi[std::size_t(campo)]); }
    std::int16_t intero(int campo) const { return intero_in(r, inizi[std::size_t(campo)]); }
};

// Every record of a stored file ("main.mc", "c.spe") in the order of its key
// (indice 0) or of its index `indice`, from the value `da` of that index on,
// each record's fields found up to `fino_a` (all: -1); `f` returns false to
// stop. A record that does not match its template ends the program. The
// number of records `f` took (returned true for).
std::int64_t scorri(Connessione& c, const std::string& tabella, const Tracciato& t,
                    const std::function<bool(const Letto&)>& f, int indice = 0, std::string_view da = {},
                    int fino_a = -1);

// The writes of a stored file as the record library makes them: the key, the
// record and its index columns; `modo` as the library's: 0 inserts or
// replaces, 1 inserts, 2 updates. A failed write ends the program.
class Scrittore {
public:
    Scrittore(Connessione& c, const std::string& tabella, const Tracciato& t, int modo);
    void scrivi(std::string_view chiave, std::string_view record);

private:
    const Tracciato& t_;
    Istruzione q_;
    std::vector<std::string_view> chiavi_;
};

// A write transaction over the current management's and condominium's
// databases (the library's reads let go first, as a writer of the program
// would wait for them): all of it lands at fine(), or none.
struct Scrittura {
    Connessione c;
    bool finita = false;
    Scrittura();
    ~Scrittura();
    void fine();
    Scrittura(const Scrittura&) = delete;
    Scrittura& operator=(const Scrittura&) = delete;
};

// The read of one record by key of a stored file ("main.pp").
class PerChiave : public Istruzione {
public:
    PerChiave(Connessione& c, const std::string& tabella)
        : Istruzione(c.db(), "SELECT r FROM " + tabella + " WHERE k = ?1") {}
};

// The record stored under key `k`, for a statement "SELECT r FROM … WHERE k = ?1";
// false when there is none.
bool leggi_record(Istruzione& q, std::string_view k, std::string* record = nullptr);
// The same where the record must be there (a missing one ends the program).
std::string record_di(Istruzione& q, std::string_view k);

// The program's counters ("pr"), read and written raw: the last number each
// handed out, and the eight-digit key of a number.
class Contatori {
public:
    explicit Contatori(Connessione& c);
    std::int32_t ultimo(std::string_view nome);
    void scrivi(std::string_view nome, std::int32_t n);
    std::string_view chiave(std::int32_t n);

private:
    Istruzione leggi_;
    Scrittore scrivi_;
    std::string record_;
    char chiave_[16];
};

// Where a record's field `campo` starts (a record that does not match ends the program).
std::uint32_t inizio(const Tracciato& t, std::string_view r, int campo);
// Writes a number in place.
template <class T> void metti(std::string& r, std::uint32_t posizione, T v) {
    std::memcpy(r.data() + posizione, &v, sizeof v);
}

// How many rows each of `tabelle` ("main.sd") holds, and how many `f` adds to each.
std::vector<std::int64_t> righe(const std::vector<std::string>& tabelle);
std::vector<std::int64_t> aggiunte(const std::vector<std::string>& tabelle, const std::function<void()>& f);

// Every record read with its fields found, nothing kept; how many.
// Those of the index values that start with `prefisso` only, when one is given.
std::int64_t leggi_tutto(Connessione& c, const std::string& tabella, const Tracciato& t, int indice = 0,
                         std::string_view prefisso = {});
// Whether the raw read of `tabella` meets as many records, and at least one,
// as the record library finds in `file`: the floor reads what the project does.
bool stessi_record(Connessione& c, const std::string& tabella, const Tracciato& t, const QString& file,
                   int indice = 0, std::string_view prefisso = {});

// A stored file of the current management ("main.pp"), condominium ("c.tab")
// or next management ("n.sf") read in the order of an index.
struct Fonte {
    const char* tabella;
    const Tracciato* t;
    int indice = 0;
    std::string_view prefisso = {}; // only the index values that start with it
};
// The record library's name of such a file.
QString file_di(const std::string& tabella);
// stessi_record for each, in one read transaction.
bool stessi_record(const std::vector<Fonte>& fonti);
// Each read raw, in one read transaction; how many records in all.
std::int64_t leggi_tutte(const std::vector<Fonte>& fonti);
// The project's `progetto` against the raw read of `fonti` (bench::confronta,
// the records read being the size), once the floor is seen to meet the
// records the library finds; the run is skipped when it does not.
void confronta_letture(benchmark::State& s, const std::string& nome, const std::vector<Fonte>& fonti,
                       const std::function<void()>& progetto);

// Days from 1 January 1970 of a "yyyymmdd" date; false when it is not a date.
bool giorni_da_testo(std::string_view aaaammgg, std::int64_t& giorni);

} // namespace bench::grezzo
