/*
 * Puts layers between SQLite and its default file layer, so that a test can end the process or
 * fail a write at a chosen step of a commit across several databases, count reads, or delay
 * journals. Each layer registers itself as the default, so only connections opened afterwards,
 * without naming another layer, pass through it. uccidi_nel_commit arms the step and resets the
 * count, and the count starts when SQLite creates the super-journal of such a commit. The rest
 * saves, restores and compares folders of databases, and produces journals, WAL files and altered
 * keys, either by running SQLite in a child that is killed or by writing the bytes of its formats
 * directly. The state is global and has no lock.
 */
#include "commit_interrotto.h"

#include "postazione_prova.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Named: the test support is built as one unit.
namespace commit_interrotto_impl {

// The layer that was the default when installa ran; every call ends there. Null means not
// installed yet.
sqlite3_vfs* sotto = nullptr;
sqlite3_vfs strato{};
// The step to fail, counted from 1. With 0 no step matches, since passi is raised before it is
// compared: the commit runs whole and passi_contati tells how many steps it had.
int passo_fatale = 0;
int passi = 0;
// Raised by apri when the super-journal is created, lowered only by uccidi_nel_commit: until then
// the steps of later transactions are counted too.
bool contando = false;
bool pieno = false; // the step fails as on a full disk, rather than ending the process

// Whether this step fails (the process is killed instead, unless `pieno`).
bool passo() {
    // Called before the operation is passed on, so the fatal step itself is not done: with
    // passo_fatale 3, steps 1 and 2 reach the disk and the process dies ahead of the third. With
    // `pieno` only that one step fails, as step 4 no longer matches.
    if (!contando || ++passi != passo_fatale) return false;
    if (!pieno) kill(getpid(), SIGKILL);
    return true;
}

// Looked at when a file is opened: one already open stays uncounted.
bool contando_letture = false;
std::map<std::string, LettureSqlite> letture; // by path: its nodes stay where they are

// What SQLite holds as its sqlite3_file. `base` must stay the first member, because the pointer
// SQLite passes is cast back to File; the real layer's own file object lies in the same block,
// right after this struct.
struct File {
    sqlite3_file base;
    sqlite3_file* vero;
    LettureSqlite* letture; // when they are counted
};
sqlite3_file* vero(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->vero;
}

int chiudi(sqlite3_file* f) {
    return vero(f)->pMethods->xClose(vero(f));
}
int leggi(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    // Adds the bytes asked for, not those obtained: a read that runs past the end of the file
    // counts in full.
    if (LettureSqlite* l = reinterpret_cast<File*>(f)->letture) {
        l->chiamate++;
        l->byte += n;
    }
    return vero(f)->pMethods->xRead(vero(f), b, n, o);
}
int scrivi(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    // The only step that turns a failure into an error for SQLite; truncations, syncs and
    // deletions count, and can end the process, but under `pieno` they are still carried out.
    if (passo()) return SQLITE_FULL;
    return vero(f)->pMethods->xWrite(vero(f), b, n, o);
}
int tronca(sqlite3_file* f, sqlite3_int64 n) {
    passo();
    return vero(f)->pMethods->xTruncate(vero(f), n);
}
int sincronizza(sqlite3_file* f, int flags) {
    passo();
    return vero(f)->pMethods->xSync(vero(f), flags);
}
int dimensione(sqlite3_file* f, sqlite3_int64* n) {
    return vero(f)->pMethods->xFileSize(vero(f), n);
}
int blocca(sqlite3_file* f, int l) {
    return vero(f)->pMethods->xLock(vero(f), l);
}
int sblocca(sqlite3_file* f, int l) {
    return vero(f)->pMethods->xUnlock(vero(f), l);
}
int riservato(sqlite3_file* f, int* r) {
    return vero(f)->pMethods->xCheckReservedLock(vero(f), r);
}
int controllo(sqlite3_file* f, int op, void* a) {
    return vero(f)->pMethods->xFileControl(vero(f), op, a);
}
int settore(sqlite3_file* f) {
    return vero(f)->pMethods->xSectorSize(vero(f));
}
int caratteristiche(sqlite3_file* f) {
    return vero(f)->pMethods->xDeviceCharacteristics(vero(f));
}

// Version 1: no memory mapping and no shared memory, which the rollback journal does not use.
const sqlite3_io_methods metodi = {1,      chiudi,  leggi,     scrivi,    tronca,  sincronizza,    dimensione,
                                   blocca, sblocca, riservato, controllo, settore, caratteristiche};

// Opens through the layer below and puts this layer's methods in front. The block `f` is SQLite's,
// szOsFile bytes long, which installa makes large enough for both objects.
int apri(sqlite3_vfs*, const char* z, sqlite3_file* f, int flags, int* esito) {
    auto* p = reinterpret_cast<File*>(f);
    p->vero = reinterpret_cast<sqlite3_file*>(p + 1);
    // A file without a name (a temporary one) has no entry. Two openings of the same path add to
    // the same entry.
    p->letture = contando_letture && z ? &letture[z] : nullptr;
    // SQLite makes a super-journal only when a commit spans more than one database file, so a
    // commit of a single database is not counted. The creation itself is no step: the next write,
    // truncation, sync or deletion through this layer, on whichever file, is step 1.
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && (flags & SQLITE_OPEN_CREATE)) contando = true;
    const int rc = sotto->xOpen(sotto, z, p->vero, flags, esito);
    // SQLite calls xClose whenever pMethods is set, even after a failed opening. Left null when
    // the layer below left its own null, so that chiudi is not called on a file that was not set
    // up.
    p->base.pMethods = p->vero->pMethods ? &metodi : nullptr;
    return rc;
}
int cancella(sqlite3_vfs*, const char* z, int s) {
    passo();
    return sotto->xDelete(sotto, z, s);
}
int accedi(sqlite3_vfs*, const char* z, int f, int* r) {
    return sotto->xAccess(sotto, z, f, r);
}
int percorso(sqlite3_vfs*, const char* z, int n, char* o) {
    return sotto->xFullPathname(sotto, z, n, o);
}
int casuale(sqlite3_vfs*, int n, char* o) {
    return sotto->xRandomness(sotto, n, o);
}
int dormi(sqlite3_vfs*, int us) {
    return sotto->xSleep(sotto, us);
}
int ora(sqlite3_vfs*, double* t) {
    return sotto->xCurrentTime(sotto, t);
}
int ora64(sqlite3_vfs*, sqlite3_int64* t) {
    return sotto->xCurrentTimeInt64(sotto, t);
}
int ultimo_errore(sqlite3_vfs*, int n, char* o) {
    return sotto->xGetLastError(sotto, n, o);
}

