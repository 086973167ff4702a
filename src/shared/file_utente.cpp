#include "file_utente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "cartelle.h"
#include "utente.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_giornali.h"

bool scrittura_in_memoria = false;
void (*passo_salvataggio)(PassoSalvataggio) = nullptr;

namespace {

// A writer given a name reaches the unnamed file through the kernel's name
// of the descriptor, whatever the folder's entries become meanwhile.
bool con_proc() {
    static const bool c = ::access("/proc/self/fd", X_OK) == 0;
    return c;
}

// A name of this process that nobody can have put there in advance.
QByteArray nome_nascosto(const char* prefisso) {
    return QByteArray::fromStdString(vmx::nome_di_lavoro(prefisso));
}

void passo(PassoSalvataggio p) {
    if (passo_salvataggio) passo_salvataggio(p);
}

// An account by its name, or by its number when it has none.
QString utente_di(uid_t uid) {
    return "dell'utente " + QString::fromLocal8Bit(vmx::nome_utente(uid));
}

QString testo_collegamento_altrui(const vmx::CollegamentoAltrui& a) {
    const QByteArray collegamento = QByteArray::fromStdString(a.percorso);
    QByteArray dove = QByteArray::fromStdString(a.destinazione);
    if (!dove.startsWith('/')) dove = collegamento.left(collegamento.lastIndexOf('/') + 1) + dove;
    return "passa per il collegamento " + testo_percorso(collegamento) + " " + utente_di(a.proprietario) +
           ", che porta a " + testo_percorso(dove) +
           ": il programma non segue il collegamento di un altro utente in una cartella dove altri possono "
           "scrivere";
}

} // namespace

vmx::PercorsoRaggiunto raggiungi_file_utente(const QString& percorso, QString* collegamento) {
    const QString assoluto = QDir::isAbsolutePath(percorso) ? percorso : QDir::currentPath() + "/" + percorso;
    vmx::PercorsoRaggiunto r = vmx::raggiungi_percorso(QFile::encodeName(assoluto).toStdString());
    if (collegamento)
        *collegamento =
            r.errore == EPERM && !r.altrui.percorso.empty() ? testo_collegamento_altrui(r.altrui) : QString();
    return r;
}

QString collegamento_non_seguito(const QString& percorso) {
    QString motivo;
    raggiungi_file_utente(percorso, &motivo);
    return motivo;
}

QString motivo_di_sistema(int errore) {
    return QString::fromStdString(vmx::descrivi_errore(errore));
}

