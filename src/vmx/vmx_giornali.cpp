#include "vmx_giornali.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vmx {

// Named: the library is built as one unit.
namespace vmx_giornali_impl {

sqlite3_vfs* sotto = nullptr; // the file layer below: the process's default when this one was installed
sqlite3_vfs strato{};

// What SQLite's recovery of the hot journal in hand may ask for by a name it
// read from a file: that name, and the file of the same name in the folder
// where it was read. Kept per thread (each connection runs on one) and only
// for one recovery: a journal opened anew starts over.
struct Nome {
    std::string locale;
    bool master = false;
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

// The master a rollback journal names, as SQLite reads it: at the journal's
// end, the name, its length, its checksum and the journal's magic number.
std::string master_del_giornale(sqlite3_file* f) {
    static const unsigned char magia[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    sqlite3_int64 n = 0;
    unsigned char coda[16];
    if (f->pMethods->xFileSize(f, &n) != SQLITE_OK || n < 16 || !leggi(f, coda, 16, n - 16) ||
        std::memcmp(coda + 8, magia, 8) != 0)
        return {};
    const std::uint32_t lunghezza = big_endian(coda);
    if (lunghezza == 0 || lunghezza > std::uint32_t(sotto->mxPathname) || lunghezza > n - 16) return {};
    std::string nome(lunghezza, '\0');
    if (!leggi(f, nome.data(), int(lunghezza), n - 16 - lunghezza)) return {};
    std::uint32_t somma = big_endian(coda + 4);
    for (char c : nome)
        somma -= std::uint32_t(c); // as SQLite sums it, char by char
    if (somma != 0) return {};
    return nome.substr(0, nome.find('\0'));
}

// The journals a master names: names ended by a zero byte each.
void nota_giornali_del_master(sqlite3_file* f, const std::string& percorso) {
    sqlite3_int64 n = 0;
    if (f->pMethods->xFileSize(f, &n) != SQLITE_OK || n <= 0 || n > (1 << 20)) return;
    std::string testo(std::size_t(n), '\0');
    if (!leggi(f, testo.data(), int(n), 0)) return;
    for (std::size_t i = 0; i < testo.size();) {
        std::size_t fine = testo.find('\0', i);
        if (fine == std::string::npos) fine = testo.size();
        if (fine > i) {
            const std::string g = testo.substr(i, fine - i);
            nomi_letti[g] = {accanto(percorso, g), false};
        }
        i = fine + 1;
    }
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
                                         vuoto_caratteristiche};

// A master's name as SQLite makes it: the main database's, "-mj" and nine hex digits.
bool nome_di_master(std::string_view z) {
    const std::string_view n = nome_di(z);
    const auto i = n.rfind("-mj");
    if (i == std::string_view::npos || n.size() - i != 12) return false;
    for (char c : n.substr(i + 3))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

int apri(sqlite3_vfs*, const char* z, sqlite3_file* f, int flags, int* esito) {
    const bool nuovo = (flags & SQLITE_OPEN_CREATE) != 0;
    const char* nome = z;
    // Only the recovery opens a master, or a journal a master lists, without creating it.
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && !nuovo)
        if (const Nome* l = locale_di(z)) nome = conserva(l->locale);
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) nomi_letti.clear();
    const int rc = sotto->xOpen(sotto, nome, f, flags, esito);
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
        if (!m.empty()) nomi_letti[m] = {accanto(nome, m), true};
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
    return sotto->xAccess(sotto, z, flags, esito);
}

int cancella(sqlite3_vfs*, const char* z, int sincronizza) {
    // Only a master is removed by a name read from a file; a journal always
    // by its own database's name.
    const Nome* l = locale_di(z);
    const int rc = sotto->xDelete(sotto, l && l->master ? l->locale.c_str() : z, sincronizza);
    // A master another workstation's recovery removed first is removed.
    if (rc == SQLITE_IOERR_DELETE_NOENT && z && nome_di_master(z)) return SQLITE_OK;
    return rc;
}

int percorso_completo(sqlite3_vfs*, const char* z, int n, char* out) {
    return sotto->xFullPathname(sotto, z, n, out);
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

} // namespace vmx_giornali_impl

void assicura_giornali_nella_cartella() {
    static const bool installato = [] {
        namespace g = vmx_giornali_impl;
        g::sotto = sqlite3_vfs_find(nullptr);
        if (!g::sotto) return false;
        sqlite3_vfs& v = g::strato;
        v.iVersion = g::sotto->iVersion;
        v.szOsFile = g::sotto->szOsFile;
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
        return sqlite3_vfs_register(&v, 1) == SQLITE_OK;
    }();
    (void)installato;
}

} // namespace vmx
