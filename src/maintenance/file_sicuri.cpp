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
    const QFileInfo fi(percorso);
    return fi.absolutePath() + "/." + fi.fileName() + "." +
           QString::number(QCoreApplication::applicationPid()) + "-" +
           QString::number(contatore_temporanei.fetchAndAddRelaxed(1) + 1) + ".tmp";
}

bool sincronizza(const QString& percorso) {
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

bool scrivi_file_sicuro(const QString& percorso, const char* dati, qint64 n, QString* errore) {
    const QString tmp = nome_temporaneo(percorso);
    QFile f(tmp);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok) ok = f.write(dati, n) == n && f.flush() && ::fsync(f.handle()) == 0;
    const QString e = f.errorString();
    f.close();
    if (ok)
        ok = rinomina(tmp, percorso, errore);
    else if (errore)
        *errore = percorso + ": " + e;
    if (!ok) {
        QFile::remove(tmp);
        return false;
    }
    sincronizza(QFileInfo(percorso).absolutePath());
    return true;
}

bool copia_file_sicura(const QString& origine, const QString& destinazione, QString* errore) {
    QFile in(origine);
    if (!in.open(QIODevice::ReadOnly)) {
        if (errore) *errore = origine + ": " + in.errorString();
        return false;
    }
    const QString tmp = nome_temporaneo(destinazione);
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (errore) *errore = destinazione + ": " + out.errorString();
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    bool ok = true;
    while (ok) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            ok = false;
            if (errore) *errore = origine + ": " + in.errorString();
        }
        if (n <= 0) break;
        if (out.write(buffer.constData(), n) != n) {
            ok = false;
            if (errore) *errore = destinazione + ": " + out.errorString();
        }
    }
    ok = ok && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    if (ok) ok = rinomina(tmp, destinazione, errore);
    if (!ok) {
        QFile::remove(tmp);
        return false;
    }
    sincronizza(QFileInfo(destinazione).absolutePath());
    return true;
}