ScritturaFile::ScritturaFile(const QString& nome) : nome_(nome) {
    if (nome.trimmed().isEmpty()) {
        motivo_ = QStringLiteral("manca il nome del file");
        return;
    }
    const FileNominato f = giudica_file(nome);
    if (!f.motivo.isEmpty()) {
        motivo_ = f.motivo;
        return;
    }
    const QByteArray finale = f.finale;
    finale_ = finale;
    const int barra = int(finale.lastIndexOf('/'));
    percorso_cartella_ = barra <= 0 ? QByteArray("/") : finale.left(barra);
    nome_finale_ = finale.mid(barra + 1);
    if (nome_finale_.isEmpty() || nome_finale_ == "." || nome_finale_ == "..") {
        motivo_ = QStringLiteral("è il nome di una cartella");
        return;
    }
    if (nome_finale_.size() > NAME_MAX) {
        motivo_ = motivo_di_sistema(ENAMETOOLONG);
        return;
    }
    if (!apri_cartella()) return;
    // Judged again through the folder now held: what the path led to a
    // moment ago need not be what was opened.
    motivo_ = giudica_in_cartella(cartella_.fd(), nome_finale_, percorso_cartella_);
    if (!motivo_.isEmpty()) return;
    // A file replaced keeps its permissions; a new one takes the usual ones.
    struct stat st;
    if (::fstatat(cartella_.fd(), nome_finale_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
        modo_ = int(st.st_mode & 07777);
    // Without the kernel's names of descriptors an unnamed file could not be linked in.
    if (con_proc() && !scrittura_in_memoria) {
        fd_ = vmx::file_senza_nome(cartella_.fd(), nella_cartella_);
    } else {
        nella_cartella_ = false;
        fd_ = ::memfd_create("velmora", MFD_CLOEXEC);
    }
    if (fd_ < 0) {
        sbaglio(motivo_di_sistema(errno) + " (cartella " + testo_percorso(percorso_cartella_) + ")");
        return;
    }
    // An unnamed file of the folder was made as a new file there is: its mode is a new file's.
    struct stat creato;
    if (modo_ < 0 && nella_cartella_ && ::fstat(fd_, &creato) == 0) modo_ = int(creato.st_mode & 07777);
    if (con_proc()) provvisorio_ = "/proc/self/fd/" + QString::number(fd_);
    pronta_ = true;
}

QString ScritturaFile::raggiungi(vmx::PercorsoRaggiunto& r) const {
    QString collegamento;
    r = raggiungi_file_utente(nome_, &collegamento);
    if (!collegamento.isEmpty()) return collegamento;
    const QString cartella = testo_percorso(percorso_cartella_);
    switch (r.errore) {
    case 0:
        break;
    case ENOENT:
        return "la cartella " + cartella + " non esiste";
    case ENOTDIR:
        return cartella + " non è una cartella";
    default:
        return motivo_di_sistema(r.errore) + " (cartella " + cartella + ")";
    }
    // The name was judged by the file it ends at: the folder reached, every
    // link on the way judged, must be that very one.
    struct stat st;
    if (QByteArray::fromStdString(r.nome) != nome_finale_ ||
        ::stat(percorso_cartella_.constData(), &st) != 0 || !vmx::stessa_voce(st, r.cartella.identita()))
        return QStringLiteral("il percorso è cambiato mentre il file veniva scritto");
    return {};
}

bool ScritturaFile::apri_cartella() {
    vmx::PercorsoRaggiunto r;
    motivo_ = raggiungi(r);
    if (!motivo_.isEmpty()) return false;
    cartella_ = std::move(r.cartella);
    return true;
}

ScritturaFile::~ScritturaFile() {
    togli_nascosto();
    if (fd_ >= 0) ::close(fd_);
}

QString ScritturaFile::finale() const {
    return finale_.isEmpty() ? nome_ : QFile::decodeName(finale_);
}

void ScritturaFile::togli_nascosto() {
    if (nascosto_.isEmpty()) return;
    // Only the file made here: whatever another put at the name since stays;
    // the file itself, moved to another name of the folder, goes from there.
    if (!vmx::rimuovi_se_identico(cartella_.fd(), nascosto_.toStdString(), nascosto_id_))
        vmx::rimuovi_ovunque_identico(cartella_.fd(), nascosto_id_);
    nascosto_.clear();
}

bool ScritturaFile::sbaglio(const QString& motivo) {
    if (motivo_.isEmpty()) motivo_ = motivo;
    togli_nascosto();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // The descriptor's number may name another file from now on.
    provvisorio_.clear();
    pronta_ = false;
    return false;
}

bool ScritturaFile::scrivi(const char* dati, qint64 n) {
    if (!pronta_ || fd_ < 0) return false;
    if (const int e = vmx::scrivi_tutto(fd_, std::string_view(dati, std::size_t(n))))
        return sbaglio(motivo_di_sistema(e));
    return true;
}

QString motivo_file_corto(int fd, int cartella_fd) {
    if (fd < 0) return {};
    struct statvfs v;
    if (cartella_fd >= 0 && ::fstatvfs(cartella_fd, &v) == 0 && v.f_bavail == 0)
        return motivo_di_sistema(ENOSPC);
    struct rlimit limite;
    struct stat st;
    if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY &&
        ::fstat(fd, &st) == 0 && rlim_t(st.st_size) >= limite.rlim_cur)
        return motivo_di_sistema(EFBIG);
    return {};
}

void ScritturaFile::fallita(const QString& motivo) {
    // Kept in memory, the file fills no disk: only the size limit can cut it short.
    const QString corto = motivo_file_corto(fd_, nella_cartella_ ? cartella_.fd() : -1);
    sbaglio(corto.isEmpty() ? motivo : corto);
}

bool ScritturaFile::porta_ancora_qui(const QByteArray& finale) const {
    const int barra = int(finale.lastIndexOf('/'));
    if (finale.mid(barra + 1) != nome_finale_) return false;
    struct stat st;
    const QByteArray cartella = barra <= 0 ? QByteArray("/") : finale.left(barra);
    return ::stat(cartella.constData(), &st) == 0 && vmx::stessa_voce(st, cartella_.identita());
}

bool ScritturaFile::copia_nel_nascosto(int dest) {
    if (::lseek(fd_, 0, SEEK_SET) != 0) return sbaglio(motivo_di_sistema(errno));
    if (const int e = vmx::copia_dati(fd_, dest)) return sbaglio(motivo_di_sistema(e));
    return true;
}

bool ScritturaFile::metti_nascosto() {
    const QString cartella = testo_percorso(percorso_cartella_);
    bool fatto = true;
    // A name already taken (by anything at all) is passed over, never opened.
    const int e = vmx::con_nome_di_lavoro(".velmora-", "", [&](const std::string& n) {
        if (nella_cartella_) {
            if (const int preso = vmx::dai_nome(fd_, cartella_.fd(), n)) return preso;
            nascosto_ = QByteArray::fromStdString(n);
            if (::fstat(fd_, &nascosto_id_) != 0) fatto = sbaglio(motivo_di_sistema(errno));
            return 0;
        }
        // A file replaced keeps its permissions: until it has them, nobody else may open the copy.
        const int d = vmx::crea_file(cartella_.fd(), n, O_WRONLY, modo_ >= 0 ? 0600 : 0666);
        if (d < 0) return errno;
        nascosto_ = QByteArray::fromStdString(n);
        bool ok = ::fstat(d, &nascosto_id_) == 0;
        if (!ok) sbaglio(motivo_di_sistema(errno));
        ok = ok && copia_nel_nascosto(d);
        if (ok && ((modo_ >= 0 && ::fchmod(d, mode_t(modo_)) != 0) || ::fsync(d) != 0))
            ok = sbaglio(motivo_di_sistema(errno));
        const int errore = errno;
        if (::close(d) != 0 && ok) ok = sbaglio(motivo_di_sistema(errno));
        errno = errore;
        fatto = ok;
        return 0;
    });
    if (e != 0) return sbaglio(motivo_di_sistema(e) + " (cartella " + cartella + ")");
    return fatto;
}

QString ScritturaFile::metti_al_posto() {
    const int c = cartella_.fd();
    const char* nascosto = nascosto_.constData();
    const char* bersaglio = nome_finale_.constData();
    const QString sostituito =
        QStringLiteral("il file è stato sostituito da un altro subito dopo la scrittura");
    const auto nostro_qui = [&] {
        struct stat st;
        return ::fstatat(c, bersaglio, &st, AT_SYMLINK_NOFOLLOW) == 0 && vmx::stessa_voce(st, nascosto_id_);
    };
    // The older file, should another have moved it meanwhile, back at its name.
    const auto rimetti = [&](const struct stat& vecchio) {
        struct stat ora;
        if (S_ISREG(vecchio.st_mode) &&
            !(::fstatat(c, bersaglio, &ora, AT_SYMLINK_NOFOLLOW) == 0 && vmx::stessa_voce(ora, vecchio)))
            for (const std::string& n : vmx::nomi_del_file(c, vecchio))
                if (::renameat2(c, n.c_str(), c, bersaglio, RENAME_EXCHANGE) == 0 ||
                    ::renameat2(c, n.c_str(), c, bersaglio, RENAME_NOREPLACE) == 0)
                    break;
    };
    for (int tentativo = 0; tentativo < 3; ++tentativo) {
        // The hidden file and what stands at the target are exchanged in one
        // step, and the exchange is kept only when the target's name then
        // holds the file made: whatever another put at the hidden name in the
        // last instant goes back there, and the target stays as it was.
        struct stat vecchio;
        const bool c_era = ::fstatat(c, bersaglio, &vecchio, AT_SYMLINK_NOFOLLOW) == 0;
        // A folder is never replaced (a rename over it would refuse as well).
        if (c_era && S_ISDIR(vecchio.st_mode)) return QStringLiteral("è una cartella");
        const unsigned modo = c_era ? RENAME_EXCHANGE : RENAME_NOREPLACE;
        passo(PassoSalvataggio::PrimaDelloScambio);
        if (::renameat2(c, nascosto, c, bersaglio, modo) != 0) {
            const int e = errno;
            if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP) {
                // A file system without the exchange: the plain rename.
                if (::renameat(c, nascosto, c, bersaglio) != 0) return motivo_di_sistema(errno);
                return nostro_qui() ? QString() : sostituito;
            }
            // The target came or went meanwhile: looked at again.
            if (e == EEXIST ||
                (e == ENOENT && vmx::tipo_voce(c, nascosto_.toStdString()) != vmx::TipoVoce::Assente))
                continue;
            return e == ENOENT
                       ? QStringLiteral(
                             "il file scritto è stato spostato da altri prima di prendere il suo nome")
                       : motivo_di_sistema(e);
        }
        if (!nostro_qui()) {
            // Another's entry was at the hidden name: put back as it stood,
            // and the older file, should another have moved it from the
            // hidden name meanwhile, back at its name.
            ::renameat2(c, bersaglio, c, nascosto, modo);
            if (c_era) rimetti(vecchio);
            return sostituito;
        }
        // What came back to the hidden name must be the file examined: any
        // other entry another put at the target in the last instant, or at
        // the hidden name right after (a folder of the user's), is never left
        // under a hidden name. The exchange is undone, the older file put back
        // at its name (the other entry then where another had moved it), and
        // the save refused.
        struct stat tornato;
        if (c_era && ::fstatat(c, nascosto, &tornato, AT_SYMLINK_NOFOLLOW) == 0 &&
            !vmx::stessa_voce(tornato, vecchio)) {
            ::renameat2(c, nascosto, c, bersaglio, RENAME_EXCHANGE);
            rimetti(vecchio);
            return QStringLiteral("il file è stato sostituito da altri mentre veniva salvato: il salvataggio "
                                  "è annullato e quanto stava al suo posto è rimesso com'era");
        }
        passo(PassoSalvataggio::DopoLoScambio);
        // The older file, now at the hidden name, goes as a rename over it
        // would have taken it: only that very file, from wherever another
        // moved it meanwhile (never a folder, nothing else).
        if (c_era && S_ISREG(vecchio.st_mode) &&
            !vmx::rimuovi_se_identico(c, nascosto_.toStdString(), vecchio))
            vmx::rimuovi_ovunque_identico(c, vecchio);
        nascosto_.clear();
        return {};
    }
    return sostituito;
}

