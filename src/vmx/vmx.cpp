#include "vmx.h"
#include "vmx_blocchi.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_detentori.h"
#include "vmx_file_lavoro.h"
#include "vmx_giornali.h"
#include "vmx_schema.h"
#include "vmx_ufficio.h"
#include "vmx_verificati.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vmx {

// ------------------------------------------------------------------ templates

bool analizza_template(std::string_view tmpl, std::vector<Campo>& campi) {
    campi.clear();
    auto tipo_da = [](char c, Tipo& t) {
        switch (c) {
        case '$':
            t = Tipo::Testo;
            return true;
        case '%':
            t = Tipo::Int16;
            return true;
        case '&':
            t = Tipo::Int32;
            return true;
        case '#':
            t = Tipo::Double;
            return true;
        default:
            return false;
        }
    };
    if (tmpl.find(',') == std::string_view::npos && !tmpl.empty() &&
        tmpl.find_first_of("AxX") == std::string_view::npos) {
        // The comma-less form: each character is one field.
        for (char c : tmpl) {
            Campo f;
            if (!tipo_da(c, f.tipo)) {
                campi.clear();
                return false;
            }
            campi.push_back(f);
        }
        return true;
    }
    size_t i = 0;
    while (i <= tmpl.size()) {
        size_t j = tmpl.find(',', i);
        if (j == std::string_view::npos) j = tmpl.size();
        std::string_view item = tmpl.substr(i, j - i);
        i = j + 1;
        if (item.empty()) continue; // a leading or trailing comma describes no field
        Campo f;
        char c0 = item[0];
        if (c0 == 'A' || c0 == 'x' || c0 == 'X') {
            size_t k = 1;
            int n = 0;
            while (k < item.size() && item[k] >= '0' && item[k] <= '9') {
                n = n * 10 + (item[k] - '0');
                if (n > 100000) {
                    campi.clear();
                    return false;
                }
                ++k;
            }
            if (k == 1 || k + 1 != item.size() || n <= 0 || !tipo_da(item[k], f.tipo)) {
                campi.clear();
                return false;
            }
            if (c0 == 'A') {
                f.elementi = n;
            } else {
                if (f.tipo != Tipo::Testo) {
                    campi.clear();
                    return false;
                }
                f.larghezza_indice = n;
                f.indice_unico = c0 == 'X';
            }
        } else {
            if (item.size() != 1 || !tipo_da(c0, f.tipo)) {
                campi.clear();
                return false;
            }
        }
        campi.push_back(f);
        if (j == tmpl.size()) break;
    }
    return !campi.empty(); // a record has at least one field
}

int numero_indici(const std::vector<Campo>& campi) {
    int n = 0;
    for (const auto& f : campi)
        if (f.larghezza_indice) ++n;
    return n;
}

// -------------------------------------------------------------------- records
// Encoding: texts as a varint length and UTF-8 bytes; integers and doubles as
// little-endian fixed-size values.

namespace dettaglio {
bool testo_ammesso_lento(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* fine = p + s.size();
    while (p < fine) {
        const unsigned c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++p;
            continue;
        }
        // UTF-8 as RFC 3629 has it: no overlong form, no surrogate, nothing past U+10FFFF.
        int seguito;
        unsigned minimo, massimo = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            seguito = 1;
            minimo = 0x80;
        } else if (c >= 0xe0 && c <= 0xef) {
            seguito = 2;
            minimo = c == 0xe0 ? 0xa0 : 0x80;
            if (c == 0xed) massimo = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            seguito = 3;
            minimo = c == 0xf0 ? 0x90 : 0x80;
            if (c == 0xf4) massimo = 0x8f;
        } else {
            return false;
        }
        if (fine - p <= seguito || p[1] < minimo || p[1] > massimo) return false;
        for (int i = 2; i <= seguito; ++i)
            if ((p[i] & 0xc0) != 0x80) return false;
        p += 1 + seguito;
    }
    return true;
}
} // namespace dettaglio

void VmxImpostaLimiteNumeri(double massimo) {
    dettaglio::limite_numeri = massimo > 0 ? massimo : std::numeric_limits<double>::max();
}

void Record::testo(std::string_view s) {
    std::uint64_t n = s.size();
    while (n >= 0x80) {
        dati_.push_back(char((n & 0x7f) | 0x80));
        n >>= 7;
    }
    dati_.push_back(char(n));
    dati_.append(s.data(), s.size());
}
void Record::int16(std::int16_t v) {
    dati_.append(reinterpret_cast<const char*>(&v), 2);
}
void Record::int32(std::int32_t v) {
    dati_.append(reinterpret_cast<const char*>(&v), 4);
}
void Record::dbl(double v) {
    dati_.append(reinterpret_cast<const char*>(&v), 8);
}

namespace {

// Characters of a UTF-8 text (code points).
size_t caratteri(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}
// The first n characters of a UTF-8 text.
std::string_view primi(std::string_view s, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) {
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

// Walks a record against its template, collecting the index keys; false when
// the record does not match.
bool chiavi_indice(const std::vector<Campo>& campi, const Record& r, std::vector<std::string_view>& chiavi) {
    chiavi.clear();
    Record::Lettore l(r);
    for (const auto& f : campi) {
        int n = f.elementi ? f.elementi : 1;
        if (f.tipo == Tipo::Double) {
            // A run of doubles (a unit's 901 table values) at once, each one a number a field may hold.
            if (!l.salta_numeri(std::size_t(n))) return false;
            continue;
        }
        if (f.tipo != Tipo::Testo) {
            const std::size_t larghezza = f.tipo == Tipo::Int16 ? 2 : 4;
            if (!l.salta(larghezza * std::size_t(n))) return false;
            continue;
        }
        for (int e = 0; e < n; ++e) {
            switch (f.tipo) {
            case Tipo::Testo: {
                auto t = l.testo();
                if (f.larghezza_indice) chiavi.push_back(primi(t, size_t(f.larghezza_indice)));
                break;
            }
            case Tipo::Int16:
                l.int16();
                break;
            case Tipo::Int32:
                l.int32();
                break;
            case Tipo::Double:
                l.dbl();
                break;
            }
        }
        if (!l.ok()) return false;
    }
    return l.ok() && l.finito();
}

std::uint64_t hash64(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    auto mix = [&](std::string_view s) {
        for (unsigned char ch : s) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        h ^= 0xff;
        h *= 1099511628211ull;
    };
    mix(a);
    mix(b);
    mix(c);
    return h;
}

std::string cartella_di(const std::string& percorso) {
    auto p = percorso.find_last_of('/');
    return p == std::string::npos ? std::string(".") : (p == 0 ? std::string("/") : percorso.substr(0, p));
}
std::string nome_di(const std::string& percorso) {
    auto p = percorso.find_last_of('/');
    return p == std::string::npos ? percorso : percorso.substr(p + 1);
}

std::string uri_di(const std::string& percorso, const char* modo) {
    std::string u = "file:";
    for (char c : percorso) {
        switch (c) {
        case '%':
            u += "%25";
            break;
        case '?':
            u += "%3f";
            break;
        case '#':
            u += "%23";
            break;
        default:
            u += c;
        }
    }
    u += "?mode=";
    u += modo;
    return u;
}

std::string quota(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"') r += '"';
        r += c;
    }
    r += '"';
    return r;
}

// Keeps who held the database SQLite was last refused, for VmxUltimoOccupato.
void annota_occupato();

std::int16_t da_sqlite(int rc) {
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return VMX_OK;
    case SQLITE_FULL:
        return VMX_DISCO_PIENO;
    case SQLITE_NOMEM:
        return VMX_MEMORIA;
    // A journal that cannot be made because a file not the library's stands
    // at its name, or beside the database: reported, and not a file missing.
    case SQLITE_CANTOPEN:
        return scrittura_rifiutata() ? VMX_FILE_DANNEGGIATO : VMX_FILE_MANCANTE;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:
        return VMX_FILE_DANNEGGIATO;
    case SQLITE_BUSY:
        annota_occupato();
        return VMX_OCCUPATO;
    case SQLITE_LOCKED:
        return VMX_OCCUPATO;
    case SQLITE_CONSTRAINT:
        return VMX_CHIAVE_ESISTENTE;
    case SQLITE_READONLY:
        return VMX_SOLA_LETTURA;
    default:
        return VMX_ERRORE_DISCO;
    }
}

} // namespace

// ------------------------------------------------------------- shared state

namespace {

// Longer primary keys than any data file uses: a catalogue row beyond it is damaged.
constexpr int LUNGHEZZA_CHIAVE_MASSIMA = 1000;

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};

struct Database;

struct Tabella {
    Database* db = nullptr;
    std::string nome; // table name
    std::string q;    // "alias"."table"
    int lunghezza_chiave = 0;
    std::vector<Campo> campi;
    int indici = 0;                // number of secondary indexes
    std::uint64_t generazione = 0; // bumped by every write, to invalidate open cursors
    std::map<std::string, std::unique_ptr<Stmt>> stmt;
};

struct Database {
    std::string percorso;
    std::string alias;
    int riferimenti = 0; // handles and preparations holding it attached
    // Whether this process may remove the file once it is left without data
    // files: it created the file itself (a creation that rolled back leaves it
    // empty), or VmxKill dropped its last data file. Any other database is
    // never removed, however it reads.
    bool creato = false;
    bool svuotato = false;
    // Found damaged (by the check when it was attached, or by a read or a
    // write): nothing more is written into it by this process.
    bool danneggiato = false;
    // Its schema as last found holding only what the library makes, and the
    // action in which it was last looked at (a write looks once an action).
    std::int64_t versione_schema = -1;
    std::uint64_t azione_schema = 0;
    // Why this account cannot write it (its mode, as SQLite opened it read
    // only); empty when it may.
    std::string sola_lettura;
    // A journal left beside it that this account may not write, looked for
    // once an action: a write would fail at making its own.
    std::uint64_t azione_giornale = 0;
    std::string giornale_negato;
    std::map<std::string, std::unique_ptr<Tabella>> tabelle;
};

struct Cursore {
    int indice = -1;
    std::unique_ptr<Stmt> stmt;
    bool aperto = false;
    std::string ultima_ik, ultima_pk;
    std::uint64_t generazione = 0;
    std::uint64_t reset_globale = 0;
};

struct HandleInfo {
    bool valido = false;
    Tabella* t = nullptr;
    std::string ultima_pk; // primary key of the record last read
    std::map<int, Cursore> cursori;
};

struct Blocco {
    Handle h;
    std::uint64_t offset;
    int livelli = 1; // locks taken by the same handle, each released by one unlock
};

struct Stato {
    sqlite3* db = nullptr;
    std::string cartella_principale;
    std::map<std::string, std::unique_ptr<Database>> database;   // by path
    std::vector<HandleInfo> handle = std::vector<HandleInfo>(1); // handle 0 is never valid
    int prossimo_alias = 0;
    int profondita = 0;       // action nesting
    std::uint64_t azioni = 0; // outermost actions begun
    bool fallita = false;
    std::uint64_t reset_globale = 1;
    Risolutore risolutore;
    int attesa_ms = 10000;
    std::map<std::string, int> fd_blocchi;                      // directory -> lock file
    std::map<std::string, Blocco> blocchi;                      // (db|table|key) -> owner
    std::map<std::pair<int, std::uint64_t>, int> byte_bloccati; // (fd, offset) -> refcount
    std::set<std::string> esclusivi;                            // databases this process holds exclusively
    // Database files as they stood when this process found them whole, or
    // damaged: a file is checked once, and again only after it has changed.
    std::set<StatoFile> verificati;
    std::set<IdentitaFile> danneggiati;
    int guasto_n = 0;
    std::int16_t guasto_s = 0;
    bool in_lettura = false;
    bool senza_attesa = false;    // the busy handler gives up at once
    int senza_attesa_chiesta = 0; // SenzaAttesa objects alive
    bool a_passi = false;         // a write's step waited for in short steps (esegui_in_attesa)
    AttesaArchivio attesa_archivio;
    Occupato occupato;           // the last database held past the bound
    bool cursori_aperti = false; // some scan cursor may hold a read open
    // A run of reads (SerieLetture) under way, and whether its read
    // transaction is open: begun at its first read, ended before any write,
    // attach or detach, and whenever the program goes idle.
    int serie_letture = 0;
    bool lettura_aperta = false;
    // The databases the last outermost commit that failed was writing.
    std::vector<std::string> commit_fallito;
    // The last write the disk refused (VmxGuastoDisco).
    GuastoDisco guasto_disco;
    // Each folder worked in, as this connection found it: its office, and
    // why this account does not write its databases (empty when it does).
    struct Valutata {
        bool fatta = false;
        Ufficio ufficio;
        std::string sola_lettura;
        std::int16_t stato = VMX_OK; // the folder's lock file not the library's: VMX_FILE_DANNEGGIATO
    };
    std::map<std::string, Valutata> valutate;
    // Lock files found held by processes that are no workstation of the office, not yet listed.
    std::vector<BloccoEstraneo> blocchi_estranei;
    // Lock files found moved away while this workstation worked, not yet listed.
    std::vector<BloccoSpostato> blocchi_spostati;
    // What stood at the lock file's name, unusable, when this workstation
    // last found its own moved away (said once).
    std::map<std::string, std::pair<dev_t, ino_t>> blocchi_non_ripresi;
    // Why the last write refused with VMX_SOLA_LETTURA was refused.
    SolaLettura negata;
};

Stato& S() {
    static Stato s;
    return s;
}

Posizione risolvi(const std::string& nome) {
    if (S().risolutore) return S().risolutore(nome);
    return {nome + ".ISD", "dati"};
}

// ------------------------------------------------------- OS advisory locks

bool errore_di_permesso(int e) {
    return e == EACCES || e == EROFS || e == EPERM;
}

