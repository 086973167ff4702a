#include "commit_interrotto.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

// Named: the test support is built as one unit.
namespace commit_interrotto_impl {

sqlite3_vfs* sotto = nullptr;
sqlite3_vfs strato{};
int passo_fatale = 0;
int passi = 0;
bool contando = false;

void passo() {
    if (contando && ++passi == passo_fatale) kill(getpid(), SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_file* vero;
};
sqlite3_file* vero(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->vero;
}

int chiudi(sqlite3_file* f) {
    return vero(f)->pMethods->xClose(vero(f));
}
int leggi(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return vero(f)->pMethods->xRead(vero(f), b, n, o);
}
int scrivi(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    passo();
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

int apri(sqlite3_vfs*, const char* z, sqlite3_file* f, int flags, int* esito) {
    auto* p = reinterpret_cast<File*>(f);
    p->vero = reinterpret_cast<sqlite3_file*>(p + 1);
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && (flags & SQLITE_OPEN_CREATE)) contando = true;
    const int rc = sotto->xOpen(sotto, z, p->vero, flags, esito);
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
sqlite3_vfs* sotto_lento = nullptr;
sqlite3_vfs lento{};
void attendi_se_giornale(const char* z) {
    if (z && ritardo_ms > 0 && (std::strstr(z, "-journal") || std::strstr(z, "-mj")))
        usleep(useconds_t(ritardo_ms) * 1000);
}
int apri_lento(sqlite3_vfs*, const char* z, sqlite3_file* f, int flags, int* esito) {
    attendi_se_giornale(z);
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

std::string leggi_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace commit_interrotto_impl

void uccidi_nel_commit(int n) {
    namespace c = commit_interrotto_impl;
    if (!c::sotto) {
        c::sotto = sqlite3_vfs_find(nullptr);
        sqlite3_vfs& v = c::strato;
        v.iVersion = 2;
        v.szOsFile = int(sizeof(c::File)) + c::sotto->szOsFile;
        v.mxPathname = c::sotto->mxPathname;
        v.zName = "commit_interrotto";
        v.xOpen = c::apri;
        v.xDelete = c::cancella;
        v.xAccess = c::accedi;
        v.xFullPathname = c::percorso;
        v.xRandomness = c::casuale;
        v.xSleep = c::dormi;
        v.xCurrentTime = c::ora;
        v.xCurrentTimeInt64 = c::ora64;
        v.xGetLastError = c::ultimo_errore;
        sqlite3_vfs_register(&v, 1);
    }
    c::passo_fatale = n;
    c::passi = 0;
    c::contando = false;
}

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

std::map<std::string, std::string> file_della_cartella(const fs::path& cartella) {
    std::map<std::string, std::string> file;
    for (const auto& e : fs::directory_iterator(cartella))
        if (e.is_regular_file())
            file[e.path().filename().string()] = commit_interrotto_impl::leggi_file(e.path());
    return file;
}

void rimetti_cartella(const fs::path& cartella, const std::map<std::string, std::string>& file) {
    for (const auto& e : fs::directory_iterator(cartella))
        if (e.is_regular_file() && !file.count(e.path().filename().string())) fs::remove(e.path());
    for (const auto& [nome, byte] : file) {
        std::ofstream f(cartella / nome, std::ios::binary | std::ios::trunc);
        f.write(byte.data(), std::streamsize(byte.size()));
    }
}

namespace commit_interrotto_impl {
std::string righe(sqlite3* db, const std::string& sql) {
    std::string testo;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return "\x01errore";
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const auto* v = static_cast<const char*>(sqlite3_column_blob(s, c));
            testo.append(v ? v : "", std::size_t(sqlite3_column_bytes(s, c)));
            testo += '\x1f';
        }
        testo += '\x1e';
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? testo : testo + "\x01errore";
}
} // namespace commit_interrotto_impl

std::map<std::string, std::string> contenuto_database(const fs::path& cartella) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(cartella)) {
        if (e.path().extension() != ".ISD") continue;
        sqlite3* db = nullptr;
        std::string testo;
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
        sqlite3_close(db);
        out[e.path().filename().string()] = testo;
    }
    return out;
}

std::string controllo_integrita(const fs::path& database) {
    sqlite3* db = nullptr;
    std::string esito = "non aperto";
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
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

std::vector<std::string> resti_del_commit(const fs::path& cartella) {
    std::vector<std::string> resti;
    const auto file = file_della_cartella(cartella);
    for (const auto& [nome, byte] : file) {
        // A journal whose header is still zero never reached its database: SQLite leaves it.
        if (nome.ends_with("-journal") && !byte.empty() && byte[0] != 0) resti.push_back(nome);
        if (!nome.starts_with("vmx.db-mj")) continue;
        bool giornale = false;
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