bool ScritturaFile::concludi() {
    if (!pronta_) return false;
    // The new file as its writer left it, forced to the disk: a write the disk
    // took only into its cache fails here at the latest.
    if (nella_cartella_ && modo_ >= 0 && ::fchmod(fd_, mode_t(modo_)) != 0) return sbaglio(motivo_di_sistema(errno));
    // Hundreds of megabytes (a letter of photos) take seconds to reach the
    // disk: the wait's message shows meanwhile.
    int errore_sync = 0;
    if (nella_cartella_) in_disparte([&] { errore_sync = ::fsync(fd_) != 0 ? errno : 0; });
    if (errore_sync != 0) return sbaglio(motivo_di_sistema(errore_sync));
    // Judged again as it stands now: the name must still lead into the
    // folder held open, known by its identity, not by a path's text.
    const FileNominato adesso = giudica_file(nome_);
    if (!adesso.motivo.isEmpty()) return sbaglio(adesso.motivo);
    vmx::PercorsoRaggiunto raggiunto;
    if (const QString motivo = raggiungi(raggiunto); !motivo.isEmpty()) return sbaglio(motivo);
    if (!porta_ancora_qui(adesso.finale) ||
        !vmx::stessa_voce(raggiunto.cartella.identita(), cartella_.identita()))
        return sbaglio(QStringLiteral("il percorso è cambiato mentre il file veniva scritto"));
    if (const QString motivo = giudica_in_cartella(cartella_.fd(), nome_finale_, percorso_cartella_);
        !motivo.isEmpty())
        return sbaglio(motivo);
    // What an earlier save killed at work left here goes first.
    vmx::togli_file_lasciati(cartella_.fd());
    if (!metti_nascosto()) return false;
    passo(PassoSalvataggio::NomeNascosto);
    // Renamed over the target only while the hidden name is still the file
    // made: another may have put anything there, which is neither renamed nor removed.
    struct stat ora;
    if (vmx::tipo_voce(cartella_.fd(), nascosto_.toStdString(), &ora) != vmx::TipoVoce::Regolare ||
        !vmx::stessa_voce(ora, nascosto_id_))
        return sbaglio(
            QStringLiteral("il file scritto è stato spostato da altri prima di prendere il suo nome"));
    if (const QString motivo = metti_al_posto(); !motivo.isEmpty()) return sbaglio(motivo);
    vmx::sincronizza_cartella(cartella_.fd());
    nascosto_.clear();
    ::close(fd_);
    fd_ = -1;
    provvisorio_.clear();
    return true;
}

