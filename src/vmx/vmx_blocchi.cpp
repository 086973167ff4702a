#include "vmx_blocchi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vmx_detentori.h"
#include "vmx_file_lavoro.h"

namespace vmx {

bool blocca(int fd, std::uint64_t da, std::uint64_t n, short tipo) {
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(da);
    fl.l_len = off_t(n);
    return ::fcntl(fd, F_SETLK, &fl) == 0;
}

bool incontra(int fd, std::uint64_t da, std::uint64_t n, short tipo, struct flock& fl) {
    fl = {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(da);
    fl.l_len = off_t(n);
    return ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

namespace {

constexpr std::uint64_t FINE_POSTI = INIZIO_POSTI + NUMERO_POSTI;

// Whether a holder is surely no workstation of the office: the program takes
// only process locks, so an OFD lock is never one; a process of an account
// outside the office is not either. A process whose account cannot be told
// (of another machine) may be one, and so may any where no registry says
// who the office is (a folder restored into).
bool estraneo(const Detentore& d, const Ufficio& u) {
    return d.ofd || (u.dal_registro && d.utente_noto && !u.comprende(d.utente));
}

std::uint64_t a_caso() {
    std::uint64_t v = 0;
    if (::getrandom(&v, sizeof v, GRND_NONBLOCK) != ssize_t(sizeof v))
        v = std::uint64_t(::getpid()) * 2654435761u ^ std::uint64_t(std::time(nullptr));
    return v;
}

// Takes a free place, from one at random on, passing over the places other
// locks cover; -1 when none is free.
std::int64_t prendi_posto(int fd) {
    const std::uint64_t primo = a_caso() % NUMERO_POSTI;
    std::uint64_t k = 0;
    for (int giri = 0; k < NUMERO_POSTI && giri < 100000; ++giri) {
        const std::uint64_t p = INIZIO_POSTI + (primo + k) % NUMERO_POSTI;
        if (blocca(fd, p, 1, F_WRLCK)) return std::int64_t(p);
        if (errno != EAGAIN && errno != EACCES) return -1;
        struct flock fl;
        if (!incontra(fd, p, 1, F_WRLCK, fl)) continue; // let go meanwhile: tried again
        const std::uint64_t fine = fl.l_len == 0 ? FINE_POSTI : std::uint64_t(fl.l_start + fl.l_len);
        k += std::max<std::uint64_t>(1, std::min(fine, FINE_POSTI) - p);
    }
    return -1;
}

// Holds for writing every place in [da, a) that no other lock covers, so
// that nobody can register in this file any more. False, with `chi`, when
// a workstation of the office holds a place (or may: a process whose
// account cannot be told): the file is in use.
bool sigilla(int fd, const struct stat& f, const Ufficio& u, std::uint64_t da, std::uint64_t a,
             Detentore& chi, int& passi) {
    while (da < a) {
        if (++passi > 10000) return false; // places changing hands without end: in use
        struct flock fl;
        if (!incontra(fd, da, a - da, F_WRLCK, fl)) {
            if (blocca(fd, da, a - da, F_WRLCK)) return true;
            continue; // taken meanwhile: looked at again
        }
        // An OFD lock (no process shown) is never a workstation's: its holder is not looked for.
        if (fl.l_pid > 0) {
            const Detentore d = detentore_di(f, fl);
            if (!estraneo(d, u)) {
                chi = d;
                return false;
            }
        }
        const std::uint64_t s = std::max<std::uint64_t>(da, std::uint64_t(fl.l_start));
        const std::uint64_t e =
            fl.l_len == 0 ? a : std::min<std::uint64_t>(a, std::uint64_t(fl.l_start + fl.l_len));
        if (!sigilla(fd, f, u, da, s, chi, passi)) return false;
        da = std::max(e, da + 1);
    }
    return true;
}

// Lets the places go again, but this workstation's own.
void togli_sigillo(int fd, std::int64_t posto) {
    if (posto < 0) {
        blocca(fd, INIZIO_POSTI, NUMERO_POSTI, F_UNLCK);
        return;
    }
    blocca(fd, INIZIO_POSTI, std::uint64_t(posto) - INIZIO_POSTI, F_UNLCK);
    blocca(fd, std::uint64_t(posto) + 1, FINE_POSTI - std::uint64_t(posto) - 1, F_UNLCK);
}

bool e_il_file(int cartella_fd, const char* nome, const struct stat& atteso) {
    struct stat st {};
    return tipo_voce(cartella_fd, nome, &st) == TipoVoce::Regolare && stessa_voce(st, atteso);
}

// What the program makes anew in the shared folder takes a working name
// nobody can foresee (a name taken, by anything, is passed over): another
// account that makes a file at a name first stops nothing.
constexpr const char* PRIMA_BLOCCHI = ".vmx.lck-";
constexpr const char* PRIMA_ANCORA = ".vmx.db-";
// Such a file left by a start killed midway is cleared once it has stood
// unchanged this long (seconds): one being made now is younger.
constexpr std::time_t LASCIATO_DA = 60;

// A new file for the office under a working name beginning with `prima`,
// held whole for writing by this process, with the office's group and bits
// as this account can give them: 0, with `fd`, `nome` and `st`; or the errno.
int fai_nuovo(int cartella_fd, const char* prima, const Ufficio& u, int& fd, std::string& nome,
              struct stat& st) {
    fd = -1;
    if (const int e = con_nome_di_lavoro(prima, "", [&](const std::string& n) {
            fd = crea_file(cartella_fd, n, O_RDWR, u.modo_riservato());
            if (fd < 0) return errno;
            nome = n;
            return 0;
        }))
        return e;
    blocca(fd, 0, 0, F_WRLCK);
    dai_blocchi_all_ufficio(fd, u);
    if (::fstat(fd, &st) == 0) return 0;
    const int e = errno;
    struct stat fatto {};
    if (tipo_voce(cartella_fd, nome, &fatto) == TipoVoce::Regolare) togli_file(cartella_fd, nome, fatto);
    ::close(fd);
    fd = -1;
    return e;
}

// Every workstation of the office must open it: one made by an account that
// could not give it the office's group (not a member) is not the office's.
bool per_l_ufficio(const struct stat& st, const Ufficio& u) {
    return (st.st_mode & 0777) == u.modo_riservato() &&
           !(u.gruppo_scrive && !u.tutti_scrivono && st.st_gid != u.gruppo);
}

// Why this account cannot put a new file in the place of `f` in the folder
// `cartella`, as the messages say it; empty when it can.
std::string chi_puo_rifarlo(const struct stat& cartella, const struct stat& f, const Ufficio& u) {
    // A folder with the sticky bit: only the file's owner, or the folder's, may replace it.
    if (!questo_puo_togliere(cartella, f))
        return "Può rifarlo solo l'utente " + nome_utente(f.st_uid) +
               ", di cui è il file, o l'amministratore: lo farà il prossimo avvio del programma "
               "dell'utente " +
               nome_utente(f.st_uid) + ".";
    if (u.gruppo_scrive && !u.tutti_scrivono && ::geteuid() != 0 && !nel_gruppo(::geteuid(), u.gruppo))
        return "Può rifarlo solo chi è nel gruppo " + nome_gruppo(u.gruppo) +
               ": lo farà il prossimo avvio del programma di uno di loro.";
    return {};
}

enum class Rifacimento { Fatto, NonFatto, Riprova };

// Makes the lock file `f` (open at `fd`, sealed by this process) anew: a
// file of the office's put at vmx.lck in its place. Fatto: `nuovo` open,
// held whole for writing by this process.
Rifacimento rifai(int cartella_fd, const struct stat& f, const Ufficio& u, int& nuovo,
                  std::string& perche_no) {
    int c = -1;
    std::string nome;
    struct stat cs {};
    if (const int e = fai_nuovo(cartella_fd, PRIMA_BLOCCHI, u, c, nome, cs)) {
        perche_no = "Non se ne può fare uno nuovo: " + descrivi_errore(e) + ".";
        return Rifacimento::NonFatto;
    }
    const auto lascia = [&] {
        togli_file(cartella_fd, nome, cs);
        ::close(c);
    };
    if (!per_l_ufficio(cs, u)) {
        perche_no = "Può rifarlo solo chi è nel gruppo " + nome_gruppo(u.gruppo) +
                    ": lo farà il prossimo avvio del programma di uno di loro.";
        lascia();
        return Rifacimento::NonFatto;
    }
    if (!e_il_file(cartella_fd, "vmx.lck", f)) {
        lascia();
        return Rifacimento::Riprova;
    }
    const int e = sostituisci_file(cartella_fd, nome, cs, "vmx.lck", f);
    if (e == 0) {
        nuovo = c;
        return Rifacimento::Fatto;
    }
    lascia();
    // Another start of the office put its own there meanwhile: registered in that one.
    if (e == ESTALE || !e_il_file(cartella_fd, "vmx.lck", f)) return Rifacimento::Riprova;
    perche_no = "Non se ne può fare uno nuovo: " + descrivi_errore(e) + ".";
    return Rifacimento::NonFatto;
}

// Whether the file open at `fd` (of `st`) holds nothing: no byte at all, or
// a database of one page whose schema is empty, as the library leaves
// vmx.db. Anything else (a damaged file, another program's) is left alone.
bool ancora_vuota(int fd, const struct stat& st) {
    if (st.st_size == 0) return true;
    unsigned char t[108];
    if (::pread(fd, t, sizeof t, 0) != ssize_t(sizeof t) || std::memcmp(t, "SQLite format 3", 16) != 0)
        return false;
    const std::uint32_t pagina = t[16] == 0 && t[17] == 1 ? 65536u : std::uint32_t(t[16]) << 8 | t[17];
    // Page 1 alone, a leaf of the schema's table holding no row.
    return off_t(pagina) == st.st_size && t[100] == 0x0d && t[103] == 0 && t[104] == 0;
}

// The reservation file vmx.db as a start finds it: to be made anew when
// accounts outside the office could open it (its bits), or one of their
// processes holds a lock of SQLite's in it (opened while its bits let it):
// such a read keeps every commit of the office waiting. Only the office's
// own, holding no more than an empty database, and with no journal beside it.
struct Ancora {
    bool da_rifare = false;
    struct stat st {};
    std::vector<Detentore> estranei;
};
Ancora esamina_ancora(int cartella_fd, const Ufficio& u) {
    Ancora a;
    if (!u.dal_registro) return a; // the office not known yet: nobody to keep it from
    if (tipo_voce(cartella_fd, "vmx.db", &a.st) != TipoVoce::Regolare || a.st.st_nlink != 1 ||
        !u.ha_fatto(a.st) || tipo_voce(cartella_fd, "vmx.db-journal") != TipoVoce::Assente)
        return a;
    const int fd = apri_regolare(cartella_fd, "vmx.db");
    if (fd < 0) return a;
    struct stat st {};
    struct flock fl;
    const bool vuoto = ::fstat(fd, &st) == 0 && stessa_voce(st, a.st) && ancora_vuota(fd, st);
    // SQLite's locks lie from 2^30 on.
    if (vuoto && incontra(fd, 0x40000000, 512, F_WRLCK, fl))
        for (const Detentore& d : detentori_del_file(st))
            if (estraneo(d, u)) a.estranei.push_back(d);
    ::close(fd);
    a.da_rifare = vuoto && (blocchi_aperti_a_estranei(a.st, u) || !a.estranei.empty());
    return a;
}

// Puts an empty vmx.db of the office's in the place of `a`, while no
// workstation of the office is at work (none has it open): the locks taken
// through the old one hold nothing any more.
bool rifai_ancora(int cartella_fd, const struct stat& a, const Ufficio& u) {
    int c = -1;
    std::string nome;
    struct stat cs {};
    if (fai_nuovo(cartella_fd, PRIMA_ANCORA, u, c, nome, cs) != 0) return false;
    const bool fatto = per_l_ufficio(cs, u) && e_il_file(cartella_fd, "vmx.db", a) &&
                       sostituisci_file(cartella_fd, nome, cs, "vmx.db", a) == 0;
    if (!fatto) togli_file(cartella_fd, nome, cs);
    ::close(c); // before SQLite opens it: this process holds no lock of its own there
    return fatto;
}

// What a start killed while making the lock file or vmx.db anew left under
// a working name (the new file, or the old one once exchanged): removed when
// the office made it, it has stood unchanged for a while (a new file being
// made now is younger; an old one just exchanged goes all the same, as its
// maker would remove it), and this account may remove it. Another
// account's file at such a name is left as it is.
void togli_lasciati(int cartella_fd, const Ufficio& u) {
    std::vector<std::string> voci;
    struct stat c {};
    if (::fstat(cartella_fd, &c) != 0 || !voci_cartella(cartella_fd, voci)) return;
    const std::time_t ora = std::time(nullptr);
    for (const std::string& v : voci) {
        if (!v.starts_with(PRIMA_BLOCCHI) && !v.starts_with(PRIMA_ANCORA)) continue;
        struct stat st {};
        if (tipo_voce(cartella_fd, v, &st) != TipoVoce::Regolare || st.st_nlink != 1 || !u.ha_fatto(st) ||
            ora - st.st_mtime < LASCIATO_DA || !questo_puo_togliere(c, st))
            continue;
        togli_file(cartella_fd, v, st);
    }
}

} // namespace

std::uint64_t segno_cartella(const struct stat& cartella) {
    constexpr std::uint64_t inizio = TURNO_MEMORIA + 1, quanti = 0x100000000ull - inizio;
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (const std::uint64_t v : {std::uint64_t(cartella.st_dev), std::uint64_t(cartella.st_ino)})
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    return inizio + h % quanti;
}

std::vector<Detentore> al_lavoro_altrove(int cartella_fd, const struct stat& blocchi, const Ufficio& u) {
    std::vector<Detentore> v;
    struct stat c {};
    if (::fstat(cartella_fd, &c) != 0) return v;
    for (const Detentore& d : detentori_del_byte_altrove(segno_cartella(c), blocchi))
        if (d.utente_noto && u.comprende(d.utente)) v.push_back(d);
    return v;
}

Trasferimento trasferisci_postazione(int cartella_fd, int nuovo, const std::vector<BloccoTenuto>& tenuti,
                                     Detentore& chi) {
    struct stat cartella {
    }, f{};
    const std::int64_t posto = prendi_posto(nuovo);
    if (posto < 0 || ::fstat(cartella_fd, &cartella) != 0 || ::fstat(nuovo, &f) != 0) {
        if (posto >= 0) blocca(nuovo, std::uint64_t(posto), 1, F_UNLCK);
        return Trasferimento::NessunPosto;
    }
    const auto lascia = [&] {
        blocca(nuovo, 0, 0, F_UNLCK);
        return Trasferimento::Conteso;
    };
    for (const BloccoTenuto& b : tenuti)
        if (!blocca(nuovo, b.byte, 1, b.tipo)) {
            struct flock fl;
            if (incontra(nuovo, b.byte, 1, b.tipo, fl)) chi = detentore_di(f, fl);
            return lascia();
        }
    blocca(nuovo, segno_cartella(cartella), 1, F_RDLCK);
    return Trasferimento::Riuscito;
}

void dai_blocchi_all_ufficio(int fd, const Ufficio& u) {
    if (::geteuid() == 0 && u.titolare != 0) (void)::fchown(fd, u.titolare, gid_t(-1));
    dai_all_ufficio(fd, u, u.modo_riservato());
}

bool blocchi_aperti_a_estranei(const struct stat& st, const Ufficio& u) {
    if ((st.st_mode & 0777 & ~u.modo_riservato()) != 0) return true;
    // The group's bits open it to a group that is not the office.
    return (st.st_mode & 0070) != 0 && st.st_gid != u.gruppo;
}

Iscrizione iscrivi_postazione(int cartella_fd, int fd, bool largo, const Ufficio& u) {
    Iscrizione r;
    r.fd = fd;
    struct stat f {
    }, cartella{};
    if (::fstat(fd, &f) != 0 || ::fstat(cartella_fd, &cartella) != 0) {
        r.perche_no = descrivi_errore(errno);
        ::close(fd);
        r.fd = -1;
        return r;
    }
    // Who holds locks in it, as the system's table shows them; where the
    // table says nothing (a holder of another machine), what a write lock on
    // the whole file meets. When that meets nothing, nobody holds a lock in
    // it, and the table (every lock of the machine) is not read.
    if (struct flock fl; incontra(fd, 0, 0, F_WRLCK, fl)) {
        for (const Detentore& d : detentori_del_file(f))
            (estraneo(d, u) ? r.estranei : r.al_lavoro).push_back(d);
        if (r.estranei.empty())
            if (const Detentore d = detentore_di(f, fl); estraneo(d, u)) r.estranei.push_back(d);
    }
    const auto lascia = [&](Iscrizione::Esito esito) {
        if (r.fd >= 0) ::close(r.fd);
        r.fd = -1;
        r.esito = esito;
        return r;
    };
    // Registered: the folder's mark held too, unless a workstation of the
    // office is at work in a lock file no longer at its name (its locks
    // and this one's would stand in two files): then nothing is held.
    const auto registrata = [&]() {
        struct stat tenuto {};
        ::fstat(r.fd, &tenuto);
        blocca(r.fd, segno_cartella(cartella), 1, F_RDLCK);
        r.altrove = al_lavoro_altrove(cartella_fd, tenuto, u);
        if (!r.altrove.empty()) return lascia(Iscrizione::Riprova);
        togli_lasciati(cartella_fd, u);
        r.esito = Iscrizione::Iscritta;
        return r;
    };
    const std::int64_t posto = prendi_posto(fd);
    // Registered in the file that stands at the name, or in none.
    if (posto >= 0 && !e_il_file(cartella_fd, "vmx.lck", f)) return lascia(Iscrizione::Riprova);
    const Ancora ancora = esamina_ancora(cartella_fd, u);
    const bool ancora_da_rifare = ancora.da_rifare && chi_puo_rifarlo(cartella, ancora.st, u).empty();
    const bool blocchi_da_rifare = !r.estranei.empty() || largo;
    if (!blocchi_da_rifare && !ancora_da_rifare) {
        // Every place held by the office: another workstation is making it anew now.
        if (posto < 0) return lascia(Iscrizione::Riprova);
        return registrata();
    }
    // Made anew only by an account that may replace it (one that could not
    // would hold back, while it tried, the start of one that can), and only
    // when no workstation of the office is at work in it.
    const std::string chi_puo = blocchi_da_rifare ? chi_puo_rifarlo(cartella, f, u) : std::string();
    Detentore chi;
    int passi = 0;
    if (!chi_puo.empty() && !ancora_da_rifare) {
        r.perche_no = chi_puo;
    } else if (!r.al_lavoro.empty() || !sigilla(fd, f, u, INIZIO_POSTI, FINE_POSTI, chi, passi)) {
        togli_sigillo(fd, posto);
        if (r.al_lavoro.empty() && chi.trovato) r.al_lavoro.push_back(chi);
        if (blocchi_da_rifare)
            r.perche_no = "Ne farà uno nuovo il primo avvio senza altre postazioni dell'ufficio al lavoro: "
                          "ora è in uso anche " +
                          descrivi_detentori(r.al_lavoro) + ".";
        if (posto < 0) return lascia(Iscrizione::Riprova);
        return registrata();
    } else {
        if (ancora_da_rifare && rifai_ancora(cartella_fd, ancora.st, u)) {
            r.ancora_rifatta = true;
            r.estranei_ancora = ancora.estranei;
        }
        if (blocchi_da_rifare && chi_puo.empty()) {
            int nuovo = -1;
            switch (rifai(cartella_fd, f, u, nuovo, r.perche_no)) {
            case Rifacimento::Fatto: {
                // Its place inside the new file, held whole until then; then the rest let go.
                const std::uint64_t p = INIZIO_POSTI + a_caso() % NUMERO_POSTI;
                blocca(nuovo, p, 1, F_WRLCK);
                blocca(nuovo, 0, p, F_UNLCK);
                blocca(nuovo, p + 1, 0, F_UNLCK);
                ::close(
                    fd); // the old file: its locks, this process's and another account's, now hold nothing
                r.fd = nuovo;
                r.rifatto = true;
                return registrata();
            }
            case Rifacimento::Riprova:
                return lascia(Iscrizione::Riprova);
            case Rifacimento::NonFatto:
                break;
            }
        } else if (blocchi_da_rifare) {
            r.perche_no = chi_puo;
        }
        togli_sigillo(fd, posto);
    }
    if (posto >= 0) return registrata();
    // Looked at again before reading only: another start of the office may have made it anew meanwhile.
    return lascia(e_il_file(cartella_fd, "vmx.lck", f) ? Iscrizione::NonIscritta : Iscrizione::Riprova);
}

} // namespace vmx
