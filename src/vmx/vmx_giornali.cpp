#include "vmx_giornali.h"
#include "vmx.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_file_lavoro.h"
#include "vmx_verificati.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vmx {

// Named: the library is built as one unit.
namespace vmx_giornali_impl {

sqlite3_vfs* sotto = nullptr; // the file layer below: the process's default when this one was installed
sqlite3_vfs strato{};

// ------------------------------------------------ what SQLite has opened
//
// SQLite opens a journal it finds by its name, for reading, and would wait
// for ever on a FIFO there (an open for reading waits for a writer). So its
// own layer opens every file non-blocking, through the system call below,
// which keeps for this thread what the descriptor is; the layer above then
// uses a database, a journal or a master only when it is a regular file.
//
// Every system call of SQLite's own layer that takes a path goes through the
// folder the program holds open when the path lies in one
// (vmx_cartelle_tenute.h): a data folder moved while the program runs, with
// a link put at its old name, keeps its databases, their journals and their
// flushes, never those of the folder the link leads to.

// What the last open of this thread found: the file its descriptor reaches.
struct Aperto {
    bool fatto = false; // an open succeeded (SQLite may reuse a descriptor it keeps instead)
    struct stat st {};
    int fd = -1;
};
thread_local Aperto ultimo_aperto;

// Whether the open under way may create a database. SQLite makes one with a
// fixed 0644; colleagues sharing the folder as a group (the folder 2775, a
// mask of 002) must write it too, so a new database is made as the system's
// mask allows, as every other file the program shares. Its journals then
// take its mode, as SQLite gives them.
thread_local bool crea_database = false;

// A journal this account has just made takes the group of its database
// when the database's group may write it and this account is of it: in a
// folder that passes no group on (one open to all with the sticky bit) it
// would take the account's own, and a colleague who writes the database
// could not roll it back.
void giornale_al_gruppo(int fd, const char* z, struct stat& st) {
    const std::string_view g(z);
    if (!g.ends_with("-journal") || st.st_size != 0 || st.st_uid != ::geteuid() || ::geteuid() == 0) return;
    struct stat d {};
    if (stat_percorso(std::string(g.substr(0, g.size() - 8)).c_str(), &d, false) != 0 ||
        d.st_gid == st.st_gid || !(d.st_mode & S_IWGRP) || !nel_gruppo(::geteuid(), d.st_gid))
        return;
    if (::fchown(fd, uid_t(-1), d.st_gid) == 0) ::fstat(fd, &st);
}

int apri_senza_attesa(const char* z, int flags, int modo) {
    if (crea_database && (flags & O_CREAT)) modo = 0666;
    const int fd = apri_percorso(z, flags | O_NONBLOCK, mode_t(modo));
    const int e = errno;
    ultimo_aperto = {};
    if (fd < 0) {
        errno = e;
        return fd;
    }
    ultimo_aperto.fatto = true;
    ultimo_aperto.fd = fd;
    if (::fstat(fd, &ultimo_aperto.st) != 0) ultimo_aperto.st.st_mode = 0; // judged as no file
    if ((flags & O_CREAT) && S_ISREG(ultimo_aperto.st.st_mode)) giornale_al_gruppo(fd, z, ultimo_aperto.st);
    // A file or a folder is then used as SQLite asked for it.
    if ((S_ISREG(ultimo_aperto.st.st_mode) || S_ISDIR(ultimo_aperto.st.st_mode)) && !(flags & O_NONBLOCK))
        if (const int stato = ::fcntl(fd, F_GETFL); stato >= 0) ::fcntl(fd, F_SETFL, stato & ~O_NONBLOCK);
    errno = e;
    return fd;
}

int stat_di_sqlite(const char* z, struct stat* st) {
    return stat_percorso(z, st, true);
}
int lstat_di_sqlite(const char* z, struct stat* st) {
    return stat_percorso(z, st, false);
}

// What SQLite's recovery of the hot journal in hand may ask for by a name it
// read from a file: that name, and the file of the same name in the folder
// where it was read. Kept per thread (each connection runs on one) and only
// for one recovery: a journal opened anew starts over.
struct Nome {
    std::string locale;
    bool master = false;
    std::string database; // of a master: the database whose journal named it
};
thread_local std::map<std::string, Nome, std::less<>> nomi_letti;

std::string cartella_di(std::string_view p) {
    const auto i = p.find_last_of('/');
    return i == std::string_view::npos ? std::string(".") : std::string(p.substr(0, i == 0 ? 1 : i));
}
std::string_view nome_di(std::string_view p) {
    const auto i = p.find_last_of('/');
    return i == std::string_view::npos ? p : p.substr(i + 1);
}
std::string accanto(std::string_view file, std::string_view nome) {
    std::string c = cartella_di(file);
    if (c.back() != '/') c += '/';
    return c.append(nome_di(nome));
}

bool esiste(const char* p) {
    int r = 0;
    return sotto->xAccess(sotto, p, SQLITE_ACCESS_EXISTS, &r) == SQLITE_OK && r != 0;
}

// The file a name read from a journal or a master stands for: the one of that
// name where it was read, when it is there; otherwise the name as written.
const Nome* locale_di(const char* z) {
    if (!z || nomi_letti.empty()) return nullptr;
    const auto it = nomi_letti.find(std::string_view(z));
    if (it == nomi_letti.end() || it->second.locale == z || !esiste(it->second.locale.c_str()))
        return nullptr;
    return &it->second;
}

// SQLite keeps the name a file was opened with for as long as the file is
// open: the names given in place of others live as long as the process.
const char* conserva(const std::string& p) {
    static std::mutex m;
    static std::set<std::string> nomi;
    std::lock_guard<std::mutex> l(m);
    return nomi.insert(p).first->c_str();
}

bool leggi(sqlite3_file* f, void* buf, int n, sqlite3_int64 da) {
    return f->pMethods->xRead(f, buf, n, da) == SQLITE_OK;
}

std::uint32_t big_endian(const unsigned char* b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// The master a rollback journal of `n` bytes names, as SQLite reads it: at
// the journal's end, the name, its length, its checksum and the journal's
// magic number. `leggi` reads the journal's bytes.
using LettoreGiornale = std::function<bool(void* buf, int n, sqlite3_int64 da)>;
std::string master_in_coda(const LettoreGiornale& leggi, sqlite3_int64 n) {
    static const unsigned char magia[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char coda[16];
    if (n < 16 || !leggi(coda, 16, n - 16) || std::memcmp(coda + 8, magia, 8) != 0) return {};
    const std::uint32_t lunghezza = big_endian(coda);
    if (lunghezza == 0 || lunghezza > std::uint32_t(sotto->mxPathname) || lunghezza > n - 16) return {};
    std::string nome(lunghezza, '\0');
    if (!leggi(nome.data(), int(lunghezza), n - 16 - lunghezza)) return {};
    std::uint32_t somma = big_endian(coda + 4);
    for (char c : nome)
        somma -= std::uint32_t(c); // as SQLite sums it, char by char
    if (somma != 0) return {};
    return nome.substr(0, nome.find('\0'));
}
std::string master_del_giornale(sqlite3_file* f) {
    sqlite3_int64 n = 0;
    if (f->pMethods->xFileSize(f, &n) != SQLITE_OK) return {};
    return master_in_coda([f](void* b, int k, sqlite3_int64 da) { return leggi(f, b, k, da); }, n);
}

// The journals a master's text names: names ended by a zero byte each.
std::vector<std::string> giornali_nel_master(std::string_view testo) {
    std::vector<std::string> nomi;
    for (std::size_t i = 0; i < testo.size();) {
        std::size_t fine = testo.find('\0', i);
        if (fine == std::string_view::npos) fine = testo.size();
        if (fine > i) nomi.emplace_back(testo.substr(i, fine - i));
        i = fine + 1;
    }
    return nomi;
}

void nota_giornali_del_master(sqlite3_file* f, const std::string& percorso) {
    sqlite3_int64 n = 0;
    if (f->pMethods->xFileSize(f, &n) != SQLITE_OK || n <= 0 || std::size_t(n) > MISURA_MASSIMA_MASTER)
        return;
    std::string testo(std::size_t(n), '\0');
    if (!leggi(f, testo.data(), int(n), 0)) return;
    for (const std::string& g : giornali_nel_master(testo))
        nomi_letti[g] = {accanto(percorso, g), false, {}};
}

// A file read as empty: what a master, or a journal a master lists, has
// become once another workstation's recovery removed it (below).
int vuoto_chiudi(sqlite3_file*) {
    return SQLITE_OK;
}
int vuoto_leggi(sqlite3_file*, void* b, int n, sqlite3_int64) {
    if (n <= 0) return SQLITE_OK;
    std::memset(b, 0, std::size_t(n));
    return SQLITE_IOERR_SHORT_READ;
}
int vuoto_scrivi(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_READONLY;
}
int vuoto_tronca(sqlite3_file*, sqlite3_int64) {
    return SQLITE_READONLY;
}
int vuoto_sincronizza(sqlite3_file*, int) {
    return SQLITE_OK;
}
int vuoto_dimensione(sqlite3_file*, sqlite3_int64* n) {
    *n = 0;
    return SQLITE_OK;
}
int vuoto_blocca(sqlite3_file*, int) {
    return SQLITE_OK;
}
int vuoto_riservato(sqlite3_file*, int* r) {
    *r = 0;
    return SQLITE_OK;
}
int vuoto_controllo(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}
int vuoto_settore(sqlite3_file*) {
    return 512;
}
int vuoto_caratteristiche(sqlite3_file*) {
    return 0;
}
const sqlite3_io_methods metodi_vuoto = {1,
                                         vuoto_chiudi,
                                         vuoto_leggi,
                                         vuoto_scrivi,
                                         vuoto_tronca,
                                         vuoto_sincronizza,
                                         vuoto_dimensione,
                                         vuoto_blocca,
                                         vuoto_blocca,
                                         vuoto_riservato,
                                         vuoto_controllo,
                                         vuoto_settore,
                                         vuoto_caratteristiche,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};

// A master's name as SQLite makes it: the main database's, "-mj" and nine hex digits.
bool nome_di_master(std::string_view z) {
    const std::string_view n = nome_di(z);
    const auto i = n.rfind("-mj");
    if (i == std::string_view::npos || n.size() - i != 12) return false;
    for (char c : n.substr(i + 3))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// ------------------------------------------------------- whose a file is
//
// A journal, a master or a WAL beside a database is the library's only when
// an account that could have written the database made it (vmx_giornali.h).

std::string di_utente(uid_t uid) {
    return "dell'utente " + nome_utente(uid);
}

// Why the entry `st` beside `database` (its journal, a master of its
// commit, its WAL) is not the library's: empty when it may be. `solo_chi`:
// judged only by whose it is (a master that is not a file still says that
// its commit did not end).
std::string natura_altrui(const struct stat& st, const std::string& database, bool solo_chi = false) {
    if (!solo_chi)
        if (const char* n = natura_voce(st); *n) return n;
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) return NATURA_PIU_NOMI;
    if (st.st_uid == ::geteuid()) return {};
    struct stat db {};
    const bool c_e = stat_percorso(database.c_str(), &db, false) == 0;
    const std::string cosa = S_ISREG(st.st_mode) ? std::string("un file") : std::string(natura_voce(st));
    if (c_e && potrebbe_scrivere(st.st_uid, db)) {
        // Whoever the database's bits let write it, only the office's files
        // speak for it where the folder's registry says who the office is.
        const Ufficio u = ufficio_della_cartella(cartella_di(database));
        if (!u.dal_registro || u.comprende(st.st_uid)) return {};
        return cosa + " " + di_utente(st.st_uid) +
               ", che non è tra chi scrive gli archivi di questa cartella";
    }
    return cosa + " " + di_utente(st.st_uid) +
           (c_e ? ", che non può scrivere " + std::string(nome_di(database)) : std::string());
}

// What the user is told beside such a file: what becomes of its database
// meanwhile (none for a master of no database), and who can remove it.
std::string seguito_altrui(const std::string& file, const struct stat& st, const std::string& database) {
    std::string s;
    if (!database.empty())
        s = "L'archivio " + std::string(nome_di(database)) +
            " si legge com'è e non accetta registrazioni finché quel file resta lì. ";
    struct stat c {};
    if (stat_percorso(cartella_di(file).c_str(), &c, true) == 0) s += chi_puo_togliere(c, st);
    return s;
}

// Reported as not used; listed again (`di_nuovo`) for a write it stops,
// unless it waits to be said already.
void elenca(const std::string& file, const std::string& database, const std::string& natura,
            const struct stat& st, const std::string& seguito, bool di_nuovo);

// A file beside a database that is not the library's (natura_altrui),
// reported with what follows for the user; the natura, empty when it is.
std::string giudica_altrui(const std::string& file, const struct stat& st, const std::string& database,
                           bool di_nuovo, bool solo_chi = false) {
    std::string natura = natura_altrui(st, database, solo_chi);
    if (!natura.empty()) elenca(file, database, natura, st, seguito_altrui(file, st, database), di_nuovo);
    return natura;
}

// The master the journal `f` of `database` (at `giornale`) names, found
// beside the journal or at the path written: true, reported, when it is not
// one a writer of that database made. Its journal then speaks for nothing.
bool master_altrui(sqlite3_file* f, const std::string& giornale, const std::string& database, bool di_nuovo) {
    const std::string m = master_del_giornale(f);
    if (m.empty()) return false;
    std::string p = accanto(giornale, m);
    struct stat st {};
    TipoVoce t = tipo_voce(p, &st);
    if (t == TipoVoce::Assente) t = tipo_voce(p = m, &st);
    if (t == TipoVoce::Assente || t == TipoVoce::Errore) return false;
    return !giudica_altrui(p, st, database, di_nuovo, true).empty();
}

// What stands beside `database` at the names of SQLite's WAL, each reported
// (listed again when `di_nuovo`); with `testata`, its header too.
Compagni esamina_compagni(const std::string& database, bool di_nuovo, bool testata);

constexpr const char* NATURA_GIORNALE_ESTRANEO = "un giornale che non è di questo archivio";

// Set by an open this thread refused for such a file (scrittura_rifiutata).
thread_local bool rifiuto_scrittura = false;
// The database whose lock SQLite was last refused (another process holds it).
thread_local std::string occupato;
// A journal handed to the recovery in hand as empty: it stays where it is.
thread_local std::string lasciato;
// errno of the last removal SQLite's own layer made on this thread.
thread_local int errore_rimozione = 0;

// SQLite, run by the administrator, gives a journal it opens (and a file of
// size 0 it opens, the mode it asks for): meant for the journals it makes,
// the change would fall on whatever another account put at that name. Only
// a file of this account's is given away or changed.
int fchown_proprio(int fd, uid_t uid, gid_t gid) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) return 0;
    return ::fchown(fd, uid, gid);
}
int fchmod_proprio(int fd, mode_t modo) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) return 0;
    return ::fchmod(fd, modo);
}

