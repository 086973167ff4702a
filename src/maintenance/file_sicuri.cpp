/*
 * Small POSIX steps for putting a finished file in another's place: a fresh name beside it, fsync,
 * rename. Failures come back as false, and rinomina can also give the reason as text.
 */
#include "file_sicuri.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QAtomicInt contatore_temporanei;

QString errore_di_sistema() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

QString nome_temporaneo(const QString& percorso) {
    // Kept in the target's own folder, as rename cannot cross file systems: for /dati/a.zip,
    // process 812, first call, the name is /dati/.a.zip.812-1.tmp.
    const QFileInfo fi(percorso);
    return fi.absolutePath() + "/." + fi.fileName() + "." +
           QString::number(QCoreApplication::applicationPid()) + "-" +
           QString::number(contatore_temporanei.fetchAndAddRelaxed(1) + 1) + ".tmp";
}

bool sincronizza(const QString& percorso) {
    // Read-only, since a folder cannot be opened for writing.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool rinomina(const QString& da, const QString& a, QString* errore) {
    // A NUL would cut the name there: another file would be replaced.
    if (da.contains(QChar(0)) || a.contains(QChar(0))) {
        if (errore) *errore = a + ": nome non valido";
        return false;
    }
    if (::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0) return true;
    if (errore) *errore = a + ": " + errore_di_sistema();
    return false;
}