// A file as the read-only messages name it: whose it is and its bits.
std::string di_chi_e(const struct stat& st) {
    return "dell'utente " + nome_utente(st.st_uid) + " con i permessi " + permessi(st.st_mode);
}
std::string questo_utente() {
    return "l'utente " + nome_utente(::geteuid()) + ", che usa ora il programma,";
}

// The folder's lock file. Its locks stand for the data files, so it is only
// ever the library's own: a regular file of the folder with no other name,
// made by the office and open to it alone (vmx_ufficio.h), so that nobody
// outside the office can hold a lock the office needs (an account that may
// only read the file could hold a read lock on the whole of it). A link
// there (to a year's file, to another installation's lock file), a second
// name of another file, a FIFO or a folder would put the locks on another
// file (and closing it would drop SQLite's locks on a database of this
// process): it is listed (VmxFileMessiDaParte) and left alone, and the
// answer is -1 with errno EINVAL. One made by an account outside the
// office, or one this account may not write, is not used either: -1 with
// errno EPERM and `motivo` saying why; the folder is then read only here.
// Made when missing (only an account that writes the folder's databases asks).
// `largo` says whether it was open to accounts outside the office (which
// could have opened it and so may hold locks in it) before its owner kept
// it to the office.
int apri_blocchi(const std::string& cartella, const Ufficio& u, std::string& motivo, bool& largo) {
    largo = false;
    const std::string p = cartella + "/vmx.lck";
    if (file_regolare(p, true) != VMX_OK) {
        errno = EINVAL;
        return -1;
    }
    constexpr int modi = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = apri_percorso(p.c_str(), modi);
    if (fd < 0 && errno == ENOENT) {
        const mode_t modo = u.modo_riservato();
        fd = apri_percorso(p.c_str(), modi | O_CREAT | O_EXCL, modo);
        if (fd >= 0) {
            dai_blocchi_all_ufficio(fd, u);
        } else if (errno == EEXIST) {
            fd = apri_percorso(p.c_str(), modi); // another workstation made it meanwhile
        }
    }
    struct stat st {};
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP || e == EISDIR) {
            file_regolare(p, true); // put there since the look above
            errno = EINVAL;
            return -1;
        }
        if (errore_di_permesso(e) && tipo_voce(p, &st) == TipoVoce::Regolare) {
            motivo = "Il file dei blocchi vmx.lck, " + di_chi_e(st) + ", non si può scrivere dall'utente " +
                     nome_utente(::geteuid()) +
                     ", che usa ora il programma: non può quindi registrare nulla.";
            if (u.ha_fatto(st) && st.st_uid != ::geteuid())
                motivo += " Lo rimette a posto il prossimo avvio del programma dell'utente " +
                          nome_utente(st.st_uid) + ".";
        }
        errno = e;
        return -1;
    }
    // Put there since the look above: judged by the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        segnala_non_usato(p, {}, S_ISREG(st.st_mode) ? NATURA_PIU_NOMI : natura_voce(st), st);
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (u.dal_registro && !u.ha_fatto(st)) {
        struct stat c {};
        tipo_voce(cartella, &c);
        motivo = "Il file dei blocchi vmx.lck è dell'utente " + nome_utente(st.st_uid) +
                 ", che non è tra chi scrive gli archivi di questa cartella (" + chi_scrive(u) +
                 "): il programma non lo usa, e finché resta lì non registra nulla. " +
                 chi_puo_togliere(c, st);
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    largo = u.dal_registro && blocchi_aperti_a_estranei(st, u);
    // The office's own, made before it was kept to the office: its owner
    // (or the administrator) gives it the office's group and bits.
    if (u.dal_registro && (st.st_mode & 0777) != u.modo_riservato() &&
        (st.st_uid == ::geteuid() || ::geteuid() == 0))
        dai_all_ufficio(fd, u, u.modo_riservato());
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Holders of a lock in the lock file that are no workstation of the office,
// as the messages name them: with their account outside the office said.
std::string estranei_detti(const std::vector<Detentore>& v, const Ufficio& u) {
    std::string t = descrivi_detentori(v);
    bool fuori = !v.empty();
    for (const Detentore& d : v)
        fuori = fuori && d.utente_noto && !u.comprende(d.utente);
    if (fuori) t += v.size() > 1 ? ", che non scrivono gli archivi" : ", che non scrive gli archivi";
    return t;
}

// Registers this workstation in the folder's lock file `fd` (vmx_blocchi.h),
// opening it again while another workstation of the office is making it
// anew, or is at work in a lock file no longer at its name, for the wait
// bound at most. The file to keep; -1 with errno EPERM and `motivo` when
// this workstation cannot hold its place there and so reads only, or as
// apri_blocchi when the file opened again is not the library's. Another
// account's locks found in it are listed for the user.
int iscrivi(const std::string& cartella, int fd, bool largo, const Ufficio& u, std::string& motivo) {
    std::string resto;
    const CartellaTenuta tenuta = cartella_di_percorso(cartella, resto);
    Cartella propria;
    if (!tenuta || resto != ".") propria = Cartella(cartella);
    const int cartella_fd = tenuta && resto == "." ? tenuta->fd() : propria.fd();
    if (cartella_fd < 0) return fd;
    const auto inizio = std::chrono::steady_clock::now();
    for (;;) {
        Iscrizione r = iscrivi_postazione(cartella_fd, fd, largo, u);
        const std::string file = cartella + "/vmx.lck";
        if (r.esito == Iscrizione::Iscritta) {
            if (r.ancora_rifatta && !r.estranei_ancora.empty())
                S().blocchi_estranei.push_back(
                    {cartella, r.estranei_ancora, true,
                     "Il file " + cartella + "/vmx.db della libreria degli archivi era tenuto aperto " +
                         estranei_detti(r.estranei_ancora, u) +
                         ": finché lo teneva, nessuna registrazione poteva terminare. Il programma ne ha "
                         "fatto uno nuovo, riservato a chi scrive gli archivi (" +
                         chi_scrive(u) + "): quella lettura non trattiene più nulla.",
                     true});
            if (r.estranei.empty()) return r.fd;
            BloccoEstraneo b{cartella, r.estranei, r.rifatto, {}};
            const std::string chi = estranei_detti(r.estranei, u);
            b.motivo = r.rifatto
                           ? "Il file dei blocchi " + file + " era tenuto bloccato " + chi +
                                 ": non era un avvio né un ripristino del programma. Il programma ne ha "
                                 "fatto uno nuovo, riservato a chi scrive gli archivi (" +
                                 chi_scrive(u) + "): quel blocco non trattiene più nulla."
                           : "Il file dei blocchi " + file + " è tenuto bloccato " + chi +
                                 ": non è un avvio né un ripristino del programma. Ciò che tiene attende "
                                 "finché non lo lascia (può terminarlo quell'utente o l'amministratore). " +
                                 r.perche_no;
            S().blocchi_estranei.push_back(std::move(b));
            return r.fd;
        }
        const auto passati =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio)
                .count();
        // A start that cannot register nor make the file anew looks at it
        // again for a while: another start of the office, which may, can be
        // making it anew at this very moment.
        const auto bastano =
            r.esito == Iscrizione::NonIscritta ? std::min(S().attesa_ms, 2000) : S().attesa_ms;
        if (passati >= bastano) {
            if (!r.altrove.empty())
                motivo = "Il file dei blocchi " + file + " non è quello in cui lavora la postazione aperta " +
                         descrivi_detentori(r.altrove) +
                         ": è stato spostato o tolto. Questa postazione legge soltanto, per non tenere i blocchi "
                         "in un altro file; si riavvii il programma quando quella avrà ripreso il file al suo "
                         "nome (lo fa da sé) o sarà chiusa.";
            else
                motivo = "Il file dei blocchi vmx.lck " +
                         (r.estranei.empty() ? "è in uso " + descrivi_detentori(r.al_lavoro)
                                             : "è tenuto bloccato " + estranei_detti(r.estranei, u)) +
                         ": questa postazione non vi può tenere i suoi blocchi. " + r.perche_no;
            errno = EPERM;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fd = apri_blocchi(cartella, u, motivo, largo);
        if (fd < 0) return -1;
    }
}

// Why the account is not of the office that writes the folder's databases.
std::string fuori_ufficio(const Ufficio& u, const std::string& cartella) {
    struct stat r {};
    tipo_voce(cartella + "/condo.ISD", &r);
    return std::string("Gli archivi ") + (u.gruppo_scrive ? "li scrivono " : "li scrive solo ") +
           chi_scrive(u) + " (condo.ISD: utente " + nome_utente(r.st_uid) + ", gruppo " +
           nome_gruppo(r.st_gid) + ", permessi " + permessi(r.st_mode) + "); " + questo_utente() +
           " li legge soltanto.";
}

// Why the folder itself cannot be written (errno `e`).
std::string cartella_non_scrivibile(const std::string& cartella, int e) {
    if (e == EROFS) return "La cartella dei dati è su un disco in sola lettura.";
    struct stat c {};
    tipo_voce(cartella, &c);
    std::string t = questo_utente();
    t[0] = 'L';
    return t + " non può scrivere nella cartella dei dati, " + di_chi_e(c) + ".";
}

// Forgets every folder looked at (the journals' layer too): the next
// connection looks at them again.
void dimentica_valutate() {
    auto& s = S();
    for (const auto& [cartella, v] : s.valutate)
        cartella_in_lettura(cartella, false);
    s.valutate.clear();
}

// The folder as this connection works in it: its office, its lock file
// (opened, and made when this account writes the folder's databases), and
// why this account reads it only. An evaluation that found the lock file
// not the library's, or could not tell, is made again the next time.
Stato::Valutata& valuta(const std::string& cartella) {
    auto& s = S();
    auto& v = s.valutate[cartella];
    if (v.fatta) return v;
    v = {};
    v.ufficio = ufficio_della_cartella(cartella);
    const Ufficio& u = v.ufficio;
    std::string motivo;
    if (u.dal_registro && !u.questo_account())
        motivo = fuori_ufficio(u, cartella);
    else if (accedi_percorso(cartella.c_str(), W_OK) != 0 && errore_di_permesso(errno))
        motivo = cartella_non_scrivibile(cartella, errno);
    // One who reads only takes no lock at all: none is needed to read.
    if (motivo.empty() && !s.fd_blocchi.count(cartella)) {
        bool largo = false;
        int fd = apri_blocchi(cartella, u, motivo, largo);
        if (fd >= 0) fd = iscrivi(cartella, fd, largo, u, motivo);
        if (fd >= 0) {
            s.fd_blocchi[cartella] =
                fd; // kept open for the process's life: closing would drop every lock on it
        } else if (errno == EINVAL) {
            v.stato = VMX_FILE_DANNEGGIATO; // not the library's lock file: listed, left alone
            return v;
        } else if (motivo.empty()) {
            if (!errore_di_permesso(errno)) {
                v.stato = VMX_ERRORE_DISCO;
                return v;
            }
            motivo = "Il file dei blocchi vmx.lck non si può usare (" + descrivi_errore(errno) + ").";
        }
    }
    v.sola_lettura = motivo;
    v.fatta = true;
    if (!motivo.empty()) segnala_sola_lettura({}, cartella, motivo);
    return v;
}

// The lock file of the folder, or -1: errno EINVAL when what stands there is
// not the library's, EPERM when this account reads the folder only.
int fd_blocchi(const std::string& cartella) {
    auto& m = S().fd_blocchi;
    if (const auto it = m.find(cartella); it != m.end()) return it->second;
    const auto& v = valuta(cartella);
    if (const auto it = m.find(cartella); it != m.end()) return it->second;
    errno = v.stato == VMX_FILE_DANNEGGIATO ? EINVAL : v.fatta ? EPERM : EIO;
    return -1;
}

// Offsets: in-use marks below 2^31, record locks from 2^32 on.
std::uint64_t offset_uso(const std::string& percorso) {
    return 1 + (hash64(nome_di(percorso)) % 0x7ffffff0ull);
}
std::uint64_t offset_record(const std::string& percorso, const std::string& t, const std::string& k) {
    return 0x100000000ull + (hash64(nome_di(percorso), t, k) % 0x3fffffff00000000ull);
}

// The locks this workstation holds in the lock file of `cartella`: each
// database it has in use, each it holds for exclusive use, each record lock.
std::vector<BloccoTenuto> blocchi_tenuti(const std::string& cartella, int fd) {
    auto& s = S();
    std::vector<BloccoTenuto> v;
    for (const auto& [percorso, db] : s.database)
        if (cartella_di(percorso) == cartella) v.push_back({offset_uso(percorso), F_RDLCK});
    for (const std::string& p : s.esclusivi)
        if (cartella_di(p) == cartella) v.push_back({offset_uso(p), F_WRLCK});
    for (const auto& [chiave, n] : s.byte_bloccati)
        if (chiave.first == fd && n > 0) v.push_back({chiave.second, F_WRLCK});
    return v;
}

// The lock file this workstation holds its locks in (registered in
// `cartella`), found no longer the one at its name: another account that may
// rename the folder's entries moved it away or removed it. A start there
// would make or find another file and hold its locks apart from this
// workstation's, so this one moves into the file at the name (made when
// missing): its place, its mark and every lock it holds. Where that file
// cannot be used (another account's, a link), no start can register there
// either, and this workstation goes on in its own; where another process of
// the office already holds there what this one held, the two would no
// longer exclude each other, and this one writes nothing more. Said once.
void riprendi_blocchi(const std::string& cartella, int vecchio) {
    auto& s = S();
    auto& v = valuta(cartella);
    if (!v.sola_lettura.empty()) return;
    const std::string file = cartella + "/vmx.lck";
    const std::string spostato =
        "Il file dei blocchi " + file + " è stato spostato o tolto mentre il programma lavorava. ";
    std::string motivo;
    bool largo = false;
    const int nuovo = apri_blocchi(cartella, v.ufficio, motivo, largo);
    if (nuovo < 0) {
        struct stat st {};
        tipo_voce(file, &st);
        auto& detto = s.blocchi_non_ripresi[cartella];
        if (detto == std::pair(st.st_dev, st.st_ino)) return;
        detto = {st.st_dev, st.st_ino};
        s.blocchi_spostati.push_back({cartella, false,
                                      spostato + "Quello che c'è ora al suo nome non si può usare" +
                                          (motivo.empty() ? "." : ": " + motivo) +
                                          " Questa postazione continua con il suo."});
        return;
    }
    std::string resto;
    const CartellaTenuta tenuta = cartella_di_percorso(cartella, resto);
    Cartella propria;
    if (!tenuta || resto != ".") propria = Cartella(cartella);
    const int cartella_fd = tenuta && resto == "." ? tenuta->fd() : propria.fd();
    Detentore chi;
    switch (cartella_fd < 0
                ? Trasferimento::NessunPosto
                : trasferisci_postazione(cartella_fd, nuovo, blocchi_tenuti(cartella, vecchio), chi)) {
    case Trasferimento::NessunPosto:
        ::close(nuovo); // looked at again at the next check
        return;
    case Trasferimento::Conteso:
        ::close(nuovo);
        v.sola_lettura = spostato + "In quello che sta ora al suo nome, un suo blocco è già tenuto " +
                         (chi.trovato ? descrivi_detentore(chi) : std::string("da un'altra postazione")) +
                         ": da ora questa postazione non registra nulla. Si chiuda il programma e lo si "
                         "riavvii.";
        // Said once here; each write refused gives it again.
        s.blocchi_spostati.push_back({cartella, false, v.sola_lettura});
        return;
    case Trasferimento::Riuscito:
        break;
    }
    ::fcntl(nuovo, F_SETFL, ::fcntl(nuovo, F_GETFL) & ~O_NONBLOCK);
    std::map<std::pair<int, std::uint64_t>, int> bloccati;
    for (const auto& [chiave, n] : s.byte_bloccati)
        bloccati[{chiave.first == vecchio ? nuovo : chiave.first, chiave.second}] = n;
    s.byte_bloccati.swap(bloccati);
    s.fd_blocchi[cartella] = nuovo;
    ::close(vecchio); // its locks now hold nothing: this workstation is in the file at the name
    s.blocchi_non_ripresi.erase(cartella);
    s.blocchi_spostati.push_back(
        {cartella, true,
         spostato + "Questa postazione tiene ora i suoi blocchi nel file che sta al suo nome, come ogni "
                    "altra che si avvia."});
}

// Every lock file this workstation is registered in, looked at again (two
// looks at it each).
void controlla_blocchi() {
    auto& s = S();
    std::vector<std::pair<std::string, int>> da_riprendere;
    for (const auto& [cartella, fd] : s.fd_blocchi) {
        struct stat tenuto {}, al_nome{};
        if (::fstat(fd, &tenuto) != 0) continue;
        // A data folder deleted meanwhile is said as such, not its lock file.
        std::string resto;
        if (const CartellaTenuta t = cartella_di_percorso(cartella, resto);
            t && resto == "." && cartella_sparita(*t))
            continue;
        const TipoVoce t = tipo_voce(cartella + "/vmx.lck", &al_nome);
        if (t == TipoVoce::Errore || (t == TipoVoce::Regolare && stessa_voce(tenuto, al_nome))) continue;
        da_riprendere.emplace_back(cartella, fd);
    }
    for (const auto& [cartella, fd] : da_riprendere)
        riprendi_blocchi(cartella, fd);
}

// Why this account does not write the databases of the folder (valuta);
// empty when it does.
const std::string& sola_lettura_cartella(const std::string& cartella) {
    static const std::string nessuno;
    const auto it = S().valutate.find(cartella);
    return it == S().valutate.end() ? nessuno : it->second.sola_lettura;
}

// Refuses a write: VMX_SOLA_LETTURA, why kept for VmxScritturaNegata.
std::int16_t nega(const std::string& database, const std::string& cartella, const std::string& motivo) {
    S().negata = {database, cartella, motivo};
    return VMX_SOLA_LETTURA;
}

// Whether the data folder can be worked in: its lock file the library's
// (otherwise VMX_FILE_DANNEGGIATO, listed), nothing failing that cannot be
// told (VMX_ERRORE_DISCO); the folder held open, deleted since,
// VMX_CARTELLA_SPARITA. A folder this account cannot write (a read-only
// share, no write permission, another's office) is read: valuta says why,
// and each write answers VMX_SOLA_LETTURA with it, rather than a disk error
// or a file missing at the first write.
std::int16_t cartella_utilizzabile(const std::string& cartella) {
    // The folder held open, deleted meanwhile: nothing is made anywhere else.
    std::string resto;
    if (const CartellaTenuta t = cartella_di_percorso(cartella, resto);
        t && resto == "." && cartella_sparita(*t))
        return VMX_CARTELLA_SPARITA;
    const auto& v = valuta(cartella);
    return v.fatta ? VMX_OK : v.stato;
}

// Writes what the process has learnt of the files found whole into the
// memory of each folder (vmx_verificati.h), as this account may: nothing
// where it reads only. Not inside an action, which holds the folder's
// writers. A folder not looked at since the connection closed keeps what
// it learnt for the next one, unless `ultima`.
void salva_memorie(bool ultima) {
    auto& s = S();
    if (s.profondita > 0) return;
    for (const std::string& cartella : memorie_da_salvare()) {
        const auto v = s.valutate.find(cartella);
        if (v == s.valutate.end() && !ultima) continue;
        const bool scrive = v != s.valutate.end() && v->second.fatta && v->second.sola_lettura.empty();
        const auto f = s.fd_blocchi.find(cartella);
        salva_memoria_verifiche(cartella, scrive ? v->second.ufficio : Ufficio{}, scrive,
                                f == s.fd_blocchi.end() ? -1 : f->second, off_t(TURNO_MEMORIA), ultima);
    }
}

// --------------------------------------------------------------- connection

int gestore_occupato(void*, int n) {
    // Bounded waiting: reads give up soon so that the caller can drop its own
    // open cursors (which may be what the writer waits for) and try again.
    static auto inizio = std::chrono::steady_clock::now();
    if (n == 0) inizio = std::chrono::steady_clock::now();
    auto passati =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio)
            .count();
    if (S().senza_attesa || S().senza_attesa_chiesta) return 0;
    int limite = S().in_lettura ? 50 : S().a_passi ? std::min(100, S().attesa_ms) : S().attesa_ms;
    if (passati >= limite) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(n < 10 ? 1 : 5));
    return 1;
}