int rimuovi_di_sqlite(const char* p) {
    const int r = rimuovi_percorso(p);
    errore_rimozione = r == 0 ? 0 : errno;
    return r;
}

// Makes a journal SQLite has just played, and cannot remove, one it never
// plays again: emptied where it stands. In a folder with the sticky bit
// only its owner removes it (at that account's next start); the header
// gone, it holds nothing that SQLite would play.
bool svuota_giornale(const char* giornale) {
    const int fd = apri_percorso(giornale, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool fatto = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                       ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return fatto;
}

// ---------------------------------------------------- whose journal it is
//
// SQLite plays a hot journal into the database whose name it bears, whatever
// database wrote it: a journal of another database copied beside a year
// would replace that year's pages with the other's. SQLite's journal holds no
// name of its database, so the library ties the two by what the journal does
// hold: each page as it was before the interrupted commit, page 1 among them,
// whose header carries the identity the library gives each database (two
// random numbers in the header's fields "user version" and "application id",
// kept for the database's life; a copy the program makes of a database gets
// its own).
//
// A commit of the library journals page 1 before it writes anything into the
// database, and writes page 1 first, its change counter one higher: no page
// goes into the file before the commit (cache spill is off on every
// connection of the library). So a journal is played when:
// - playing it changes nothing: its pages are the database's pages as they
//   are and its original size the database's size (the commit wrote nothing
//   yet, whoever made the journal);
// - it holds the database's page 1 as it was, with the database's identity,
//   and the database's page 1 now is that one's next version (change counter
//   one higher), or still that very page (another program's writer whose
//   cache spilled other pages first, on a database of its own);
// - it holds page 1 without an identity and the database's page 1 now is its
//   next version with one: the one commit that gave the database its identity,
//   which writes page 1 alone;
// - it created the database (original size 0, no page held) and the database
//   holds no data file yet (at most its first page).
// Databases made before identities have none, as have their journals: theirs
// are tied by the change counter alone. Any other journal is not this
// database's: it is moved aside, as it is, and never played.

const unsigned char MAGIA_GIORNALE[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

// A file opened read-only through the layer below, as SQLite opens it: the
// system's locks of this process on a database stay as they are when it is
// closed (a descriptor of its own, closed, would drop them).
class FileLetto {
public:
    FileLetto(const char* percorso, int tipo) : nome_(percorso) {
        f_ = static_cast<sqlite3_file*>(sqlite3_malloc(sotto->szOsFile));
        if (!f_) return;
        std::memset(f_, 0, std::size_t(sotto->szOsFile));
        int esito = 0;
        ultimo_aperto = {};
        const int rc = sotto->xOpen(sotto, nome_.c_str(), f_, SQLITE_OPEN_READONLY | tipo, &esito);
        // Only a regular file is read (a FIFO would give nothing, a device without end).
        if (rc != SQLITE_OK || (ultimo_aperto.fatto && !S_ISREG(ultimo_aperto.st.st_mode))) {
            if (f_->pMethods) f_->pMethods->xClose(f_);
            sqlite3_free(f_);
            f_ = nullptr;
        }
    }
    ~FileLetto() {
        if (f_) {
            f_->pMethods->xClose(f_);
            sqlite3_free(f_);
        }
    }
    FileLetto(const FileLetto&) = delete;
    FileLetto& operator=(const FileLetto&) = delete;
    sqlite3_file* file() const { return f_; }

private:
    std::string nome_; // SQLite's layer keeps the name while the file is open
    sqlite3_file* f_ = nullptr;
};

bool leggi_tutto(sqlite3_file* f, void* buf, int n, sqlite3_int64 da) {
    return f->pMethods->xRead(f, buf, n, da) == SQLITE_OK;
}

bool potenza_di_due(std::uint32_t n, std::uint32_t minimo, std::uint32_t massimo) {
    return n >= minimo && n <= massimo && (n & (n - 1)) == 0;
}

// The fields of a database header that tie a journal to it.
struct Testata {
    std::uint32_t pagina = 0, contatore = 0;
    unsigned char identita[8] = {};
};
Testata testata_di(const unsigned char* p) {
    Testata t;
    t.pagina = std::uint32_t(p[16]) << 8 | p[17];
    if (t.pagina == 1) t.pagina = 65536;
    t.contatore = big_endian(p + 24);
    std::memcpy(t.identita, p + 60, 4);
    std::memcpy(t.identita + 4, p + 68, 4);
    return t;
}
bool senza_identita(const Testata& t) {
    static const unsigned char zero[8] = {};
    return std::memcmp(t.identita, zero, 8) == 0;
}

// A rollback journal's header, as SQLite's playback reads it.
struct TestaGiornale {
    std::uint32_t pagina = 0, settore = 0, pagine_iniziali = 0;
};

// Walks the records SQLite's playback would play from a journal of `dim`
// bytes that `leggi` reads: its segments, each a header, then records of a
// page number, the page as it was before the commit and a checksum; the
// playback stops at the first record that does not check. Each record of a
// page within the database's original size is handed to `visita` with the
// page's bytes and where they lie in the journal. False when the journal
// does not begin as one.
bool scorri_giornale(const LettoreGiornale& leggi, sqlite3_int64 dim, TestaGiornale& testa,
                     const std::function<void(std::uint32_t pg, const std::vector<unsigned char>& dati,
                                              sqlite3_int64 da)>& visita) {
    unsigned char h[28];
    if (dim < 28 || !leggi(h, 28, 0) || std::memcmp(h, MAGIA_GIORNALE, 8) != 0) return false;
    const std::uint32_t pagina = big_endian(h + 24), settore = big_endian(h + 20);
    testa = {pagina, settore, big_endian(h + 16)};
    if (!potenza_di_due(pagina, 512, 65536) || !potenza_di_due(settore, 32, 65536)) return false;
    const std::uint32_t pagina_blocco =
        0x40000000u / pagina + 1; // never journaled: SQLite's lock byte lives there
    std::vector<unsigned char> dati(pagina);
    sqlite3_int64 off = 0;
    bool primo = true, fine = false;
    while (!fine) {
        unsigned char t[28];
        if (off + settore > dim || !leggi(t, 28, off) || std::memcmp(t, MAGIA_GIORNALE, 8) != 0) break;
        std::uint32_t n = big_endian(t + 8);
        const std::uint32_t seme = big_endian(t + 12);
        if (!primo && (big_endian(t + 24) != pagina || big_endian(t + 20) != settore)) break;
        if (n == 0xffffffffu && primo) n = std::uint32_t((dim - settore) / (pagina + 8));
        off += settore;
        for (std::uint32_t u = 0; u < n; ++u, off += pagina + 8) {
            unsigned char numero[4], somma[4];
            if (!leggi(numero, 4, off) || !leggi(dati.data(), int(pagina), off + 4) ||
                !leggi(somma, 4, off + 4 + pagina)) {
                fine = true;
                break;
            }
            const std::uint32_t pg = big_endian(numero);
            std::uint32_t calcolata = seme;
            for (int i = int(pagina) - 200; i > 0; i -= 200)
                calcolata += dati[std::size_t(i)];
            if (pg == 0 || pg == pagina_blocco || calcolata != big_endian(somma)) {
                fine = true;
                break;
            }
            if (pg > testa.pagine_iniziali) continue; // past the original size: not played
            visita(pg, dati, off + 4);
        }
        // The next segment begins at the next sector boundary.
        off = (off + settore - 1) / settore * settore;
        primo = false;
    }
    return true;
}

// Whether the hot journal `g` may be played into `database` (above): false
// for one that is not the database's own. A journal or a database that
// cannot be read is left to SQLite, which reports it.
bool giornale_del_database(sqlite3_file* g, const std::string& database) {
    FileLetto d(database.c_str(), SQLITE_OPEN_MAIN_DB);
    sqlite3_int64 dim_g = 0, dim_d = 0;
    if (!d.file() || g->pMethods->xFileSize(g, &dim_g) != SQLITE_OK ||
        d.file()->pMethods->xFileSize(d.file(), &dim_d) != SQLITE_OK || dim_d < 100)
        return true;
    unsigned char testa_d[100];
    if (!leggi_tutto(d.file(), testa_d, 100, 0)) return true;
    const Testata db = testata_di(testa_d);
    const sqlite3_int64 pagine_db = db.pagina ? dim_d / db.pagina : 0;

    TestaGiornale h;
    std::vector<unsigned char> dati_db, prima_pagina;
    bool solo_prima_pagina = true, uguali = true;
    if (!scorri_giornale([g](void* b, int n, sqlite3_int64 da) { return leggi_tutto(g, b, n, da); }, dim_g, h,
                         [&](std::uint32_t pg, const std::vector<unsigned char>& dati, sqlite3_int64) {
                             if (pg == 1 && prima_pagina.empty()) prima_pagina = dati;
                             solo_prima_pagina = solo_prima_pagina && pg == 1;
                             dati_db.resize(dati.size());
                             if (uguali &&
                                 (h.pagine_iniziali != pagine_db || h.pagina != db.pagina ||
                                  sqlite3_int64(pg) > pagine_db ||
                                  !leggi_tutto(d.file(), dati_db.data(), int(dati.size()),
                                               sqlite3_int64(pg - 1) * sqlite3_int64(dati.size())) ||
                                  dati_db != dati))
                                 uguali = false;
                         }))
        return false;
    const std::uint32_t pagina = h.pagina;
    uguali = uguali && h.pagine_iniziali == pagine_db && pagina == db.pagina;
    if (uguali) return true;                           // playing it changes nothing
    if (h.pagine_iniziali == 0) return pagine_db <= 1; // a new database, still without data files
    if (prima_pagina.size() < 100) return false;
    const Testata prima = testata_di(prima_pagina.data());
    if (prima.pagina != pagina || db.pagina != pagina) return false;
    if (std::memcmp(prima.identita, db.identita, 8) == 0) { // with none on both: made before identities
        if (db.contatore == prima.contatore + 1) return true;
        // Page 1 not written yet, other pages written before it: another
        // program's writer whose cache spilled. Page 1 is as the journal has it.
        dati_db.resize(pagina);
        return db.contatore == prima.contatore && leggi_tutto(d.file(), dati_db.data(), int(pagina), 0) &&
               dati_db == prima_pagina;
    }
    // The commit that gave the database its identity wrote page 1 alone.
    return senza_identita(prima) && db.contatore == prima.contatore + 1 && solo_prima_pagina &&
           h.pagine_iniziali == pagine_db;
}

// Files moved aside or left alone, for VmxFileMessiDaParte; those left
// alone by name and inode, each listed once.
std::mutex mutex_messi_da_parte;
std::vector<FileMessoDaParte> messi_da_parte;
std::set<std::tuple<std::string, dev_t, ino_t>> non_usati_segnalati;
// The journal this thread has just moved aside: SQLite, having played the
// empty file handed in its place, removes it by its name.
thread_local std::string appena_messo_da_parte;

// Moves a journal aside beside its database, under a name SQLite never
// looks for; the new name, or empty when it could not be moved.
std::string metti_da_parte(const std::string& giornale) {
    for (int i = 1; i < 1000; ++i) {
        const std::string a = giornale + "-estraneo" + (i > 1 ? "-" + std::to_string(i) : std::string());
        if (esiste(a.c_str())) continue;
        // A link, then the removal: a file of that name made meanwhile is never replaced.
        if (collega_percorso(giornale.c_str(), a.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        if (rimuovi_percorso(giornale.c_str()) != 0) {
            rimuovi_percorso(a.c_str());
            return {};
        }
        return a;
    }
    return {};
}

// ------------------------------------------------ what this process reads only
//
// Why this account writes no database of a folder, or one database, listed
// once for VmxSoleLetture.
std::mutex mutex_sole_letture;
std::vector<SolaLettura> sole_letture;
std::set<std::pair<std::string, std::string>> sole_letture_dette;
// The folders this process reads only (an account outside the office, a
// folder it cannot write): a hot journal there is never played by it.
std::set<std::string> cartelle_lette; // as percorso_normalizzato writes them

bool cartella_letta(const std::string& cartella) {
    std::lock_guard<std::mutex> l(mutex_sole_letture);
    return !cartelle_lette.empty() && cartelle_lette.count(percorso_normalizzato(cartella)) > 0;
}

void elenca_sola_lettura(const std::string& database, const std::string& cartella,
                         const std::string& motivo) {
    std::lock_guard<std::mutex> l(mutex_sole_letture);
    if (sole_letture_dette.insert({database.empty() ? cartella : database, motivo}).second)
        sole_letture.push_back({database, cartella, motivo});
}

// A hot journal this process may not roll back: the database is read as it
// stood before the interrupted commit, each page the commit changed taken
// from the journal, the database's size the one before it. A process that
// could roll it back (its owner's next start, an account that may write it)
// does so, and the database is read as it is again.
struct Sovrapposizione {
    struct stat giornale {}; // the journal as it was read (device, inode, size, time)
    struct stat database {}; // the database it is of
    int fd = -1;             // held for reading: the pages are read from it
    std::uint32_t pagina = 0;
    sqlite3_int64 dimensione = 0;                  // the database's size before the commit
    std::map<std::uint32_t, sqlite3_int64> pagine; // page number: where its bytes lie in the journal
    std::string motivo;
    Sovrapposizione() = default;
    Sovrapposizione(const Sovrapposizione&) = delete;
    Sovrapposizione& operator=(const Sovrapposizione&) = delete;
    ~Sovrapposizione() {
        if (fd >= 0) ::close(fd);
    }
};
std::mutex mutex_sovrapposte;
std::map<std::string, std::shared_ptr<const Sovrapposizione>> sovrapposte; // by database, as SQLite names it
std::atomic<int> quante_sovrapposte{0};

bool stesso_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The one for `database` while its journal stands as it was read; one
// whose journal has gone or changed is dropped.
std::shared_ptr<const Sovrapposizione> sovrapposta(const std::string& database) {
    if (quante_sovrapposte.load() == 0) return {};
    std::lock_guard<std::mutex> l(mutex_sovrapposte);
    const auto it = sovrapposte.find(database);
    if (it == sovrapposte.end()) return {};
    struct stat g {};
    if (tipo_voce(database + "-journal", &g) == TipoVoce::Regolare && stesso_file(g, it->second->giornale))
        return it->second;
    sovrapposte.erase(it);
    quante_sovrapposte = int(sovrapposte.size());
    return {};
}

// The database file as SQLite opened it, with what the layer keeps of it
// after the layer below's own record: every database is read through it,
// and while it holds a lock of SQLite's its view stays the one found at
// its first read (no journal changes while a lock is held).
struct Avvolto {
    const sqlite3_io_methods* sotto = nullptr;
    std::string database;
    int fd = -1; // its descriptor, where the open was seen (-1: reached by its name)
    int livello = SQLITE_LOCK_NONE;
    bool guardata = false;
    std::shared_ptr<const Sovrapposizione> vista;
    // A commit watched (sorveglia_commit): the file as the commit's last
    // write left it, whether anything else changed it since the commit
    // found it, and the state taken before the commit let go of the file.
    bool sorvegliato = false, toccato = false;
    IdentitaFile atteso;
    std::optional<StatoFile> lasciato;
};
std::size_t scarto_avvolto = 0;
Avvolto* avvolto(sqlite3_file* f) {
    return reinterpret_cast<Avvolto*>(reinterpret_cast<char*>(f) + scarto_avvolto);
}
const Sovrapposizione* vista_di(sqlite3_file* f) {
    Avvolto* a = avvolto(f);
    if (!a->guardata && a->livello >= SQLITE_LOCK_SHARED) {
        a->guardata = true;
        a->vista = sovrapposta(a->database);
    }
    return a->vista.get();
}

// The file as it stands now, through its descriptor where it is known.
bool identita_ora(Avvolto* a, IdentitaFile& id) {
    return a->fd >= 0 ? identita_di(a->fd, id) : identita_di(a->database, id);
}
// Before and after each change a watched commit makes: the file must be as
// its last change left it, or another wrote into it meanwhile. (The system
// gives a change after a look at the file a time of its own.)
void prima_del_cambio(Avvolto* a) {
    if (!a->sorvegliato) return;
    if (passo_del_commit) passo_del_commit();
    IdentitaFile id;
    if (!a->toccato && (!identita_ora(a, id) || id != a->atteso)) a->toccato = true;
}
void dopo_il_cambio(Avvolto* a) {
    if (!a->sorvegliato) return;
    if (!a->toccato && !identita_ora(a, a->atteso)) a->toccato = true;
    if (passo_del_commit) passo_del_commit();
}

int avv_chiudi(sqlite3_file* f) {
    Avvolto* a = avvolto(f);
    const int rc = a->sotto->xClose(f);
    a->~Avvolto();
    return rc;
}
int avv_leggi(sqlite3_file* f, void* buf, int n, sqlite3_int64 da) {
    const Sovrapposizione* v = vista_di(f);
    if (!v) return avvolto(f)->sotto->xRead(f, buf, n, da);
    auto* out = static_cast<unsigned char*>(buf);
    for (int fatto = 0; fatto < n;) {
        const sqlite3_int64 o = da + fatto;
        if (o >= v->dimensione) {
            std::memset(out + fatto, 0, std::size_t(n - fatto));
            return SQLITE_IOERR_SHORT_READ;
        }
        const std::uint32_t pg = std::uint32_t(o / v->pagina) + 1;
        const sqlite3_int64 dentro = o % v->pagina;
        const int k =
            int(std::min({sqlite3_int64(n - fatto), sqlite3_int64(v->pagina) - dentro, v->dimensione - o}));
        if (const auto it = v->pagine.find(pg); it != v->pagine.end()) {
            if (::pread(v->fd, out + fatto, std::size_t(k), off_t(it->second + dentro)) != k)
                return SQLITE_IOERR_READ;
        } else if (const int rc = avvolto(f)->sotto->xRead(f, out + fatto, k, o);
                   rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
            return rc;
        }
        fatto += k;
    }
    return SQLITE_OK;
}
int avv_scrivi(sqlite3_file* f, const void* buf, int n, sqlite3_int64 da) {
    if (vista_di(f)) return SQLITE_READONLY; // never reached: its writes are refused first
    Avvolto* a = avvolto(f);
    prima_del_cambio(a);
    const int rc = a->sotto->xWrite(f, buf, n, da);
    dopo_il_cambio(a);
    return rc;
}
int avv_tronca(sqlite3_file* f, sqlite3_int64 n) {
    if (vista_di(f)) return SQLITE_READONLY;
    Avvolto* a = avvolto(f);
    prima_del_cambio(a);
    const int rc = a->sotto->xTruncate(f, n);
    dopo_il_cambio(a);
    return rc;
}
int avv_sincronizza(sqlite3_file* f, int modo) {
    return avvolto(f)->sotto->xSync(f, modo);
}
int avv_dimensione(sqlite3_file* f, sqlite3_int64* n) {
    if (const Sovrapposizione* v = vista_di(f)) {
        *n = v->dimensione;
        return SQLITE_OK;
    }
    return avvolto(f)->sotto->xFileSize(f, n);
}
int avv_blocca(sqlite3_file* f, int livello) {
    const int rc = avvolto(f)->sotto->xLock(f, livello);
    if (rc == SQLITE_OK) avvolto(f)->livello = livello;
    if (rc == SQLITE_BUSY) occupato = avvolto(f)->database;
    return rc;
}
int avv_sblocca(sqlite3_file* f, int livello) {
    Avvolto* a = avvolto(f);
    // A watched commit lets go of the file: what it left is taken first,
    // unless anything else changed the file while the commit held it.
    if (a->sorvegliato && a->livello >= SQLITE_LOCK_RESERVED && livello < SQLITE_LOCK_RESERVED) {
        if (passo_del_commit) passo_del_commit();
        IdentitaFile id;
        unsigned char b[4];
        if (!a->toccato && identita_ora(a, id) && id == a->atteso &&
            a->sotto->xRead(f, b, 4, 24) == SQLITE_OK)
            a->lasciato = StatoFile{id, big_endian(b)};
        a->sorvegliato = false;
    }
    const int rc = a->sotto->xUnlock(f, livello);
    a->livello = livello;
    if (livello == SQLITE_LOCK_NONE) {
        a->guardata = false;
        a->vista.reset();
    }
    return rc;
}
int avv_riservato(sqlite3_file* f, int* r) {
    return avvolto(f)->sotto->xCheckReservedLock(f, r);
}
int avv_controllo(sqlite3_file* f, int op, void* arg) {
    Avvolto* a = avvolto(f);
    // A hint of the size to come may grow the file at once.
    if (op != SQLITE_FCNTL_SIZE_HINT) return a->sotto->xFileControl(f, op, arg);
    prima_del_cambio(a);
    const int rc = a->sotto->xFileControl(f, op, arg);
    dopo_il_cambio(a);
    return rc;
}
int avv_settore(sqlite3_file* f) {
    return avvolto(f)->sotto->xSectorSize(f);
}
int avv_caratteristiche(sqlite3_file* f) {
    return avvolto(f)->sotto->xDeviceCharacteristics(f);
}
int avv_shm_mappa(sqlite3_file* f, int i, int n, int estendi, void volatile** p) {
    const auto* m = avvolto(f)->sotto;
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(f, i, n, estendi, p) : SQLITE_IOERR_SHMMAP;
}
int avv_shm_blocca(sqlite3_file* f, int da, int n, int modo) {
    const auto* m = avvolto(f)->sotto;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(f, da, n, modo) : SQLITE_IOERR_SHMLOCK;
}
void avv_shm_barriera(sqlite3_file* f) {
    const auto* m = avvolto(f)->sotto;
    if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(f);
}
int avv_shm_togli(sqlite3_file* f, int elimina) {
    const auto* m = avvolto(f)->sotto;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(f, elimina) : SQLITE_OK;
}
int avv_prendi(sqlite3_file* f, sqlite3_int64 da, int n, void** p) {
    const auto* m = avvolto(f)->sotto;
    *p = nullptr;
    // A view read through the journal is never mapped: read page by page.
    if (vista_di(f) || m->iVersion < 3 || !m->xFetch) return SQLITE_OK;
    return m->xFetch(f, da, n, p);
}
int avv_rendi(sqlite3_file* f, sqlite3_int64 da, void* p) {
    const auto* m = avvolto(f)->sotto;
    return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(f, da, p) : SQLITE_OK;
}
const sqlite3_io_methods metodi_database = {3,
                                            avv_chiudi,
                                            avv_leggi,
                                            avv_scrivi,
                                            avv_tronca,
                                            avv_sincronizza,
                                            avv_dimensione,
                                            avv_blocca,
                                            avv_sblocca,
                                            avv_riservato,
                                            avv_controllo,
                                            avv_settore,
                                            avv_caratteristiche,
                                            avv_shm_mappa,
                                            avv_shm_blocca,
                                            avv_shm_barriera,
                                            avv_shm_togli,
                                            avv_prendi,
                                            avv_rendi};

// Whom the user is told can roll back the journal `g`: its owner at the
// next start, or an account that may write it, or the administrator.
std::string chi_puo_annullare(const struct stat& g) {
    std::string t = "Lo annulla il prossimo avvio dell'utente " + nome_utente(g.st_uid) +
                    " o di chi può scrivere il giornale (";
    if (g.st_mode & S_IWOTH)
        t += "ogni utente, ";
    else if (g.st_mode & S_IWGRP)
        t += "gruppo " + nome_gruppo(g.st_gid) + ", ";
    return t + "l'amministratore).";
}

// At SQLite's look for a hot journal of `database`: when this process may
// not roll it back (it may not write the journal or the database, or reads
// the folder only), and it is the database's own journal of a commit that
// did not end, the database is read as it stood before that commit (above)
// and SQLite is told there is no journal. True when so. A journal that is
// not the library's, or not the database's own, is left to the opening,
// which reports it.
bool leggi_come_prima(const std::string& giornale, const std::string& database) {
    if (!cartella_letta(cartella_di(database)) && accedi_percorso(giornale.c_str(), W_OK) == 0 &&
        accedi_percorso(database.c_str(), W_OK) == 0)
        return false; // this process plays it, as SQLite does
    if (sovrapposta(database)) return true;
    // A commit still at work holds the database's reserved lock: SQLite
    // waits for it as ever. Asked first, it spares the journal's reading at
    // every read while a colleague writes.
    {
        FileLetto d(database.c_str(), SQLITE_OPEN_MAIN_DB);
        int riservato = 0;
        if (!d.file() || d.file()->pMethods->xCheckReservedLock(d.file(), &riservato) != SQLITE_OK ||
            riservato)
            return false;
    }
    const int fd = apri_percorso(giornale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    auto v = std::make_shared<Sovrapposizione>();
    v->fd = fd;
    unsigned char primo = 0;
    if (::fstat(fd, &v->giornale) != 0 || !S_ISREG(v->giornale.st_mode) || v->giornale.st_nlink != 1 ||
        v->giornale.st_size == 0 || ::pread(fd, &primo, 1, 0) != 1 || primo == 0 ||
        !natura_altrui(v->giornale, database).empty())
        return false; // not hot, or not the library's
    const LettoreGiornale leggi_g = [fd](void* b, int n, sqlite3_int64 da) {
        return ::pread(fd, b, std::size_t(n), off_t(da)) == n;
    };
    // A commit over several databases whose master is gone has ended: the
    // database as it stands is the one to read (its writes stay refused
    // while the journal stands, giornale_non_scrivibile).
    if (const std::string m = master_in_coda(leggi_g, v->giornale.st_size); !m.empty()) {
        const std::string qui = accanto(giornale, m);
        if (tipo_voce(qui) == TipoVoce::Assente && tipo_voce(m) == TipoVoce::Assente) return true;
    }
    {
        FileLetto g(giornale.c_str(), SQLITE_OPEN_MAIN_JOURNAL);
        if (!g.file() || !giornale_del_database(g.file(), database)) return false;
    }
    TestaGiornale h;
    if (!scorri_giornale(leggi_g, v->giornale.st_size, h,
                         [&](std::uint32_t pg, const std::vector<unsigned char>&, sqlite3_int64 da) {
                             v->pagine.emplace(pg, da); // the first record of a page is the page as it was
                         }))
        return false;
    v->pagina = h.pagina;
    v->dimensione = sqlite3_int64(h.pagine_iniziali) * h.pagina;
    if (stat_percorso(database.c_str(), &v->database, false) != 0) return false;
    const struct stat& g = v->giornale;
    const bool giornale_scrivibile = accedi_percorso(giornale.c_str(), W_OK) == 0;
    v->motivo = "L'utente " + nome_utente(g.st_uid) + " ha lasciato a metà un'operazione e l'utente " +
                nome_utente(::geteuid()) +
                (giornale_scrivibile ? std::string(" non può annullarla")
                                     : " non può scriverne il giornale " + std::string(nome_di(giornale))) +
                ": l'archivio si legge com'era prima, senza registrazioni finché il giornale resta. " +
                chi_puo_annullare(g);
    elenca_sola_lettura(database, cartella_di(database), v->motivo);
    std::lock_guard<std::mutex> l(mutex_sovrapposte);
    sovrapposte[database] = std::move(v);
    quante_sovrapposte = int(sovrapposte.size());
    return true;
}

// The database a journal, a master or a database file belongs to, for the
// messages: none for a master.
std::string database_del_file(std::string_view nome, int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB) return std::string(nome);
    if (nome.ends_with("-journal")) return std::string(nome.substr(0, nome.size() - 8));
    return {};
}

// The database a master read in the recovery in hand was named by.
std::string database_del_master(const char* z) {
    const auto it = z ? nomi_letti.find(std::string_view(z)) : nomi_letti.end();
    return it == nomi_letti.end() ? std::string() : it->second.database;
}

// What stands at `nome`, just opened by the layer below (`rc`, the file `f`),
// when it is not a file the library may use as `flags` asks: empty when it
// may. Reported. `database_master`: for a master, the database whose journal
// named it.
std::string non_usabile(const char* nome, int rc, int flags, sqlite3_file* f,
                        const std::string& database_master) {
    const bool nuovo = (flags & SQLITE_OPEN_CREATE) != 0;
    const std::string_view n(nome);
    // A database's journal: its own, or one a master lists (opened as a master).
    const bool giornale = n.ends_with("-journal") &&
                          ((flags & SQLITE_OPEN_MAIN_JOURNAL) || (flags & SQLITE_OPEN_SUPER_JOURNAL));
    const bool master = (flags & SQLITE_OPEN_SUPER_JOURNAL) && !giornale;
    const std::string database = giornale ? std::string(n.substr(0, n.size() - 8)) : database_master;
    struct stat st {};
    std::string natura;
    if (rc == SQLITE_OK) {
        if (!ultimo_aperto.fatto) return {}; // a descriptor SQLite kept for the same file
        st = ultimo_aperto.st;
        natura = natura_voce(st);
        // SQLite reads a master whole into memory.
        if (natura.empty() && master && nome_di_master(nome) &&
            std::size_t(st.st_size) > MISURA_MASSIMA_MASTER)
            natura = NATURA_TROPPO_GRANDE;
    } else {
        // SQLite opens no link at the last step, and no folder to write into.
        const TipoVoce t = tipo_voce(nome, &st);
        if (t == TipoVoce::Link || t == TipoVoce::Cartella || t == TipoVoce::Altro) natura = natura_voce(st);
        // Another account's file this one may not open: judged below by whose it is.
        else if (t != TipoVoce::Regolare || (!giornale && !master))
            return {};
    }
    if (!natura.empty()) {
        // At a journal's or a master's name: whose it is, and who can take it away.
        if (giornale || master) {
            elenca(nome, database, natura + " " + di_utente(st.st_uid), st,
                   seguito_altrui(nome, st, database), nuovo && giornale);
            return natura;
        }
        elenca(nome, database_del_file(nome, flags), natura, st, {}, nuovo && giornale);
        return natura;
    }
    // A regular file: the library's only when a writer of its database made it.
    if ((giornale || (master && !database.empty())) &&
        !(natura = giudica_altrui(nome, st, database, nuovo, master)).empty())
        return natura;
    if (rc != SQLITE_OK || !(flags & SQLITE_OPEN_MAIN_JOURNAL) || !giornale) return {};
    // The journal is the library's: the master it names must be too, and
    // nothing but the library's may stand beside the database it is written for.
    if (st.st_size > 0 && master_altrui(f, nome, database, nuovo)) return "master";
    if (!nuovo) return {};
    if (esamina_compagni(database, true, false) != Compagni::nessuno) return "wal";
    // A hot journal still there when a write begins was not played: not this
    // database's, and left where it stands (apri).
    if (unsigned char primo = 0; st.st_size > 0 && leggi(f, &primo, 1, 0) && primo != 0) {
        natura = NATURA_GIORNALE_ESTRANEO;
        elenca(nome, database, natura, st, seguito_altrui(nome, st, database), true);
        return natura;
    }
    return {};
}

int apri(sqlite3_vfs*, const char* z, sqlite3_file* f, int flags, int* esito) {
    const bool nuovo = (flags & SQLITE_OPEN_CREATE) != 0;
    const char* nome = z;
    rifiuto_scrittura = false;
    // Only the recovery opens a master, or a journal a master lists, without creating it.
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && !nuovo)
        if (const Nome* l = locale_di(z)) nome = conserva(l->locale);
    const std::string database_master =
        (flags & SQLITE_OPEN_SUPER_JOURNAL) && !nuovo ? database_del_master(z) : std::string();
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
        nomi_letti.clear();
        lasciato.clear();
    }
    // The library never uses a WAL: one beside a database is another program's.
    if (flags & SQLITE_OPEN_WAL) {
        f->pMethods = nullptr;
        if (z && std::string_view(z).ends_with("-wal")) {
            const std::string_view w(z);
            esamina_compagni(std::string(w.substr(0, w.size() - 4)), true, false);
            rifiuto_scrittura = true;
        }
        return SQLITE_CANTOPEN;
    }
    ultimo_aperto = {};
    crea_database = (flags & SQLITE_OPEN_MAIN_DB) && nuovo;
    const int rc = sotto->xOpen(sotto, nome, f, flags, esito);
    crea_database = false;
    if (nome && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL)) &&
        !non_usabile(nome, rc, flags, rc == SQLITE_OK ? f : nullptr, database_master).empty()) {
        if (rc == SQLITE_OK && f->pMethods) f->pMethods->xClose(f);
        f->pMethods = nullptr;
        if (nuovo || (flags & SQLITE_OPEN_MAIN_DB)) {
            // A journal to be written: the database takes no write while that file stands.
            rifiuto_scrittura = !(flags & SQLITE_OPEN_MAIN_DB);
            return SQLITE_CANTOPEN;
        }
        // A journal or a master read to know what to roll back: read as
        // empty, it rolls nothing back, and it is never removed (cancella).
        f->pMethods = &metodi_vuoto;
        if (esito) *esito = flags;
        lasciato = nome;
        return SQLITE_OK;
    }
    // Every database is read through the layer (Avvolto).
    if (rc == SQLITE_OK && z && f->pMethods && (flags & SQLITE_OPEN_MAIN_DB)) {
        Avvolto* a = new (avvolto(f)) Avvolto;
        a->sotto = f->pMethods;
        a->database = z;
        if (ultimo_aperto.fatto) a->fd = ultimo_aperto.fd;
        f->pMethods = &metodi_database;
        return rc;
    }
    if (rc == SQLITE_OK && z && f->pMethods && (flags & SQLITE_OPEN_MAIN_JOURNAL) && !nuovo &&
        (flags & SQLITE_OPEN_READWRITE) && std::string_view(z).ends_with("-journal")) {
        // The recovery opens a hot journal to play it, holding the database's
        // exclusive lock: it is played only when it is the database's own.
        const std::string giornale = z;
        const std::string database = giornale.substr(0, giornale.size() - 8);
        if (!giornale_del_database(f, database)) {
            f->pMethods->xClose(f);
            f->pMethods = nullptr;
            const std::string messo = metti_da_parte(giornale);
            if (messo.empty()) {
                // Where it cannot be moved (a colleague's, in a folder with the
                // sticky bit): never played, said, and left as it stands.
                struct stat st {};
                if (tipo_voce(giornale, &st) != TipoVoce::Regolare) return SQLITE_CANTOPEN;
                elenca(giornale, database, NATURA_GIORNALE_ESTRANEO, st,
                       seguito_altrui(giornale, st, database), false);
                lasciato = giornale;
                f->pMethods = &metodi_vuoto;
                // Opened for reading only (this account may not write it):
                // played as empty all the same, not refused for that.
                if (esito) *esito = flags;
                return SQLITE_OK;
            }
            {
                std::lock_guard<std::mutex> l(mutex_messi_da_parte);
                messi_da_parte.push_back({database, messo, {}, {}});
            }
            // SQLite plays the empty file handed in its place: nothing.
            appena_messo_da_parte = giornale;
            f->pMethods = &metodi_vuoto;
            return SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK && (flags & SQLITE_OPEN_SUPER_JOURNAL) && !nuovo && nome && !esiste(nome)) {
        // A recovery that has rolled its own journal back reads the master, and
        // the journals it lists, to know whether it may remove the master. Two
        // workstations recovering the journals of one commit at once: the
        // other may have removed them between the look-up and this open, which
        // SQLite would report as a file it cannot open, on a database now
        // whole. Gone, they keep nothing: read as empty, as they now are.
        if (f->pMethods) f->pMethods->xClose(f);
        f->pMethods = &metodi_vuoto;
        if (esito) *esito = SQLITE_OPEN_READONLY;
        return SQLITE_OK;
    }
    if (rc != SQLITE_OK || nuovo || !z || !f->pMethods) return rc;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
        // A journal found left behind: the master it names is looked for beside it.
        const std::string m = master_del_giornale(f);
        const std::string_view g(z);
        if (!m.empty())
            nomi_letti[m] = {accanto(nome, m), true,
                             g.ends_with("-journal") ? std::string(g.substr(0, g.size() - 8))
                                                     : std::string()};
    } else if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && !std::string_view(z).ends_with("-journal")) {
        // A master the recovery may remove: the journals it lists are looked for beside it.
        nota_giornali_del_master(f, nome);
    }
    return rc;
}

