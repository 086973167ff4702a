#include "file_utente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "cartelle.h"
#include "utente.h"

namespace {

std::atomic<int> contatore{0};

// The new file's name inside the private folder.
const char* const NUOVO = "nuovo";

// A writer given a name reaches the new file through the private folder held
// open, whatever bytes the path has and whatever its steps become: the
// kernel's name of the open folder.
bool con_proc() {
    static const bool c = ::access("/proc/self/fd", X_OK) == 0;
    return c;
}

} // namespace

QString motivo_di_sistema(int errore) {
    switch (errore) {
    case ENOSPC:
        return QStringLiteral("il disco è pieno");
    case EDQUOT:
        return QStringLiteral("lo spazio concesso sul disco è esaurito");
    case EFBIG:
        return QStringLiteral("il file supera la dimensione massima consentita");
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato");
    case EROFS:
        return QStringLiteral("il disco è in sola lettura");
    case ENOENT:
        return QStringLiteral("la cartella non esiste");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case ENAMETOOLONG:
        return QStringLiteral("il nome è troppo lungo");
    case EISDIR:
        return QStringLiteral("è una cartella");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura del disco");
    case ELOOP:
        return QStringLiteral("troppi collegamenti nel percorso");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("il file è in uso");
    case EEXIST:
        return QStringLiteral("esiste già un file con quel nome");
    default:
        return QStringLiteral("errore del sistema n. %1").arg(errore);
    }
}