void annota_occupato() {
    auto& s = S();
    s.occupato = {database_occupato(), {}, s.attesa_ms};
    struct stat st {};
    if (!s.occupato.database.empty() && stat_percorso(s.occupato.database.c_str(), &st) == 0)
        s.occupato.detentori = detentori_del_file(st);
}

// A write's step (the reservation at an action's start, its commit) that
// another process's lock holds back: tried again for the wait bound, and
// the wait said while it lasts (VmxImpostaAttesaArchivio). A reader's open
// read transaction keeps a commit waiting however long it stays open.
int esegui_in_attesa(const char* sql) {
    auto& s = S();
    if (s.senza_attesa || s.senza_attesa_chiesta) return sqlite3_exec(s.db, sql, nullptr, nullptr, nullptr);
    const auto inizio = std::chrono::steady_clock::now();
    std::string detta;
    for (;;) {
        s.a_passi = true;
        const int rc = sqlite3_exec(s.db, sql, nullptr, nullptr, nullptr);
        s.a_passi = false;
        const int passati = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio)
                .count());
        if ((rc & 0xff) != SQLITE_BUSY || passati >= s.attesa_ms) {
            if (!detta.empty() && s.attesa_archivio) s.attesa_archivio(detta, -1, s.attesa_ms);
            return rc;
        }
        detta = database_occupato();
        if (detta.empty()) detta = s.cartella_principale + "/vmx.db";
        if (s.attesa_archivio) s.attesa_archivio(detta, passati, s.attesa_ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the busy handler has waited already
    }
}