int accedi(sqlite3_vfs*, const char* z, int flags, int* esito) {
    if (flags == SQLITE_ACCESS_EXISTS && locale_di(z)) {
        *esito = 1;
        return SQLITE_OK;
    }
    // SQLite opens a database as WAL whenever a "-wal" stands beside it. One
    // that no writer of the database made holds nothing of it: not there for
    // SQLite, which reads the database as it stands (its writes are refused
    // while the file stands, non_usabile).
    if (flags == SQLITE_ACCESS_EXISTS && z && std::string_view(z).ends_with("-wal")) {
        struct stat st {};
        const TipoVoce t = tipo_voce(z, &st);
        const std::string_view w(z);
        if (t == TipoVoce::Assente ||
            (t != TipoVoce::Errore && !natura_altrui(st, std::string(w.substr(0, w.size() - 4))).empty())) {
            *esito = 0;
            return SQLITE_OK;
        }
    }
    const int rc = sotto->xAccess(sotto, z, flags, esito);
    // A hot journal this process may not roll back: the database reads as
    // it stood before the interrupted commit.
    if (rc == SQLITE_OK && *esito && flags == SQLITE_ACCESS_EXISTS && z &&
        std::string_view(z).ends_with("-journal")) {
        const std::string_view g(z);
        const std::string database(g.substr(0, g.size() - 8));
        if (database.ends_with(".ISD") && leggi_come_prima(z, database)) *esito = 0;
    }
    return rc;
}

