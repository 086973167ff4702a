/*
 * Works on files and folders relative to open descriptors, so that a check and the act that
 * follows it concern the same folder even if its path changes. Cartella owns a folder's descriptor
 * with its fstat data, or the errno that kept it closed; the free functions borrow the descriptors
 * they are given and leave them open. Moves, exchanges and removals take the struct stat of the
 * entry they expect, compare device and inode, and answer ESTALE when another entry stands at the
 * name. Small files are written under a random working name, forced to the disk and then renamed.
 * Paths given as text are first matched with the held folders, and raggiungi_percorso walks a
 * user's path step by step to judge its links.
 */
#include "vmx_file_lavoro.h"
#include "vmx_cartelle_tenute.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace vmx {

// The path is cut at the longest held folder that contains it: with "/a/b" held, "/a/b/c/d" opens
// "c/d" from its descriptor, and "/a/b" itself opens ".". A link at the last step is refused;
// links at earlier steps are followed by the system.
Cartella::Cartella(const std::string& percorso) {
    std::string resto;
    // The shared pointer keeps the held descriptor open through the openat, even if another thread
    // takes the folder out of the list meanwhile.
    if (const CartellaTenuta t = cartella_di_percorso(percorso, resto))
        apri(t->fd(), resto.c_str());
    else
        apri(AT_FDCWD, percorso.c_str());
}

Cartella::Cartella(const Cartella& madre, const std::string& nome) {
    // A simple name cannot leave `madre`: no "/", no "..". A mother that is not open hands on its
    // own errno, so the first cause of a chain of openings is the one reported.
    if (!madre.aperta() || !nome_semplice(nome)) {
        errore_ = madre.aperta() ? EINVAL : madre.errore_;
        return;
    }
    apri(madre.fd_, nome.c_str());
}

// As the constructor from a path, but a link at the last step is followed too.
Cartella Cartella::seguendo(const std::string& percorso) {
    Cartella c;
    std::string resto;
    if (const CartellaTenuta t = cartella_di_percorso(percorso, resto))
        c.apri(t->fd(), resto.c_str(), true);
    else
        c.apri(AT_FDCWD, percorso.c_str(), true);
    return c;
}

// Takes over `fd`: from here it is closed by the Cartella, or at once when fstat fails. A negative
// `fd` is not looked at and leaves errore_ at its starting value, so a caller with an errno to
// report uses non_aperta instead.
Cartella Cartella::adotta(int fd) {
    Cartella c;
    c.fd_ = fd;
    if (fd >= 0 && ::fstat(fd, &c.st_) != 0) {
        // Saved before the close, which may change errno.
        c.errore_ = errno;
        ::close(fd);
        c.fd_ = -1;
    }
    return c;
}

Cartella Cartella::non_aperta(int errore) {
    Cartella c;
    c.errore_ = errore;
    return c;
}

void Cartella::apri(int base, const char* nome, bool segui) {
    // O_NOFOLLOW concerns the last step of `nome` alone. O_RDONLY rather than O_PATH, so that the
    // folder can be listed and synced through this descriptor.
    fd_ = ::openat(base, nome, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (segui ? 0 : O_NOFOLLOW));
    if (fd_ < 0) {
        errore_ = errno;
        return;
    }
    if (::fstat(fd_, &st_) != 0) {
        errore_ = errno;
        ::close(fd_);
        fd_ = -1;
    }
}

Cartella::~Cartella() {
    if (fd_ >= 0) ::close(fd_);
}

Cartella::Cartella(Cartella&& altra) noexcept : fd_(altra.fd_), errore_(altra.errore_), st_(altra.st_) {
    // The source must forget the descriptor, or its destructor would close the one now owned here.
    altra.fd_ = -1;
}

Cartella& Cartella::operator=(Cartella&& altra) noexcept {
    // Without this test a move onto itself would close the descriptor and then keep its number.
    if (this != &altra) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = altra.fd_;
        errore_ = altra.errore_;
        st_ = altra.st_;
        altra.fd_ = -1;
    }
    return *this;
}

namespace {
// Reads errno when `rc` is not 0, so nothing may come between the stat call and this one.
TipoVoce tipo_di(int rc, const struct stat& s) {
    if (rc != 0) return errno == ENOENT ? TipoVoce::Assente : TipoVoce::Errore;
    if (S_ISREG(s.st_mode)) return TipoVoce::Regolare;
    if (S_ISDIR(s.st_mode)) return TipoVoce::Cartella;
    if (S_ISLNK(s.st_mode)) return TipoVoce::Link;
    return TipoVoce::Altro;
}
} // namespace

TipoVoce tipo_voce(int cartella_fd, const std::string& nome, struct stat* st) {
    struct stat s {};
    // `s` goes by reference, so tipo_di reads it after fstatat has filled it, in whatever order
    // the arguments are evaluated. A link is reported as a link, not as what it leads to.
    const TipoVoce t = tipo_di(::fstatat(cartella_fd, nome.c_str(), &s, AT_SYMLINK_NOFOLLOW), s);
    if (st) *st = s;
    return t;
}

// The same through the held folders. `st` is written on failure too, so its fields mean something
// only when the answer is neither Assente nor Errore.
TipoVoce tipo_voce(const std::string& percorso, struct stat* st) {
    struct stat s {};
    const TipoVoce t = tipo_di(stat_percorso(percorso.c_str(), &s, false), s);
    if (st) *st = s;
    return t;
}

// Empty for a regular file, which needs no remark. After the five kinds tested, only character and
// block devices remain.
const char* natura_voce(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISLNK(st.st_mode)) return "un collegamento";
    if (S_ISFIFO(st.st_mode)) return "una FIFO";
    if (S_ISDIR(st.st_mode)) return "una cartella";
    if (S_ISSOCK(st.st_mode)) return "un socket";
    return "un dispositivo";
}