bool scrivi_file_utente(const QString& nome, const QByteArray& dati, QString* motivo) {
    ScritturaFile s(nome);
    const bool ok = s.pronta() && s.scrivi(dati) && s.concludi();
    if (!ok && motivo) *motivo = s.motivo();
    return ok;
}

namespace {
// What a process of the program killed at work left in the runtime folder
// (this account's alone): its folders, known by their name and a process
// number no longer running, go before a new one is made.
void togli_cartelle_lasciate(const vmx::Cartella& madre) {
    std::vector<std::string> voci, lasciate;
    vmx::voci_cartella(madre.fd(), voci);
    for (const std::string& v : voci) {
        const pid_t pid = vmx::processo_del_nome(v, "velmora-", "");
        if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) lasciate.push_back(v);
    }
    for (const std::string& n : lasciate) {
        struct stat st;
        if (vmx::tipo_voce(madre.fd(), n, &st) == vmx::TipoVoce::Cartella && st.st_uid == ::geteuid())
            vmx::rimuovi_albero(madre.fd(), n);
    }
}
// Why the runtime folder at `percorso` is not this account's alone, naming it.
QString non_riservata(const QByteArray& percorso) {
    struct stat st {};
    const QString nome = testo_percorso(percorso);
    if (::lstat(percorso.constData(), &st) != 0)
        return nome + (errno == ENOENT ? QStringLiteral(" non esiste")
                                       : " non si può esaminare (" + motivo_di_sistema(errno) + ")");
    if (S_ISLNK(st.st_mode)) {
        char meta[PATH_MAX];
        const ssize_t n = ::readlink(percorso.constData(), meta, sizeof meta - 1);
        return nome + " è un collegamento" +
               (n > 0 ? " a " + testo_percorso(QByteArray(meta, int(n))) : QString());
    }
    if (!S_ISDIR(st.st_mode)) return nome + " non è una cartella";
    if (st.st_uid != ::geteuid())
        return nome + " è di un altro utente (" + QString::fromLocal8Bit(vmx::nome_utente(st.st_uid)) + ")";
    if (st.st_mode & 077)
        return nome + QStringLiteral(" può essere aperta da altri utenti (permessi %1)")
                          .arg(st.st_mode & 07777, 4, 8, QChar('0'));
    return nome + " non si può aprire";
}