int cancella(sqlite3_vfs*, const char* z, int sincronizza) {
    // Only a master is removed by a name read from a file; a journal always
    // by its own database's name.
    // A WAL and its shared memory are another program's: left as they are.
    if (z && (std::string_view(z).ends_with("-wal") || std::string_view(z).ends_with("-shm")))
        return SQLITE_OK;
    if (z && !appena_messo_da_parte.empty() && appena_messo_da_parte == z) {
        appena_messo_da_parte.clear();
        return SQLITE_OK; // already moved aside
    }
    if (z && !lasciato.empty() && lasciato == z) return SQLITE_OK; // read as empty: left as it is
    const Nome* l = locale_di(z);
    const char* vero = l && l->master ? l->locale.c_str() : z;
    const bool giornale = z && std::string_view(z).ends_with("-journal");
    // What the layer would not use (a FIFO, a link, a folder, a master too
    // large, another account's file that is not the library's) was read as
    // empty and stays where it was found.
    if (vero) {
        struct stat st {};
        const TipoVoce t = tipo_voce(vero, &st);
        if (t == TipoVoce::Link || t == TipoVoce::Cartella || t == TipoVoce::Altro ||
            (t == TipoVoce::Regolare && nome_di_master(vero) &&
             std::size_t(st.st_size) > MISURA_MASSIMA_MASTER))
            return SQLITE_OK;
        const std::string_view v(vero);
        const std::string database = giornale         ? std::string(v.substr(0, v.size() - 8))
                                     : l && l->master ? l->database
                                                      : std::string();
        if (t == TipoVoce::Regolare && !database.empty() && !natura_altrui(st, database, !giornale).empty())
            return SQLITE_OK;
    }
    const int rc = sotto->xDelete(sotto, vero, sincronizza);
    // A master another workstation's recovery removed first is removed.
    if (rc == SQLITE_IOERR_DELETE_NOENT && z && nome_di_master(z)) return SQLITE_OK;
    // A colleague's file in a folder with the sticky bit, which only its
    // owner removes: a master no journal needs any more stays for that
    // account's next start; a journal just played is emptied instead.
    if ((rc & 0xff) == SQLITE_IOERR && (errore_rimozione == EPERM || errore_rimozione == EACCES)) {
        if (z && nome_di_master(z)) return SQLITE_OK;
        if (giornale && svuota_giornale(vero)) return SQLITE_OK;
    }
    return rc;
}

