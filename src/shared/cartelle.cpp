#include "cartelle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "contesto.h"
#include "utente.h"

QString cartella_programma;
QString cartella_impostazioni;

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

// The system's own answers, not Qt's: Qt cleans ".." out of a path by its
// text, while the system goes through a link first and then up from its target.
QString reale(const QString& percorso) {
    if (percorso.isEmpty()) return {};
    char* r = ::realpath(QFile::encodeName(percorso).constData(), nullptr);
    if (!r) return {};
    const QString s = QFile::decodeName(r);
    std::free(r);
    return s;
}

bool collegamento(const QString& percorso, QString& destinazione) {
    struct stat st;
    const QByteArray n = QFile::encodeName(percorso);
    if (::lstat(n.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    char buf[PATH_MAX];
    const ssize_t letti = ::readlink(n.constData(), buf, sizeof buf - 1);
    if (letti < 0) return false;
    destinazione = QFile::decodeName(QByteArray(buf, int(letti)));
    return true;
}

QString unisci(const QString& cartella, const QString& nome) {
    return cartella.endsWith('/') ? cartella + nome : cartella + "/" + nome;
}

// The file a write to `assoluto` lands in: every link followed, a dangling one
// too (opening it for writing creates its target), each folder as the system
// resolves it. A folder that does not exist is kept as written: nothing can be
// created in it.
QString file_finale(QString p) {
    for (int salti = 0; salti < 64; ++salti) {
        while (p.size() > 1 && p.endsWith('/'))
            p.chop(1);
        const int barra = p.lastIndexOf('/');
        const QString cartella = barra <= 0 ? QStringLiteral("/") : p.left(barra);
        const QString nome = p.mid(barra + 1);
        if (nome.isEmpty() || nome == "." || nome == "..") {
            const QString r = reale(p);
            return r.isEmpty() ? QDir::cleanPath(p) : r;
        }
        QString dir = reale(cartella);
        if (dir.isEmpty()) dir = QDir::cleanPath(cartella);
        p = unisci(dir, nome);
        QString dest;
        if (!collegamento(p, dest)) return p;
        p = QDir::isAbsolutePath(dest) ? dest : unisci(dir, dest);
    }
    return p; // a ring of links: the system refuses to write through it
}

// A data folder is known by the current setting or by its own files.
bool cartella_di_dati(const QString& dir, const QString& dati_attuale) {
    if (!dati_attuale.isEmpty() && dir == dati_attuale) return true;
    for (const char* n : {"condo.ISD", "vmx.lck", "vmx.db"})
        if (QFileInfo::exists(unisci(dir, QLatin1String(n)))) return true;
    return false;
}

} // namespace

QString nome_riservato(const QString& nome) {
    const QString n = nome.toLower();
    for (const char* e : {".isd", ".ism", ".isf"})
        if (n.endsWith(QLatin1String(e))) return QStringLiteral("un archivio del programma");
    // SQLite's companions of a data file ("-journal", "-wal", "-shm").
    if (n.contains(QLatin1String(".isd-"))) return QStringLiteral("il giornale di un archivio del programma");
    if (n.startsWith(QLatin1String("vmx.db")) || n == QLatin1String("vmx.lck"))
        return QStringLiteral("un file della libreria degli archivi");
    if (n == QLatin1String("www")) return QStringLiteral("il file dell'ultimo condominio usato");
    if (n == QLatin1String("rr")) return QStringLiteral("il file che indica la cartella dei dati");
    if (n.endsWith(QLatin1String("bk.dat"))) return QStringLiteral("il file della data dell'ultimo backup");
    if (n.startsWith('.')) return QStringLiteral("un file di lavoro del programma");
    // The folders made at every start: a file in their place would stand in for them.
    for (const char* c : {"temp", "immagini", "verbali"})
        if (n == QLatin1String(c)) return QStringLiteral("una cartella del programma");
    return {};
}

namespace {

QString cartella_impostazioni_attuale() {
    return cartella_impostazioni.isEmpty()
               ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
               : cartella_impostazioni;
}

QString cartella_programma_attuale() {
    if (!cartella_programma.isEmpty()) return cartella_programma;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// What the file is to the program, with the folder it belongs to; empty when nothing.
QString cosa_e(const QString& file) {
    if (QCoreApplication::instance() && file == reale(QCoreApplication::applicationFilePath()))
        return QStringLiteral("il programma stesso");
    const int barra = file.lastIndexOf('/');
    const QString nome = file.mid(barra + 1);
    QString dir = barra <= 0 ? QStringLiteral("/") : file.left(barra);
    if (nome.compare(QLatin1String("rr"), Qt::CaseInsensitive) == 0)
        for (const QString& c : {cartella_impostazioni_attuale(), cartella_programma_attuale()})
            if (!c.isEmpty() && dir == reale(c))
                return "il file delle impostazioni che indica la cartella dei dati (" +
                       QDir::toNativeSeparators(unisci(dir, "")) + ")";
    // The file's own folder, then each one above it: a data folder anywhere up
    // the path owns the hidden folders of its restores and backups.
    const QString dati = reale(cartella_dati);
    QStringList sotto{nome};
    for (;;) {
        if (cartella_di_dati(dir, dati)) {
            QString cosa;
            if (sotto.size() == 1)
                cosa = nome_riservato(nome);
            else
                for (int i = 0; i + 1 < sotto.size() && cosa.isEmpty(); ++i)
                    if (sotto[i].startsWith('.')) cosa = QStringLiteral("un file di lavoro del programma");
            if (!cosa.isEmpty())
                return cosa + " (cartella dei dati " + QDir::toNativeSeparators(unisci(dir, "")) + ")";
        }
        if (dir == "/") return {};
        const int b = dir.lastIndexOf('/');
        sotto.prepend(dir.mid(b + 1));
        dir = b <= 0 ? QStringLiteral("/") : dir.left(b);
    }
}

} // namespace

QString motivo_file_riservato(const QString& percorso) {
    if (percorso.trimmed().isEmpty()) return {};
    const QString assoluto =
        QDir::isAbsolutePath(percorso) ? percorso : unisci(QDir::currentPath(), percorso);
    const QString finale = file_finale(assoluto);
    const QString cosa = cosa_e(finale);
    if (cosa.isEmpty()) return {};
    if (finale == QDir::cleanPath(assoluto)) return "è " + cosa;
    return "porta al file " + QDir::toNativeSeparators(finale) + ", che è " + cosa;
}

bool file_dei_dati(const QString& percorso) {
    return !motivo_file_riservato(percorso).isEmpty();
}

bool file_scrivibile(const QString& percorso) {
    const QString motivo = motivo_file_riservato(percorso);
    if (motivo.isEmpty()) return true;
    beep();
    messaggio("Il file " + QDir::toNativeSeparators(percorso) + " non può essere scritto: " + motivo +
                  ". Scegliere un altro nome.",
              48, "Errore");
    return false;
}
