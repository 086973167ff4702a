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

// The new lock file's working name: one for each lock file it replaces, so
// that two workstations making it anew at once make one file, whoever
// holds it for writing being the one that puts it in place.
std::string nome_del_nuovo(const struct stat& f) {
    char t[96];
    std::snprintf(t, sizeof t, ".vmx.lck-%llx-%llx", static_cast<unsigned long long>(f.st_dev),
                  static_cast<unsigned long long>(f.st_ino));
    return t;
}

enum class Rifacimento { Fatto, NonFatto, Riprova };

// Makes the lock file `f` (open at `fd`, sealed by this process) anew: a
// file of the office's put at vmx.lck in its place. Fatto: `nuovo` open,
// held whole for writing by this process.
Rifacimento rifai(int cartella_fd, const struct stat& f, const Ufficio& u, int& nuovo,
                  std::string& perche_no) {
    const std::string nome = nome_del_nuovo(f);
    constexpr int modi = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int c = ::openat(cartella_fd, nome.c_str(), modi | O_CREAT | O_EXCL, u.modo_riservato());
    const bool fatto_ora = c >= 0;
    if (fatto_ora)
        dai_blocchi_all_ufficio(c, u);
    else if (errno == EEXIST)
        c = ::openat(cartella_fd, nome.c_str(), modi); // another workstation's, at work or ended midway
    struct stat cs {};
    if (c < 0 || ::fstat(c, &cs) != 0) {
        perche_no = "Non se ne può fare uno nuovo (" + std::string(std::strerror(errno)) + ").";
        if (c >= 0) ::close(c);
        return Rifacimento::NonFatto;
    }
    // Another account's file at that name (made first, in a folder open to all) is not used.
    if (!fatto_ora &&
        (!S_ISREG(cs.st_mode) || cs.st_nlink != 1 || !u.ha_fatto(cs) || blocchi_aperti_a_estranei(cs, u))) {
        struct stat cartella {};
        ::fstat(cartella_fd, &cartella);
        perche_no = "Non se ne può fare uno nuovo: " + nome + " è un file dell'utente " +
                    nome_utente(cs.st_uid) + ", che il programma non usa. " + chi_puo_togliere(cartella, cs);
        ::close(c);
        return Rifacimento::NonFatto;
    }
    const auto lascia = [&] {
        if (fatto_ora) togli_file(cartella_fd, nome, cs);
        ::close(c);
    };
    // Every workstation of the office must open it: one whose account could
    // not give it the office's group (not a member) leaves it to one who can.
    if ((cs.st_mode & 0777) != u.modo_riservato() ||
        ((u.gruppo_scrive && !u.tutti_scrivono) && cs.st_gid != u.gruppo)) {
        perche_no = "Può rifarlo solo chi è nel gruppo " + nome_gruppo(u.gruppo) +
                    ": lo farà il prossimo avvio del programma di uno di loro.";
        lascia();
        return Rifacimento::NonFatto;
    }
    // Held whole for writing: the one workstation that puts it in place.
    if (!blocca(c, 0, 0, F_WRLCK)) {
        ::close(c);
        return Rifacimento::Riprova;
    }
    if (!e_il_file(cartella_fd, "vmx.lck", f) || !e_il_file(cartella_fd, nome.c_str(), cs)) {
        lascia();
        return Rifacimento::Riprova;
    }
    const int e = sostituisci_file(cartella_fd, nome, cs, "vmx.lck", f);
    if (e == 0) {
        nuovo = c;
        return Rifacimento::Fatto;
    }
    lascia();
    if (e == ESTALE) return Rifacimento::Riprova;
    if (e == EPERM || e == EACCES) {
        // A folder with the sticky bit: only the file's owner, or the folder's, may replace it.
        perche_no = "Può rifarlo solo l'utente " + nome_utente(f.st_uid) +
                    ", di cui è il file, o l'amministratore: lo farà il prossimo avvio del programma "
                    "dell'utente " +
                    nome_utente(f.st_uid) + ".";
        return Rifacimento::NonFatto;
    }
    perche_no = "Non se ne può fare uno nuovo (" + std::string(std::strerror(e)) + ").";
    return Rifacimento::NonFatto;
}

} // namespace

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
    struct stat f {};
    if (::fstat(fd, &f) != 0) {
        r.perche_no = std::strerror(errno);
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
        ::close(fd);
        r.fd = -1;
        r.esito = esito;
        return r;
    };
    const std::int64_t posto = prendi_posto(fd);
    // Registered in the file that stands at the name, or in none.
    if (posto >= 0 && !e_il_file(cartella_fd, "vmx.lck", f)) return lascia(Iscrizione::Riprova);
    if (r.estranei.empty() && !largo) {
        if (posto >= 0) {
            r.esito = Iscrizione::Iscritta;
            return r;
        }
        // Every place held by the office: another workstation is making it anew now.
        return lascia(Iscrizione::Riprova);
    }
    // Made anew only when no workstation of the office is at work in it.
    Detentore chi;
    int passi = 0;
    if (!r.al_lavoro.empty() || !sigilla(fd, f, u, INIZIO_POSTI, FINE_POSTI, chi, passi)) {
        togli_sigillo(fd, posto);
        if (r.al_lavoro.empty() && chi.trovato) r.al_lavoro.push_back(chi);
        r.perche_no = "Ne farà uno nuovo il primo avvio senza altre postazioni dell'ufficio al lavoro: ora è "
                      "in uso anche " +
                      descrivi_detentori(r.al_lavoro) + ".";
        if (posto < 0) return lascia(Iscrizione::Riprova);
        r.esito = Iscrizione::Iscritta;
        return r;
    }
    int nuovo = -1;
    switch (rifai(cartella_fd, f, u, nuovo, r.perche_no)) {
    case Rifacimento::Fatto: {
        // Its place inside the new file, held whole until then; then the rest let go.
        const std::uint64_t p = INIZIO_POSTI + a_caso() % NUMERO_POSTI;
        blocca(nuovo, p, 1, F_WRLCK);
        blocca(nuovo, 0, p, F_UNLCK);
        blocca(nuovo, p + 1, 0, F_UNLCK);
        ::close(fd); // the old file: its locks, this process's and another account's, now hold nothing
        r.fd = nuovo;
        r.rifatto = true;
        r.esito = Iscrizione::Iscritta;
        return r;
    }
    case Rifacimento::Riprova:
        return lascia(Iscrizione::Riprova);
    case Rifacimento::NonFatto:
        break;
    }
    togli_sigillo(fd, posto);
    if (posto < 0) return lascia(Iscrizione::NonIscritta);
    r.esito = Iscrizione::Iscritta;
    return r;
}

} // namespace vmx
