#pragma once
// Whole-database work for the maintenance windows: a consistent image of a
// database for an archive or a copy, checks of a database file, and the
// rebuild of one data file's indexes. Each call opens a connection of its own
// and closes it before returning, so these calls touch none of the library's
// shared state: a worker thread may make them while the rest of the program
// goes on (the shared connection stays on its own thread).
//
// Databases are named by their file path ("<dir>/00703.ISD"), data files by
// their database and table, as the resolver places them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vmx.h"

namespace vmx {

// The bytes of a database file as they stand between two commits.
struct Immagine {
    Immagine() = default;
    Immagine(Immagine&& o) noexcept : dati(o.dati), dimensione(o.dimensione) {
        o.dati = nullptr;
        o.dimensione = 0;
    }
    Immagine& operator=(Immagine&& o) noexcept;
    Immagine(const Immagine&) = delete;
    Immagine& operator=(const Immagine&) = delete;
    ~Immagine();
    // Hands the bytes over (to be freed with VmxLiberaImmagine).
    unsigned char* cedi() {
        auto* p = dati;
        dati = nullptr;
        dimensione = 0;
        return p;
    }
    unsigned char* dati = nullptr;
    std::int64_t dimensione = 0;
};
void VmxLiberaImmagine(unsigned char* dati);

// Takes a consistent image of a database: read inside one read transaction,
// so that no commit of another process or thread is seen half-way. A journal
// left by a writer that crashed is rolled back first, as any reader would.
// 13 when the file is missing, 23 when it is not a database.
std::int16_t VmxIstantanea(const std::string& database, Immagine& immagine);

// Gives the database of an image an identity of its own (vmx_giornali.cpp),
// for a copy that becomes another database: the journals of the one are then
// never taken for the other's. Nothing for an image that is not a database.
void VmxNuovaIdentita(Immagine& immagine);

// A quick structural check of a database (SQLite's quick_check), or of one
// data file of it and its indexes when `tabella` is given: 0 when good; 23
// with the first complaint in `testo`; 13 when the data file is missing.
std::int16_t VmxControlloRapido(const std::string& database, std::string& testo,
                                const std::string& tabella = {});

// The whole check of a database file before it is trusted (a copy, a
// restored file): SQLite's integrity check, the library's catalogue with every
// data file of `file` in it, then every data file's template, every record
// against its template and every index key against its record. A file without
// the catalogue (an empty or truncated one reads as an empty database) fails.
// 0 when good; 23 (damaged), 28 (a record not matching its template) or 13
// (missing) with a short description in `testo`.
std::int16_t VmxVerificaDatabase(const std::string& database, const std::vector<std::string>& file,
                                 std::string& testo);

// Rolls back what a writer that crashed left in a database's journal, as
// the first read of the file would (a commit over several databases rolls
// back or not as its master journal says), so that the file can be moved
// without its journal. 0 when done or when there was no journal.
std::int16_t VmxAnnullaGiornale(const std::string& database);

// Rebuilds one data file in one write transaction, taken in the library's
// writer order: its indexes are built afresh (REINDEX), each record's index
// keys are recomputed from the record, every record must match the
// template, and the table and its indexes pass the integrity check. 0 when
// all is well; 13 when the database or the data file is missing; 26 when
// another workstation held the data past the wait bound; 23 or 28 with a
// short description in `testo` when damage remains.
std::int16_t VmxRicostruisci(const std::string& database, const std::string& tabella, std::string& testo);

} // namespace vmx
