#include "vmx_manutenzione.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_giornali.h"
#include "vmx_schema.h"

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

#include <unistd.h>
#include <vector>

namespace vmx {

namespace vmx_manutenzione_impl {

struct Connessione {
    sqlite3* db = nullptr;
    Connessione() = default;
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    ~Connessione() {
        if (db) sqlite3_close_v2(db);
    }
};

bool esiste_file(const std::string& p) {
    return accedi_percorso(p.c_str(), F_OK) == 0;
}

std::string cartella_del_database(const std::string& percorso) {
    const auto p = percorso.find_last_of('/');
    return p == std::string::npos ? std::string(".") : (p == 0 ? std::string("/") : percorso.substr(0, p));
}

// Opens a database file that must exist (never creating it). Read-write even
// for reading: a journal left by a crashed writer must be rolled back.
std::int16_t apri_esistente(const std::string& percorso, Connessione& c) {
    if (!esiste_file(percorso)) return VMX_FILE_MANCANTE;
    if (const std::int16_t r = file_regolare(percorso, false)) return r; // a link, a FIFO: not ours
    assicura_giornali_nella_cartella(); // a journal left behind is rolled back as the library does
    // Another program's WAL beside it: never folded into the database.
    if (compagni_di_altri(percorso) == Compagni::wal) return VMX_FILE_DANNEGGIATO;
    const int rc =
        sqlite3_open_v2(percorso.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return rc == SQLITE_CANTOPEN ? VMX_FILE_MANCANTE : VmxStatoSqlite(rc);
    sqlite3_busy_timeout(c.db, VmxAttesa());
    sqlite3_exec(c.db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
    return VMX_OK;
}

// What SQLite's failure means, in the program's words: its own are English.
// The caller names the file.
std::string messaggio_di(sqlite3* db) {
    const int rc = sqlite3_extended_errcode(db);
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return "non è un archivio del programma: il file non è un database";
    case SQLITE_CORRUPT:
        return "l'archivio è danneggiato";
    case SQLITE_FULL:
        return "il disco è pieno";
    case SQLITE_IOERR:
        return "errore di lettura o scrittura del disco";
    case SQLITE_CANTOPEN:
        return "il file non si può aprire";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "l'archivio è in uso da un'altra postazione";
    case SQLITE_READONLY:
        return "l'archivio non si può scrivere";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "permesso negato";
    case SQLITE_NOMEM:
        return "memoria insufficiente";
    case SQLITE_TOOBIG:
        return "un record è più grande di quanto l'archivio ammetta";
    case SQLITE_SCHEMA:
        return "la struttura dell'archivio è cambiata durante la lettura";
    case SQLITE_CONSTRAINT:
        return "un vincolo dell'archivio non è rispettato";
    case SQLITE_ERROR:
        return "la struttura dell'archivio non è quella che il programma scrive";
    default:
        return "errore dell'archivio n. " + std::to_string(rc);
    }
}

// The rows of an integrity or quick check: "ok", or the first complaint.
std::int16_t controllo(sqlite3* db, const std::string& sql, std::string& testo) {
    Istruzione q(db, sql);
    if (!q) {
        testo = messaggio_di(db);
        return stato_di(sqlite3_errcode(db));
    }
    const int rc = sqlite3_step(q.s);
    if (rc != SQLITE_ROW) {
        testo = messaggio_di(db);
        return stato_di(rc);
    }
    const char* riga = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    if (riga && std::string(riga) == "ok") return VMX_OK;
    // SQLite's complaint names its pages in English: the user is told what it means.
    testo = "l'archivio è danneggiato: la verifica della sua struttura interna non è riuscita";
    return VMX_FILE_DANNEGGIATO;
}

struct DescrizioneFile {
    std::string nome;
    int lunghezza_chiave = 0;
    std::vector<Campo> campi;
    int indici = 0;
};

// The data files a database describes in its catalogue.
std::int16_t catalogo(sqlite3* db, const std::string& schema, std::vector<DescrizioneFile>& file,
                      std::string& testo) {
    file.clear();
    Istruzione esiste(db, "SELECT count(*) FROM " + schema + ".sqlite_master WHERE name = 'vmx_file'");
    if (!esiste || sqlite3_step(esiste.s) != SQLITE_ROW) {
        testo = messaggio_di(db);
        return stato_di(sqlite3_errcode(db));
    }
    if (sqlite3_column_int(esiste.s, 0) == 0) return VMX_OK; // no data file yet
    Istruzione q(db, "SELECT nome, chiave, tmpl FROM " + schema + ".vmx_file ORDER BY nome");
    if (!q) {
        testo = messaggio_di(db);
        return VMX_FILE_DANNEGGIATO;
    }
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        DescrizioneFile f;
        const char* n = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
        f.nome = n ? n : "";
        f.lunghezza_chiave = sqlite3_column_int(q.s, 1);
        if (!analizza_template(t ? t : "", f.campi)) {
            testo = "descrizione non valida del file " + f.nome;
            return VMX_FILE_DANNEGGIATO;
        }
        f.indici = numero_indici(f.campi);
        file.push_back(std::move(f));
    }
    if (rc != SQLITE_DONE) {
        testo = messaggio_di(db);
        return stato_di(rc);
    }
    return VMX_OK;
}

// Every record of a data file against its template and its stored index
// keys. With `correggi`, keys that differ from the record's are rewritten.
std::int16_t controlla_record(sqlite3* db, const std::string& schema, const DescrizioneFile& f, bool correggi,
                              std::string& testo) {
    std::string colonne = "k, r";
    std::string imposta;
    for (int i = 1; i <= f.indici; ++i) {
        colonne += ", i" + std::to_string(i);
        imposta += (i > 1 ? ", i" : "i") + std::to_string(i) + " = ?" + std::to_string(i + 1);
    }
    const std::string tabella = schema + "." + tra_virgolette(f.nome);
    Istruzione q(db, "SELECT " + colonne + " FROM " + tabella);
    if (!q) {
        testo = messaggio_di(db);
        return stato_di(sqlite3_errcode(db));
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> da_correggere;
    Record r;
    std::vector<std::string> chiavi;
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
        const std::string chiave = k ? k : "";
        const void* b = sqlite3_column_blob(q.s, 1);
        r.dati().assign(b ? static_cast<const char*>(b) : "", size_t(sqlite3_column_bytes(q.s, 1)));
        if (chiave.empty() || !VmxChiaviRecord(f.campi, r, chiavi)) {
            testo = "record non valido nel file " + f.nome + ", chiave " + chiave;
            return VMX_RECORD_NON_VALIDO;
        }
        for (int i = 0; i < f.indici; ++i) {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(q.s, i + 2));
            if (chiavi[size_t(i)] == (v ? v : "")) continue;
            if (!correggi) {
                testo = "indice non valido nel file " + f.nome + ", chiave " + chiave;
                return VMX_FILE_DANNEGGIATO;
            }
            da_correggere.push_back({chiave, chiavi});
            break;
        }
    }
    if (rc != SQLITE_DONE) {
        testo = messaggio_di(db);
        return stato_di(rc);
    }
    if (da_correggere.empty()) return VMX_OK;
    Istruzione u(db, "UPDATE " + tabella + " SET " + imposta + " WHERE k = ?1");
    if (!u) {
        testo = messaggio_di(db);
        return stato_di(sqlite3_errcode(db));
    }
    for (const auto& [chiave, valori] : da_correggere) {
        sqlite3_reset(u.s);
        sqlite3_bind_text(u.s, 1, chiave.data(), int(chiave.size()), SQLITE_STATIC);
        for (int i = 0; i < f.indici; ++i)
            sqlite3_bind_text(u.s, i + 2, valori[size_t(i)].data(), int(valori[size_t(i)].size()),
                              SQLITE_STATIC);
        rc = sqlite3_step(u.s);
        if (rc != SQLITE_DONE) {
            testo = messaggio_di(db);
            return stato_di(rc);
        }
    }
    return VMX_OK;
}

} // namespace vmx_manutenzione_impl