bool nome_semplice(std::string_view nome) {
    if (nome.empty() || nome == "." || nome == "..") return false;
    // The bytes are taken unsigned: with a signed char those of "è" (0xc3 0xa8) would be negative,
    // fall below 0x20 and be refused. A backslash is refused although the system allows it in a
    // name.
    for (unsigned char c : nome)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// Opens an absolute path one step at a time with O_NOFOLLOW, so a link at any step below the
// starting folder ends the walk with ELOOP, where Cartella(percorso) refuses one at the last step
// alone. The steps before the last are opened with O_PATH, which asks for no read permission on
// them.
Cartella Cartella::lungo_percorso(const std::string& assoluto) {
    Cartella c;
    if (assoluto.empty() || assoluto.front() != '/') {
        c.errore_ = EINVAL;
        return c;
    }
    const std::vector<std::string> passi = passi_del_percorso(assoluto);
    // Inside a folder held for the run, the steps start from it.
    std::size_t primo = 0;
    std::string resto;
    int fd = -1;
    if (const CartellaTenuta t = cartella_di_percorso(assoluto, resto)) {
        // The steps inside the held folder are the slashes of `resto` plus one. For
        // "/srv/dati/a/b" with "/srv/dati" held, `resto` is "a/b", so `dentro` is 2, and with 4
        // steps in all the walk starts at step 2, "a".
        const std::size_t dentro =
            resto == "." ? 0 : std::size_t(std::count(resto.begin(), resto.end(), '/')) + 1;
        // The min keeps the unsigned subtraction from wrapping round.
        primo = passi.size() - std::min(dentro, passi.size());
        // A descriptor of its own, because the loop closes `fd` at every step and the held one
        // must stay open. It is opened for reading when no step remains, as it is then the folder
        // asked for.
        fd = ::openat(t->fd(), ".", (primo == passi.size() ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
    } else {
        fd = ::open("/", (passi.empty() ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
    }
    for (std::size_t i = primo; fd >= 0 && i < passi.size(); ++i) {
        const char* passo = passi[i].c_str();
        const int modi = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        // An earlier step gets -1 here and goes to the O_PATH opening below, whose condition does
        // not look at errno in that case. A last step that may not be read falls back to O_PATH
        // too: enough for the *at calls, not for listing or fsync.
        int dopo = i + 1 == passi.size() ? ::openat(fd, passo, O_RDONLY | modi) : -1;
        if (dopo < 0 && (i + 1 < passi.size() || errno == EACCES)) dopo = ::openat(fd, passo, O_PATH | modi);
        if (dopo < 0) {
            // O_DIRECTORY answers a link with ENOTDIR: told apart, a link is ELOOP.
            const int e = errno == ENOTDIR && tipo_voce(fd, passo) == TipoVoce::Link ? ELOOP : errno;
            ::close(fd);
            c.errore_ = e;
            return c;
        }
        ::close(fd);
        fd = dopo;
    }
    // `fd` is negative here only when the starting folder could not be opened, since a failed step
    // has returned above.
    if (fd < 0 || ::fstat(fd, &c.st_) != 0) {
        c.errore_ = errno;
        if (fd >= 0) ::close(fd);
        return c;
    }
    c.fd_ = fd;
    return c;
}

// Opens `nome` only if it is a regular file, judged by fstat on the descriptor and so on the very
// file opened. A link fails in openat with ELOOP, any other kind gives EINVAL here. O_RDONLY is 0
// on Linux, so an O_RDWR in `flags` stands.
int apri_regolare(int cartella_fd, const std::string& nome, int flags) {
    // Non-blocking: a FIFO opened for reading would wait for a writer for ever.
    const int fd = ::openat(cartella_fd, nome.c_str(),
                            flags | O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat s {};
    const int e = ::fstat(fd, &s) != 0 ? errno : S_ISREG(s.st_mode) ? 0 : EINVAL;
    if (e == 0) return fd;
    ::close(fd);
    // Set after the close, which could have replaced it: callers tell the cases apart by errno.
    errno = e;
    return -1;
}

// Looks at the name's type before opening, because opening a device can have effects of its own;
// apri_regolare then judges again what was really opened, since the name may have changed hands in
// between. `testo` holds something only when the answer is Letto.
EsitoLettura leggi_file_lavoro(int cartella_fd, const std::string& nome, std::size_t massimo,
                               std::string& testo) {
    testo.clear();
    switch (tipo_voce(cartella_fd, nome)) {
    case TipoVoce::Assente:
        return EsitoLettura::Assente;
    case TipoVoce::Regolare:
        break;
    case TipoVoce::Errore:
        return EsitoLettura::Errore;
    default:
        return EsitoLettura::NonRegolare;
    }
    const int fd = apri_regolare(cartella_fd, nome);
    if (fd < 0) {
        if (errno == ENOENT) return EsitoLettura::Assente;
        return errno == ELOOP || errno == EINVAL ? EsitoLettura::NonRegolare : EsitoLettura::Errore;
    }
    EsitoLettura esito = EsitoLettura::Letto;
    char buf[65536];
    // Reads to the end instead of trusting st_size, which is 0 for files such as /proc/locks that
    // are read through here.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            esito = EsitoLettura::Errore;
            break;
        }
        if (n == 0) break;
        // Checked before the append, so `testo` never grows past `massimo`. Exactly `massimo`
        // bytes are accepted: with 256, a file of 256 bytes is Letto and one of 257 is
        // TroppoGrande.
        if (testo.size() + std::size_t(n) > massimo) {
            esito = EsitoLettura::TroppoGrande;
            break;
        }
        testo.append(buf, std::size_t(n));
    }
    // Kept across the close, so that after Errore the caller still finds the cause of the failed
    // read.
    const int e = errno;
    ::close(fd);
    if (esito != EsitoLettura::Letto) testo.clear();
    errno = e;
    return esito;
}

// Final slashes do not count: "/a/b/" gives "/a" and "b". A name alone gives "." as its folder,
// and "/" gives "/" with an empty name, which nome_semplice refuses later.
void dividi_percorso(const std::string& percorso, std::string& cartella, std::string& nome) {
    std::string p = percorso;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto barra = p.rfind('/');
    if (barra == std::string::npos) {
        cartella = ".";
        nome = p;
    } else {
        cartella = barra == 0 ? "/" : p.substr(0, barra);
        nome = p.substr(barra + 1);
    }
}

// Splits by text alone: "/a//./b/../c/" gives "a", "b", "..", "c". The ".." steps are kept, since
// dropping one with the step before it would lead elsewhere when that step is a link.
std::vector<std::string> passi_del_percorso(std::string_view percorso) {
    std::vector<std::string> passi;
    for (std::size_t i = 0; i < percorso.size();) {
        std::size_t fine = percorso.find('/', i);
        if (fine == std::string_view::npos) fine = percorso.size();
        const std::string_view passo = percorso.substr(i, fine - i);
        if (!passo.empty() && passo != ".") passi.emplace_back(passo);
        i = fine + 1;
    }
    return passi;
}

// Links on the way to the folder are followed, but the file itself must not be one. A missing
// folder counts as a missing file.
EsitoLettura leggi_file_lavoro(const std::string& percorso, std::size_t massimo, std::string& testo) {
    std::string cartella, nome;
    dividi_percorso(percorso, cartella, nome);
    const int dfd = apri_percorso(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        testo.clear();
        return errno == ENOENT ? EsitoLettura::Assente : EsitoLettura::Errore;
    }
    const EsitoLettura e = leggi_file_lavoro(dfd, nome, massimo, testo);
    const int err = errno;
    ::close(dfd);
    errno = err;
    return e;
}

const char* descrivi(EsitoLettura e) {
    switch (e) {
    case EsitoLettura::Letto:
        return "letto";
    case EsitoLettura::Assente:
        return "assente";
    case EsitoLettura::NonRegolare:
        return "non è un file regolare (un collegamento, una cartella, una FIFO o un dispositivo)";
    case EsitoLettura::TroppoGrande:
        return "più grande di quanto il programma vi scriva";
    case EsitoLettura::Errore:
        return "non leggibile";
    }
    return "";
}

// The name is not enough: the folder must hold the identity file, and that file must begin with
// the expected heading. One longer than 256 bytes is TroppoGrande and fails the test.
bool cartella_di_appoggio(int madre_fd, const std::string& nome) {
    if (tipo_voce(madre_fd, nome) != TipoVoce::Cartella) return false;
    // A duplicate, because the Cartella closes what it adopts and `madre_fd` belongs to the
    // caller.
    const Cartella madre = Cartella::adotta(::fcntl(madre_fd, F_DUPFD_CLOEXEC, 0));
    const Cartella dentro(madre, nome);
    std::string testo;
    return dentro.aperta() &&
           leggi_file_lavoro(dentro.fd(), NOME_IDENTITA_APPOGGIO, 256, testo) == EsitoLettura::Letto &&
           testo.starts_with(INTESTAZIONE_APPOGGIO);
}

// Adds to `voci` without clearing it, in whatever order the disk gives.
bool voci_cartella(int cartella_fd, std::vector<std::string>& voci) {
    // fdopendir takes its descriptor over and closedir closes it; the duplicate leaves the
    // caller's open.
    const int copia = ::fcntl(cartella_fd, F_DUPFD_CLOEXEC, 0);
    if (copia < 0) return false;
    DIR* d = ::fdopendir(copia);
    if (!d) {
        ::close(copia);
        return false;
    }
    // The copy shares the folder's reading position: from its start.
    ::rewinddir(d);
    while (const dirent* v = ::readdir(d)) {
        const std::string_view n = v->d_name;
        if (n != "." && n != "..") voci.emplace_back(n);
    }
    ::closedir(d);
    return true;
}

namespace {
// `nome` as readdir gives it: any byte but "/" and NUL.
int rimuovi_voce(int cartella_fd, const std::string& nome) {
    // Tried as a file first: this removes a link itself, whatever it leads to. Linux answers
    // EISDIR for a folder and POSIX allows EPERM, so these two go on to the folder case.
    if (::unlinkat(cartella_fd, nome.c_str(), 0) == 0) return 0;
    if (errno == ENOENT) return 0;
    if (errno != EISDIR && errno != EPERM) return errno;
    // A real folder (unlinkat never follows a link; a link was removed above).
    const int fd = ::openat(cartella_fd, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    std::vector<std::string> voci;
    // The names are all read before the first removal, since taking entries away while reading a
    // folder may make readdir skip some.
    int esito = voci_cartella(fd, voci) ? 0 : errno;
    // A failure does not stop the others: what can go goes, and the first errno is returned. The
    // folder itself is then left, as it is not empty.
    for (const std::string& v : voci)
        if (const int e = rimuovi_voce(fd, v); e != 0 && esito == 0) esito = e;
    ::close(fd);
    if (esito != 0) return esito;
    if (::unlinkat(cartella_fd, nome.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return errno;
    return 0;
}
} // namespace

int rimuovi_albero(int cartella_fd, const std::string& nome) {
    // Only the top name must be simple. The names below come from the disk and may hold a
    // backslash or control bytes, which must not keep the tree from being removed. An entry
    // already absent answers 0.
    return nome_semplice(nome) ? rimuovi_voce(cartella_fd, nome) : EINVAL;
}

bool sincronizza_cartella(int cartella_fd) {
    // Makes creations, renames and removals in the folder last through a crash. It needs a
    // descriptor opened for reading: on one opened with O_PATH fsync fails with EBADF.
    return ::fsync(cartella_fd) == 0;
}

namespace {
// A small file written whole under a hidden name nobody can have taken in
// advance (one left by a crash is never reused), forced to the disk and only
// then given its name: over what stands there, or never over anything.
int scrivi_e_nomina(int cartella_fd, const std::string& nome, std::string_view dati, mode_t modo,
                    bool sostituisce, struct stat* scritto, const std::function<int(int)>& prepara = {}) {
    if (!nome_semplice(nome)) return EINVAL;
    std::string provvisorio;
    int fd = -1;
    if (const int e = con_nome_di_lavoro("." + nome + ".", ".tmp", [&](const std::string& n) {
            fd = crea_file(cartella_fd, n, O_WRONLY, modo);
            if (fd < 0) return errno;
            provvisorio = n;
            return 0;
        }))
        return e;
    // The zeros matter below: st_ino still 0 means that fstat did not succeed, and the working
    // file cannot then be told by identity.
    struct stat st {};
    // `prepara` works on the empty file, before the first byte of data; what it returns other than
    // 0 drops the file.
    int e = ::fstat(fd, &st) == 0 ? (prepara ? prepara(fd) : 0) : errno;
    if (e == 0) e = scrivi_tutto(fd, dati);
    // Before the rename: otherwise a crash could leave the final name on a file whose data had not
    // reached the disk.
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    // A network disk may report a failed write only at the close, so its answer counts too.
    if (::close(fd) != 0 && e == 0) e = errno;
    // A rename replaces the old file in one step, so a reader finds the old contents or the new.
    // Without `sostituisce`, sposta_voce answers EEXIST when the name is taken.
    if (e == 0 && sostituisce)
        e = ::renameat(cartella_fd, provvisorio.c_str(), cartella_fd, nome.c_str()) == 0 ? 0 : errno;
    else if (e == 0)
        e = sposta_voce(cartella_fd, provvisorio, cartella_fd, nome, st);
    if (e != 0) {
        if (st.st_ino != 0) togli_file(cartella_fd, provvisorio, st);
        return e;
    }
    // Taken before the data was written: device and inode are those of the finished file, size and
    // times are not.
    if (scritto) *scritto = st;
    // A failure here is reported although the file already stands at its name.
    return sincronizza_cartella(cartella_fd) ? 0 : errno;
}
} // namespace

int scrivi_file_lavoro(int cartella_fd, const std::string& nome, std::string_view dati, struct stat* scritto,
                       const std::function<int(int)>& prepara) {
    // The umask narrows 0666. What stood at the name is replaced by a new file with its own inode,
    // so other hard links to the old one keep the old contents.
    return scrivi_e_nomina(cartella_fd, nome, dati, 0666, true, scritto, prepara);
}

// Writes into the existing file, which therefore keeps its inode, owner and mode, where
// scrivi_file_lavoro makes a new one. Having no working copy, a failure after the ftruncate leaves
// the contents incomplete.
int riscrivi_file_lavoro(int cartella_fd, const std::string& nome, std::string_view dati,
                         const struct stat& atteso) {
    if (!nome_semplice(nome)) return EINVAL;
    // O_TRUNC is not asked for here: it would empty the file before the identity test below.
    const int fd = apri_regolare(cartella_fd, nome, O_RDWR);
    if (fd < 0) return errno;
    struct stat st {};
    // A second hard link is refused because the contents would change under that other name as
    // well.
    int e = ::fstat(fd, &st) != 0 ? errno : !stessa_voce(st, atteso) || st.st_nlink != 1 ? ESTALE : 0;
    if (e == 0 && ::ftruncate(fd, 0) != 0) e = errno;
    if (e == 0) e = scrivi_tutto(fd, dati);
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    return e;
}

int scrivi_file_nuovo(int cartella_fd, const std::string& nome, std::string_view dati,
                      const std::function<int(int)>& prepara) {
    return scrivi_e_nomina(cartella_fd, nome, dati, 0644, false, nullptr, prepara);
}

std::string descrivi_errore(int errore) {
    switch (errore) {
    case ENOSPC:
        return "il disco è pieno";
    case EDQUOT:
        return "lo spazio concesso sul disco è esaurito";
    case EFBIG:
        return "il file supera la dimensione massima consentita";
    case EACCES:
    case EPERM:
        return "permesso negato";
    case EROFS:
        return "il disco è in sola lettura";
    case ENOENT:
        return "la cartella non esiste";
    case ENOTDIR:
        return "una parte del percorso non è una cartella";
    case ENAMETOOLONG:
        return "il nome è troppo lungo";
    case EISDIR:
        return "è una cartella";
    case EIO:
        return "errore di lettura o scrittura del disco";
    case ELOOP:
        return "troppi collegamenti nel percorso";
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    case EBUSY:
    case ETXTBSY:
        return "il file è in uso";
    case EEXIST:
        return "esiste già un file con quel nome";
    case ENOTEMPTY:
        return "la cartella non è vuota";
    case ESTALE:
        return "il file non è più raggiungibile: la cartella di rete lo ha perso di vista";
    case EXDEV:
        return "l'origine e la destinazione sono su dischi diversi";
    case EMLINK:
        return "il file o la cartella ha già il massimo di collegamenti consentito";
    case ENXIO:
    case ENODEV:
        return "il dispositivo non è disponibile";
    case ENOMEDIUM:
        return "nell'unità non c'è un disco";
    case ETIMEDOUT:
        return "il disco di rete non risponde";
    case ENOTCONN:
    case ECONNABORTED:
    case ECONNRESET:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return "la cartella di rete non è raggiungibile";
    case EAGAIN:
        return "il file è momentaneamente occupato: riprovare";
    case ENOLCK:
        return "il disco non consente di bloccare i file";
    case EINTR:
        return "l'operazione è stata interrotta";
    case EINVAL:
        return "operazione non valida per questo file";
    case EOVERFLOW:
        return "il file è troppo grande per questa operazione";
    // ENOTSUP has the same value on Linux and EWOULDBLOCK that of EAGAIN; adding either as a case
    // would not compile.
    case EOPNOTSUPP:
    case ENOSYS:
        return "operazione non possibile su questo disco";
    case ENOMEM:
        return "memoria insufficiente";
    case EILSEQ:
        return "il nome contiene caratteri che il disco non ammette";
    case EUCLEAN:
        return "il disco è danneggiato e va controllato";
    case ENOKEY:
        return "la cartella è cifrata e la sua chiave non è disponibile";
    case EBADF:
        return "il file non è aperto come l'operazione richiede";
    // Not an errno: the program's own value, returned by con_nome_di_lavoro through the same int.
    // It must differ from every errno listed here.
    case NOMI_DI_LAVORO_PRESI:
        return "nessun nome libero per un file di lavoro (ogni nome provato era già preso)";
    default:
        return "errore del sistema n. " + std::to_string(errore);
    }
}

// ------------------------------------------------------------ names the program picks for itself

void (*caso_dei_nomi)(unsigned char* byte, std::size_t n) = nullptr;

namespace {
// Part of every working name, so two names made by one process differ even if their random parts
// were equal. Atomic, since several threads may draw names.
std::atomic<unsigned long> nomi_fatti{0};

// `n` random bytes from the kernel (or the tests' seam) as hexadecimal
// digits; empty, with errno, when the kernel gives none.
std::string cifre_casuali(std::size_t n) {
    std::vector<unsigned char> byte(n);
    if (caso_dei_nomi) {
        caso_dei_nomi(byte.data(), n);
    } else {
        // getrandom may give fewer bytes than asked, or be interrupted; the loop goes on from what
        // it already has.
        for (std::size_t fatti = 0; fatti < n;) {
            const ssize_t k = ::getrandom(byte.data() + fatti, n - fatti, 0);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) return {};
            fatti += std::size_t(k);
        }
    }
    static constexpr char cifre[] = "0123456789abcdef";
    std::string s;
    for (const unsigned char c : byte) {
        // Two digits a byte, the high half first: 0xa7 gives "a7", so 6 bytes make 12 digits.
        s += cifre[c >> 4];
        s += cifre[c & 15];
    }
    return s;
}

// Only lowercase hexadecimal digits, as cifre_casuali writes them.
bool esadecimale(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "<pid>-<n>-<12 hex>": the process's number, 0 otherwise.
pid_t processo_della_parte(std::string_view parte) {
    std::size_t i = 0;
    long pid = 0;
    // At most ten digits are taken, which keeps `pid` from overflowing a 64-bit long. An eleventh
    // digit stands where "-" is expected, and the name is refused.
    for (; i < parte.size() && i < 10 && parte[i] >= '0' && parte[i] <= '9'; ++i)
        pid = pid * 10 + (parte[i] - '0');
    if (i == 0 || i >= parte.size() || parte[i] != '-') return 0;
    // Steps over the first "-"; the count after it needs at least one digit, but its value is not
    // used.
    std::size_t j = ++i;
    for (; j < parte.size() && parte[j] >= '0' && parte[j] <= '9'; ++j) {
    }
    if (j == i || j >= parte.size() || parte[j] != '-') return 0;
    const std::string_view caso = parte.substr(j + 1);
    // Twelve, as nome_di_lavoro draws 6 bytes: the two must change together, or left files would
    // no longer be recognised.
    if (caso.size() != 12 || !esadecimale(caso)) return 0;
    return pid_t(pid);
}
} // namespace

bool nome_di_appoggio(std::string_view nome) {
    if (nome == NOME_APPOGGIO) return true;
    // The length is compared first, which keeps the index and the substr after it inside the name.
    return nome.size() == NOME_APPOGGIO.size() + 1 + CIFRE_NOME_APPOGGIO && nome.starts_with(NOME_APPOGGIO) &&
           nome[NOME_APPOGGIO.size()] == '-' && esadecimale(nome.substr(NOME_APPOGGIO.size() + 1));
}

// The result is prima, pid, "-", count, "-", 12 digits, dopo; processo_del_nome reads the same
// form back. Empty when no random bytes could be had.
std::string nome_di_lavoro(std::string_view prima, std::string_view dopo) {
    const std::string caso = cifre_casuali(6);
    if (caso.empty()) return {};
    return std::string(prima) + std::to_string(::getpid()) + "-" + std::to_string(++nomi_fatti) + "-" + caso +
           std::string(dopo);
}

int con_nome_di_lavoro(std::string_view prima, std::string_view dopo,
                       const std::function<int(const std::string&)>& fai) {
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const std::string n = nome_di_lavoro(prima, dopo);
        // An errno of 0 becomes EIO, since 0 would tell the caller that `fai` had succeeded.
        if (n.empty()) return errno ? errno : EIO;
        // EEXIST alone is worth another name; success and every other failure end the attempts.
        if (const int e = fai(n); e != EEXIST) return e;
    }
    return NOMI_DI_LAVORO_PRESI;
}

pid_t processo_del_nome(std::string_view nome, std::string_view prima, std::string_view dopo) {
    // The inverse of nome_di_lavoro: the pid when `nome` has exactly that form between `prima` and
    // `dopo`, otherwise 0.
    if (!nome.ends_with(dopo)) return 0;
    nome.remove_suffix(dopo.size());
    if (prima.empty()) {
        // With an empty `prima` the form is "." + file + "." + part. The last dot is sought
        // because the file's own name may hold dots, as in ".a.conf.4401-1-...", and a dot before
        // position 2 would leave no file name.
        const std::size_t punto = nome.rfind('.');
        if (!nome.starts_with('.') || punto == std::string_view::npos || punto < 2) return 0;
        nome.remove_prefix(punto + 1);
    } else {
        if (!nome.starts_with(prima)) return 0;
        nome.remove_prefix(prima.size());
    }
    return processo_della_parte(nome);
}

namespace {
// The file a small file's hidden name was made for ("www" of
// ".www.<pid>-<n>-<random>.tmp"); empty for any other name.
std::string_view file_del_nome_piccolo(std::string_view nome) {
    if (processo_del_nome(nome, "", ".tmp") <= 0) return {};
    nome.remove_suffix(4);
    return nome.substr(1, nome.rfind('.') - 1);
}
} // namespace

// Removes working files whose process has ended and returns how many went. Signal 0 sends nothing
// and only asks whether the process exists; any answer but ESRCH leaves the file.
int togli_file_lasciati(int cartella_fd, const std::function<bool(std::string_view)>& file_piccolo) {
    std::vector<std::string> voci;
    if (!voci_cartella(cartella_fd, voci)) return 0;
    int tolti = 0;
    const std::time_t ora = std::time(nullptr);
    for (const std::string& v : voci) {
        pid_t pid = processo_del_nome(v, ".velmora-", "");
        // A hidden ".….tmp" of that form may be anyone's: only one made for a file the program writes is its.
        if (pid == 0 && file_piccolo && file_piccolo(file_del_nome_piccolo(v)))
            pid = processo_del_nome(v, "", ".tmp");
        // A process of another account answers EPERM: still running.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        // A pid without a process here may still belong to another machine that shares the folder,
        // so the file must also have been untouched for LASCIATO_DA_SECONDI, besides being
        // regular, of this account and with a single link.
        struct stat st {};
        if (tipo_voce(cartella_fd, v, &st) != TipoVoce::Regolare || di_altri(st) || st.st_nlink != 1 ||
            ora - st.st_mtime < LASCIATO_DA_SECONDI)
            continue;
        // togli_file compares the identity again, so a file put at the name after the look above
        // stays.
        if (togli_file(cartella_fd, v, st) == 0) ++tolti;
    }
    return tolti;
}

// ------------------------------------------------------------ moving and removing what the program made

bool di_altri(const struct stat& st) {
    // The effective account, because that is the one new files belong to.
    return st.st_uid != ::geteuid();
}

bool scrivibile_da_altri(const struct stat& st) {
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool stessa_voce(const struct stat& a, const struct stat& b) {
    // An inode number is unique only within its device, and may be given out again once the file
    // is gone.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int crea_cartella(int cartella_fd, const std::string& nome, mode_t modo) {
    if (!nome_semplice(nome)) return EINVAL;
    return ::mkdirat(cartella_fd, nome.c_str(), modo) == 0 ? 0 : errno;
}

// A hook called between the making of a folder and its opening, the moment in which the entry
// could be exchanged; null means no call.
void (*pausa_dopo_la_cartella_creata)(int cartella_fd, const char* nome) = nullptr;

namespace {
// What follows a folder's name while it is proven: a mark and a random part.
constexpr std::string_view IN_PROVA = ".nuova-";
// Hexadecimal digits, so 8 random bytes. nome_in_prova relies on this length.
constexpr std::size_t CIFRE_CASUALI = 16;

// Hexadecimal digits nobody can predict.
std::string parte_casuale() {
    return cifre_casuali(CIFRE_CASUALI / 2);
}

// Whether the folder opened is the one just made (0) or another (ESTALE):
// a folder made new is this account's, of the mode it was made with, on the
// disk of the folder it was made in, and empty. In a group's folder (the
// set-group-id bit) the system gives it that bit too: it opens the folder
// to nobody, so it is still the folder made.
int non_la_cartella_fatta(const Cartella& c, const struct stat& madre) {
    const struct stat& st = c.identita();
    // In a folder of mode 02775 both 0700 and 02700 are accepted; in one without the set-group-id
    // bit the two alternatives coincide.
    const mode_t ereditato = madre.st_mode & S_ISGID;
    const mode_t modo = st.st_mode & 07777;
    if (!S_ISDIR(st.st_mode) || di_altri(st) || (modo != 0700 && modo != (0700 | ereditato)) ||
        st.st_dev != madre.st_dev)
        return ESTALE;
    std::vector<std::string> voci;
    if (!voci_cartella(c.fd(), voci)) return errno;
    return voci.empty() ? 0 : ESTALE;
}

// Removes a folder made and proven, with what the program put in it (no other
// account can write it), and its name only while that is still the folder.
void togli_cartella_fatta(int madre_fd, const std::string& nome, const Cartella& c) {
    std::vector<std::string> voci;
    voci_cartella(c.fd(), voci);
    for (const std::string& v : voci)
        rimuovi_albero(c.fd(), v);
    togli_cartella_vuota(madre_fd, nome, c.identita());
}
} // namespace

// Makes a folder closed to other accounts and returns it open. Normally it is made under a
// provisional name, opened, proven to be the one just made, filled by `prima_del_nome`, and only
// then moved to `nome`, so whoever sees the final name finds the contents complete. The descriptor
// stays good through the rename.
Cartella crea_cartella_propria(int cartella_fd, const std::string& nome,
                               const std::function<int(const Cartella&)>& prima_del_nome) {
    struct stat madre {};
    if (!nome_semplice(nome)) return Cartella::non_aperta(EINVAL);
    if (::fstat(cartella_fd, &madre) != 0) return Cartella::non_aperta(errno);
    // Made at its name at once only where no other account can touch it
    // meanwhile, and when nothing must be in it before it has its name.
    const bool riservata = !di_altri(madre) && !scrivibile_da_altri(madre) && !prima_del_nome;
    // An early answer that spares the work. The name may still be taken later: mkdirat or
    // sposta_voce then reports it.
    if (tipo_voce(cartella_fd, nome) != TipoVoce::Assente) return Cartella::non_aperta(EEXIST);
    std::string fatta;
    for (int tentativo = 0;; ++tentativo) {
        fatta = riservata ? nome : nome + std::string(IN_PROVA) + parte_casuale();
        if (::mkdirat(cartella_fd, fatta.c_str(), 0700) == 0) break;
        // With the fixed name EEXIST is final; with a random one another is drawn, up to a hundred
        // in all.
        if (errno != EEXIST || riservata || tentativo == 99) return Cartella::non_aperta(errno);
    }
    if (pausa_dopo_la_cartella_creata) pausa_dopo_la_cartella_creata(cartella_fd, fatta.c_str());
    const int fd = ::openat(cartella_fd, fatta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Not a folder any more, or a link: another entry was put at its name.
    if (fd < 0) return Cartella::non_aperta(errno == ENOTDIR || errno == ELOOP ? ESTALE : errno);
    Cartella c = Cartella::adotta(fd);
    if (!c.aperta()) return Cartella::non_aperta(c.errore());
    // Nothing is removed on this way out: what was opened may not be the folder made here.
    if (const int e = non_la_cartella_fatta(c, madre)) return Cartella::non_aperta(e);
    int e = prima_del_nome ? prima_del_nome(c) : 0;
    // `fatta` follows the move, so that if the sync below fails the folder is removed under the
    // name it has by then.
    if (e == 0 && !riservata && (e = sposta_voce(cartella_fd, fatta, cartella_fd, nome, c.identita())) == 0)
        fatta = nome;
    if (e == 0 && !sincronizza_cartella(cartella_fd)) e = errno;
    if (e != 0) {
        togli_cartella_fatta(cartella_fd, fatta, c);
        return Cartella::non_aperta(e);
    }
    return c;
}

bool nome_in_prova(std::string_view voce, std::string_view nome) {
    // For "dati" the name must be 4 + 7 + 16 = 27 characters long, like
    // "dati.nuova-0123456789abcdef".
    if (voce.size() != nome.size() + IN_PROVA.size() + CIFRE_CASUALI || voce.substr(0, nome.size()) != nome ||
        voce.substr(nome.size(), IN_PROVA.size()) != IN_PROVA)
        return false;
    return esadecimale(voce.substr(nome.size() + IN_PROVA.size()));
}

// The way back of crea_cartella_propria: gives the entry a provisional name again, if it is still
// `attesa`. `nuovo` holds the last name tried, which is the entry's name only when the answer is
// 0.
int rimetti_in_prova(int cartella_fd, const std::string& nome, const struct stat& attesa,
                     std::string& nuovo) {
    for (int tentativo = 0;; ++tentativo) {
        nuovo = nome + std::string(IN_PROVA) + parte_casuale();
        const int e = sposta_voce(cartella_fd, nome, cartella_fd, nuovo, attesa);
        if (e != EEXIST || tentativo == 99) return e;
    }
}

int crea_file(int cartella_fd, const std::string& nome, int flags, mode_t modo) {
    if (!nome_semplice(nome)) {
        // Set by hand, so that a refused name is reported as openat reports its failures: -1 and
        // errno.
        errno = EINVAL;
        return -1;
    }
    // O_EXCL makes the call fail with EEXIST on whatever stands at the name, a dangling link
    // included, so the file opened is always a new one.
    return ::openat(cartella_fd, nome.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                    modo);
}

int scrivi_tutto(int fd, std::string_view dati) {
    for (std::size_t fatti = 0; fatti < dati.size();) {
        // A write may take only a part: if 3 bytes of 10 go, the next call offers 7 from position
        // 3. After EINTR nothing has been taken and the same piece is offered again.
        const ssize_t n = ::write(fd, dati.data() + fatti, dati.size() - fatti);
        if (n < 0 && errno != EINTR) return errno;
        if (n > 0) fatti += std::size_t(n);
    }
    return 0;
}

// Copies from the current position of `da` to its end. `in_lettura` becomes true only for a failed
// read, so a message can name the right side. Nothing is forced to the disk here.
int copia_dati(int da, int a, bool* in_lettura) {
    if (in_lettura) *in_lettura = false;
    std::vector<char> blocco(1 << 20);
    for (;;) {
        const ssize_t n = ::read(da, blocco.data(), blocco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (in_lettura) *in_lettura = true;
            return errno;
        }
        if (n == 0) return 0;
        if (const int e = scrivi_tutto(a, std::string_view(blocco.data(), std::size_t(n)))) return e;
    }
}

namespace {
// A rename that never replaces: on a disk that cannot refuse to (a network
// share answers EINVAL), the name is looked at first.
int rinomina_senza_sostituire(int da_fd, const char* da, int a_fd, const char* a) {
    if (::renameat2(da_fd, da, a_fd, a, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // AT_SYMLINK_NOFOLLOW counts a dangling link as a taken name. Any failure but ENOENT is also
    // treated as taken, since it does not show that the name is free.
    if (::faccessat(a_fd, a, F_OK, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return EEXIST;
    return ::renameat(da_fd, da, a_fd, a) == 0 ? 0 : errno;
}

bool e_la_voce(int cartella_fd, const std::string& nome, const struct stat& attesa) {
    struct stat st {};
    return ::fstatat(cartella_fd, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && stessa_voce(st, attesa);
}
} // namespace

// A rename acts on names, not on open files, so the identity is compared both before the move and
// after it, at the new name. EEXIST when `a` is taken.
int sposta_voce(int da_fd, const std::string& da, int a_fd, const std::string& a, const struct stat& attesa) {
    if (!nome_semplice(da) || !nome_semplice(a)) return EINVAL;
    struct stat st {};
    if (::fstatat(da_fd, da.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!stessa_voce(st, attesa)) return ESTALE;
    if (const int e = rinomina_senza_sostituire(da_fd, da.c_str(), a_fd, a.c_str())) return e;
    if (e_la_voce(a_fd, a, attesa)) return 0;
    // Swapped between the look and the move: the other entry goes back where it was.
    rinomina_senza_sostituire(a_fd, a.c_str(), da_fd, da.c_str());
    return ESTALE;
}

// As sposta_voce, but `da` keeps its name: both names then lead to one file. Only regular files
// are accepted.
int collega_voce(int da_fd, const std::string& da, int a_fd, const std::string& a,
                 const struct stat& attesa) {
    if (!nome_semplice(da) || !nome_semplice(a)) return EINVAL;
    struct stat st {};
    if (::fstatat(da_fd, da.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!stessa_voce(st, attesa) || !S_ISREG(st.st_mode)) return ESTALE;
    if (::linkat(da_fd, da.c_str(), a_fd, a.c_str(), 0) != 0) return errno;
    if (e_la_voce(a_fd, a, attesa)) return 0;
    // Another entry put at `da` between the look and the link: the name made goes.
    struct stat fatto {};
    // Looked at again because the entry linked is not the one expected; a folder at the name
    // cannot be the link just made.
    if (::fstatat(a_fd, a.c_str(), &fatto, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(fatto.st_mode))
        ::unlinkat(a_fd, a.c_str(), 0);
    return ESTALE;
}

// Puts `nuovo` at `a` in place of `vecchio`. With `scambiati` true the old entry now stands at
// `da` and the caller decides its fate; with 0 and `scambiati` false it has been replaced and its
// name is gone.
int sostituisci_voce(int da_fd, const std::string& da, int a_fd, const std::string& a,
                     const struct stat& nuovo, const struct stat& vecchio, bool& scambiati) {
    scambiati = false;
    if (!nome_semplice(da) || !nome_semplice(a)) return EINVAL;
    if (!e_la_voce(da_fd, da, nuovo) || !e_la_voce(a_fd, a, vecchio)) return ESTALE;
    if (::renameat2(da_fd, da.c_str(), a_fd, a.c_str(), RENAME_EXCHANGE) == 0) {
        // Both names are checked, because either could have been given to another entry after the
        // test above.
        if (e_la_voce(a_fd, a, nuovo) && e_la_voce(da_fd, da, vecchio)) {
            scambiati = true;
            return 0;
        }
        // Another entry stood at one of the names in the last instant: both back as they stood.
        ::renameat2(da_fd, da.c_str(), a_fd, a.c_str(), RENAME_EXCHANGE);
        return ESTALE;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A disk that cannot exchange (a network share): the rename over it.
    if (::renameat(da_fd, da.c_str(), a_fd, a.c_str()) != 0) return errno;
    // After a plain rename there is nothing to exchange back, so a mismatch can only be reported.
    return e_la_voce(a_fd, a, nuovo) ? 0 : ESTALE;
}

int sostituisci_file(int cartella_fd, const std::string& nuovo, const struct stat& nuovo_atteso,
                     const std::string& nome, const struct stat& vecchio) {
    bool scambiati = false;
    const int e = sostituisci_voce(cartella_fd, nuovo, cartella_fd, nome, nuovo_atteso, vecchio, scambiati);
    // The old file, now at the new one's name, goes.
    if (e == 0 && scambiati) togli_file(cartella_fd, nuovo, vecchio);
    // The result of the replacement alone: an old file that could not be removed does not turn it
    // into a failure.
    return e;
}

int togli_file(int cartella_fd, const std::string& nome, const struct stat& atteso) {
    if (!nome_semplice(nome)) return EINVAL;
    struct stat st {};
    // An absent file answers 0, as the wanted state is already there; another entry at the name
    // answers ESTALE and stays.
    if (::fstatat(cartella_fd, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!stessa_voce(st, atteso) || S_ISDIR(st.st_mode)) return ESTALE;
    return ::unlinkat(cartella_fd, nome.c_str(), 0) == 0 || errno == ENOENT ? 0 : errno;
}

// The system itself refuses a folder with something in it, so no contents are lost; that errno
// (ENOTEMPTY) is returned.
int togli_cartella_vuota(int cartella_fd, const std::string& nome) {
    if (!nome_semplice(nome)) return EINVAL;
    return ::unlinkat(cartella_fd, nome.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT ? 0 : errno;
}

int togli_cartella_vuota(int cartella_fd, const std::string& nome, const struct stat& attesa) {
    struct stat st {};
    // Unlike the form without an identity, an absent folder is ESTALE here, not 0.
    if (tipo_voce(cartella_fd, nome, &st) != TipoVoce::Cartella || !stessa_voce(st, attesa)) return ESTALE;
    return togli_cartella_vuota(cartella_fd, nome);
}

int crea_senza_nome(int cartella_fd, mode_t modo) {
    // O_TMPFILE takes a folder as its path and needs write access. The file has no name and
    // disappears with its last descriptor unless dai_nome gives it one.
    return ::openat(cartella_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, modo);
}

int dai_nome(int fd, int cartella_fd, const std::string& nome) {
    if (!nome_semplice(nome)) return EINVAL;
    const std::string proprio = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is a link to the open file, and AT_SYMLINK_FOLLOW makes linkat name that
    // file instead of the link. A taken name is not replaced: EEXIST.
    return ::linkat(AT_FDCWD, proprio.c_str(), cartella_fd, nome.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

std::string percorso_per_fd(int cartella_fd, const std::string& nome) {
    // For interfaces that accept only a path. It holds in this process and as long as
    // `cartella_fd` stays open.
    return "/proc/self/fd/" + std::to_string(cartella_fd) + "/" + nome;
}

} // namespace vmx

// ---- A path a user names, every link on the way judged
namespace vmx {

bool collegamento_da_seguire(const struct stat& link, const struct stat& cartella) {
    const auto nostro = [](const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; };
    // A link counts as ours when this account or root owns it, or when it lies in a folder of
    // theirs that others cannot write. Another account's link in a root folder of mode 1777 fails
    // both tests.
    return nostro(link) || (nostro(cartella) && !scrivibile_da_altri(cartella));
}

PercorsoRaggiunto::~PercorsoRaggiunto() {
    // `voce` is a plain descriptor owned by this object, hence the hand-written moves; `cartella`
    // closes its own.
    if (voce >= 0) ::close(voce);
}

PercorsoRaggiunto::PercorsoRaggiunto(PercorsoRaggiunto&& altro) noexcept
    : cartella(std::move(altro.cartella)), nome(std::move(altro.nome)), voce(altro.voce),
      errore(altro.errore), altrui(std::move(altro.altrui)) {
    altro.voce = -1;
}

PercorsoRaggiunto& PercorsoRaggiunto::operator=(PercorsoRaggiunto&& altro) noexcept {
    if (this != &altro) {
        if (voce >= 0) ::close(voce);
        cartella = std::move(altro.cartella);
        nome = std::move(altro.nome);
        voce = altro.voce;
        errore = altro.errore;
        altrui = std::move(altro.altrui);
        altro.voce = -1;
    }
    return *this;
}

namespace {
// Whether the folder is on the proc file system, whose links the kernel resolves by itself.
bool nel_sistema(int fd) {
    struct statfs s {};
    return ::fstatfs(fd, &s) == 0 && s.f_type == PROC_SUPER_MAGIC;
}

// What the link opened at `fd` holds; with `fd` a folder's, "/proc/self/fd/N": where it stands.
std::string testo_collegamento(int fd, const char* nome = "") {
    char buf[PATH_MAX];
    // An empty name reads the link that `fd` itself is open on, as O_PATH with O_NOFOLLOW allows.
    // A result that fills the buffer may be cut short and counts as unreadable.
    const ssize_t n = ::readlinkat(fd, nome, buf, sizeof buf);
    return n > 0 && std::size_t(n) < sizeof buf ? std::string(buf, std::size_t(n)) : std::string();
}

std::string dentro(int cartella_fd, const std::string& nome) {
    const std::string c =
        testo_collegamento(AT_FDCWD, ("/proc/self/fd/" + std::to_string(cartella_fd)).c_str());
    return c.empty() || c.ends_with('/') ? c + nome : c + "/" + nome;
}
} // namespace

// Follows a path as the system would, but judges each link before taking it. On success `cartella`
// is the folder of the last step and `nome` that step; `voce` is open on the entry, or -1 when
// nothing is there yet. On a refused link `errore` is EPERM and `altrui` tells its place, target
// and owner.
PercorsoRaggiunto raggiungi_percorso(const std::string& percorso) {
    PercorsoRaggiunto r;
    const bool assoluto = percorso.starts_with('/');
    std::string resto;
    const CartellaTenuta t = assoluto ? cartella_di_percorso(percorso, resto) : nullptr;
    const auto passi_iniziali = passi_del_percorso(t ? resto : percorso);
    std::deque<std::string> passi(passi_iniziali.begin(), passi_iniziali.end());
    // A name ending with "/" or naming the start itself ends at a folder.
    if (passi.empty() || percorso.ends_with('/')) passi.push_back(".");
    const int modi = O_PATH | O_DIRECTORY | O_CLOEXEC;
    // Its own descriptor, since the walk closes `fd` each time it moves on. A relative path starts
    // from the current folder.
    int fd = t ? ::openat(t->fd(), ".", modi) : ::open(assoluto ? "/" : ".", modi);
    int salti = 0;
    while (fd >= 0 && !passi.empty()) {
        const std::string passo = std::move(passi.front());
        passi.pop_front();
        const bool ultimo = passi.empty();
        // Opens the entry itself, even a link, without needing read permission; the fstat after it
        // then judges exactly what was opened.
        const int voce = ::openat(fd, passo.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (voce < 0 || ::fstat(voce, &st) != 0) {
            const int e = errno;
            if (voce >= 0) ::close(voce);
            // Nothing at the last step: a file a write would make.
            if (ultimo && e == ENOENT && passo != "..")
                r.nome = passo;
            else
                r.errore = e;
            break;
        }
        // Into the entry opened, or, at the last step, the end reached.
        const auto avanza = [&](int aperta) {
            // Passes on the ownership of `aperta`. At the last step `fd` stays on the containing
            // folder, which becomes `cartella` at the end.
            if (ultimo) {
                r.nome = passo;
                r.voce = aperta;
            } else {
                ::close(fd);
                fd = aperta;
            }
        };
        if (!S_ISLNK(st.st_mode)) {
            avanza(voce);
            continue;
        }
        // Read through the descriptor, not the name, so the target belongs to the same link that
        // `st` describes.
        const std::string destinazione = testo_collegamento(voce);
        ::close(voce);
        struct stat cartella {};
        const bool del_sistema = nel_sistema(fd);
        if (!del_sistema && (::fstat(fd, &cartella) != 0 || !collegamento_da_seguire(st, cartella))) {
            r.errore = EPERM;
            r.altrui = {dentro(fd, passo), destinazione, st.st_uid};
            break;
        }
        // Links that lead to each other would keep the walk going for ever. Forty is also the
        // limit Linux sets.
        if (++salti > 40) {
            r.errore = ELOOP;
            break;
        }
        if (del_sistema) {
            // The system's own links (a process's descriptors) lead where
            // only the system knows: it follows them itself.
            const int dopo = ::openat(fd, passo.c_str(), O_PATH | O_CLOEXEC);
            if (dopo < 0) {
                r.errore = errno;
                break;
            }
            avanza(dopo);
            continue;
        }
        if (destinazione.empty()) {
            r.errore = ENOENT;
            break;
        }
        // The target's steps come first; an absolute one from "/" again.
        const auto oltre = passi_del_percorso(destinazione);
        // With "l" leading to "../b", "/a/l/f" has "f" left when "l" is read; the steps become
        // "..", "b", "f" and go on from "/a", the folder `fd` is on.
        passi.insert(passi.begin(), oltre.begin(), oltre.end());
        // A last link leading to "/" or "." adds no steps; "." lets the loop end at that folder.
        if (passi.empty()) passi.push_back(".");
        if (destinazione.front() == '/') {
            ::close(fd);
            fd = ::open("/", modi);
        }
    }
    // The start, or "/" reopened for an absolute target, could not be opened.
    if (fd < 0 && r.errore == 0) r.errore = errno;
    if (r.errore != 0) {
        if (fd >= 0) ::close(fd);
        if (r.voce >= 0) ::close(r.voce);
        r.voce = -1;
        return r;
    }
    // The folder opened for reading where it may be (its entries forced to the disk).
    const int letta = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (letta >= 0) ::close(fd);
    // Where reading is not allowed the O_PATH descriptor is kept: entries can still be reached
    // through it, but not synced.
    r.cartella = Cartella::adotta(letta >= 0 ? letta : fd);
    if (!r.cartella.aperta()) r.errore = r.cartella.errore() ? r.cartella.errore() : EBADF;
    return r;
}

} // namespace vmx

// ---- A new file made whole before it has a name (files a user names)
namespace vmx {

// `nella_cartella` tells the caller how to finish: when true dai_nome can name the file, when
// false the bytes are in memory and must be copied into a file of the folder.
int file_senza_nome(int cartella_fd, bool& nella_cartella) {
    nella_cartella = true;
    const int fd = crea_senza_nome(cartella_fd, 0666);
    if (fd >= 0) return fd;
    // A file system without unnamed files (or a kernel that reads the flag as
    // O_DIRECTORY): the bytes are kept in memory until the end.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    nella_cartella = false;
    return ::memfd_create("velmora", MFD_CLOEXEC);
}

bool rimuovi_se_identico(int cartella_fd, const std::string& nome, const struct stat& identita) {
    // togli_file refuses folders; the type test here also leaves links and devices alone.
    return tipo_voce(cartella_fd, nome) == TipoVoce::Regolare && togli_file(cartella_fd, nome, identita) == 0;
}

// A file has one name for each hard link. Those in this folder are returned, without looking into
// its subfolders, and names that nome_semplice refuses are left out.
std::vector<std::string> nomi_del_file(int cartella_fd, const struct stat& identita) {
    std::vector<std::string> voci, nomi;
    voci_cartella(cartella_fd, voci);
    for (const std::string& v : voci) {
        struct stat st {};
        if (nome_semplice(v) && tipo_voce(cartella_fd, v, &st) == TipoVoce::Regolare &&
            stessa_voce(st, identita))
            nomi.push_back(v);
    }
    return nomi;
}

void rimuovi_ovunque_identico(int cartella_fd, const struct stat& identita) {
    // The list is complete before the first removal. Hard links in other folders remain, and with
    // them the file's data.
    for (const std::string& n : nomi_del_file(cartella_fd, identita))
        rimuovi_se_identico(cartella_fd, n, identita);
}

} // namespace vmx