// The runtime folders the toolkit looked at and refused: the one the
// environment names, then its own under the temporary folder.
QString runtime_rifiutate() {
    QStringList perche;
    if (const QByteArray ambiente = qgetenv("XDG_RUNTIME_DIR"); !ambiente.isEmpty())
        perche << non_riservata(ambiente);
    const passwd* pw = ::getpwuid(::geteuid());
    if (pw)
        perche << non_riservata(
            QFile::encodeName(QDir::tempPath() + "/runtime-" + QFile::decodeName(pw->pw_name)));
    return perche.join("; ");
}

// Only a folder no other account can enter or write keeps what is made in it
// to this one: the folder `c` opened at `percorso` stays held when it is
// such; otherwise it is let go, and why not is said.
QString proprio_riservata(vmx::Cartella& c, const QByteArray& percorso) {
    if (c.aperta() && c.identita().st_uid == ::geteuid() && (c.identita().st_mode & 077) == 0) return {};
    const QString perche =
        !c.aperta() ? testo_percorso(percorso) + " non si può aprire (" + motivo_di_sistema(c.errore()) + ")"
                    : non_riservata(percorso);
    c = {};
    return perche;
}

// The runtime folder, when it is this account's alone.
QString runtime_riservata(vmx::Cartella& c, QByteArray& percorso) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return runtime_rifiutate();
    percorso = file_finale(runtime);
    c = vmx::Cartella::lungo_percorso(percorso.toStdString());
    return proprio_riservata(c, percorso);
}

