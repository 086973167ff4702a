#include "file_utente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "cartelle.h"
#include "utente.h"

namespace {

std::atomic<int> contatore{0};

// A writer given a name reaches the new file through the folder held open,
// whatever bytes the folder's own name has: the kernel's name of the open folder.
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
    cartella_ = barra <= 0 ? QByteArray("/") : finale.left(barra);
    nome_finale_ = finale.mid(barra + 1);
    if (nome_finale_.isEmpty() || nome_finale_ == "." || nome_finale_ == "..") {
        motivo_ = QStringLiteral("è il nome di una cartella");
        return;
    }
    if (nome_finale_.size() > NAME_MAX) {
        motivo_ = motivo_di_sistema(ENAMETOOLONG);
        return;
    }
    cartella_fd_ = ::open(cartella_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cartella_fd_ < 0 && errno == EACCES)
        cartella_fd_ = ::open(cartella_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (cartella_fd_ < 0) {
        motivo_ = errno == ENOENT    ? "la cartella " + testo_percorso(cartella_) + " non esiste"
                  : errno == ENOTDIR ? testo_percorso(cartella_) + " non è una cartella"
                                     : motivo_di_sistema(errno) + " (cartella " + testo_percorso(cartella_) + ")";
        return;
    }
    // A file replaced keeps its permissions; a new one takes the usual ones.
    struct stat st;
    const bool c_era = ::fstatat(cartella_fd_, nome_finale_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISREG(st.st_mode);
    nome_provvisorio_ = ".velmora-" + QByteArray::number(QCoreApplication::applicationPid()) + "-" +
                        QByteArray::number(contatore.fetch_add(1) + 1) + ".tmp";
    fd_ =
        ::openat(cartella_fd_, nome_provvisorio_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        motivo_ = motivo_di_sistema(errno) + " (cartella " + testo_percorso(cartella_) + ")";
        nome_provvisorio_.clear();
        return;
    }
    if (c_era) ::fchmod(fd_, st.st_mode & 07777);
    if (con_proc())
        provvisorio_ =
            "/proc/self/fd/" + QString::number(cartella_fd_) + "/" + QString::fromLatin1(nome_provvisorio_);
    else
        provvisorio_ = QFile::decodeName(cartella_ + "/" + nome_provvisorio_);
    pronta_ = true;
}

ScritturaFile::~ScritturaFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!concluso_ && !nome_provvisorio_.isEmpty())
        ::unlinkat(cartella_fd_, nome_provvisorio_.constData(), 0);
    if (cartella_fd_ >= 0) ::close(cartella_fd_);
}

QString ScritturaFile::finale() const {
    return finale_.isEmpty() ? nome_ : QFile::decodeName(finale_);
}

bool ScritturaFile::sbaglio(const QString& motivo) {
    if (motivo_.isEmpty()) motivo_ = motivo;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!nome_provvisorio_.isEmpty()) ::unlinkat(cartella_fd_, nome_provvisorio_.constData(), 0);
    nome_provvisorio_.clear();
    pronta_ = false;
    return false;
}

bool ScritturaFile::scrivi(const char* dati, qint64 n) {
    if (!pronta_ || fd_ < 0) return false;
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
    if (cartella_fd_ < 0 || nome_provvisorio_.isEmpty()) return {};
    struct statvfs v;
    if (::fstatvfs(cartella_fd_, &v) == 0 && v.f_bavail == 0) return motivo_di_sistema(ENOSPC);
    struct rlimit limite;
    struct stat st;
    if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY &&
        ::fstatat(cartella_fd_, nome_provvisorio_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        rlim_t(st.st_size) >= limite.rlim_cur)
        return motivo_di_sistema(EFBIG);
    return {};
}

void ScritturaFile::fallita(const QString& motivo) {
    const QString corto = motivo_file_corto();
    sbaglio(corto.isEmpty() ? motivo : corto);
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
    const int f = ::openat(cartella_fd_, nome_provvisorio_.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (f < 0) return sbaglio(motivo_di_sistema(errno));
    struct stat st;
    const bool regolare = ::fstat(f, &st) == 0 && S_ISREG(st.st_mode);
    const bool su_disco = regolare && ::fsync(f) == 0;
    const int e = errno;
    ::close(f);
    if (!regolare) return sbaglio(QStringLiteral("il file scritto non è un file ordinario"));
    if (!su_disco) return sbaglio(motivo_di_sistema(e));
    // Judged again as it stands now: the name must still lead here.
    if (giudizio_ == Giudizio::Utente) {
        const FileNominato ora = giudica_file(nome_);
        if (!ora.motivo.isEmpty()) return sbaglio(ora.motivo);
        if (ora.finale != finale_)
            return sbaglio(QStringLiteral("il percorso è cambiato mentre il file veniva scritto"));
    }
    if (::renameat(cartella_fd_, nome_provvisorio_.constData(), cartella_fd_, nome_finale_.constData()) != 0)
        return sbaglio(motivo_di_sistema(errno));
    concluso_ = true;
    ::fsync(cartella_fd_);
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

bool scrivi_file_programma(const QString& percorso, const QByteArray& dati, QString* motivo) {
    return scrivi_intero(percorso, ScritturaFile::Giudizio::Programma, dati, motivo);
}