using namespace vmx_manutenzione_impl;

Immagine& Immagine::operator=(Immagine&& o) noexcept {
    if (this != &o) {
        sqlite3_free(dati);
        dati = o.dati;
        dimensione = o.dimensione;
        o.dati = nullptr;
        o.dimensione = 0;
    }
    return *this;
}

Immagine::~Immagine() {
    sqlite3_free(dati);
}

void VmxLiberaImmagine(unsigned char* dati) {
    sqlite3_free(dati);
}

std::int16_t VmxIstantanea(const std::string& database, Immagine& immagine) {
    immagine = Immagine();
    Connessione c;
    std::int16_t st = apri_esistente(database, c);
    if (st) return st;
    // One statement keeps the read transaction open while the pages are copied.
    Istruzione prova(c.db, "SELECT count(*) FROM sqlite_master");
    if (!prova) return stato_di(sqlite3_errcode(c.db));
    const int rc = sqlite3_step(prova.s);
    if (rc != SQLITE_ROW) return stato_di(rc);
    // The file's bytes are read whole through SQLite's own handle while the
    // read transaction stands (no writer can commit meanwhile in the
    // rollback-journal mode the library uses): a plain read, where the
    // serialisation below goes page by page. SQLite's handle, not one of
    // ours: closing another descriptor of the file would drop its locks.
    Istruzione modo(c.db, "PRAGMA journal_mode");
    const bool wal = modo && sqlite3_step(modo.s) == SQLITE_ROW &&
                     std::string(reinterpret_cast<const char*>(sqlite3_column_text(modo.s, 0))) == "wal";
    Istruzione conta_pagine(c.db, "PRAGMA page_count");
    Istruzione misura_pagina(c.db, "PRAGMA page_size");
    sqlite3_file* file = nullptr;
    if (!wal && conta_pagine && misura_pagina && sqlite3_step(conta_pagine.s) == SQLITE_ROW &&
        sqlite3_step(misura_pagina.s) == SQLITE_ROW &&
        sqlite3_file_control(c.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
        file->pMethods) {
        const sqlite3_int64 totale =
            sqlite3_column_int64(conta_pagine.s, 0) * sqlite3_column_int64(misura_pagina.s, 0);
        if (totale == 0) return VMX_OK;
        auto* dati = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(totale)));
        if (!dati) return VMX_MEMORIA;
        for (sqlite3_int64 letti = 0; letti < totale;) {
            const int parte = int(std::min<sqlite3_int64>(totale - letti, 64 << 20));
            if (file->pMethods->xRead(file, dati + letti, parte, letti) != SQLITE_OK) {
                sqlite3_free(dati);
                return VMX_ERRORE_DISCO;
            }
            letti += parte;
        }
        immagine.dati = dati;
        immagine.dimensione = totale;
        return VMX_OK;
    }
    sqlite3_int64 n = 0;
    unsigned char* p = sqlite3_serialize(c.db, "main", &n, 0);
    if (!p) {
        // An empty file is a database of no pages.
        Istruzione pagine(c.db, "PRAGMA page_count");
        if (pagine && sqlite3_step(pagine.s) == SQLITE_ROW && sqlite3_column_int64(pagine.s, 0) == 0)
            return VMX_OK;
        return VMX_MEMORIA;
    }
    immagine.dati = p;
    immagine.dimensione = n;
    return VMX_OK;
}