// The slow folder: the same layer's entry points, each waiting first for a journal's name.
int ritardo_ms = 0;
// The layer under the slow one, which may be `strato`: each wraps whatever was the default when it
// was installed, so the two can be used together.
sqlite3_vfs* sotto_lento = nullptr;
sqlite3_vfs lento{};
// Looks for the two marks anywhere in the path, the folder's name included. Only opening and
// deleting wait: existence checks, and reads and writes on a file already open, go at full speed.
void attendi_se_giornale(const char* z) {
    if (z && ritardo_ms > 0 && (std::strstr(z, "-journal") || std::strstr(z, "-mj")))
        usleep(useconds_t(ritardo_ms) * 1000);
}
int apri_lento(sqlite3_vfs*, const char* z, sqlite3_file* f, int flags, int* esito) {
    attendi_se_giornale(z);
    // `f` goes through untouched, so the layer below sets its own methods on it; that is why this
    // layer needs no file struct and the same szOsFile.
    return sotto_lento->xOpen(sotto_lento, z, f, flags, esito);
}
int cancella_lento(sqlite3_vfs*, const char* z, int s) {
    attendi_se_giornale(z);
    return sotto_lento->xDelete(sotto_lento, z, s);
}
int accedi_lento(sqlite3_vfs*, const char* z, int f, int* r) {
    return sotto_lento->xAccess(sotto_lento, z, f, r);
}
int percorso_lento(sqlite3_vfs*, const char* z, int n, char* o) {
    return sotto_lento->xFullPathname(sotto_lento, z, n, o);
}
int casuale_lento(sqlite3_vfs*, int n, char* o) {
    return sotto_lento->xRandomness(sotto_lento, n, o);
}
int dormi_lento(sqlite3_vfs*, int us) {
    return sotto_lento->xSleep(sotto_lento, us);
}
int ora_lento(sqlite3_vfs*, double* t) {
    return sotto_lento->xCurrentTime(sotto_lento, t);
}
int ora64_lento(sqlite3_vfs*, sqlite3_int64* t) {
    return sotto_lento->xCurrentTimeInt64(sotto_lento, t);
}
int ultimo_errore_lento(sqlite3_vfs*, int n, char* o) {
    return sotto_lento->xGetLastError(sotto_lento, n, o);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string leggi_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace commit_interrotto_impl

// The order matters: uccidi_nel_commit clears `pieno`, so it is set afterwards.
void riempi_nel_commit(int passo) {
    uccidi_nel_commit(passo);
    commit_interrotto_impl::pieno = true;
}

namespace commit_interrotto_impl {
void installa() {
    // Once only: on a second call the default would be `strato` itself, and apri would go on
    // calling itself.
    if (!sotto) {
        sotto = sqlite3_vfs_find(nullptr);
        sqlite3_vfs& v = strato;
        // Version 2 is the one that has xCurrentTimeInt64; SQLite ignores that entry in a version
        // 1 layer.
        v.iVersion = 2;
        v.szOsFile = int(sizeof(File)) + sotto->szOsFile;
        v.mxPathname = sotto->mxPathname;
        v.zName = "commit_interrotto";
        v.xOpen = apri;
        v.xDelete = cancella;
        v.xAccess = accedi;
        v.xFullPathname = percorso;
        v.xRandomness = casuale;
        v.xSleep = dormi;
        v.xCurrentTime = ora;
        v.xCurrentTimeInt64 = ora64;
        v.xGetLastError = ultimo_errore;
        sqlite3_vfs_register(&v, 1);
    }
}
} // namespace commit_interrotto_impl

// To be called before the commit it is for, and again before each further one, since the count
// goes on otherwise. The layer stays registered afterwards; an `n` of 0 leaves it only counting.
void uccidi_nel_commit(int n) {
    namespace c = commit_interrotto_impl;
    c::pieno = false;
    c::installa();
    c::passo_fatale = n;
    c::passi = 0;
    c::contando = false;
}

// To be called before the databases are opened. The totals are not reset, so a test that measures
// one operation compares them before and after it.
void conta_letture_sqlite() {
    commit_interrotto_impl::installa();
    commit_interrotto_impl::contando_letture = true;
}

// The live map, not a copy: its numbers go on growing while the caller holds it.
const std::map<std::string, LettureSqlite>& letture_sqlite() {
    return commit_interrotto_impl::letture;
}

// Calling it again only changes the wait; 0 ends the waiting, with the layer still in place.
void rallenta_giornali(int ms) {
    namespace c = commit_interrotto_impl;
    if (!c::sotto_lento) {
        c::sotto_lento = sqlite3_vfs_find(nullptr);
        sqlite3_vfs& v = c::lento;
        v.iVersion = 2;
        v.szOsFile = c::sotto_lento->szOsFile;
        v.mxPathname = c::sotto_lento->mxPathname;
        v.zName = "giornali_lenti";
        v.xOpen = c::apri_lento;
        v.xDelete = c::cancella_lento;
        v.xAccess = c::accedi_lento;
        v.xFullPathname = c::percorso_lento;
        v.xRandomness = c::casuale_lento;
        v.xSleep = c::dormi_lento;
        v.xCurrentTime = c::ora_lento;
        v.xCurrentTimeInt64 = c::ora64_lento;
        v.xGetLastError = c::ultimo_errore_lento;
        sqlite3_vfs_register(&v, 1);
    }
    c::ritardo_ms = ms;
}

int passi_contati() {
    return commit_interrotto_impl::passi;
}

// Takes the regular files of the folder itself, not those in its subfolders, by bare name and with
// all their bytes in memory.
std::map<std::string, std::string> file_della_cartella(const fs::path& cartella) {
    std::map<std::string, std::string> file;
    for (const auto& e : fs::directory_iterator(cartella))
        if (e.is_regular_file())
            file[e.path().filename().string()] = commit_interrotto_impl::leggi_file(e.path());
    return file;
}

// Files made since are removed first: a journal left beside a restored database could be taken by
// SQLite for its own and rolled back into it. Subfolders are left alone.
void rimetti_cartella(const fs::path& cartella, const std::map<std::string, std::string>& file) {
    for (const auto& e : fs::directory_iterator(cartella))
        if (e.is_regular_file() && !file.count(e.path().filename().string())) fs::remove(e.path());
    for (const auto& [nome, byte] : file) {
        std::ofstream f(cartella / nome, std::ios::binary | std::ios::trunc);
        f.write(byte.data(), std::streamsize(byte.size()));
    }
}

namespace commit_interrotto_impl {
// Ends each column with 0x1f and each row with 0x1e: a row (1, 'ab') becomes 1, 0x1f, ab, 0x1f,
// 0x1e. A NULL and an empty text come out alike.
std::string righe(sqlite3* db, const std::string& sql) {
    std::string testo;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return "\x01errore";
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // The blob is asked for before its length, since asking can convert the value; numbers
            // come as their text. An empty value gives a null pointer, replaced by an empty string
            // of length 0.
            const auto* v = static_cast<const char*>(sqlite3_column_blob(s, c));
            testo.append(v ? v : "", std::size_t(sqlite3_column_bytes(s, c)));
            testo += '\x1f';
        }
        testo += '\x1e';
    }
    sqlite3_finalize(s);
    // The loop ends both at the last row and on an error; rc tells them apart, so that a reading
    // cut short does not pass for a whole table.
    return rc == SQLITE_DONE ? testo : testo + "\x01errore";
}
} // namespace commit_interrotto_impl