// The folder is resolved as SQLite resolves it, the last step never: a
// database that is a link is then opened as the link, which SQLite's opening
// (never following one there) refuses, rather than as the file it names.
int percorso_completo(sqlite3_vfs*, const char* z, int n, char* out) {
    // Inside a folder held open, the path stays as the program wrote it:
    // resolved anew, it would lead wherever a link put at the folder's old
    // name leads, and no longer be known as the held folder's.
    std::string resto;
    if (const std::string p = percorso_normalizzato(z); cartella_di_percorso(p, resto)) {
        if (p.size() >= std::size_t(n)) return SQLITE_CANTOPEN;
        std::memcpy(out, p.c_str(), p.size() + 1);
        return SQLITE_OK;
    }
    const std::string_view p(z);
    const std::string_view nome = nome_di(p);
    if (nome.empty() || nome == "." || nome == "..") return sotto->xFullPathname(sotto, z, n, out);
    const std::string cartella = cartella_di(p);
    // The kernel's name of a folder held open ("/proc/self/fd/N") reaches
    // that folder wherever it now stands: resolved to the path it had, it
    // would lead to whatever another put at that name meanwhile.
    if (const std::string_view fd = "/proc/self/fd/";
        cartella.size() > fd.size() && std::string_view(cartella).substr(0, fd.size()) == fd &&
        cartella.find_first_not_of("0123456789", fd.size()) == std::string::npos) {
        if (p.size() >= std::size_t(n)) return SQLITE_CANTOPEN;
        std::memcpy(out, p.data(), p.size());
        out[p.size()] = '\0';
        return SQLITE_OK;
    }
    int rc = SQLITE_OK;
    if (cartella == "/") {
        out[0] = '\0';
    } else {
        rc = sotto->xFullPathname(sotto, cartella.c_str(), n, out);
        if (rc != SQLITE_OK && rc != SQLITE_OK_SYMLINK) return rc;
    }
    std::size_t l = std::strlen(out);
    if (l + 1 + nome.size() >= std::size_t(n)) return SQLITE_CANTOPEN;
    if (l == 0 || out[l - 1] != '/') out[l++] = '/';
    std::memcpy(out + l, nome.data(), nome.size());
    out[l + nome.size()] = '\0';
    return rc;
}
void* apri_libreria(sqlite3_vfs*, const char* z) {
    return sotto->xDlOpen(sotto, z);
}
void errore_libreria(sqlite3_vfs*, int n, char* out) {
    sotto->xDlError(sotto, n, out);
}
void (*simbolo(sqlite3_vfs*, void* h, const char* z))(void) {
    return sotto->xDlSym(sotto, h, z);
}
void chiudi_libreria(sqlite3_vfs*, void* h) {
    sotto->xDlClose(sotto, h);
}
int casuale(sqlite3_vfs*, int n, char* out) {
    return sotto->xRandomness(sotto, n, out);
}
int dormi(sqlite3_vfs*, int us) {
    return sotto->xSleep(sotto, us);
}
int ora(sqlite3_vfs*, double* t) {
    return sotto->xCurrentTime(sotto, t);
}
int ultimo_errore(sqlite3_vfs*, int n, char* out) {
    return sotto->xGetLastError(sotto, n, out);
}
int ora64(sqlite3_vfs*, sqlite3_int64* t) {
    return sotto->xCurrentTimeInt64(sotto, t);
}
int imposta_chiamata(sqlite3_vfs*, const char* z, sqlite3_syscall_ptr p) {
    return sotto->xSetSystemCall(sotto, z, p);
}
sqlite3_syscall_ptr chiamata(sqlite3_vfs*, const char* z) {
    return sotto->xGetSystemCall(sotto, z);
}
const char* prossima_chiamata(sqlite3_vfs*, const char* z) {
    return sotto->xNextSystemCall(sotto, z);
}

