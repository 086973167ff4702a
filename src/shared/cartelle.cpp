#include "cartelle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "contesto.h"

QString sottocartella_dati(const QString& nome_cercato) {
    QDir dati(cartella_dati.isEmpty() ? QDir::currentPath() : cartella_dati);
    // A folder spelled in another case is the same folder.
    QString nome = nome_cercato;
    for (const QString& voce : dati.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (voce.compare(nome_cercato, Qt::CaseInsensitive) == 0) {
            nome = voce;
            break;
        }
    dati.mkpath(nome);
    return dati.absoluteFilePath(nome) + "/";
}

QString cartella_temp() {
    return sottocartella_dati("Temp");
}

namespace {
// The names the program and the library use in the data folder, any case.
bool nome_del_programma(const QString& nome) {
    const QString n = nome.toLower();
    static const char* const estensioni[] = {".isd", ".ism", ".isf"};
    for (const char* e : estensioni)
        if (n.endsWith(QLatin1String(e))) return true;
    // SQLite's companions of a data file ("-journal", "-wal", "-shm") and the
    // library's anchor with its master journals.
    return n.contains(QLatin1String(".isd-")) || n.startsWith(QLatin1String("vmx.db")) ||
           n == QLatin1String("vmx.lck") || n == QLatin1String("www") || n == QLatin1String("rr") ||
           n.endsWith(QLatin1String("bk.dat")) || n.startsWith('.');
}
} // namespace

bool file_dei_dati(const QString& percorso) {
    const QString cartella = QFileInfo(cartella_dati).canonicalFilePath();
    if (cartella.isEmpty()) return false;
    QFileInfo f(QDir::current().absoluteFilePath(percorso));
    // The folder through ".." and links, then the file itself when it is a link.
    QString dir = QFileInfo(f.absolutePath()).canonicalFilePath();
    QString nome = f.fileName();
    if (f.exists() || f.isSymLink()) {
        const QString vero = f.canonicalFilePath().isEmpty() ? f.symLinkTarget() : f.canonicalFilePath();
        if (!vero.isEmpty()) {
            QFileInfo v(vero);
            const QString d = QFileInfo(v.absolutePath()).canonicalFilePath();
            dir = d.isEmpty() ? v.absolutePath() : d;
            nome = v.fileName();
        }
    }
    if (QCoreApplication::instance() &&
        dir + "/" + nome == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return true;
    // Inside the data folder: its own names, and anything under a hidden folder
    // of it (the restore's staging folder).
    if (dir == cartella) return nome_del_programma(nome);
    if (!dir.startsWith(cartella + "/")) return false;
    return dir.mid(cartella.size() + 1).startsWith('.');
}