// Compares databases by what they hold rather than by their bytes: tables go by name and rows by
// their first column, so the layout of the pages does not matter. A database that does not open
// stays in the map with an empty text.
std::map<std::string, std::string> contenuto_database(const fs::path& cartella) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(cartella)) {
        if (e.path().extension() != ".ISD") continue;
        sqlite3* db = nullptr;
        std::string testo;
        // Opened for writing although it only reads: SQLite must be able to roll back a journal
        // left by an interrupted commit before the rows are read. Without the create flag, a
        // missing file is not made.
        if (sqlite3_open_v2(e.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            std::vector<std::string> tabelle;
            if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                                   -1, &s, nullptr) == SQLITE_OK)
                while (sqlite3_step(s) == SQLITE_ROW)
                    tabelle.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
            for (const auto& t : tabelle)
                testo += t + "\n" +
                         commit_interrotto_impl::righe(db, "SELECT * FROM \"" + t + "\" ORDER BY 1") + "\n";
        }
        // Also after a failed opening, which can still leave a handle to release.
        sqlite3_close(db);
        out[e.path().filename().string()] = testo;
    }
    return out;
}

// Gives "ok" for a sound database, otherwise the first problem found or SQLite's error message.
// Opening for writing lets a pending journal be rolled back before the check.
std::string controllo_integrita(const fs::path& database) {
    sqlite3* db = nullptr;
    std::string esito = "non aperto";
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // Both texts belong to SQLite and last no longer than the statement or the connection, so
        // they are copied into `esito` before the two are closed.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            esito = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            esito = sqlite3_errmsg(db);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return esito;
}