// A folder of the program's own in the user's cache folder, made when
// missing, for when the runtime folder is not the user's alone: without
// XDG_RUNTIME_DIR it is a fixed name in the temporary folder, which any
// other account can take first.
QString cache_riservata(vmx::Cartella& c, QByteArray& percorso) {
    static const char* const NOME = "velmora-privata";
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return QStringLiteral("nessuna cartella della cache per questo utente");
    // The cache folder itself made as the system's own tools make it, for this account alone.
    if (vmx::crea_cartella_percorso(QFile::encodeName(cache).constData(), 0700) != 0 && errno != EEXIST)
        return testo_percorso(QFile::encodeName(cache)) + " non si può creare (" + motivo_di_sistema(errno) +
               ")";
    const QByteArray base = file_finale(cache);
    percorso = base + "/" + NOME;
    const vmx::Cartella madre = vmx::Cartella::lungo_percorso(base.toStdString());
    if (!madre.aperta())
        return testo_percorso(base) + " non si può aprire (" + motivo_di_sistema(madre.errore()) + ")";
    if (const int e = vmx::crea_cartella(madre.fd(), NOME, 0700); e != 0 && e != EEXIST)
        return testo_percorso(percorso) + " non si può creare (" + motivo_di_sistema(e) + ")";
    c = vmx::Cartella(madre, NOME);
    return proprio_riservata(c, percorso);
}

} // namespace

CartellaPrivata::CartellaPrivata() {
    QByteArray madre;
    const QString runtime = runtime_riservata(madre_, madre);
    if (!runtime.isEmpty()) {
        if (const QString cache = cache_riservata(madre_, madre); !cache.isEmpty()) {
            motivo_ = "manca una cartella riservata a questo utente: " + runtime + "; " + cache;
            return;
        }
    }
    togli_cartelle_lasciate(madre_);
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QByteArray n = nome_nascosto("velmora-");
        if (::mkdirat(madre_.fd(), n.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            motivo_ = motivo_di_sistema(errno) + " (cartella " + testo_percorso(madre) + ")";
            return;
        }
        cartella_ = vmx::Cartella(madre_, n.toStdString());
        if (!cartella_.aperta()) {
            motivo_ = motivo_di_sistema(cartella_.errore()) + " (cartella " + testo_percorso(madre) + ")";
            return;
        }
        nome_ = n.toStdString();
        percorso_ = QFile::decodeName(madre + "/" + n);
        return;
    }
    motivo_ = "nessun nome libero nella cartella " + testo_percorso(madre);
}

int CartellaPrivata::nuovo_file(const std::string& nome) const {
    return vmx::crea_file(cartella_.fd(), nome, O_RDWR, 0600);
}

CartellaPrivata::~CartellaPrivata() {
    if (!cartella_.aperta()) return;
    struct stat st;
    if (vmx::tipo_voce(madre_.fd(), nome_, &st) == vmx::TipoVoce::Cartella &&
        vmx::stessa_voce(st, cartella_.identita()))
        vmx::rimuovi_albero(madre_.fd(), nome_);
}

int crea_file_nuovo(const QString& percorso, FileFatto& fatto) {
    // The folder as the system reaches it; the name itself is never followed.
    std::string cartella, nome;
    vmx::dividi_percorso(QFile::encodeName(percorso).toStdString(), cartella, nome);
    cartella = file_finale(QFile::decodeName(QByteArray::fromStdString(cartella))).toStdString();
    const vmx::Cartella c = vmx::Cartella::lungo_percorso(cartella);
    if (!c.aperta()) return c.errore();
    const int fd =
        ::openat(c.fd(), nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    const int e = ::fstat(fd, &fatto.identita) == 0 ? 0 : errno;
    ::close(fd);
    fatto.cartella = cartella;
    fatto.nome = nome;
    return e;
}

namespace {
bool vuoto_qui(const vmx::Cartella& c, const FileFatto& fatto) {
    struct stat st;
    return c.aperta() && vmx::tipo_voce(c.fd(), fatto.nome, &st) == vmx::TipoVoce::Regolare &&
           vmx::stessa_voce(st, fatto.identita) && st.st_size == 0;
}
} // namespace

bool file_fatto_vuoto(const FileFatto& fatto) {
    return !fatto.nome.empty() && vuoto_qui(vmx::Cartella::lungo_percorso(fatto.cartella), fatto);
}

void rimuovi_file_fatto_vuoto(const FileFatto& fatto) {
    if (fatto.nome.empty()) return;
    const vmx::Cartella c = vmx::Cartella::lungo_percorso(fatto.cartella);
    if (vuoto_qui(c, fatto)) vmx::rimuovi_se_identico(c.fd(), fatto.nome, fatto.identita);
}