void VmxNuovaIdentita(Immagine& immagine) {
    // The header's fields "user version" (60) and "application id" (68).
    if (immagine.dimensione < 100 || std::memcmp(immagine.dati, "SQLite format 3", 16) != 0) return;
    const Identita identita = nuova_identita();
    std::memcpy(immagine.dati + 60, &identita.user_version, 4);
    std::memcpy(immagine.dati + 68, &identita.application_id, 4);
}

std::int16_t VmxControlloRapido(const std::string& database, std::string& testo, const std::string& tabella) {
    testo.clear();
    Connessione c;
    std::int16_t st = apri_esistente(database, c);
    if (st) return st;
    if (tabella.empty()) return controllo(c.db, "PRAGMA quick_check(1)", testo);
    // One data file's check reads only its pages: a rebuild checks every
    // file of a large year one by one.
    std::vector<DescrizioneFile> file;
    st = catalogo(c.db, "main", file, testo);
    if (st) return st;
    if (std::none_of(file.begin(), file.end(), [&](const DescrizioneFile& f) { return f.nome == tabella; }))
        return VMX_FILE_MANCANTE;
    return controllo(c.db, "PRAGMA quick_check(" + tra_virgolette(tabella) + ")", testo);
}

std::int16_t VmxVerificaDatabase(const std::string& database, const std::vector<std::string>& richiesti,
                                 std::string& testo) {
    testo.clear();
    Connessione c;
    std::int16_t st = apri_esistente(database, c);
    if (st) return st;
    // One read transaction: the checks see one state of the file.
    if (sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return stato_di(sqlite3_errcode(c.db));
    st = controllo(c.db, "PRAGMA integrity_check(1)", testo);
    std::vector<DescrizioneFile> file;
    if (!st) {
        Istruzione q(c.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'vmx_file'");
        if (!q || sqlite3_step(q.s) != SQLITE_ROW) {
            testo = messaggio_di(c.db);
            st = stato_di(sqlite3_errcode(c.db));
        } else if (sqlite3_column_int(q.s, 0) == 0) {
            testo = "catalogo degli archivi mancante";
            st = VMX_FILE_DANNEGGIATO;
        }
    }
    if (!st) st = verifica_schema(c.db, "main", testo);
    if (!st) st = catalogo(c.db, "main", file, testo);
    for (const auto& nome : richiesti) {
        if (st) break;
        if (std::none_of(file.begin(), file.end(),
                         [&](const DescrizioneFile& f) { return f.nome == nome; })) {
            testo = "manca il file " + nome;
            st = VMX_FILE_DANNEGGIATO;
        }
    }
    for (const auto& f : file) {
        if (st) break;
        st = controlla_record(c.db, "main", f, false, testo);
    }
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
    return st;
}

std::int16_t VmxRicostruisci(const std::string& database, const std::string& tabella, std::string& testo) {
    testo.clear();
    if (!esiste_file(database)) return VMX_FILE_MANCANTE;
    if (const std::int16_t r = file_regolare(database, false)) return r;
    assicura_giornali_nella_cartella();
    // Nothing is written beside a file that is not the library's (vmx_giornali.h).
    if (compagni_di_altri(database) != Compagni::nessuno) return VMX_FILE_DANNEGGIATO;
    // The writers' anchor of the data folder comes first, as for every writer.
    Connessione c;
    const std::string anchor = cartella_del_database(database) + "/vmx.db";
    if (const std::int16_t r = file_regolare(anchor, true)) return r;
    assicura_giornali_nella_cartella();
    int rc = sqlite3_open_v2(anchor.c_str(), &c.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return stato_di(rc);
    sqlite3_busy_timeout(c.db, VmxAttesa());
    {
        Istruzione att(c.db, "ATTACH DATABASE ?1 AS d");
        if (!att) return stato_di(sqlite3_errcode(c.db));
        sqlite3_bind_text(att.s, 1, database.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(att.s);
        if (rc != SQLITE_DONE) {
            testo = messaggio_di(c.db);
            return stato_di(rc);
        }
    }
    // No page written before the commit, as for every writer of the library (vmx_giornali.cpp).
    sqlite3_exec(c.db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA d.journal_mode=DELETE; "
                 "PRAGMA d.synchronous=FULL; PRAGMA cell_size_check=ON; PRAGMA cache_spill=OFF;",
                 nullptr, nullptr, nullptr);
    std::vector<DescrizioneFile> file;
    // A trigger would act on the rewritten keys: a database holding anything
    // the library did not make is not rebuilt.
    std::int16_t st = verifica_schema(c.db, "d", testo);
    if (st) return st;
    st = catalogo(c.db, "d", file, testo);
    if (st) return st;
    const DescrizioneFile* f = nullptr;
    for (const auto& x : file)
        if (x.nome == tabella) f = &x;
    if (!f) return VMX_FILE_MANCANTE;

    rc = sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        st = VmxStatoSqlite(rc);
        return st == VMX_OK ? VMX_ERRORE_DISCO : st;
    }
    const std::string t = "d." + tra_virgolette(tabella);
    rc = sqlite3_exec(c.db, ("REINDEX " + t).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        testo = messaggio_di(c.db);
        st = stato_di(rc);
    }
    if (!st) st = controlla_record(c.db, "d", *f, true, testo);
    if (!st) st = controllo(c.db, "PRAGMA d.integrity_check(" + tra_virgolette(tabella) + ")", testo);
    if (st == VMX_OK || st == VMX_RECORD_NON_VALIDO) {
        // What was rebuilt is kept even when a record is still unreadable.
        rc = sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            testo = messaggio_di(c.db);
            st = stato_di(rc);
        }
    }
    if (!sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return st;
}

std::int16_t VmxAnnullaGiornale(const std::string& database) {
    if (!esiste_file(database + "-journal")) return VMX_OK;
    Connessione c;
    const std::int16_t st = apri_esistente(database, c);
    if (st) return st;
    // The first read of the file plays a hot journal back, as any reader's would.
    Istruzione prova(c.db, "SELECT count(*) FROM sqlite_master");
    if (!prova) return stato_di(sqlite3_errcode(c.db));
    const int rc = sqlite3_step(prova.s);
    return rc == SQLITE_ROW ? VMX_OK : stato_di(rc);
}

} // namespace vmx