void elenca(const std::string& file, const std::string& database, const std::string& natura,
            const struct stat& st, const std::string& seguito, bool di_nuovo) {
    std::lock_guard<std::mutex> l(mutex_messi_da_parte);
    const bool nuovo = non_usati_segnalati.insert({file, st.st_dev, st.st_ino}).second;
    if (!nuovo && (!di_nuovo || std::any_of(messi_da_parte.begin(), messi_da_parte.end(),
                                            [&](const FileMessoDaParte& m) { return m.file == file; })))
        return;
    messi_da_parte.push_back({database, file, natura, seguito});
}

Compagni esamina_compagni(const std::string& database, bool di_nuovo, bool testata) {
    Compagni esito = Compagni::nessuno;
    const std::string archivio(nome_di(database));
    for (const char* coda : {"-wal", "-shm"}) {
        const std::string p = database + coda;
        struct stat st {};
        const TipoVoce t = tipo_voce(p, &st);
        if (t == TipoVoce::Assente) continue;
        if (t == TipoVoce::Errore) {
            esito = Compagni::wal; // not known what it is: the database is not opened
            continue;
        }
        if (!giudica_altrui(p, st, database, di_nuovo).empty()) {
            if (esito == Compagni::nessuno) esito = Compagni::estranei;
            continue;
        }
        // It may hold the database's last writes, made by another program.
        esito = Compagni::wal;
        elenca(
            p, database,
            "un file del modo WAL di SQLite " + di_utente(st.st_uid) + ", che il programma non usa", st,
            "L'archivio " + archivio +
                " non si apre finché quel file resta lì: va chiuso con il programma che lo usa in modo WAL, "
                "che vi riporta le sue ultime modifiche e toglie il file.",
            di_nuovo);
    }
    if (!testata || esito == Compagni::wal) return esito;
    // A database in WAL mode says so in its header (format versions 2).
    FileLetto f(database.c_str(), SQLITE_OPEN_MAIN_DB);
    unsigned char testa[20];
    // (The database itself is named by the error its opening answers.)
    if (f.file() && leggi_tutto(f.file(), testa, 20, 0) && std::memcmp(testa, "SQLite format 3", 16) == 0 &&
        (testa[18] == 2 || testa[19] == 2))
        return Compagni::wal;
    return esito;
}