// Names the journals that still have a header and the super-journals that no journal here needs
// any more; empty when the commit left nothing behind.
std::vector<std::string> resti_del_commit(const fs::path& cartella) {
    std::vector<std::string> resti;
    const auto file = file_della_cartella(cartella);
    for (const auto& [nome, byte] : file) {
        // A journal whose header is still zero never reached its database: SQLite leaves it.
        if (nome.ends_with("-journal") && !byte.empty() && byte[0] != 0) resti.push_back(nome);
        if (!nome.starts_with("vmx.db-mj")) continue;
        bool giornale = false;
        // A super-journal lists the paths of its journals, each ended by a zero byte: after
        // "/d/a-journal" (12 bytes) the next name starts at 13. Only the file name is looked up,
        // so the list still works in a folder that was copied elsewhere. An empty super-journal
        // names nothing and counts as a leftover.
        for (std::size_t i = 0; i < byte.size();) {
            std::size_t fine = byte.find('\0', i);
            if (fine == std::string::npos) fine = byte.size();
            giornale =
                giornale || (fine > i && file.count(fs::path(byte.substr(i, fine - i)).filename().string()));
            i = fine + 1;
        }
        if (!giornale) resti.push_back(nome);
    }
    return resti;
}

namespace commit_interrotto_impl {
// A scratch folder holding a copy of a database, removed with it.
struct Appoggio {
    fs::path cartella;
    explicit Appoggio(const fs::path& database) {
        char t[] = "/tmp/altriprogrammiXXXXXX";
        cartella = mkdtemp(t);
        fs::copy_file(database, cartella / "copia.ISD");
    }
    ~Appoggio() { fs::remove_all(cartella); }
    fs::path copia() const { return cartella / "copia.ISD"; }
};

// Deletes every row of every table of a connection's main database.
void svuota(sqlite3* c) {
    // The names are gathered and the statement finished before the first deletion, so no reading
    // is open on the connection while its tables change.
    std::vector<std::string> tabelle;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(c, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                       &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        tabelle.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const auto& t : tabelle)
        sqlite3_exec(c, ("DELETE FROM main.\"" + t + "\"").c_str(), nullptr, nullptr, nullptr);
}
} // namespace commit_interrotto_impl