ScritturaFile::ScritturaFile(const QString& nome, Giudizio giudizio) : nome_(nome), giudizio_(giudizio) {
    QByteArray finale;
    if (nome.trimmed().isEmpty()) {
        motivo_ = QStringLiteral("manca il nome del file");
        return;
    }
    if (giudizio == Giudizio::Utente) {
        const FileNominato f = giudica_file(nome);
        if (!f.motivo.isEmpty()) {
            motivo_ = f.motivo;
            return;
        }
        finale = f.finale;
    } else {
        if (carattere_di_controllo(nome)) {
            motivo_ = QStringLiteral("il nome contiene un carattere di controllo");
            return;
        }
        // Its own file, where its links lead, as the program keeps them.
        finale = file_finale(nome);
    }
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
    if (giudizio == Giudizio::Utente) {
        motivo_ = giudica_in_cartella(cartella_.fd(), nome_finale_, percorso_cartella_);
        if (!motivo_.isEmpty()) return;
    }
    // A file replaced keeps its permissions; a new one takes the usual ones.
    struct stat st;
    const bool c_era = ::fstatat(cartella_.fd(), nome_finale_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISREG(st.st_mode);
    if (!crea_privata()) return;
    fd_ = ::openat(privata_.fd(), NUOVO, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0 || ::fstat(fd_, &creato_) != 0) {
        sbaglio(motivo_di_sistema(errno) + " (cartella " + testo_percorso(percorso_cartella_) + ")");
        return;
    }
    modo_ = (c_era ? st.st_mode : creato_.st_mode) & 07777;
    if (c_era) ::fchmod(fd_, modo_);
    if (con_proc())
        provvisorio_ = "/proc/self/fd/" + QString::number(privata_.fd()) + "/" + NUOVO;
    else
        provvisorio_ = QFile::decodeName(percorso_cartella_ + "/" + nome_privata_ + "/" + NUOVO);
    pronta_ = true;
}

bool ScritturaFile::apri_cartella() {
    // The folder as resolved holds no link: one met on the way was put there since.
    cartella_ = vmx::Cartella::lungo_percorso(percorso_cartella_.toStdString());
    if (cartella_.aperta()) return true;
    const QString cartella = testo_percorso(percorso_cartella_);
    switch (cartella_.errore()) {
    case ENOENT:
        motivo_ = "la cartella " + cartella + " non esiste";
        break;
    case ENOTDIR:
        motivo_ = cartella + " non è una cartella";
        break;
    case ELOOP:
        motivo_ = "il percorso è cambiato mentre il file veniva scritto (cartella " + cartella + ")";
        break;
    default:
        motivo_ = motivo_di_sistema(cartella_.errore()) + " (cartella " + cartella + ")";
    }
    return false;
}

bool ScritturaFile::crea_privata() {
    const QString cartella = testo_percorso(percorso_cartella_);
    // A name already taken (left by a crashed run, or put there by someone)
    // is passed over, never opened: the next one is tried.
    bool sostituita = false;
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QByteArray n = ".velmora-" + QByteArray::number(QCoreApplication::applicationPid()) + "-" +
                             QByteArray::number(contatore.fetch_add(1) + 1);
        if (::mkdirat(cartella_.fd(), n.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            motivo_ = motivo_di_sistema(errno) + " (cartella " + cartella + ")";
            return false;
        }
        vmx::Cartella p(cartella_, n.toStdString());
        // Another user may have put a link or a folder of theirs in its place at once.
        if (!p.aperta() ||
            (p.identita().st_uid != ::geteuid() && p.identita().st_uid != proprietario_dei_nuovi())) {
            sostituita = true;
            continue;
        }
        privata_ = std::move(p);
        nome_privata_ = n;
        return true;
    }
    motivo_ = (sostituita ? "la cartella di lavoro creata per il file è stata sostituita da altri (cartella "
                          : "nessun nome libero per il file di lavoro (cartella ") +
              cartella + ")";
    return false;
}

uid_t ScritturaFile::proprietario_dei_nuovi() const {
    // A share that gives every file one owner (a network folder mounted for
    // everyone) shows this process's own folder as another's: the owner it
    // gives a file surely made here, held open, is then the owner to expect.
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QByteArray n = ".velmora-" + QByteArray::number(QCoreApplication::applicationPid()) + "-" +
                             QByteArray::number(contatore.fetch_add(1) + 1) + ".prova";
        const int fd = ::openat(cartella_.fd(), n.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        struct stat st, ora;
        const bool visto = fd >= 0 && ::fstat(fd, &st) == 0;
        if (visto && ::fstatat(cartella_.fd(), n.constData(), &ora, AT_SYMLINK_NOFOLLOW) == 0 &&
            ora.st_dev == st.st_dev && ora.st_ino == st.st_ino)
            ::unlinkat(cartella_.fd(), n.constData(), 0);
        if (fd >= 0) ::close(fd);
        return visto ? st.st_uid : ::geteuid();
    }
    return ::geteuid();
}

void ScritturaFile::togli_privata() {
    if (!privata_.aperta()) return;
    // Whatever a writer left in it (a library's own temporary file), then the
    // folder, only while its name still holds it.
    if (DIR* d = ::fdopendir(::dup(privata_.fd()))) {
        std::vector<std::string> voci;
        while (const dirent* v = ::readdir(d))
            if (std::strcmp(v->d_name, ".") != 0 && std::strcmp(v->d_name, "..") != 0)
                voci.emplace_back(v->d_name);
        ::closedir(d);
        for (const std::string& v : voci)
            vmx::rimuovi_albero(privata_.fd(), v);
    }
    struct stat st;
    if (vmx::tipo_voce(cartella_.fd(), nome_privata_.toStdString(), &st) == vmx::TipoVoce::Cartella &&
        st.st_dev == privata_.identita().st_dev && st.st_ino == privata_.identita().st_ino)
        ::unlinkat(cartella_.fd(), nome_privata_.constData(), AT_REMOVEDIR);
    privata_ = {};
    nome_privata_.clear();
}

ScritturaFile::~ScritturaFile() {
    if (fd_ >= 0) ::close(fd_);
    togli_privata();
}

QString ScritturaFile::finale() const {
    return finale_.isEmpty() ? nome_ : QFile::decodeName(finale_);
}

bool ScritturaFile::sbaglio(const QString& motivo) {
    if (motivo_.isEmpty()) motivo_ = motivo;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    togli_privata();
    pronta_ = false;
    return false;
}

bool ScritturaFile::scrivi(const char* dati, qint64 n) {
    if (!pronta_ || fd_ < 0) return false;
    scritto_qui_ = true;
    while (n > 0) {
        const ssize_t scritti = ::write(fd_, dati, size_t(std::min<qint64>(n, 1 << 20)));
        if (scritti < 0) {
            if (errno == EINTR) continue;
            return sbaglio(motivo_di_sistema(errno));
        }
        dati += scritti;
        n -= scritti;
    }
    return true;
}

QString ScritturaFile::motivo_file_corto() const {
    if (!privata_.aperta()) return {};
    struct statvfs v;
    if (::fstatvfs(cartella_.fd(), &v) == 0 && v.f_bavail == 0) return motivo_di_sistema(ENOSPC);
    struct rlimit limite;
    struct stat st;
    if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY &&
        ::fstatat(privata_.fd(), NUOVO, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        rlim_t(st.st_size) >= limite.rlim_cur)
        return motivo_di_sistema(EFBIG);
    return {};
}

void ScritturaFile::fallita(const QString& motivo) {
    const QString corto = motivo_file_corto();
    sbaglio(corto.isEmpty() ? motivo : corto);
}

bool ScritturaFile::porta_ancora_qui(const QByteArray& finale) const {
    const int barra = int(finale.lastIndexOf('/'));
    if (finale.mid(barra + 1) != nome_finale_) return false;
    struct stat st;
    const QByteArray cartella = barra <= 0 ? QByteArray("/") : finale.left(barra);
    return ::stat(cartella.constData(), &st) == 0 && st.st_dev == cartella_.identita().st_dev &&
           st.st_ino == cartella_.identita().st_ino;
}

bool ScritturaFile::concludi() {
    if (!pronta_) return false;
    if (fd_ >= 0) {
        const bool ok = ::fsync(fd_) == 0;
        const int e = errno;
        const bool chiuso = ::close(fd_) == 0;
        fd_ = -1;
        if (!ok || !chiuso) return sbaglio(motivo_di_sistema(ok ? errno : e));
    }
    // The new file as its writer left it, forced to the disk: a write the disk
    // took only into its cache fails here at the latest.
    const int f = vmx::apri_regolare(privata_.fd(), NUOVO);
    if (f < 0)
        return sbaglio(errno == ELOOP || errno == EINVAL
                           ? QStringLiteral("il file scritto non è un file ordinario")
                           : motivo_di_sistema(errno));
    struct stat scritto;
    const bool letto = ::fstat(f, &scritto) == 0;
    const bool su_disco = letto && ::fchmod(f, modo_) == 0 && ::fsync(f) == 0;
    const int e = errno;
    ::close(f);
    if (!su_disco) return sbaglio(motivo_di_sistema(e));
    // What was written here is the file made for it, and only it.
    if (scritto.st_nlink != 1 ||
        (scritto_qui_ && (scritto.st_dev != creato_.st_dev || scritto.st_ino != creato_.st_ino)))
        return sbaglio(QStringLiteral("il file scritto è stato sostituito"));
    // Judged again as it stands now: the name must still lead into the
    // folder held open, known by its identity, not by a path's text.
    if (giudizio_ == Giudizio::Utente) {
        const FileNominato ora = giudica_file(nome_);
        if (!ora.motivo.isEmpty()) return sbaglio(ora.motivo);
        if (!porta_ancora_qui(ora.finale))
            return sbaglio(QStringLiteral("il percorso è cambiato mentre il file veniva scritto"));
        const QString motivo = giudica_in_cartella(cartella_.fd(), nome_finale_, percorso_cartella_);
        if (!motivo.isEmpty()) return sbaglio(motivo);
    }
    if (::renameat(privata_.fd(), NUOVO, cartella_.fd(), nome_finale_.constData()) != 0)
        return sbaglio(motivo_di_sistema(errno));
    concluso_ = true;
    struct stat messo;
    const bool nostro =
        ::fstatat(cartella_.fd(), nome_finale_.constData(), &messo, AT_SYMLINK_NOFOLLOW) == 0 &&
        messo.st_dev == scritto.st_dev && messo.st_ino == scritto.st_ino;
    togli_privata();
    vmx::sincronizza_cartella(cartella_.fd());
    // Someone who can write the folder replaced it at once: not said as written.
    if (!nostro) {
        pronta_ = false;
        motivo_ = QStringLiteral("il file è stato sostituito da un altro subito dopo la scrittura");
        return false;
    }
    return true;
}

namespace {
bool scrivi_intero(const QString& nome, ScritturaFile::Giudizio giudizio, const QByteArray& dati,
                   QString* motivo) {
    ScritturaFile s(nome, giudizio);
    const bool ok = s.pronta() && s.scrivi(dati) && s.concludi();
    if (!ok && motivo) *motivo = s.motivo();
    return ok;
}
} // namespace

bool scrivi_file_utente(const QString& nome, const QByteArray& dati, QString* motivo) {
    return scrivi_intero(nome, ScritturaFile::Giudizio::Utente, dati, motivo);
}

bool scrivi_file_utente(const QString& nome, const std::function<QString(const QString&)>& scrittore,
                        QString* motivo) {
    ScritturaFile s(nome);
    bool ok = s.pronta();
    if (ok) {
        const QString errore = scrittore(s.provvisorio());
        if (!errore.isEmpty()) s.fallita(errore);
        ok = errore.isEmpty() && s.concludi();
    }
    if (!ok && motivo) *motivo = s.motivo();
    return ok;
}