// A process killed while committing can leave behind journals SQLite never
// plays (their header not yet written) and master journals "vmx.db-mj…"
// beside the anchor that no journal needs any more. A master may be in use
// by a live commit, which holds the anchor's write lock from its start to
// past the master's removal, as every writer of the library does while its
// journals exist. So, holding that lock (without waiting for it), what
// sistema_giornali_lasciati says goes.
void sistema_lasciati(const std::string& cartella) {
    auto& s = S();
    s.senza_attesa = true;
    const int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    s.senza_attesa = false;
    if (rc != SQLITE_OK) return; // another workstation is writing: next time
    sistema_giornali_lasciati(cartella);
    sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::int16_t connetti(const std::string& cartella) {
    auto& s = S();
    if (s.db) return VMX_OK;
    // The main database is a shared anchor in the data folder: every write
    // transaction reserves it first (so writers never wait for each other in a
    // cycle) and the journal that ties a multi-file commit together lives beside it.
    std::string anchor = cartella + "/vmx.db";
    // The data folder is held open from here on: moved while the program
    // runs, it keeps every database made or written afterwards.
    tieni_cartella(cartella);
    // Journals left by a commit over several databases are found in this
    // folder, whatever path the workstation that wrote them saw it at.
    assicura_giornali_nella_cartella();
    if (const std::int16_t st = cartella_utilizzabile(cartella)) return st;
    // The anchor is the library's own, as its lock file is.
    if (const std::int16_t st = file_regolare(anchor, true)) return st;
    auto& v = valuta(cartella);
    if (v.sola_lettura.empty()) {
        // The office's own: one of another account, or one this account may
        // not write, leaves the folder to read only; one others may open
        // (a read of theirs there keeps every commit waiting, a write lock
        // every writer) is kept to the office by its owner, as the lock file.
        struct stat a {};
        const TipoVoce t = tipo_voce(anchor, &a);
        if (t == TipoVoce::Regolare) {
            struct stat c {};
            tipo_voce(cartella, &c);
            if (v.ufficio.dal_registro && !v.ufficio.ha_fatto(a)) {
                v.sola_lettura =
                    "Il file vmx.db della libreria degli archivi è dell'utente " + nome_utente(a.st_uid) +
                    ", che non è tra chi scrive gli archivi di questa cartella (" + chi_scrive(v.ufficio) +
                    "): il programma non lo usa, e finché resta lì non registra nulla. " +
                    chi_puo_togliere(c, a);
            } else if (accedi_percorso(anchor.c_str(), W_OK) != 0 && errore_di_permesso(errno)) {
                v.sola_lettura = "Il file vmx.db della libreria degli archivi, " + di_chi_e(a) +
                                 ", non si può scrivere dall'utente " + nome_utente(::geteuid()) +
                                 ", che usa ora il programma: non può quindi registrare nulla.";
            } else if (v.ufficio.dal_registro && blocchi_aperti_a_estranei(a, v.ufficio) &&
                       (a.st_uid == ::geteuid() || ::geteuid() == 0)) {
                if (const int fd =
                        apri_percorso(anchor.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                    fd >= 0) {
                    struct stat f {};
                    if (::fstat(fd, &f) == 0 && stessa_voce(f, a))
                        dai_all_ufficio(fd, v.ufficio, v.ufficio.modo_riservato());
                    ::close(fd);
                }
            }
            if (!v.sola_lettura.empty()) segnala_sola_lettura({}, cartella, v.sola_lettura);
        } else if (t == TipoVoce::Assente) {
            // Made for the office alone, as the lock file (SQLite would open it to every reader).
            const Cartella dati = Cartella::seguendo(cartella);
            if (const int fd =
                    dati.aperta() ? crea_file(dati.fd(), "vmx.db", O_RDWR, v.ufficio.modo_riservato()) : -1;
                fd >= 0) {
                dai_blocchi_all_ufficio(fd, v.ufficio);
                ::close(fd);
            }
        }
    }
    // One who reads only writes nothing: not even the anchor is opened (nor
    // made), and its connection's main database is its own, in memory.
    const bool in_lettura = !v.sola_lettura.empty();
    int rc = in_lettura
                 ? sqlite3_open_v2(":memory:", &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                 : sqlite3_open_v2(uri_di(anchor, "rwc").c_str(), &s.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                                       SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        if (s.db) sqlite3_close(s.db);
        s.db = nullptr;
        return rc == SQLITE_CANTOPEN ? VMX_ERRORE_DISCO : da_sqlite(rc);
    }
    s.cartella_principale = cartella;
    sqlite3_busy_handler(s.db, gestore_occupato, nullptr);
    // Cells that reach outside their page are damage SQLite reports only when asked.
    // No page goes into a database before its commit (no cache spill): what
    // ties a journal to its database rests on it (vmx_giornali.cpp).
    sqlite3_exec(s.db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cell_size_check=ON; "
                 "PRAGMA cache_spill=OFF;",
                 nullptr, nullptr, nullptr);
    cartella_in_lettura(cartella, in_lettura);
    if (in_lettura) return VMX_OK;
    // An anchor that is no database (random bytes, a damaged file) would stop
    // every file of the folder with the first file's error: it is named, as
    // what it is, and left as it is.
    rc = sqlite3_exec(s.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) {
        sqlite3_close(s.db);
        s.db = nullptr;
        s.cartella_principale.clear();
        struct stat st {};
        tipo_voce(anchor, &st);
        segnala_non_usato(anchor, {}, NATURA_NON_ARCHIVIO, st);
        return VMX_FILE_DANNEGGIATO;
    }
    sistema_lasciati(cartella);
    return VMX_OK;
}

void rilascia_letture_interno();
void chiudi_lettura();

PrimaDiAttaccare& prima_di_attaccare() {
    static PrimaDiAttaccare f;
    return f;
}

// What must be settled before a database is attached (VmxImpostaPrimaDiAttaccare).
std::int16_t controlla_prima_di_attaccare(const std::string& percorso) {
    return prima_di_attaccare() ? prima_di_attaccare()(percorso) : VMX_OK;
}

void forse_disconnetti() {
    auto& s = S();
    if (!s.db || !s.database.empty() || s.profondita > 0) return;
    for (auto& h : s.handle)
        if (h.valido) return;
    sqlite3_close(s.db);
    s.db = nullptr;
    s.lettura_aperta = false;
    salva_memorie(false);
    // The next connection looks at the folders again.
    dimentica_valutate();
}

std::int16_t esegui(const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(S().db, sql.c_str(), nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return da_sqlite(rc);
}

// A pragma's value, or `se_manca` when it cannot be read.
std::int64_t valore_pragma(const std::string& pragma, std::int64_t se_manca = 0) {
    sqlite3_stmt* q = nullptr;
    std::int64_t v = se_manca;
    if (sqlite3_prepare_v2(S().db, ("PRAGMA " + pragma).c_str(), -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        v = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    return v;
}

// Gives a database that has none the identity that ties its journals to it
// (vmx_giornali.cpp): a new one the library is about to create files in, or
// one of its own made before identities. In a commit of its own, so that
// every later journal of the database holds it. Another program's database,
// or an empty one only opened to read, is not written; nor is a database
// another workstation is writing now, unless it is being created: the next
// opening gives it one.
void dai_identita(Database* db, bool crea) {
    auto& s = S();
    if (valore_pragma(db->alias + ".user_version") != 0 || valore_pragma(db->alias + ".application_id") != 0)
        return;
    if (!crea) {
        sqlite3_stmt* q = nullptr;
        bool nostro = false;
        if (sqlite3_prepare_v2(
                s.db,
                ("SELECT 1 FROM " + db->alias + ".sqlite_master WHERE type = 'table' AND name = 'vmx_file'")
                    .c_str(),
                -1, &q, nullptr) == SQLITE_OK)
            nostro = sqlite3_step(q) == SQLITE_ROW;
        sqlite3_finalize(q);
        if (!nostro) return;
    }
    const Identita identita = nuova_identita();
    s.senza_attesa = !crea;
    const std::int16_t st = VmxInizioAzione();
    s.senza_attesa = false;
    if (st != VMX_OK) return;
    esegui("PRAGMA " + db->alias + ".user_version = " + std::to_string(std::int32_t(identita.user_version)) +
           "; PRAGMA " + db->alias +
           ".application_id = " + std::to_string(std::int32_t(identita.application_id)));
    VmxFineAzione();
}

// Whether accounts outside the office may write the database now (an
// older install's 0666 its owner has not narrowed yet): what it holds may
// then be anyone's doing, and it is never remembered as found whole.
bool esposto(const std::string& percorso) {
    struct stat st {};
    const auto it = S().valutate.find(cartella_di(percorso));
    // Without a registry the office is only this account's guess: its files are judged as before.
    return stat_percorso(percorso.c_str(), &st) != 0 || it == S().valutate.end() ||
           (it->second.ufficio.dal_registro && it->second.ufficio.scrivibile_da_estranei(st));
}

enum class Verifica { integro, danneggiato, errore };

// SQLite's change counter, in the header of the database attached as
// `alias`, read through SQLite's own file (a descriptor of our own, closed,
// would drop SQLite's locks on it); nothing when it cannot be read.
std::optional<std::uint32_t> contatore_modifiche(const std::string& alias) {
    sqlite3_file* f = nullptr;
    unsigned char b[4];
    if (sqlite3_file_control(S().db, alias.c_str(), SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
        !f->pMethods || f->pMethods->xRead(f, b, 4, 24) != SQLITE_OK)
        return std::nullopt;
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// The check of a database before anything of it is used: SQLite's quick
// check, which walks every page; the schema, which must hold only what the
// library makes; every index against its table (a record whose key no
// longer matches its index is found by no lookup, and the quick check does
// not see it). A file the office's memory holds found whole as it stands
// (`ricordato`), unless others outside the office may write it (`esposto`),
// has its schema looked at alone. `stato`: the state checked,
// read while the check holds the file for reading (no commit is half-way
// in it then); none when its change counter cannot be read. On an error
// that is no damage (another workstation holding the file past the wait
// bound, a disk error) `esito` tells it.
Verifica verifica_all_apertura(const std::string& percorso, const std::string& alias, const Ufficio& u,
                               bool esposto, std::optional<StatoFile>& stato, bool& ricordato,
                               std::int16_t& esito) {
    auto& s = S();
    // One read transaction: a table and its indexes read as one state of the
    // file, whatever another workstation commits meanwhile.
    sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr);
    struct Fine {
        sqlite3* db;
        ~Fine() {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    } fine{s.db};
    // Converted once: a busy file has its holders looked up (annota_occupato).
    const auto errore_di = [&](int rc) {
        const std::int16_t e = da_sqlite(rc);
        if (rc == SQLITE_ROW || e == VMX_FILE_DANNEGGIATO) return Verifica::danneggiato;
        esito = e == VMX_OK ? VMX_ERRORE_DISCO : e;
        return Verifica::errore;
    };
    const auto passo = [&](const std::string& sql, bool& ok) {
        sqlite3_stmt* q = nullptr;
        int rc = sqlite3_prepare_v2(s.db, sql.c_str(), -1, &q, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q);
        const unsigned char* riga = rc == SQLITE_ROW ? sqlite3_column_text(q, 0) : nullptr;
        ok = riga && std::strcmp(reinterpret_cast<const char*>(riga), "ok") == 0;
        sqlite3_finalize(q);
        return rc;
    };
    bool ok = false;
    // The first read takes the file for the transaction.
    if (const int rc = passo("SELECT 'ok' FROM " + alias + ".sqlite_master LIMIT 1", ok);
        rc != SQLITE_ROW && rc != SQLITE_DONE)
        return errore_di(rc);
    StatoFile letto;
    const auto contatore = contatore_modifiche(alias);
    stato.reset();
    if (contatore && identita_di(percorso, letto.id)) {
        letto.contatore = *contatore;
        stato = letto;
    }
    ricordato = stato && !esposto && ricordato_integro(percorso, *stato, u);
    if (!ricordato) {
        const int rc = passo("PRAGMA " + alias + ".quick_check(1)", ok);
        if (!ok) return errore_di(rc);
    }
    std::string testo;
    std::int16_t st = verifica_schema(s.db, alias, testo);
    if (st == VMX_OK && !ricordato) st = verifica_indici(s.db, alias, testo);
    if (st == VMX_OK) return Verifica::integro;
    if (st == VMX_FILE_DANNEGGIATO) return Verifica::danneggiato;
    esito = st;
    return Verifica::errore;
}

// Attaches the database at `percorso` (creating it when `crea`); the caller
// holds one reference until stacca().
std::int16_t attacca(const std::string& percorso, bool crea, Database*& out) {
    auto& s = S();
    auto it = s.database.find(percorso);
    if (it != s.database.end()) {
        it->second->riferimenti++;
        out = it->second.get();
        return VMX_OK;
    }
    // Anything at the name counts, a link leading nowhere too: it is named
    // below as what it is, never taken for a file missing.
    struct stat trovato {};
    const auto presente = [&] {
        const TipoVoce t = tipo_voce(percorso, &trovato);
        return t != TipoVoce::Assente && t != TipoVoce::Errore;
    };
    bool esisteva = presente();
    // A file missing because a restore was stopped between its two renames
    // of it is settled (or waited for) first: "missing" would be answered
    // for as long as the restore stays unsettled.
    if (!esisteva && s.profondita == 0) {
        if (const std::int16_t prima = controlla_prima_di_attaccare(percorso)) return prima;
        esisteva = presente();
    }
    if (!crea && !esisteva) return VMX_FILE_MANCANTE;
    if (s.profondita > 0) return VMX_AZIONE_IN_CORSO;
    if (s.esclusivi.count(percorso)) return VMX_IN_USO;
    std::string cartella = cartella_di(percorso);
    std::int16_t st = connetti(cartella);
    if (st) return st;
    if (int(s.database.size()) >= sqlite3_limit(s.db, SQLITE_LIMIT_ATTACHED, -1)) return VMX_TROPPI_FILE;
    chiudi_lettura(); // SQLite attaches only outside a transaction
    if (const std::int16_t c = cartella_utilizzabile(cartella)) return c;
    const auto& valutata = valuta(cartella);
    // Nothing is made in a folder this account reads only.
    if (!esisteva && !valutata.sola_lettura.empty()) return nega(percorso, cartella, valutata.sola_lettura);
    // A data file that is a link (to another installation's file, to a year
    // of this one), a FIFO or a folder is not one of ours: listed, left alone.
    if (const std::int16_t r = file_regolare(percorso, false)) return r;
    // A database at a data name is the condominium's only when the office
    // made it: another account's (one that could make files in the folder,
    // before the office's own or in its place) is named and never opened.
    if (esisteva && S_ISREG(trovato.st_mode) && valutata.ufficio.dal_registro &&
        !valutata.ufficio.ha_fatto(trovato)) {
        struct stat c {};
        tipo_voce(cartella, &c);
        segnala_non_usato(percorso, percorso,
                          "un archivio dell'utente " + nome_utente(trovato.st_uid) +
                              ", mentre gli archivi di questa cartella li scrive " +
                              chi_scrive(valutata.ufficio),
                          trovato, "Il programma non lo apre. " + chi_puo_togliere(c, trovato));
        return VMX_FILE_DANNEGGIATO;
    }
    // A WAL beside the database, or a database in WAL mode, is another
    // program's doing: opened, SQLite would take the WAL's pages for the
    // database's and fold them into it. Reported, all left as it is; one
    // no writer of the database made is not the database's (vmx_giornali.h).
    if (esisteva && compagni_di_altri(percorso) == Compagni::wal) return VMX_FILE_DANNEGGIATO;
    // A database accounts outside the office may write (an older install's
    // 0666) is kept to the office by its owner; they go on reading it.
    if (esisteva && S_ISREG(trovato.st_mode) && valutata.sola_lettura.empty() &&
        valutata.ufficio.dal_registro && valutata.ufficio.scrivibile_da_estranei(trovato) &&
        (trovato.st_uid == ::geteuid() || ::geteuid() == 0))
        if (const int d = apri_percorso(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            d >= 0) {
            struct stat f {};
            if (::fstat(d, &f) == 0 && stessa_voce(f, trovato))
                (void)::fchmod(d, (f.st_mode & 07777) & ~valutata.ufficio.scrittura_di_estranei(f));
            ::close(d); // not attached yet: no lock of SQLite's on it falls with it
        }
    // Mark the database in use, so maintenance elsewhere cannot take it away
    // (one who reads only takes no lock: the office's maintenance is not
    // held back by accounts outside it).
    if (valutata.sola_lettura.empty()) controlla_blocchi();
    const int fd = valutata.sola_lettura.empty() ? fd_blocchi(cartella) : -1;
    const std::uint64_t off = offset_uso(percorso);
    const auto libera = [&] {
        if (fd >= 0) blocca(fd, off, 1, F_UNLCK);
    };
    if (fd >= 0 && !blocca(fd, off, 1, F_RDLCK)) return VMX_IN_USO;
    if (const std::int16_t prima = controlla_prima_di_attaccare(percorso)) {
        libera();
        return prima;
    }
    std::string alias = "d" + std::to_string(++s.prossimo_alias);
    sqlite3_stmt* st_att = nullptr;
    sqlite3_prepare_v2(s.db, ("ATTACH DATABASE ? AS " + alias).c_str(), -1, &st_att, nullptr);
    std::string uri = uri_di(percorso, crea ? "rwc" : "rw");
    sqlite3_bind_text(st_att, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st_att);
    sqlite3_finalize(st_att);
    if (rc != SQLITE_DONE) {
        libera();
        return rc == SQLITE_CANTOPEN ? VMX_FILE_MANCANTE : da_sqlite(rc);
    }
    // A file that is not a database of ours answers here, not later.
    sqlite3_stmt* chk = nullptr;
    rc = sqlite3_prepare_v2(s.db, ("SELECT count(*) FROM " + alias + ".sqlite_master").c_str(), -1, &chk,
                            nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(chk);
    sqlite3_finalize(chk);
    std::int16_t esito = rc == SQLITE_ROW                                             ? VMX_OK
                         : (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? VMX_OCCUPATO
                                                                                      : VMX_FILE_DANNEGGIATO;
    // Damage inside a page shows only when a read comes to it, and a lookup
    // may then just miss its record: the whole file is checked once, before
    // anything of it is used, and again only after it has changed.
    bool danneggiato = false;
    IdentitaFile id;
    const auto contatore = contatore_modifiche(alias);
    if (!esito && esisteva && identita_di(percorso, id) &&
        !(contatore && s.verificati.count(StatoFile{id, *contatore}))) {
        danneggiato = s.danneggiati.count(id) > 0;
        if (!danneggiato) {
            std::optional<StatoFile> stato;
            bool ricordato = false;
            const bool fuori = esposto(percorso);
            switch (
                verifica_all_apertura(percorso, alias, valutata.ufficio, fuori, stato, ricordato, esito)) {
            case Verifica::integro:
                if (fuori) stato.reset();
                if (stato) s.verificati.insert(*stato);
                // What the memory holds already is not written to it again (nor
                // read back to find that out). A walk costs far more than the
                // writing of what it found.
                if (!ricordato) {
                    if (stato) ricorda_integro(percorso, *stato);
                    salva_memorie(false);
                }
                break;
            case Verifica::danneggiato:
                danneggiato = true;
                s.danneggiati.insert(id);
                dimentica_integro(percorso);
                salva_memorie(false);
                break;
            case Verifica::errore:
                break;
            }
        }
    }
    if (esito) {
        esegui("DETACH DATABASE " + alias);
        libera();
        return esito;
    }
    // A window's lists read a whole file (a year's dues, thousands of 9 KB
    // units): up to 256 MB of each database's pages stay in memory between
    // reads, instead of SQLite's 2 MB, so opening it again reads no page twice.
    // A management of 5,000 units is about 100 MB: with a cache smaller than
    // what one list reads, each pass pushes out the pages it will need next time.
    // The memory is taken only as pages are read.
    esegui("PRAGMA " + alias + ".journal_mode=DELETE; PRAGMA " + alias + ".synchronous=FULL; PRAGMA " +
           alias + ".cache_size=-262144;");
    auto db = std::make_unique<Database>();
    db->percorso = percorso;
    db->alias = alias;
    db->riferimenti = 1;
    db->creato = !esisteva;
    db->danneggiato = danneggiato;
    // A database this account may not write (its mode) opens as it reads;
    // said once, and again at each write refused.
    if (valutata.sola_lettura.empty() && sqlite3_db_readonly(s.db, alias.c_str()) == 1) {
        struct stat d {};
        stat_percorso(percorso.c_str(), &d, false);
        const std::string io = questo_utente();
        db->sola_lettura =
            (d.st_uid == ::geteuid() ? "È suo, ma con i permessi " + permessi(d.st_mode) + ": " + io
                                     : "È " + di_chi_e(d) + ": " + io) +
            " lo legge e lo stampa, ma non vi registra nulla.";
        segnala_sola_lettura(percorso, cartella, db->sola_lettura);
    }
    out = db.get();
    s.database[percorso] = std::move(db);
    // Nothing is written into a database this account reads only.
    if (!danneggiato && out->sola_lettura.empty() && valutata.sola_lettura.empty() &&
        giornale_in_lettura(percorso).empty())
        dai_identita(out, crea);
    return VMX_OK;
}

// What a database holds, read from its schema.
enum class Contenuto {
    vuoto,    // nothing at all: new, or a creation rolled back
    nostro,   // our catalogue
    estraneo, // another program's database, or a schema damaged past reading
};

Contenuto contenuto(Database* db) {
    std::string testo;
    bool vuoto = false;
    if (verifica_schema(S().db, db->alias, testo, &vuoto) != VMX_OK) return Contenuto::estraneo;
    if (!vuoto) return Contenuto::nostro;
    // An empty schema on a file of many pages is a damaged first page, not a new database.
    const std::int64_t pagine = valore_pragma(db->alias + ".page_count", -1);
    return pagine >= 0 && pagine <= 1 ? Contenuto::vuoto : Contenuto::estraneo;
}

// True only when the schema reads and holds no data file.
bool database_vuoto(Database* db) {
    sqlite3_stmt* st = nullptr;
    bool vuoto = false;
    if (sqlite3_prepare_v2(
            S().db,
            ("SELECT count(*) FROM " + db->alias + ".sqlite_master WHERE type='table' AND name<>'vmx_file'")
                .c_str(),
            -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        vuoto = sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    return vuoto;
}

void stacca(Database* db) {
    auto& s = S();
    if (--db->riferimenti > 0) return;
    if (s.profondita > 0) return; // detached when the action ends
    for (auto& h : s.handle)
        if (h.valido && h.t && h.t->db == db) return;
    chiudi_lettura(); // nor does it detach inside one
    rilascia_letture_interno();
    for (auto& h : s.handle)
        if (h.t && h.t->db == db) h.t = nullptr;
    db->tabelle.clear(); // finalizes its statements
    const bool vuoto = (db->creato || db->svuotato) && database_vuoto(db);
    esegui("DETACH DATABASE " + db->alias);
    std::string percorso = db->percorso;
    std::string cartella = cartella_di(percorso);
    int fd = fd_blocchi(cartella);
    // An empty database of ours left behind (a creation rolled back, the last
    // file killed) is removed, unless another process still has it open.
    if (vuoto && fd >= 0 && blocca(fd, offset_uso(percorso), 1, F_WRLCK)) {
        rimuovi_percorso(percorso.c_str());
        // Its journal too, only when it is this account's own file: another's
        // at that name was never the library's.
        struct stat g {};
        if (tipo_voce(percorso + "-journal", &g) == TipoVoce::Regolare && g.st_nlink == 1 && !di_altri(g))
            rimuovi_percorso((percorso + "-journal").c_str());
    }
    if (fd >= 0) blocca(fd, offset_uso(percorso), 1, F_UNLCK);
    s.database.erase(percorso);
    forse_disconnetti();
}

void stacca_inutilizzati() {
    auto& s = S();
    std::vector<Database*> liberi;
    for (auto& [p, db] : s.database)
        if (db->riferimenti <= 0) liberi.push_back(db.get());
    for (auto* db : liberi) {
        db->riferimenti = 1;
        stacca(db);
    }
}

sqlite3_stmt* prepara(Tabella* t, const std::string& chiave, const std::string& sql) {
    auto& slot = t->stmt[chiave];
    if (!slot) {
        slot = std::make_unique<Stmt>();
        if (sqlite3_prepare_v3(S().db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &slot->s, nullptr) !=
            SQLITE_OK) {
            slot.reset();
            t->stmt.erase(chiave);
            return nullptr;
        }
    } else {
        sqlite3_reset(slot->s);
        sqlite3_clear_bindings(slot->s);
    }
    return slot->s;
}

// The same, the statement's text made only when it is not prepared yet: a
// scan or a bulk write calls this once per record.
template <class F> sqlite3_stmt* prepara_pigro(Tabella* t, const std::string& chiave, F&& sql) {
    auto it = t->stmt.find(chiave);
    if (it == t->stmt.end() || !it->second) return prepara(t, chiave, sql());
    sqlite3_reset(it->second->s);
    sqlite3_clear_bindings(it->second->s);
    return it->second->s;
}

std::string colonna_indice(int i) {
    return i == 0 ? "k" : "i" + std::to_string(i);
}

// Whether this account may write the database now: VMX_OK, or
// VMX_SOLA_LETTURA with why (VmxScritturaNegata): the folder read only here,
// the database's mode, a journal of an interrupted commit this account may
// not roll back (read as the database stood before it), or one left beside
// it that a write could not replace (looked for once an action).
std::int16_t scrittura_negata(Database* db) {
    auto& s = S();
    const std::string cartella = cartella_di(db->percorso);
    // Named by the database the write was for, whatever keeps the whole folder from this account.
    if (const std::string& m = sola_lettura_cartella(cartella); !m.empty())
        return nega(db->percorso, cartella, m);
    if (!db->sola_lettura.empty()) return nega(db->percorso, cartella, db->sola_lettura);
    if (const std::string m = giornale_in_lettura(db->percorso); !m.empty())
        return nega(db->percorso, cartella, m);
    if (db->azione_giornale != s.azioni) {
        db->azione_giornale = s.azioni;
        db->giornale_negato = giornale_non_scrivibile(db->percorso);
    }
    if (!db->giornale_negato.empty()) return nega(db->percorso, cartella, db->giornale_negato);
    return VMX_OK;
}

// Before an action's first write into a database: its schema, when it has
// changed since it was last looked at (another program may add a trigger
// while the database stays attached), holds only what the library makes;
// otherwise the database is damaged for the rest of the process and the
// write is refused.
bool schema_in_ordine(Database* db) {
    auto& s = S();
    if (db->azione_schema == s.azioni) return true;
    db->azione_schema = s.azioni;
    const std::int64_t versione = valore_pragma(db->alias + ".schema_version");
    if (versione == db->versione_schema) return true;
    std::string testo;
    if (verifica_schema(s.db, db->alias, testo) == VMX_FILE_DANNEGGIATO) {
        db->danneggiato = true;
        return false;
    }
    db->versione_schema = versione;
    return true;
}

// Remembers a database that answered as damaged, for as long as the file
// stays as it is now, and passes the result on. An action that met damage
// lands nothing: what it read may be wrong.
int nota_danno(Database* db, int rc) {
    if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR) {
        S().guasto_disco = {{db->percorso}, sqlite3_system_errno(S().db)};
        return rc;
    }
    if ((rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB) return rc;
    db->danneggiato = true;
    IdentitaFile id;
    if (identita_di(db->percorso, id)) {
        S().danneggiati.insert(id);
        std::erase_if(S().verificati, [&](const StatoFile& v) { return v.id == id; });
    }
    // The memory forgets it at the next pause.
    dimentica_integro(db->percorso);
    if (S().profondita > 0) VmxAnnullaAzione();
    return rc;
}

// Loads a table's description from its database; nullptr with a status.
Tabella* carica_tabella(Database* db, const std::string& nome, std::int16_t& st) {
    auto it = db->tabelle.find(nome);
    if (it != db->tabelle.end()) {
        st = VMX_OK;
        return it->second.get();
    }
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(
        S().db, ("SELECT chiave, tmpl FROM " + db->alias + ".vmx_file WHERE nome = ?").c_str(), -1, &q,
        nullptr);
    if (rc != SQLITE_OK) {
        // No catalogue: either an empty new database, or not one of ours.
        sqlite3_finalize(q);
        st = contenuto(db) == Contenuto::vuoto ? VMX_FILE_MANCANTE : VMX_FILE_DANNEGGIATO;
        return nullptr;
    }
    sqlite3_bind_text(q, 1, nome.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(q);
    if (rc != SQLITE_ROW) {
        sqlite3_finalize(q);
        st = rc == SQLITE_DONE ? VMX_FILE_MANCANTE : da_sqlite(rc);
        return nullptr;
    }
    auto t = std::make_unique<Tabella>();
    t->db = db;
    t->nome = nome;
    t->q = db->alias + "." + quota(nome);
    const bool chiave_intera = sqlite3_column_type(q, 0) == SQLITE_INTEGER;
    const sqlite3_int64 chiave = sqlite3_column_int64(q, 0);
    std::string tmpl = reinterpret_cast<const char*>(sqlite3_column_text(q, 1) ? sqlite3_column_text(q, 1)
                                                                               : (const unsigned char*)"");
    sqlite3_finalize(q);
    // A catalogue row no creation could have written is damage, not a file to use.
    if (!chiave_intera || chiave <= 0 || chiave > LUNGHEZZA_CHIAVE_MASSIMA ||
        !analizza_template(tmpl, t->campi)) {
        st = VMX_FILE_DANNEGGIATO;
        return nullptr;
    }
    // So is a row whose table is gone (creation and deletion change both
    // together): opened, it would fail at every read.
    rc = sqlite3_prepare_v2(
        S().db, ("SELECT 1 FROM " + db->alias + ".sqlite_master WHERE type = 'table' AND name = ?").c_str(),
        -1, &q, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(q, 1, nome.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(q);
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_ROW) {
        st = rc == SQLITE_DONE ? VMX_FILE_DANNEGGIATO : da_sqlite(nota_danno(db, rc));
        return nullptr;
    }
    t->lunghezza_chiave = int(chiave);
    t->indici = numero_indici(t->campi);
    st = VMX_OK;
    Tabella* r = t.get();
    db->tabelle[nome] = std::move(t);
    return r;
}

HandleInfo* handle_valido(Handle h) {
    auto& s = S();
    if (h <= 0 || size_t(h) >= s.handle.size() || !s.handle[size_t(h)].valido || !s.handle[size_t(h)].t)
        return nullptr;
    return &s.handle[size_t(h)];
}

void chiudi_cursori(HandleInfo& hi) {
    for (auto& [i, c] : hi.cursori) {
        if (c.stmt && c.stmt->s) sqlite3_reset(c.stmt->s);
        c.aperto = false;
    }
}

void rilascia_letture_interno() {
    auto& s = S();
    s.cursori_aperti = false;
    for (auto& h : s.handle)
        chiudi_cursori(h);
    for (auto& [p, db] : s.database)
        for (auto& [n, t] : db->tabelle)
            for (auto& [k, st] : t->stmt)
                if (st && st->s) sqlite3_reset(st->s);
    s.reset_globale++;
}

// Ends the run's read transaction, if one is open: the next read sees every
// write committed since. The run itself goes on; its next read opens another.
void chiudi_lettura() {
    auto& s = S();
    if (!s.lettura_aperta) return;
    s.lettura_aperta = false;
    rilascia_letture_interno();
    if (s.db && !sqlite3_get_autocommit(s.db) &&
        sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK && !sqlite3_get_autocommit(s.db))
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Inside a run of reads and outside an action, the reads share one read
// transaction: one lock and one check of each database for the whole run
// instead of one per read. Deferred, so each database is locked only when
// first read.
void apri_lettura() {
    auto& s = S();
    if (s.serie_letture == 0 || s.lettura_aperta || s.profondita > 0 || !s.db ||
        !sqlite3_get_autocommit(s.db))
        return;
    if (sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) s.lettura_aperta = true;
}

bool scrittura_guasta(std::int16_t& st) {
    auto& s = S();
    if (s.guasto_n > 0 && --s.guasto_n == 0) {
        st = s.guasto_s;
        return true;
    }
    return false;
}

// Every write runs inside a transaction that reserves the anchor first: the
// caller's action, or a one-write action of its own.
struct ScritturaSingola {
    bool propria = false;
    std::int16_t stato = VMX_OK;
    ScritturaSingola() {
        if (S().profondita == 0) {
            stato = VmxInizioAzione();
            propria = stato == VMX_OK;
        } else if (S().fallita) {
            stato = VMX_AZIONE_FALLITA;
        }
    }
    std::int16_t concludi(std::int16_t st) {
        if (!propria) {
            if (st != VMX_OK && st != VMX_NON_TROVATO && st != VMX_CHIAVE_ESISTENTE) VmxAnnullaAzione();
            return st;
        }
        propria = false;
        if (st != VMX_OK) {
            VmxAnnullaAzione();
            VmxFineAzione();
            return st;
        }
        return VmxFineAzione();
    }
    ~ScritturaSingola() {
        if (propria) {
            VmxAnnullaAzione();
            VmxFineAzione();
        }
    }
};

// Reads: step with bounded waiting; on contention drop every open cursor of
// this process (one of them may be what the writer waits for) and retry.
// `ribind` is the caller's own callable, not a std::function: a pass steps
// once a record, and wrapping it made an allocation at every step.
template <class Ribind> int passo_lettura(sqlite3_stmt* st, const Ribind& ribind) {
    auto& s = S();
    // The clock is read only from the first refusal: a long pass steps once a
    // record, and reading it at every step showed in a pass's time.
    std::optional<std::chrono::steady_clock::time_point> prima_attesa;
    while (true) {
        s.in_lettura = true;
        int rc = sqlite3_step(st);
        s.in_lettura = false;
        if ((rc & 0xff) != SQLITE_BUSY) return rc;
        if (!prima_attesa) prima_attesa = std::chrono::steady_clock::now();
        const auto inizio = *prima_attesa;
        auto passati =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio)
                .count();
        if (passati >= s.attesa_ms) return rc;
        // A writer may be waiting for this process's own read to end.
        if (s.profondita == 0) {
            chiudi_lettura();
            rilascia_letture_interno();
        }
        sqlite3_reset(st);
        ribind();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string testo_colonna(sqlite3_stmt* st, int c) {
    auto p = sqlite3_column_text(st, c);
    return p ? std::string(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(st, c)))
             : std::string();
}

void leggi_riga(sqlite3_stmt* st, int indice, std::string& ik, std::string& pk, Record& rec) {
    pk = testo_colonna(st, 0);
    const void* b = sqlite3_column_blob(st, 1);
    int n = sqlite3_column_bytes(st, 1);
    rec.dati().assign(b ? static_cast<const char*>(b) : "", size_t(n));
    ik = indice == 0 ? pk : testo_colonna(st, 2);
}

} // namespace

// ----------------------------------------------------------------- operations

std::int16_t VmxOpen(const std::string& nome, int, int, Handle& h, const std::string&) {
    h = 0;
    Posizione pos = risolvi(nome);
    Database* db = nullptr;
    std::int16_t st = attacca(pos.database, false, db);
    if (st) return st;
    if (db->danneggiato) {
        stacca(db);
        return VMX_FILE_DANNEGGIATO;
    }
    Tabella* t = carica_tabella(db, pos.tabella, st);
    if (!t) {
        stacca(db);
        return st;
    }
    auto& s = S();
    size_t i = 1;
    while (i < s.handle.size() && s.handle[i].valido)
        ++i;
    if (i == s.handle.size()) s.handle.emplace_back();
    s.handle[i] = HandleInfo{};
    s.handle[i].valido = true;
    s.handle[i].t = t;
    h = Handle(i);
    return VMX_OK;
}

std::int16_t VmxClose(Handle& h) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    auto& s = S();
    // Its record locks go with it.
    for (auto it = s.blocchi.begin(); it != s.blocchi.end();) {
        if (it->second.h == h) {
            std::string cartella = cartella_di(hi->t->db->percorso);
            int fd = fd_blocchi(cartella);
            auto key = std::make_pair(fd, it->second.offset);
            if (--s.byte_bloccati[key] <= 0) {
                blocca(fd, it->second.offset, 1, F_UNLCK);
                s.byte_bloccati.erase(key);
            }
            it = s.blocchi.erase(it);
        } else {
            ++it;
        }
    }
    chiudi_cursori(*hi);
    hi->cursori.clear();
    Database* db = hi->t->db;
    hi->valido = false;
    hi->t = nullptr;
    h = 0;
    stacca(db);
    return VMX_OK;
}

std::int16_t VmxCreate(const std::string& nome, int lunghezza_chiave, int terzo, int, int,
                       const std::string& tmpl) {
    std::vector<Campo> campi;
    if (!analizza_template(tmpl, campi) || lunghezza_chiave <= 0 ||
        lunghezza_chiave > LUNGHEZZA_CHIAVE_MASSIMA)
        return VMX_ARGOMENTO_NON_VALIDO;
    Posizione pos = risolvi(nome);
    Database* db = nullptr;
    std::int16_t st = attacca(pos.database, true, db);
    if (st) return st;
    // Our catalogue goes only into a new database or one of ours, never into
    // another program's or a damaged one.
    const Contenuto c = db->danneggiato ? Contenuto::estraneo : contenuto(db);
    if (c == Contenuto::estraneo) {
        stacca(db);
        return VMX_FILE_DANNEGGIATO;
    }
    {
        ScritturaSingola w;
        if (w.stato) {
            stacca(db);
            return w.stato;
        }
        if (const std::int16_t negata = scrittura_negata(db)) {
            w.concludi(negata);
            stacca(db);
            return negata;
        }
        st = c == Contenuto::vuoto ? esegui(sql_catalogo(db->alias + ".")) : VMX_OK;
        if (!st) {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(S().db,
                               ("SELECT 1 FROM " + db->alias + ".sqlite_master WHERE name = ?").c_str(), -1,
                               &q, nullptr);
            sqlite3_bind_text(q, 1, pos.tabella.c_str(), -1, SQLITE_TRANSIENT);
            int rc = sqlite3_step(q);
            sqlite3_finalize(q);
            if (rc == SQLITE_ROW) st = VMX_FILE_ESISTENTE;
        }
        if (!st) {
            const int n = numero_indici(campi);
            st = esegui(sql_tabella(db->alias + ".", pos.tabella, n));
            for (int i = 1; !st && i <= n; ++i)
                st = esegui(sql_indice(db->alias + ".", pos.tabella, i));
            if (!st) {
                sqlite3_stmt* q = nullptr;
                sqlite3_prepare_v2(
                    S().db,
                    ("INSERT INTO " + db->alias + ".vmx_file(nome, chiave, terzo, tmpl) VALUES(?,?,?,?)")
                        .c_str(),
                    -1, &q, nullptr);
                sqlite3_bind_text(q, 1, pos.tabella.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(q, 2, lunghezza_chiave);
                sqlite3_bind_int(q, 3, terzo);
                sqlite3_bind_text(q, 4, tmpl.c_str(), -1, SQLITE_TRANSIENT);
                st = da_sqlite(sqlite3_step(q));
                sqlite3_finalize(q);
            }
        }
        if (st == VMX_FILE_ESISTENTE) {
            // Nothing to undo, but the action must not be marked failed by this refusal.
            if (w.propria) {
                w.concludi(VMX_OK);
            }
        } else {
            st = w.concludi(st);
        }
    }
    stacca(db);
    return st;
}

namespace {
// The exact-key read, an operation of its own inside the library.
constexpr int OP_ESATTA = -1;

std::int16_t leggi(Handle h, int indice, int operazione, const std::string& valore, std::string& ik,
                   std::string& pk, Record& rec) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    Tabella* t = hi->t;
    if (indice < 0 || indice > t->indici) return VMX_ARGOMENTO_NON_VALIDO;
    apri_lettura();
    // The statements' texts, made only when one is prepared.
    const auto col = [&] { return colonna_indice(indice); };
    const auto sel = [&] {
        return "SELECT k, r" + std::string(indice ? ", " + col() : "") + " FROM " + t->q;
    };
    const auto ord = [&] { return indice ? " ORDER BY " + col() + ", k" : std::string(" ORDER BY k"); };
    const auto ord_desc = [&] {
        return indice ? " ORDER BY " + col() + " DESC, k DESC" : std::string(" ORDER BY k DESC");
    };
    auto& s = S();

    if (operazione == 0 || operazione == 1 || operazione == OP_ESATTA) {
        if (indice == 0 && caratteri(valore) > size_t(t->lunghezza_chiave)) return VMX_CHIAVE_NON_VALIDA;
        std::string v = valore;
        if (indice > 0) {
            int w = 0, n = 0;
            for (auto& f : t->campi)
                if (f.larghezza_indice && ++n == indice) w = f.larghezza_indice;
            v = std::string(primi(valore, size_t(w)));
        }
        const bool esatta = operazione == OP_ESATTA;
        sqlite3_stmt* st = prepara_pigro(t, (esatta ? "eq" : "ge") + std::to_string(indice), [&] {
            return sel() + " WHERE " + col() + (esatta ? " = ?1" : " >= ?1") + ord() + " LIMIT 1";
        });
        if (!st) return VMX_FILE_DANNEGGIATO;
        auto bind = [&] { sqlite3_bind_text(st, 1, v.data(), int(v.size()), SQLITE_STATIC); };
        bind();
        int rc = nota_danno(t->db, passo_lettura(st, bind));
        std::int16_t esito;
        if (rc == SQLITE_ROW) {
            std::string k, i;
            leggi_riga(st, indice, i, k, rec);
            bool ok = operazione != 1 || i.compare(0, v.size(), v) == 0;
            if (ok) {
                pk = k;
                ik = i;
                hi->ultima_pk = k;
                esito = VMX_OK;
            } else {
                esito = VMX_NON_TROVATO;
            }
        } else {
            esito = rc == SQLITE_DONE ? VMX_NON_TROVATO : da_sqlite(rc);
        }
        sqlite3_reset(st);
        return esito;
    }

    if (operazione == 2) {
        Cursore& c = hi->cursori[indice];
        bool continua = c.aperto && c.indice == indice && c.generazione == t->generazione &&
                        c.reset_globale == s.reset_globale && c.ultima_ik == ik && c.ultima_pk == pk;
        if (!c.stmt) {
            c.stmt = std::make_unique<Stmt>();
            std::string sql = indice ? sel() + " WHERE (" + col() + ", k) > (?1, ?2)" + ord()
                                     : sel() + " WHERE k > ?2" + ord();
            if (sqlite3_prepare_v3(s.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &c.stmt->s, nullptr) !=
                SQLITE_OK) {
                c.stmt.reset();
                return VMX_FILE_DANNEGGIATO;
            }
        }
        sqlite3_stmt* st = c.stmt->s;
        // Transient: the cursor outlives this call. The keys are only read
        // into after the step, so both bindings take them as they came.
        auto bind = [&] {
            sqlite3_bind_text(st, 1, ik.data(), int(ik.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, pk.data(), int(pk.size()), SQLITE_TRANSIENT);
        };
        if (!continua) {
            sqlite3_reset(st);
            bind();
        }
        c.indice = indice;
        int rc = nota_danno(t->db, passo_lettura(st, [&] {
                                // Contention dropped the cursor: seek again after the same keys.
                                bind();
                            }));
        if (rc == SQLITE_ROW) {
            leggi_riga(st, indice, ik, pk, rec);
            hi->ultima_pk = pk;
            c.aperto = true;
            s.cursori_aperti = true;
            c.ultima_ik = ik;
            c.ultima_pk = pk;
            c.generazione = t->generazione;
            c.reset_globale = s.reset_globale;
            return VMX_OK;
        }
        sqlite3_reset(st);
        c.aperto = false;
        return rc == SQLITE_DONE ? VMX_NON_TROVATO : da_sqlite(rc);
    }

    if (operazione == 4) {
        bool dalla_fine = ik.empty() && pk.empty();
        sqlite3_stmt* st = dalla_fine ? prepara_pigro(t, "last" + std::to_string(indice),
                                                      [&] { return sel() + ord_desc() + " LIMIT 1"; })
                                      : prepara_pigro(t, "prev" + std::to_string(indice), [&] {
                                            return indice ? sel() + " WHERE (" + col() + ", k) < (?1, ?2)" +
                                                                ord_desc() + " LIMIT 1"
                                                          : sel() + " WHERE k < ?2" + ord_desc() + " LIMIT 1";
                                        });
        if (!st) return VMX_FILE_DANNEGGIATO;
        std::string bik = ik, bpk = pk;
        auto bind = [&] {
            if (dalla_fine) return;
            if (indice) sqlite3_bind_text(st, 1, bik.data(), int(bik.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, bpk.data(), int(bpk.size()), SQLITE_STATIC);
        };
        bind();
        int rc = nota_danno(t->db, passo_lettura(st, bind));
        std::int16_t esito;
        if (rc == SQLITE_ROW) {
            leggi_riga(st, indice, ik, pk, rec);
            hi->ultima_pk = pk;
            esito = VMX_OK;
        } else {
            esito = rc == SQLITE_DONE ? VMX_NON_TROVATO : da_sqlite(rc);
        }
        sqlite3_reset(st);
        return esito;
    }
    return VMX_ARGOMENTO_NON_VALIDO;
}
} // namespace

std::int16_t VmxGet(Handle h, int indice, int operazione, const std::string& valore, std::string& ik,
                    std::string& pk, Record& rec) {
    if (operazione == OP_ESATTA) return VMX_ARGOMENTO_NON_VALIDO;
    return leggi(h, indice, operazione, valore, ik, pk, rec);
}

std::int16_t VmxGetEsatto(Handle h, int indice, const std::string& valore, std::string& ik, std::string& pk,
                          Record& rec) {
    return leggi(h, indice, OP_ESATTA, valore, ik, pk, rec);
}

namespace {
// The pass of VmxScorri, each record handed to `consegna` as its bytes in
// the statement's own row.
template <class Consegna> std::int16_t scorri(Handle h, int indice, Consegna&& consegna) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    Tabella* const t = hi->t;
    if (indice < 0 || indice > t->indici) return VMX_ARGOMENTO_NON_VALIDO;
    auto& s = S();
    apri_lettura();
    // The statement of operation 2, stepped from the first row to the last:
    // one of its own among the handle's cursors (a visitor may read the file
    // meanwhile), so that letting the program's reads go resets it too.
    int posto = -1;
    while (hi->cursori.count(posto))
        --posto;
    Cursore& c = hi->cursori[posto];
    c.indice = indice;
    c.stmt = std::make_unique<Stmt>();
    const std::string col = colonna_indice(indice);
    const std::string sql = "SELECT k, r" + (indice ? ", " + col : std::string()) + " FROM " + t->q +
                            (indice ? " WHERE (" + col + ", k) > (?1, ?2) ORDER BY " + col + ", k"
                                    : std::string(" WHERE k > ?2 ORDER BY k"));
    if (sqlite3_prepare_v2(s.db, sql.c_str(), -1, &c.stmt->s, nullptr) != SQLITE_OK) {
        hi->cursori.erase(posto);
        return VMX_FILE_DANNEGGIATO;
    }
    sqlite3_stmt* const st = c.stmt->s;
    // A visitor that waits for the user lets it go with the others.
    s.cursori_aperti = true;
    std::string ik, pk;
    auto bind = [&] {
        sqlite3_bind_text(st, 1, ik.data(), int(ik.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, pk.data(), int(pk.size()), SQLITE_TRANSIENT);
    };
    bind();
    std::uint64_t generazione = t->generazione, reset = s.reset_globale;
    std::int16_t esito;
    while (true) {
        // A write into the file, or the program's reads let go, meanwhile
        // (by the visitor): on from past the last keys, as operation 2 goes.
        if (t->generazione != generazione || s.reset_globale != reset) {
            sqlite3_reset(st);
            bind();
            generazione = t->generazione;
        }
        const int rc = nota_danno(t->db, passo_lettura(st, bind));
        if (rc != SQLITE_ROW) {
            esito = rc == SQLITE_DONE ? VMX_NON_TROVATO : da_sqlite(rc);
            break;
        }
        // The primary index's key is the record's: not copied a second time.
        const auto colonna = [st](int c, std::string& in) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            in.assign(p ? p : "", p ? size_t(sqlite3_column_bytes(st, c)) : 0);
        };
        colonna(0, pk);
        const void* b = sqlite3_column_blob(st, 1);
        const std::string_view record(b ? static_cast<const char*>(b) : "",
                                      size_t(sqlite3_column_bytes(st, 1)));
        if (indice) colonna(2, ik);
        hi->ultima_pk = pk;
        reset = s.reset_globale;
        if (!consegna(indice ? ik : pk, pk, record)) {
            esito = VMX_OK;
            break;
        }
        // The visitor may have closed the handle (its cursors with it), or
        // opened others (which moves the handles' records).
        hi = handle_valido(h);
        if (!hi || hi->t != t || !hi->cursori.count(posto)) return VMX_OK;
    }
    hi = handle_valido(h);
    if (hi && hi->t == t) hi->cursori.erase(posto);
    return esito;
}

} // namespace

std::int16_t VmxScorri(Handle h, int indice,
                       const std::function<bool(const std::string& chiave_indice, const std::string& chiave,
                                                const Record& record)>& visita) {
    Record rec;
    return scorri(h, indice, [&](const std::string& ik, const std::string& pk, std::string_view record) {
        rec.dati().assign(record);
        return visita(ik, pk, rec);
    });
}

std::int16_t
VmxScorriInPosto(Handle h, int indice,
                 const std::function<bool(const std::string& chiave_indice, const std::string& chiave,
                                          std::string_view record)>& visita) {
    return scorri(h, indice, visita);
}

namespace {
// Whether the record stored under `chiave` is one its template cannot read
// (VMX_FILE_DANNEGGIATO; VMX_OK when it reads or there is none): writing over
// it or deleting it would take away what may still be recovered from it, so
// such a write is refused as a write into a damaged file is.
std::int16_t sotto_record_illeggibile(Tabella* t, const std::string& chiave) {
    sqlite3_stmt* st = prepara_pigro(t, "vecchio", [&] { return "SELECT r FROM " + t->q + " WHERE k = ?1"; });
    if (!st) return VMX_FILE_DANNEGGIATO;
    sqlite3_bind_text(st, 1, chiave.data(), int(chiave.size()), SQLITE_STATIC);
    const int rc = nota_danno(t->db, sqlite3_step(st));
    std::int16_t esito = rc == SQLITE_DONE ? VMX_OK : da_sqlite(rc);
    if (rc == SQLITE_ROW) {
        Record vecchio;
        const void* b = sqlite3_column_blob(st, 0);
        vecchio.dati().assign(b ? static_cast<const char*>(b) : "", size_t(sqlite3_column_bytes(st, 0)));
        std::vector<std::string_view> chiavi;
        esito = chiavi_indice(t->campi, vecchio, chiavi) ? VMX_OK : VMX_FILE_DANNEGGIATO;
    }
    sqlite3_reset(st);
    return esito;
}
} // namespace

std::int16_t VmxPut(Handle h, const std::string& chiave_arg, const Record& record, int modo) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    Tabella* t = hi->t;
    if (modo < 0 || modo > 2) return VMX_ARGOMENTO_NON_VALIDO;
    const std::string& chiave = (modo == 2 && chiave_arg.empty()) ? hi->ultima_pk : chiave_arg;
    if (chiave.empty() || caratteri(chiave) > size_t(t->lunghezza_chiave)) return VMX_CHIAVE_NON_VALIDA;
    std::vector<std::string_view> chiavi;
    if (!chiavi_indice(t->campi, record, chiavi)) return VMX_RECORD_NON_VALIDO;

    ScritturaSingola w;
    if (w.stato) return w.stato;
    if (const std::int16_t negata = scrittura_negata(t->db)) return w.concludi(negata);
    if (t->db->danneggiato || !schema_in_ordine(t->db)) return w.concludi(VMX_FILE_DANNEGGIATO);
    std::int16_t guasto;
    if (scrittura_guasta(guasto)) return w.concludi(guasto);
    // An add never replaces: a key taken answers 2 whatever its record holds.
    if (modo != 1)
        if (const std::int16_t st_vecchio = sotto_record_illeggibile(t, chiave); st_vecchio != VMX_OK)
            return w.concludi(st_vecchio);

    static const std::string chiavi_put[] = {"put0", "put1", "put2"};
    sqlite3_stmt* st = prepara_pigro(t, chiavi_put[modo], [&] {
        std::string cols = "k, r", vals = "?1, ?2", set = "r = ?2";
        for (int i = 1; i <= t->indici; ++i) {
            cols += ", i" + std::to_string(i);
            vals += ", ?" + std::to_string(i + 2);
            set += ", i" + std::to_string(i) + " = ?" + std::to_string(i + 2);
        }
        if (modo == 0) return "INSERT OR REPLACE INTO " + t->q + "(" + cols + ") VALUES(" + vals + ")";
        if (modo == 1) return "INSERT INTO " + t->q + "(" + cols + ") VALUES(" + vals + ")";
        return "UPDATE " + t->q + " SET " + set + " WHERE k = ?1";
    });
    if (!st) return w.concludi(VMX_FILE_DANNEGGIATO);
    sqlite3_bind_text(st, 1, chiave.data(), int(chiave.size()), SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, record.dati().data(), int(record.dati().size()), SQLITE_STATIC);
    for (int i = 0; i < t->indici; ++i)
        sqlite3_bind_text(st, i + 3, chiavi[size_t(i)].data(), int(chiavi[size_t(i)].size()), SQLITE_STATIC);
    int rc = nota_danno(t->db, sqlite3_step(st));
    std::int16_t esito = da_sqlite(rc);
    if (rc == SQLITE_DONE && modo == 2 && sqlite3_changes(S().db) == 0) esito = VMX_NON_TROVATO;
    if ((rc & 0xff) == SQLITE_CONSTRAINT) esito = VMX_CHIAVE_ESISTENTE;
    sqlite3_reset(st);
    t->generazione++;
    return w.concludi(esito);
}

std::int16_t VmxDelete(Handle h, const std::string& chiave) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    Tabella* t = hi->t;
    if (chiave.empty() || caratteri(chiave) > size_t(t->lunghezza_chiave)) return VMX_CHIAVE_NON_VALIDA;
    ScritturaSingola w;
    if (w.stato) return w.stato;
    if (const std::int16_t negata = scrittura_negata(t->db)) return w.concludi(negata);
    if (t->db->danneggiato || !schema_in_ordine(t->db)) return w.concludi(VMX_FILE_DANNEGGIATO);
    std::int16_t guasto;
    if (scrittura_guasta(guasto)) return w.concludi(guasto);
    if (const std::int16_t st_vecchio = sotto_record_illeggibile(t, chiave); st_vecchio != VMX_OK)
        return w.concludi(st_vecchio);
    sqlite3_stmt* st = prepara(t, "del", "DELETE FROM " + t->q + " WHERE k = ?1");
    if (!st) return w.concludi(VMX_FILE_DANNEGGIATO);
    sqlite3_bind_text(st, 1, chiave.data(), int(chiave.size()), SQLITE_STATIC);
    int rc = nota_danno(t->db, sqlite3_step(st));
    std::int16_t esito = da_sqlite(rc);
    if (rc == SQLITE_DONE && sqlite3_changes(S().db) == 0) esito = VMX_NON_TROVATO;
    sqlite3_reset(st);
    t->generazione++;
    return w.concludi(esito);
}

std::int16_t VmxBOF(Handle h, int indice) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    if (indice < 0 || indice > hi->t->indici) return VMX_ARGOMENTO_NON_VALIDO;
    auto it = hi->cursori.find(indice);
    if (it != hi->cursori.end()) {
        if (it->second.stmt) sqlite3_reset(it->second.stmt->s);
        it->second.aperto = false;
    }
    return VMX_OK;
}

std::int16_t VmxLock(Handle h, const std::string& chiave) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    if (chiave.empty() || caratteri(chiave) > size_t(hi->t->lunghezza_chiave)) return VMX_CHIAVE_NON_VALIDA;
    auto& s = S();
    std::string id = hi->t->db->percorso + '\x1f' + hi->t->nome + '\x1f' + chiave;
    auto it = s.blocchi.find(id);
    if (it != s.blocchi.end()) {
        if (it->second.h != h) return VMX_RECORD_BLOCCATO;
        // Taken again by its holder (a registration holding "mc" takes a number of
        // "mc"): it stays held until the outer unlock.
        it->second.livelli++;
        return VMX_OK;
    }
    controlla_blocchi();
    // A record is locked only to be written: one who reads only is told why not.
    if (const std::int16_t negata = scrittura_negata(hi->t->db)) return negata;
    int fd = fd_blocchi(cartella_di(hi->t->db->percorso));
    if (fd < 0) return errno == EINVAL ? VMX_FILE_DANNEGGIATO : VMX_ERRORE_DISCO;
    std::uint64_t off = offset_record(hi->t->db->percorso, hi->t->nome, chiave);
    auto key = std::make_pair(fd, off);
    if (s.byte_bloccati[key] == 0 && !blocca(fd, off, 1, F_WRLCK)) {
        s.byte_bloccati.erase(key);
        return VMX_RECORD_BLOCCATO;
    }
    s.byte_bloccati[key]++;
    s.blocchi[id] = Blocco{h, off};
    return VMX_OK;
}

std::int16_t VmxUnlock(Handle h, const std::string& chiave) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    auto& s = S();
    std::string id = hi->t->db->percorso + '\x1f' + hi->t->nome + '\x1f' + chiave;
    auto it = s.blocchi.find(id);
    if (it == s.blocchi.end() || it->second.h != h) return VMX_NON_TROVATO;
    if (--it->second.livelli > 0) return VMX_OK;
    int fd = fd_blocchi(cartella_di(hi->t->db->percorso));
    auto key = std::make_pair(fd, it->second.offset);
    if (--s.byte_bloccati[key] <= 0) {
        blocca(fd, it->second.offset, 1, F_UNLCK);
        s.byte_bloccati.erase(key);
    }
    s.blocchi.erase(it);
    return VMX_OK;
}

std::int16_t VmxFlush(Handle h) {
    // Outside an action every write is already committed; inside one, the
    // action's end makes it durable with the rest.
    return handle_valido(h) ? VMX_OK : VMX_HANDLE_NON_VALIDO;
}

std::int16_t VmxKill(const std::string& nome) {
    Posizione pos = risolvi(nome);
    Database* db = nullptr;
    std::int16_t st = attacca(pos.database, false, db);
    if (st) return st;
    if (db->danneggiato) {
        stacca(db);
        return VMX_FILE_DANNEGGIATO;
    }
    std::int16_t esito = VMX_OK;
    {
        for (auto& hh : S().handle)
            if (hh.valido && hh.t && hh.t->db == db && hh.t->nome == pos.tabella) {
                stacca(db);
                return VMX_IN_USO;
            }
        Tabella* t = carica_tabella(db, pos.tabella, st);
        if (!t) {
            stacca(db);
            return st;
        }
        rilascia_letture_interno();
        db->tabelle.erase(pos.tabella);
        ScritturaSingola w;
        if (w.stato) {
            stacca(db);
            return w.stato;
        }
        if (const std::int16_t negata = scrittura_negata(db)) {
            w.concludi(negata);
            stacca(db);
            return negata;
        }
        esito = schema_in_ordine(db) ? esegui("DROP TABLE " + db->alias + "." + quota(pos.tabella))
                                     : VMX_FILE_DANNEGGIATO;
        if (!esito) {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(S().db, ("DELETE FROM " + db->alias + ".vmx_file WHERE nome = ?").c_str(), -1,
                               &q, nullptr);
            sqlite3_bind_text(q, 1, pos.tabella.c_str(), -1, SQLITE_TRANSIENT);
            esito = da_sqlite(sqlite3_step(q));
            sqlite3_finalize(q);
        }
        esito = w.concludi(esito);
        if (esito == VMX_OK) db->svuotato = true;
    }
    stacca(db); // removes the database when it is left empty
    return esito;
}

bool VmxEsiste(const std::string& nome) {
    Handle h = 0;
    if (VmxOpen(nome, 0, 3, h, "") != VMX_OK) return false;
    VmxClose(h);
    return true;
}

bool VmxPosizioneHandle(Handle h, Posizione& posizione) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return false;
    posizione = {hi->t->db->percorso, hi->t->nome};
    return true;
}

std::int16_t VmxConta(Handle h, std::int64_t& n) {
    n = 0;
    HandleInfo* hi = handle_valido(h);
    if (!hi) return VMX_HANDLE_NON_VALIDO;
    apri_lettura();
    sqlite3_stmt* st = prepara(hi->t, "count", "SELECT count(*) FROM " + hi->t->q);
    if (!st) return VMX_FILE_DANNEGGIATO;
    int rc = nota_danno(hi->t->db, passo_lettura(st, [] {}));
    if (rc == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return rc == SQLITE_ROW ? VMX_OK : da_sqlite(rc);
}

// ------------------------------------------------------------ atomic actions

std::int16_t VmxInizioAzione() {
    auto& s = S();
    if (s.profondita > 0) {
        s.profondita++;
        return VMX_OK;
    }
    s.commit_fallito.clear();
    s.occupato = {};
    s.guasto_disco = {};
    controlla_blocchi();
    if (!s.db) {
        // Nothing attached: an action with no files is trivially empty, but keep
        // the nesting so that writes inside it are still refused cleanly.
        s.profondita = 1;
        s.fallita = false;
        return VMX_OK;
    }
    // No read of ours may hold a database another writer needs at commit.
    chiudi_lettura();
    rilascia_letture_interno();
    int rc = esegui_in_attesa("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        // A disk that refuses the first write: said as such, though no database can be named.
        if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR)
            s.guasto_disco = {{}, sqlite3_system_errno(s.db)};
        const std::int16_t e = da_sqlite(rc);
        return e == VMX_OK ? VMX_OCCUPATO : e;
    }
    s.profondita = 1;
    s.fallita = false;
    s.azioni++;
    return VMX_OK;
}

void VmxAnnullaAzione() {
    auto& s = S();
    if (s.profondita == 0 || s.fallita) return;
    s.fallita = true;
    if (s.db && !sqlite3_get_autocommit(s.db)) {
        rilascia_letture_interno();
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Table descriptions may describe tables the rollback removed.
        for (auto& [p, db] : s.database) {
            std::vector<std::string> via;
            for (auto& [n, t] : db->tabelle) {
                bool usata = false;
                for (auto& h : s.handle)
                    if (h.valido && h.t == t.get()) usata = true;
                if (!usata) via.push_back(n);
            }
            for (auto& n : via)
                db->tabelle.erase(n);
        }
    }
}

std::int16_t VmxFineAzione() {
    auto& s = S();
    if (s.profondita == 0) return VMX_ARGOMENTO_NON_VALIDO;
    if (--s.profondita > 0) return VMX_OK;
    std::int16_t esito = VMX_OK;
    if (s.fallita) {
        esito = VMX_AZIONE_FALLITA;
        if (s.db && !sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if (s.db && !sqlite3_get_autocommit(s.db)) {
        rilascia_letture_interno();
        // A file found whole and changed since only by this commit is whole
        // as it is left: its next opening need not walk it again (a year of
        // thousands of units takes a third of a second). Its state is read
        // now, while the commit holds it for writing (nobody else can commit
        // into it) and SQLite has written nothing of it yet, and the state
        // it leaves is taken before the commit lets go of it, only when
        // nothing else wrote into the file meanwhile (sorveglia_commit). A
        // file others outside the office may write is never taken so. Only
        // the databases it writes are looked at, which are also named if it fails.
        struct Sorvegliato {
            Database* db;
            StatoFile prima;
            sqlite3_file* file;
        };
        std::vector<Sorvegliato> sorvegliati;
        std::vector<std::string> scritti;
        for (const auto& [percorso, db] : s.database) {
            if (sqlite3_txn_state(s.db, db->alias.c_str()) != SQLITE_TXN_WRITE) continue;
            scritti.push_back(percorso);
            if (db->danneggiato || esposto(percorso)) continue;
            StatoFile prima;
            const auto contatore = contatore_modifiche(db->alias);
            sqlite3_file* f = nullptr;
            if (!contatore || !identita_di(percorso, prima.id) ||
                sqlite3_file_control(s.db, db->alias.c_str(), SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK ||
                !f)
                continue;
            prima.contatore = *contatore;
            if (!s.verificati.count(prima)) continue;
            sorveglia_commit(f, prima.id);
            sorvegliati.push_back({db.get(), prima, f});
        }
        int rc = esegui_in_attesa("COMMIT");
        if (rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR)
                s.guasto_disco = {scritti, sqlite3_system_errno(s.db)};
            s.commit_fallito = std::move(scritti);
            esito = da_sqlite(rc);
            if (esito == VMX_OK) esito = VMX_ERRORE_DISCO;
            if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
            for (const Sorvegliato& w : sorvegliati)
                stato_del_commit(w.file);
            // A commit refused before its point of no return (a full disk)
            // can leave the master journal that ties its databases (vmx.db
            // among them), which SQLite keeps in case a journal already names
            // it: removed at once, as the next start would, when none does.
            sistema_lasciati(s.cartella_principale);
        } else {
            if (dopo_il_commit) dopo_il_commit();
            // The state it left is this commit's alone when the counter
            // moved by one (its first page is written first).
            for (const Sorvegliato& w : sorvegliati) {
                const std::optional<StatoFile> dopo = stato_del_commit(w.file);
                if (!dopo || dopo->contatore != w.prima.contatore + 1) continue;
                s.verificati.insert(*dopo);
                ricorda_integro(w.db->percorso, *dopo);
            }
        }
    }
    s.fallita = false;
    stacca_inutilizzati();
    forse_disconnetti();
    return esito;
}

bool VmxInAzione() {
    return S().profondita > 0;
}
const std::vector<std::string>& VmxCommitFallito() {
    return S().commit_fallito;
}
const GuastoDisco& VmxGuastoDisco() {
    return S().guasto_disco;
}
bool VmxAzioneFallita() {
    return S().profondita > 0 && S().fallita;
}

// ------------------------------------------------------------ preparation

std::int16_t VmxPreparaDatabase(const std::string& nome) {
    Posizione pos = risolvi(nome);
    Database* db = nullptr;
    return attacca(pos.database, true, db);
}

void VmxRilasciaDatabase(const std::string& nome) {
    Posizione pos = risolvi(nome);
    auto it = S().database.find(pos.database);
    if (it != S().database.end()) stacca(it->second.get());
}

// ------------------------------------------------------------ maintenance

namespace {
std::string database_di(const std::string& nome_o_database) {
    if (nome_o_database.size() > 4 && nome_o_database.compare(nome_o_database.size() - 4, 4, ".ISD") == 0)
        return nome_o_database;
    return risolvi(nome_o_database).database;
}
} // namespace

std::int16_t VmxEsclusivo(const std::string& nome_o_database) {
    std::string p = database_di(nome_o_database);
    auto& s = S();
    if (s.database.count(p)) return VMX_IN_USO;
    if (s.esclusivi.count(p)) return VMX_OK;
    const std::string cartella = cartella_di(p);
    controlla_blocchi();
    int fd = fd_blocchi(cartella);
    if (fd < 0) {
        if (errno == EINVAL) return VMX_FILE_DANNEGGIATO; // not the lock file
        // Exclusive use is for the office's maintenance: one who reads only is told why not.
        if (const std::string& m = sola_lettura_cartella(cartella); !m.empty()) return nega(p, cartella, m);
        return VMX_ERRORE_DISCO;
    }
    if (!blocca(fd, offset_uso(p), 1, F_WRLCK)) return VMX_IN_USO;
    s.esclusivi.insert(p);
    return VMX_OK;
}

void VmxImpostaPrimaDiAttaccare(PrimaDiAttaccare f) {
    prima_di_attaccare() = std::move(f);
}

void VmxRilasciaEsclusivo(const std::string& nome_o_database) {
    std::string p = database_di(nome_o_database);
    auto& s = S();
    if (!s.esclusivi.erase(p)) return;
    int fd = fd_blocchi(cartella_di(p));
    if (fd >= 0) blocca(fd, offset_uso(p), 1, F_UNLCK);
}

void VmxRilasciaLetture() {
    // Only a scan's cursor and a run's read transaction stay open between
    // calls; every other read is reset at once.
    chiudi_lettura();
    if (S().cursori_aperti) rilascia_letture_interno();
    salva_memorie(false);
    controlla_blocchi();
}

void VmxControllaBlocchi() {
    if (S().profondita == 0) controlla_blocchi();
}

std::vector<BloccoSpostato> VmxBlocchiSpostati() {
    std::vector<BloccoSpostato> v;
    v.swap(S().blocchi_spostati);
    return v;
}

void VmxInizioLetture() {
    S().serie_letture++;
}

void VmxFineLetture() {
    auto& s = S();
    if (s.serie_letture == 0) return;
    if (--s.serie_letture == 0) chiudi_lettura();
}

bool VmxInLettura() {
    return S().lettura_aperta;
}

void VmxImpostaRisolutore(Risolutore r) {
    S().risolutore = std::move(r);
}

void VmxImpostaMemoriaVerifiche(bool attiva) {
    salva_memorie(true);
    attiva_memoria_verifiche(attiva);
}

void VmxImpostaAttesa(int ms) {
    S().attesa_ms = ms > 0 ? ms : 1;
}

void VmxChiudiTutto() {
    auto& s = S();
    chiudi_lettura();
    if (s.profondita > 0) {
        VmxAnnullaAzione();
        s.profondita = 1;
        VmxFineAzione();
    }
    salva_memorie(true);
    for (size_t i = 1; i < s.handle.size(); ++i)
        if (s.handle[i].valido) {
            Handle h = Handle(i);
            VmxClose(h);
        }
    for (auto& p : std::vector<std::string>(s.esclusivi.begin(), s.esclusivi.end()))
        VmxRilasciaEsclusivo(p);
    while (!s.database.empty()) {
        auto* db = s.database.begin()->second.get();
        db->riferimenti = 1;
        stacca(db);
    }
    if (s.db) {
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    for (auto& [d, fd] : s.fd_blocchi)
        ::close(fd);
    s.fd_blocchi.clear();
    dimentica_valutate();
    s.negata = {};
    s.blocchi_non_ripresi.clear();
    dimentica_sole_letture();
    s.blocchi.clear();
    s.byte_bloccati.clear();
    s.guasto_n = 0;
}

const SolaLettura& VmxScritturaNegata() {
    return S().negata;
}

void VmxImpostaAttesaArchivio(AttesaArchivio attesa) {
    S().attesa_archivio = std::move(attesa);
}

Occupato VmxUltimoOccupato() {
    return S().occupato;
}

SenzaAttesa::SenzaAttesa() {
    ++S().senza_attesa_chiesta;
}
SenzaAttesa::~SenzaAttesa() {
    --S().senza_attesa_chiesta;
}

std::vector<BloccoEstraneo> VmxBlocchiEstranei() {
    std::vector<BloccoEstraneo> v;
    v.swap(S().blocchi_estranei);
    return v;
}

std::string VmxSolaLetturaCartella(const std::string& cartella) {
    if (cartella.empty()) return {};
    std::string c = cartella;
    while (c.size() > 1 && c.back() == '/')
        c.pop_back();
    return valuta(c).sola_lettura;
}

namespace {
// Who holds a lock on the byte `off` of the lock file `fd` that a write lock
// of this process would meet (F_GETLK): the process, and its account from
// the system's record of it, where the process is of this machine.
Detentore detentore(int fd, std::uint64_t off) {
    struct flock fl;
    struct stat st {};
    if (fd < 0 || !incontra(fd, off, 1, F_WRLCK, fl) || ::fstat(fd, &st) != 0) return {};
    return detentore_di(st, fl);
}
} // namespace

Detentore VmxDetentoreEsclusivo(const std::string& nome_o_database) {
    const std::string p = database_di(nome_o_database);
    const auto it = S().fd_blocchi.find(cartella_di(p));
    return it == S().fd_blocchi.end() ? Detentore{} : detentore(it->second, offset_uso(p));
}

Detentore VmxDetentoreRecord(Handle h, const std::string& chiave) {
    HandleInfo* hi = handle_valido(h);
    if (!hi) return {};
    const auto it = S().fd_blocchi.find(cartella_di(hi->t->db->percorso));
    return it == S().fd_blocchi.end()
               ? Detentore{}
               : detentore(it->second, offset_record(hi->t->db->percorso, hi->t->nome, chiave));
}

void VmxGuastoScrittura(int n, std::int16_t st) {
    S().guasto_n = n;
    S().guasto_s = st;
}

} // namespace vmx

// ------------------------------------------------------------ for maintenance

namespace vmx {

bool VmxChiaviRecord(const std::vector<Campo>& campi, const Record& r, std::vector<std::string>& chiavi) {
    std::vector<std::string_view> v;
    const bool ok = chiavi_indice(campi, r, v);
    chiavi.assign(v.begin(), v.end());
    return ok;
}

std::int16_t VmxStatoSqlite(int rc) {
    return da_sqlite(rc);
}

int VmxAttesa() {
    return S().attesa_ms;
}

} // namespace vmx