// A journal of the folder as the settling of a start finds it.
struct Lasciato {
    bool letto = false; // a regular file with one name, read
    bool caldo = false; // SQLite would play it: its header written
    std::string master; // the master it names
    struct stat st {};
};
// `fd`: opened without following a link (or -1).
Lasciato leggi_lasciato(int fd) {
    Lasciato l;
    if (fd < 0) return l;
    unsigned char primo = 0;
    if (::fstat(fd, &l.st) == 0 && S_ISREG(l.st.st_mode) && l.st.st_nlink == 1) {
        l.letto = true;
        l.caldo = l.st.st_size > 0 && ::pread(fd, &primo, 1, 0) == 1 && primo != 0;
        if (l.caldo)
            l.master = master_in_coda(
                [fd](void* b, int n, sqlite3_int64 da) {
                    return ::pread(fd, b, std::size_t(n), off_t(da)) == n;
                },
                l.st.st_size);
    }
    ::close(fd);
    return l;
}

} // namespace vmx_giornali_impl

void (*passo_del_commit)() = nullptr;

void sorveglia_commit(sqlite3_file* f, const IdentitaFile& prima) {
    namespace g = vmx_giornali_impl;
    if (!f || f->pMethods != &g::metodi_database) return;
    g::Avvolto* a = g::avvolto(f);
    a->sorvegliato = true;
    a->toccato = false;
    a->atteso = prima;
    a->lasciato.reset();
}

std::optional<StatoFile> stato_del_commit(sqlite3_file* f) {
    namespace g = vmx_giornali_impl;
    if (!f || f->pMethods != &g::metodi_database) return std::nullopt;
    g::Avvolto* a = g::avvolto(f);
    a->sorvegliato = false;
    std::optional<StatoFile> s;
    s.swap(a->lasciato);
    return s;
}

std::vector<FileMessoDaParte> VmxFileMessiDaParte() {
    std::lock_guard<std::mutex> l(vmx_giornali_impl::mutex_messi_da_parte);
    std::vector<FileMessoDaParte> v;
    v.swap(vmx_giornali_impl::messi_da_parte);
    return v;
}

std::vector<SolaLettura> VmxSoleLetture() {
    std::lock_guard<std::mutex> l(vmx_giornali_impl::mutex_sole_letture);
    std::vector<SolaLettura> v;
    v.swap(vmx_giornali_impl::sole_letture);
    return v;
}

void segnala_sola_lettura(const std::string& database, const std::string& cartella,
                          const std::string& motivo) {
    vmx_giornali_impl::elenca_sola_lettura(database, cartella, motivo);
}

void dimentica_sole_letture() {
    namespace g = vmx_giornali_impl;
    {
        std::lock_guard<std::mutex> l(g::mutex_sole_letture);
        g::sole_letture.clear();
        g::sole_letture_dette.clear();
    }
    std::lock_guard<std::mutex> l(g::mutex_sovrapposte);
    g::sovrapposte.clear();
    g::quante_sovrapposte = 0;
}

void cartella_in_lettura(const std::string& cartella, bool in_lettura) {
    namespace g = vmx_giornali_impl;
    std::lock_guard<std::mutex> l(g::mutex_sole_letture);
    if (in_lettura)
        g::cartelle_lette.insert(percorso_normalizzato(cartella));
    else
        g::cartelle_lette.erase(percorso_normalizzato(cartella));
}

std::string giornale_in_lettura(const std::string& database) {
    namespace g = vmx_giornali_impl;
    if (g::quante_sovrapposte.load() == 0) return {};
    struct stat d {};
    if (stat_percorso(database.c_str(), &d, false) != 0) return {};
    std::string nome;
    {
        std::lock_guard<std::mutex> l(g::mutex_sovrapposte);
        for (const auto& [n, v] : g::sovrapposte)
            if (v->database.st_dev == d.st_dev && v->database.st_ino == d.st_ino) nome = n;
    }
    // Still standing as it was read: otherwise it is dropped, and the database written.
    const auto v = nome.empty() ? nullptr : g::sovrapposta(nome);
    return v ? v->motivo : std::string();
}

