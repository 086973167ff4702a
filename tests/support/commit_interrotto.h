#pragma once
// A process killed inside a commit over several databases, at a chosen step:
// a file layer put over SQLite's default one that counts, from the creation
// of the next master journal on, every write, sync, truncation and removal of
// a file, and kills the process (SIGKILL, as a crash would) just before the
// step asked for. Called in a child process before it opens any data file.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

// With 0 it only counts.
void uccidi_nel_commit(int passo);
// The same layer counts what SQLite reads of each file (by the path it
// opened it at), from now on: what a start reads of a large year.
struct LettureSqlite {
    long chiamate = 0;
    long long byte = 0;
};
void conta_letture_sqlite();
const std::map<std::string, LettureSqlite>& letture_sqlite();
// The same, the step (a write) failing as on a full disk instead.
void riempi_nel_commit(int passo);
// The steps counted since.
int passi_contati();

// A shared folder on a slow network, for the process from now on: every
// open and removal of a journal or of its master waits `ms` milliseconds
// first, widening the moments in which another workstation may
// act on the same files. Put over the file layer in use.
void rallenta_giornali(int ms);

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> file_della_cartella(const std::filesystem::path& cartella);
// Puts a folder back to the files given: the others are removed.
void rimetti_cartella(const std::filesystem::path& cartella, const std::map<std::string, std::string>& file);

// What each database of a folder holds ("00101.ISD" -> its tables' rows, in
// order), read with a connection of its own; "" for a file SQLite cannot read.
std::map<std::string, std::string> contenuto_database(const std::filesystem::path& cartella);
// What a commit killed half-way still leaves in a folder: journals SQLite
// would roll back (their header written) and masters none of whose journals
// is in the folder any more.
std::vector<std::string> resti_del_commit(const std::filesystem::path& cartella);
// SQLite's integrity check of a database file: "ok", or its first complaint.
std::string controllo_integrita(const std::filesystem::path& database);

// What another program's interrupted work on a copy of `database` leaves
// beside it, made in a scratch folder by child processes (this process's
// data files are closed first: see postazione_prova.h):
// - the hot journal of a commit deleting every row of every table of the
//   copy together with a write into a second database (so that a master
//   ties them), killed at the first step after which the journal is hot and
//   the copy partly written; empty when no step leaves one;
std::string giornale_caldo(const std::filesystem::path& database);
// - the WAL and its shared memory of the same deletion in WAL mode, the
//   process killed before it checkpoints.
std::pair<std::string, std::string> wal_di_altri(const std::filesystem::path& database);

// Damage a failing disk leaves: byte `posizione` of the key `chiave` of a row
// of a data file's table (one page, as a small file's is) set to `byte` in
// the row itself, its indexes still holding the old key. SQLite's quick
// check sees nothing. A test failure when the row is not found.
void cambia_chiave_nella_tabella(const std::filesystem::path& database, const std::string& tabella,
                                 const std::string& chiave, std::size_t posizione, char byte);

// Journals as another account could write them, from what it can read:
// - one SQLite would play into a database that is now `ora`, putting back
//   the pages of `voluto` (the same database before some writes): page 1 as
//   the journal of a commit in hand holds it, with the database's identity
//   and its change counter one below the database's, then every page that
//   differs (`voluto` = `ora`: page 1 alone);
std::string giornale_falso(const std::string& ora, const std::string& voluto);
// - the end of one that names the master `master`, as SQLite writes it: the
//   name, its length, its sum and the journal's magic number.
std::string coda_che_nomina(const std::string& master);
// The master a journal names (its bare name), read from its end; empty when none.
std::string master_nominato(const std::string& giornale);