// Gives the bytes of a journal that SQLite would have to roll back: its header is written and the
// database has already changed. Tries the commit on a copy, killed at step 1, then 2, and so on,
// until a death leaves that state. Empty when none does.
std::string giornale_caldo(const fs::path& database) {
    namespace c = commit_interrotto_impl;
    const c::Appoggio a(database);
    const auto iniziali = file_della_cartella(a.cartella);
    const auto lavoro = [&](int passo) {
        uccidi_nel_commit(passo);
        sqlite3* db = nullptr;
        // Able to create: the second database is made by its attachment.
        if (sqlite3_open_v2(a.copia().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return 2;
        const std::string altra = (a.cartella / "altra.db").string();
        // The second database is what makes SQLite use a super-journal, which starts the count of
        // steps; its table is made before BEGIN, in a commit of its own that is not counted.
        sqlite3_exec(db, ("ATTACH '" + altra + "' AS altra; CREATE TABLE IF NOT EXISTS altra.t(x); BEGIN;").c_str(),
                     nullptr, nullptr, nullptr);
        c::svuota(db);
        sqlite3_exec(db, "INSERT INTO altra.t VALUES(1)", nullptr, nullptr, nullptr);
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1;
    };
    for (int passo = 1; passo < 500; ++passo) {
        // Every attempt starts from the copy alone: the journals and the second database of the
        // previous one are removed.
        rimetti_cartella(a.cartella, iniziali);
        // 128 + SIGKILL, 137, means the step was reached. Any other result means that the commit
        // ended before it or that the copy did not open, so higher steps would bring nothing.
        if (in_figlio([&] { return lavoro(passo); }) != 128 + SIGKILL) break;
        const std::string g = c::leggi_file(a.cartella / "copia.ISD-journal");
        if (!g.empty() && g[0] != 0 && c::leggi_file(a.copia()) != iniziali.at("copia.ISD")) return g;
    }
    return {};
}

// Gives the -wal and -shm files of a writer that died after its commit. The kill comes before the
// connection is closed, because the last connection to close normally folds the WAL into the
// database and deletes both files.
std::pair<std::string, std::string> wal_di_altri(const fs::path& database) {
    namespace c = commit_interrotto_impl;
    const c::Appoggio a(database);
    in_figlio([&] {
        sqlite3* db = nullptr;
        // SQLite's own file layer: the program's never opens a WAL.
        if (sqlite3_open_v2(a.copia().c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK) return 2;
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; BEGIN;", nullptr, nullptr, nullptr);
        c::svuota(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        kill(getpid(), SIGKILL);
        return 0;
    });
    return {c::leggi_file(a.cartella / "copia.ISD-wal"), c::leggi_file(a.cartella / "copia.ISD-shm")};
}

namespace commit_interrotto_impl {
// Reads SQLite's variable-length integer at `p` and moves `p` past it: seven bits a byte, high bit
// set when more follow, and all eight bits of a ninth byte. 0x81 0x23 gives 1 * 128 + 35 = 163. At
// the end of the string it returns what it has.
std::uint64_t varint(const std::string& b, std::size_t& p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 9 && p < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[p++]);
        if (i == 8) return (v << 8) | c;
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) break;
    }
    return v;
}
} // namespace commit_interrotto_impl

// Changes one byte of a key directly in the file, leaving the row in its place and all else as it
// was. The table must be WITHOUT ROWID, with the key as its first column, and fit in one page;
// `posizione` counts from 0 and must fall inside the key. Only the first row found is changed.
void cambia_chiave_nella_tabella(const fs::path& database, const std::string& tabella, const std::string& chiave,
                                 std::size_t posizione, char byte) {
    namespace c = commit_interrotto_impl;
    long pagina = 0, radice = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT (SELECT page_size FROM pragma_page_size), rootpage FROM sqlite_master "
                               "WHERE type = 'table' AND name = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, tabella.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << tabella;
        pagina = sqlite3_column_int(st, 0);
        radice = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    std::string b = c::leggi_file(database);
    // Pages are numbered from 1: root page 5 with pages of 4096 bytes starts at 16384. Page 1
    // begins with the database's 100-byte header, so its own page header comes after that.
    const std::size_t inizio = std::size_t(radice - 1) * std::size_t(pagina);
    // A leaf page of a table without rowid: its cells are listed after the
    // page's header; each holds a record whose first column is the key.
    const std::size_t testa = inizio + (radice == 1 ? 100 : 0);
    ASSERT_EQ(static_cast<unsigned char>(b.at(testa)), 0x0a) << "la tabella non sta in una pagina";
    const int celle = (static_cast<unsigned char>(b[testa + 3]) << 8) | static_cast<unsigned char>(b[testa + 4]);
    for (int i = 0; i < celle; ++i) {
        // The cell's offset, two bytes with the high one first, counts from the start of the page,
        // not from its header, even on page 1: 0x0f 0xa0 is inizio + 4000.
        std::size_t p = inizio + ((static_cast<unsigned char>(b[testa + 8 + 2 * i]) << 8) |
                                  static_cast<unsigned char>(b[testa + 9 + 2 * i]));
        c::varint(b, p); // payload size
        const std::size_t record = p;
        const std::uint64_t intestazione = c::varint(b, p);
        const std::uint64_t tipo = c::varint(b, p); // the key's serial type: a text of (tipo - 13) / 2 bytes
        // The record's header size includes its own varint, so the first column's bytes start that
        // far from the record's start. A key of 10 characters has serial type 33: (33 - 13) / 2 =
        // 10.
        const std::size_t k = record + intestazione;
        if (tipo >= 13 && tipo % 2 == 1 && (tipo - 13) / 2 == chiave.size() && b.compare(k, chiave.size(), chiave) == 0) {
            b[k + posizione] = byte;
            // Opened for reading as well as writing, because for writing alone the file would be
            // emptied.
            std::ofstream f(database, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(std::streamoff(k + posizione));
            f.put(byte);
            return;
        }
    }
    ADD_FAILURE() << "nessuna riga " << chiave << " in " << tabella;
}

namespace commit_interrotto_impl {
// High byte first, as SQLite stores its numbers. The cast to an unsigned byte keeps one above 0x7f
// from spreading its sign over the higher bits. The caller makes sure that four bytes are there.
std::uint32_t u32(const std::string& b, std::size_t i) {
    return std::uint32_t(std::uint8_t(b[i])) << 24 | std::uint32_t(std::uint8_t(b[i + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[i + 2])) << 8 | std::uint8_t(b[i + 3]);
}
void metti32(std::string& b, std::size_t i, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[i + std::size_t(k)] = char(v >> (24 - 8 * k));
}
std::string in32(std::uint32_t v) {
    std::string b(4, '\0');
    metti32(b, 0, v);
    return b;
}

// Opens a rollback journal's header and also closes the tail that names a super-journal.
const std::string MAGIA("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
} // namespace commit_interrotto_impl

// Builds a rollback journal that, played back over the database `ora`, turns it into `voluto`.
// Both are whole database files with the same page size, which is read from `ora`.
std::string giornale_falso(const std::string& ora, const std::string& voluto) {
    std::uint32_t pagina = std::uint32_t(std::uint8_t(ora[16])) << 8 | std::uint8_t(ora[17]);
    // The header's two bytes cannot hold 65536, so the format writes it as 1.
    if (pagina == 1) pagina = 65536;
    const std::uint32_t pagine = std::uint32_t(voluto.size() / pagina);
    std::string prima = voluto.substr(0, pagina);
    // Page 1 carries a counter one lower than that of `ora`, as if from before its last change:
    // with 42 in `ora`, both fields become 41.
    commit_interrotto_impl::metti32(prima, 24,
                                    commit_interrotto_impl::u32(ora, 24) - 1); // the change counter
    commit_interrotto_impl::metti32(
        prima, 92, commit_interrotto_impl::u32(ora, 24) - 1); // and the version it is valid for
    const std::uint32_t seme = 0x5eed1234;
    std::string record;
    std::uint32_t n = 0;
    for (std::uint32_t p = 1; p <= pagine; ++p) {
        const std::string dati = p == 1 ? prima : voluto.substr(std::size_t(p - 1) * pagina, pagina);
        // A page equal to the one in `ora` needs no record. Page 1 is recorded in any case, and so
        // are the pages beyond the end of `ora`.
        if (p > 1 && std::size_t(p) * pagina <= ora.size() &&
            dati == ora.substr(std::size_t(p - 1) * pagina, pagina))
            continue;
        std::uint32_t somma = seme;
        // SQLite's checksum takes one byte in every 200, from the end backwards, added to the
        // header's seed: with pages of 4096 bytes, those at 3896, 3696 and so on down to 96,
        // twenty in all.
        for (int i = int(pagina) - 200; i > 0; i -= 200)
            somma += std::uint8_t(dati[std::size_t(i)]);
        record += commit_interrotto_impl::in32(p) + dati + commit_interrotto_impl::in32(somma);
        ++n;
    }
    // Magic, number of records, seed, size in pages to return to, sector size and page size: 28
    // bytes, filled with zeros up to the 512 of the sector, where the first record starts.
    std::string g = commit_interrotto_impl::MAGIA + commit_interrotto_impl::in32(n) +
                    commit_interrotto_impl::in32(seme) + commit_interrotto_impl::in32(pagine) +
                    commit_interrotto_impl::in32(512) + commit_interrotto_impl::in32(pagina);
    g.resize(512, '\0');
    return g + record;
}

// The tail by which a journal names its super-journal: name, length, sum, magic. For "ab" the
// length is 2 and the sum 97 + 98 = 195, 18 bytes in all.
std::string coda_che_nomina(const std::string& master) {
    std::uint32_t somma = 0;
    for (char c : master)
        somma += std::uint32_t(c); // as SQLite sums it, char by char
    return master + commit_interrotto_impl::in32(std::uint32_t(master.size())) +
           commit_interrotto_impl::in32(somma) + commit_interrotto_impl::MAGIA;
}

// Reads back the tail coda_che_nomina writes: the last 16 bytes are length, sum and magic, with
// the name just before. Sum and magic are not compared, so `g` should be a journal known to have
// such a tail.
std::string master_nominato(const std::string& g) {
    if (g.size() < 16) return {};
    const std::uint32_t n = commit_interrotto_impl::u32(g, g.size() - 16);
    // Keeps the start of the name from falling before the start of `g`; a length of 0 means that
    // no super-journal is named.
    if (n == 0 || n > g.size() - 16) return {};
    const std::string m = g.substr(g.size() - 16 - n, n);
    // Cuts at the first zero byte, if there is one, and drops the folder: "/d/vmx.db-mj1" gives
    // "vmx.db-mj1".
    return fs::path(m.c_str()).filename().string();
}