std::string giornale_non_scrivibile(const std::string& database) {
    const std::string giornale = database + "-journal";
    if (accedi_percorso(giornale.c_str(), F_OK) != 0 || accedi_percorso(giornale.c_str(), W_OK) == 0)
        return {};
    struct stat g {};
    // Not a file, or not the library's: reported by the opening, as such.
    if (tipo_voce(giornale, &g) != TipoVoce::Regolare ||
        !vmx_giornali_impl::natura_altrui(g, database).empty())
        return {};
    struct stat c {};
    stat_percorso(vmx_giornali_impl::cartella_di(giornale).c_str(), &c, true);
    // A journal SQLite would play is read as the database stood before it
    // (giornale_in_lettura): this one holds nothing to play.
    return "Accanto all'archivio è rimasto il giornale " + std::string(vmx_giornali_impl::nome_di(giornale)) +
           " dell'utente " + nome_utente(g.st_uid) + ", con i permessi " + permessi(g.st_mode) +
           " del gruppo " + nome_gruppo(g.st_gid) + ", che l'utente " + nome_utente(::geteuid()) +
           ", che usa ora il programma, non può scrivere: l'archivio non accetta registrazioni finché quel "
           "file resta lì. " +
           chi_puo_togliere(c, g);
}

void segnala_non_usato(const std::string& file, const std::string& database, const std::string& natura,
                       const struct stat& st, const std::string& seguito) {
    vmx_giornali_impl::elenca(file, database, natura, st, seguito, false);
}

bool scrittura_rifiutata() {
    return vmx_giornali_impl::rifiuto_scrittura;
}

const std::string& database_occupato() {
    return vmx_giornali_impl::occupato;
}

bool potrebbe_scrivere(uid_t uid, const struct stat& st) {
    return uid == 0 || concesso_dai_permessi(uid, st);
}

void sistema_giornali_lasciati(const std::string& cartella) {
    namespace g = vmx_giornali_impl;
    const Cartella dati = Cartella::seguendo(cartella);
    std::vector<std::string> voci;
    if (!dati.aperta() || !voci_cartella(dati.fd(), voci)) return;
    const std::set<std::string> presenti(voci.begin(), voci.end());
    const auto apri_qui = [&](const std::string& nome) { return apri_regolare(dati.fd(), nome); };
    // A journal SQLite would not play, of a database of the folder: its
    // commit never reached the database, and no writer is at work now.
    for (const auto& v : voci) {
        if (!v.ends_with("-journal")) continue;
        const std::string base = v.substr(0, v.size() - 8);
        if (!(base.ends_with(".ISD") || base == "vmx.db") || !presenti.count(base)) continue;
        const g::Lasciato l = g::leggi_lasciato(apri_qui(v));
        if (!l.letto || l.caldo || !g::natura_altrui(l.st, cartella + "/" + base).empty()) continue;
        togli_file(dati.fd(), v, l.st); // another's, in a folder with the sticky bit: its owner's
    }
    // A master: still needed while a hot journal it lists names it, or a
    // replacement of files has parked one, which it may put back.
    for (const auto& m : voci) {
        if (!m.starts_with("vmx.db-mj")) continue;
        // Known by what it is when read: only that file goes, never what stands there later.
        struct stat letto_st {};
        if (tipo_voce(dati.fd(), m, &letto_st) != TipoVoce::Regolare) letto_st = {};
        std::string testo;
        const EsitoLettura letto = leggi_file_lavoro(dati.fd(), m, MISURA_MASSIMA_MASTER, testo);
        if (letto == EsitoLettura::NonRegolare || letto == EsitoLettura::TroppoGrande) {
            struct stat st {};
            tipo_voce(dati.fd(), m, &st);
            const std::string p = cartella + "/" + m;
            if (letto == EsitoLettura::TroppoGrande)
                segnala_non_usato(p, {}, NATURA_TROPPO_GRANDE, st);
            else // whose it is, and who can take it away
                segnala_non_usato(p, {}, natura_voce(st) + (" " + g::di_utente(st.st_uid)), st,
                                  g::seguito_altrui(p, st, {}));
            continue;
        }
        if (letto != EsitoLettura::Letto || letto_st.st_ino == 0) continue;
        // Only a writer of the folder's databases makes one: every writer writes vmx.db.
        if (!g::giudica_altrui(cartella + "/" + m, letto_st, cartella + "/vmx.db", false).empty()) continue;
        bool in_uso = false;
        for (const std::string& scritto : g::giornali_nel_master(testo)) {
            if (in_uso) break;
            const std::string nome(g::nome_di(scritto));
            if (nome.empty()) continue;
            // In the staging folder at either name a restore gives it.
            if (std::any_of(voci.begin(), voci.end(), [&](const std::string& a) {
                    return nome_di_appoggio(a) &&
                           accedi_percorso((cartella + "/" + a + "/vecchi/" + nome).c_str(), F_OK) == 0;
                })) {
                in_uso = true;
                continue;
            }
            // Beside the master, or at the path another workstation wrote.
            std::string dove = cartella + "/" + nome;
            int fd = apri_qui(nome);
            if (fd < 0 && errno == ENOENT && !scritto.empty() && scritto[0] == '/') {
                dove = scritto;
                fd = apri_percorso(scritto.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            }
            const g::Lasciato l = g::leggi_lasciato(fd);
            in_uso = l.caldo && g::nome_di(l.master) == m && dove.ends_with("-journal") &&
                     g::natura_altrui(l.st, dove.substr(0, dove.size() - 8)).empty();
        }
        if (!in_uso) togli_file(dati.fd(), m, letto_st);
    }
}

std::int16_t file_regolare(const std::string& file, bool unico) {
    struct stat st {};
    const TipoVoce t = tipo_voce(file, &st);
    if (t == TipoVoce::Assente || t == TipoVoce::Errore) return VMX_OK; // what follows says
    std::string natura = natura_voce(st);
    if (natura.empty() && unico && st.st_nlink > 1) natura = NATURA_PIU_NOMI;
    if (natura.empty()) return VMX_OK;
    segnala_non_usato(file, file.ends_with(".ISD") ? file : std::string(), natura, st);
    return VMX_FILE_DANNEGGIATO;
}

Identita nuova_identita() {
    std::uint32_t v[2] = {0, 0};
    while (v[0] == 0 || v[1] == 0)
        sqlite3_randomness(int(sizeof v), v);
    return {v[0], v[1]};
}

Compagni compagni_di_altri(const std::string& database) {
    assicura_giornali_nella_cartella();
    return vmx_giornali_impl::esamina_compagni(database, false, true);
}

void assicura_giornali_nella_cartella() {
    static const bool installato = [] {
        namespace g = vmx_giornali_impl;
        g::sotto = sqlite3_vfs_find(nullptr);
        if (!g::sotto) return false;
        sqlite3_vfs& v = g::strato;
        v.iVersion = g::sotto->iVersion;
        // Each file SQLite opens holds the layer below's record and, after it, the layer's own (Avvolto).
        g::scarto_avvolto = (std::size_t(g::sotto->szOsFile) + alignof(g::Avvolto) - 1) /
                            alignof(g::Avvolto) * alignof(g::Avvolto);
        v.szOsFile = int(g::scarto_avvolto + sizeof(g::Avvolto));
        v.mxPathname = g::sotto->mxPathname;
        v.zName = "vmx";
        v.xOpen = g::apri;
        v.xDelete = g::cancella;
        v.xAccess = g::accedi;
        v.xFullPathname = g::percorso_completo;
        v.xDlOpen = g::apri_libreria;
        v.xDlError = g::errore_libreria;
        v.xDlSym = g::simbolo;
        v.xDlClose = g::chiudi_libreria;
        v.xRandomness = g::casuale;
        v.xSleep = g::dormi;
        v.xCurrentTime = g::ora;
        v.xGetLastError = g::ultimo_errore;
        if (g::sotto->iVersion >= 2) v.xCurrentTimeInt64 = g::sotto->xCurrentTimeInt64 ? g::ora64 : nullptr;
        if (g::sotto->iVersion >= 3) {
            v.xSetSystemCall = g::sotto->xSetSystemCall ? g::imposta_chiamata : nullptr;
            v.xGetSystemCall = g::sotto->xGetSystemCall ? g::chiamata : nullptr;
            v.xNextSystemCall = g::sotto->xNextSystemCall ? g::prossima_chiamata : nullptr;
        }
        // SQLite's own layer opens every file without waiting, and reaches a
        // path inside a held folder through it (above).
        if (sqlite3_vfs* propria = sqlite3_vfs_find("unix");
            propria && propria->iVersion >= 3 && propria->xSetSystemCall) {
            const auto imposta = [propria](const char* nome, auto* funzione) {
                propria->xSetSystemCall(propria, nome, reinterpret_cast<sqlite3_syscall_ptr>(funzione));
            };
            imposta("open", &g::apri_senza_attesa);
            imposta("access", &accedi_percorso);
            imposta("stat", &g::stat_di_sqlite);
            imposta("lstat", &g::lstat_di_sqlite);
            imposta("unlink", &g::rimuovi_di_sqlite);
            imposta("fchown", &g::fchown_proprio);
            imposta("fchmod", &g::fchmod_proprio);
            imposta("mkdir", &crea_cartella_percorso);
            imposta("rmdir", &rimuovi_cartella_percorso);
            imposta("readlink", &leggi_collegamento_percorso);
        }
        return sqlite3_vfs_register(&v, 1) == SQLITE_OK;
    }();
    (void)installato;
}

} // namespace vmx
