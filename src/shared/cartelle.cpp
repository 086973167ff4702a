#include "cartelle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "archivi.h"
#include "contesto.h"
#include "file_utente.h"
#include "utente.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_ufficio.h"

QString cartella_programma;
QString cartella_impostazioni;

QString sottocartella_dati(const QString& nome_cercato) {
    QString base = cartella_dati.isEmpty() ? QDir::currentPath() : cartella_dati;
    if (!base.endsWith('/')) base += '/';
    // Inside the data folder as it was opened: moved meanwhile, it is still the one.
    const vmx::CartellaTenuta dati = vmx::tieni_cartella(QFile::encodeName(base).toStdString());
    if (!dati->aperta()) return base + nome_cercato + "/"; // the write that follows says why
    if (vmx::cartella_sparita(*dati)) {
        messaggio("La cartella dei dati " + QDir::toNativeSeparators(base) +
                      " non c'è più: è stata cancellata mentre il programma era in uso.",
                  48, "Errore");
        return {};
    }
    // A folder spelled in another case is the same folder; a real folder of
    // that name comes before anything else spelled so.
    std::string nome = QFile::encodeName(nome_cercato).toStdString();
    struct stat st {};
    vmx::TipoVoce tipo = vmx::tipo_voce(dati->fd(), nome, &st);
    if (tipo != vmx::TipoVoce::Cartella) {
        std::vector<std::string> voci;
        vmx::voci_cartella(dati->fd(), voci);
        for (const std::string& v : voci) {
            const QString voce = QFile::decodeName(QByteArray::fromStdString(v));
            if (voce.compare(nome_cercato, Qt::CaseInsensitive) != 0 || v == nome) continue;
            struct stat altra {};
            const vmx::TipoVoce t = vmx::tipo_voce(dati->fd(), v, &altra);
            if (tipo == vmx::TipoVoce::Assente || t == vmx::TipoVoce::Cartella) {
                nome = v;
                tipo = t;
                st = altra;
            }
            if (t == vmx::TipoVoce::Cartella) break;
        }
    }
    // Made inside the held folder; a link or anything else at the name is
    // never followed, nor replaced.
    // Every workstation writes these folders: made as the system's mask allows.
    // Only the office makes them: one made by an account that reads only
    // would be a folder of another's for the office.
    const vmx::Ufficio ufficio = vmx::ufficio_della_cartella(dati->fd());
    bool fatta = false;
    if (tipo == vmx::TipoVoce::Assente && (!ufficio.dal_registro || ufficio.questo_account()) &&
        vmx::crea_cartella(dati->fd(), nome, 0777) == 0) {
        tipo = vmx::tipo_voce(dati->fd(), nome, &st);
        fatta = true;
    }
    const QString trovata = QFile::decodeName(nome.c_str());
    if (tipo == vmx::TipoVoce::Link || tipo == vmx::TipoVoce::Regolare || tipo == vmx::TipoVoce::Altro) {
        segnala_file_non_usato(base + trovata, S_ISREG(st.st_mode)
                                                   ? QStringLiteral("un file al posto di una cartella")
                                                   : QString::fromUtf8(vmx::natura_voce(st)));
        return {};
    }
    // A restore's staging folder put at this name (by another account that
    // can rename entries): it holds the files of before, never the user's letters.
    if (tipo == vmx::TipoVoce::Cartella && vmx::cartella_di_appoggio(dati->fd(), nome)) {
        const QChar cr(13);
        messaggio("Cartella non usata" + QString(cr) +
                      "Cartella: " + QDir::toNativeSeparators(base + trovata) + cr +
                      "È la cartella di lavoro di un ripristino non terminato, con i file di prima: il "
                      "programma non la usa come " +
                      nome_cercato +
                      ". Va lasciata com'è finché il ripristino "
                      "non è stato rifatto.",
                  48, TITOLO_CARTELLA_NON_USATA);
        return {};
    }
    // The office's folder: one another account made first (one that could
    // make folders in the data folder before the office's first start, or
    // in the place of one removed) would hold the user's letters and
    // minutes where that account reads and removes them. Named, and not
    // used; what needs it is refused until it is taken away. A folder the
    // program made is the office's whatever bit it took from its folder,
    // and is given the office's group, which a folder open to all does not
    // pass on.
    if (tipo == vmx::TipoVoce::Cartella) {
        if (ufficio.dal_registro && !ufficio.ha_fatto(st)) {
            struct stat c {};
            ::fstat(dati->fd(), &c);
            const QString chi = QString::fromStdString(vmx::chi_puo_togliere(c, st, true));
            messaggio("Cartella non usata: " + QDir::toNativeSeparators(base + trovata) + QChar(13) +
                          "È dell'utente " + QString::fromStdString(vmx::nome_utente(st.st_uid)) +
                          ", che non è tra chi scrive gli archivi di questa cartella (" +
                          QString::fromStdString(vmx::chi_scrive(ufficio)) +
                          "): il programma non la usa come " + nome_cercato +
                          ", e ciò che la richiede non si fa finché resta lì. " + chi,
                      48, TITOLO_CARTELLA_NON_USATA);
            return {};
        }
        if (fatta && (ufficio.gruppo_scrive || ufficio.tutti_scrivono) && st.st_gid != ufficio.gruppo) {
            const vmx::Cartella fatta_ora(*dati, nome);
            if (fatta_ora.aperta() && vmx::stessa_voce(fatta_ora.identita(), st))
                (void)::fchown(fatta_ora.fd(), uid_t(-1), ufficio.gruppo);
        }
    }
    // The folder's path as written while it still leads there; otherwise
    // where the held folder now is.
    struct stat ora {};
    const bool stessa =
        ::stat(QFile::encodeName(base).constData(), &ora) == 0 && vmx::stessa_voce(ora, dati->identita());
    const QString cartella =
        stessa ? QDir(base).absolutePath() : QFile::decodeName(vmx::percorso_attuale(*dati).c_str());
    if (cartella.isEmpty()) return {};
    return (cartella == "/" ? cartella : cartella + "/") + trovata + "/";
}

QString cartella_temp() {
    const QString temp = sottocartella_dati("Temp");
    if (temp.isEmpty()) return temp;
    // Made by sottocartella_dati for the office; missing for one that reads
    // only, and then so is a data folder that is not there at all.
    const QByteArray t = QFile::encodeName(temp);
    struct stat st {};
    if (::stat(t.constData(), &st) == 0
            ? ::access(t.constData(), W_OK) == 0
            : errno != ENOENT || ::stat(QFile::encodeName(cartella_dati).constData(), &st) != 0)
        return temp;
    // A workstation that only reads the data folder (or cannot write its
    // Temp) prints and exports into a folder of its own account.
    const QString propria = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/Temp";
    return vmx::crea_percorso(QFile::encodeName(propria).toStdString()) == 0 &&
                   ::access(QFile::encodeName(propria).constData(), W_OK) == 0
               ? propria + "/"
               : temp;
}

QString proposta_salvataggio(const QString& proposta) {
    const bool cartella = proposta.endsWith('/') || QFileInfo(proposta).isDir();
    const QString dove = QDir::cleanPath(cartella ? proposta : QFileInfo(proposta).absolutePath());
    const QString dati = QDir::cleanPath(cartella_dati);
    const bool dei_dati = !cartella_dati.isEmpty() && (dove == dati || dove.startsWith(dati + '/'));
    const bool negata =
        dei_dati ? dati_in_sola_lettura() : ::access(QFile::encodeName(dove).constData(), W_OK | X_OK) != 0;
    if (!negata) return proposta;
    return cartella ? QDir::homePath() : QDir(QDir::homePath()).filePath(QFileInfo(proposta).fileName());
}

QString testo_scrittura_rifiutata(const QString& percorso, const QString& motivo) {
    return "Impossibile scrivere il file " + nome_leggibile(percorso) + " (" + motivo + ")";
}

namespace {

// Paths are worked on as the system's bytes: a link's target, or a folder's
// name, need not be UTF-8 (another installation in a Latin-1 folder), and a
// text decoded from it would name another file.

// The system's own answers, not Qt's: Qt cleans ".." out of a path by its
// text, while the system goes through a link first and then up from its target.
QByteArray reale(const QByteArray& percorso) {
    if (percorso.isEmpty()) return {};
    char* r = ::realpath(percorso.constData(), nullptr);
    if (!r) return {};
    const QByteArray s(r);
    std::free(r);
    return s;
}

QByteArray reale(const QString& percorso) {
    return percorso.isEmpty() ? QByteArray() : reale(QFile::encodeName(percorso));
}

bool collegamento(const QByteArray& percorso, QByteArray& destinazione) {
    struct stat st;
    if (::lstat(percorso.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    char buf[PATH_MAX];
    const ssize_t letti = ::readlink(percorso.constData(), buf, sizeof buf - 1);
    if (letti < 0) return false;
    destinazione = QByteArray(buf, int(letti));
    return true;
}

QByteArray unisci(const QByteArray& cartella, const QByteArray& nome) {
    return cartella.endsWith('/') ? cartella + nome : cartella + "/" + nome;
}

// The path's text with "." and ".." taken out: how a name reads, to tell
// whether the file it reaches is another.
QByteArray pulito(const QByteArray& p) {
    QList<QByteArray> parti;
    for (const QByteArray& parte : p.split('/')) {
        if (parte.isEmpty() || parte == ".") continue;
        if (parte == "..") {
            if (!parti.isEmpty()) parti.removeLast();
            continue;
        }
        parti << parte;
    }
    QByteArray r;
    for (const QByteArray& parte : parti)
        r += "/" + parte;
    return r.isEmpty() ? QByteArray("/") : r;
}

// A folder as the system reaches it: the longest part of the path that
// exists, resolved the system's way (links first, then ".."), and the rest
// as written. A folder that does not exist is never read by its text: its
// ".." taken out by the text could lead into another folder that does.
QByteArray cartella_di_sistema(const QByteArray& cartella) {
    QByteArray esistente = cartella, resto;
    for (;;) {
        const QByteArray r = reale(esistente);
        if (!r.isEmpty()) return resto.isEmpty() ? r : unisci(r, resto);
        const int barra = int(esistente.lastIndexOf('/'));
        if (barra < 0) return cartella;
        const QByteArray parte = esistente.mid(barra + 1);
        resto = resto.isEmpty() ? parte : parte + "/" + resto;
        esistente = barra == 0 ? QByteArray("/") : esistente.left(barra);
    }
}

// The file a write to `assoluto` lands in: every link followed, a dangling one
// too (opening it for writing creates its target), each folder as the system
// resolves it. A folder that does not exist keeps the rest of its path as
// written: nothing can be created in it.
QByteArray file_finale(QByteArray p) {
    for (int salti = 0; salti < 64; ++salti) {
        while (p.size() > 1 && p.endsWith('/'))
            p.chop(1);
        const int barra = int(p.lastIndexOf('/'));
        const QByteArray cartella = barra <= 0 ? QByteArray("/") : p.left(barra);
        const QByteArray nome = p.mid(barra + 1);
        if (nome.isEmpty() || nome == "." || nome == "..") return cartella_di_sistema(p);
        const QByteArray dir = cartella_di_sistema(cartella);
        p = unisci(dir, nome);
        QByteArray dest;
        if (!collegamento(p, dest)) return p;
        p = dest.startsWith('/') ? dest : unisci(dir, dest);
    }
    return p; // a ring of links: the system refuses to write through it
}

bool esiste(const QByteArray& percorso) {
    struct stat st;
    return ::stat(percorso.constData(), &st) == 0;
}

// A data folder is known by the current setting or by its own files.
bool cartella_di_dati(const QByteArray& dir, const QByteArray& dati_attuale) {
    if (!dati_attuale.isEmpty() && dir == dati_attuale) return true;
    for (const char* n : {"condo.ISD", "vmx.lck", "vmx.db"})
        if (esiste(unisci(dir, n))) return true;
    return false;
}

} // namespace

QString nome_riservato(const QString& nome) {
    const QString n = nome.toLower();
    for (const char* e : {".isd", ".ism", ".isf"})
        if (n.endsWith(QLatin1String(e))) return QStringLiteral("un archivio del programma");
    // SQLite's companions of a data file ("-journal", "-wal", "-shm").
    if (n.contains(QLatin1String(".isd-"))) return QStringLiteral("il giornale di un archivio del programma");
    if (n.startsWith(QLatin1String("vmx.db")) || n == QLatin1String("vmx.lck") || n == QLatin1String("vmx.ver"))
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
QString cosa_e(const QByteArray& file) {
    if (QCoreApplication::instance() && file == reale(QCoreApplication::applicationFilePath()))
        return QStringLiteral("il programma stesso");
    const int barra = int(file.lastIndexOf('/'));
    const QByteArray nome = file.mid(barra + 1);
    QByteArray dir = barra <= 0 ? QByteArray("/") : file.left(barra);
    if (nome.compare("rr", Qt::CaseInsensitive) == 0)
        for (const QString& c : {cartella_impostazioni_attuale(), cartella_programma_attuale()})
            if (!c.isEmpty() && dir == reale(c))
                return "il file delle impostazioni che indica la cartella dei dati (" +
                       testo_percorso(unisci(dir, "")) + ")";
    // The file's own folder, then each one above it: a data folder anywhere up
    // the path owns the hidden folders of its restores and backups.
    const QByteArray dati = reale(cartella_dati);
    QList<QByteArray> sotto{nome};
    for (;;) {
        if (cartella_di_dati(dir, dati)) {
            QString cosa;
            if (sotto.size() == 1)
                cosa = nome_riservato(QFile::decodeName(nome));
            else
                for (int i = 0; i + 1 < sotto.size() && cosa.isEmpty(); ++i)
                    if (sotto[i].startsWith('.')) cosa = QStringLiteral("un file di lavoro del programma");
            if (!cosa.isEmpty()) return cosa + " (cartella dei dati " + testo_percorso(unisci(dir, "")) + ")";
        }
        if (dir == "/") return {};
        const int b = int(dir.lastIndexOf('/'));
        sotto.prepend(dir.mid(b + 1));
        dir = b <= 0 ? QByteArray("/") : dir.left(b);
    }
}

// The files the program keeps that a second name (a hard link, the same
// folder mounted elsewhere) could reach: the current data folder's, the
// settings files "rr" and the program itself.
QList<QByteArray> file_tenuti() {
    QList<QByteArray> f;
    const QByteArray dati = reale(cartella_dati);
    if (!dati.isEmpty()) {
        const vmx::Cartella c = vmx::Cartella::seguendo(dati.toStdString());
        std::vector<std::string> voci;
        if (c.aperta()) vmx::voci_cartella(c.fd(), voci);
        for (const std::string& v : voci)
            f << unisci(dati, QByteArray::fromStdString(v));
    }
    for (const QString& c : {cartella_impostazioni_attuale(), cartella_programma_attuale()})
        if (const QByteArray r = reale(c); !r.isEmpty()) f << unisci(r, "rr");
    if (QCoreApplication::instance()) f << reale(QCoreApplication::applicationFilePath());
    return f;
}

// What the file `st` is, judged by the file itself (whatever its name):
// empty for a regular file of its own. `finale` is its path, or empty when
// it is known only by its folder's descriptor.
QString cosa_e_lo_stat(const struct stat& st, const QByteArray& finale) {
    if (S_ISDIR(st.st_mode)) return QStringLiteral("è una cartella");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("non è un file ma un canale tra programmi (FIFO)");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("non è un file ma un dispositivo");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("non è un file ma un socket");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("non è un file ordinario");
    for (const QByteArray& tenuto : file_tenuti()) {
        struct stat t;
        if (tenuto == finale || ::stat(tenuto.constData(), &t) != 0 || !S_ISREG(t.st_mode)) continue;
        if (!vmx::stessa_voce(t, st)) continue;
        const QString cosa = cosa_e(tenuto);
        if (!cosa.isEmpty()) return "è lo stesso file di " + testo_percorso(tenuto) + ", che è " + cosa;
    }
    if (st.st_nlink > 1)
        return QStringLiteral("è un file con più nomi (collegamenti fisici), che potrebbe essere un file del "
                              "programma");
    return {};
}

QString cosa_e_il_file(const QByteArray& finale) {
    struct stat st;
    if (::lstat(finale.constData(), &st) != 0 || S_ISLNK(st.st_mode)) return {};
    return cosa_e_lo_stat(st, finale);
}

bool stessa_cartella(const struct stat& st, const QString& cartella) {
    struct stat c;
    const QByteArray r = reale(cartella);
    return !r.isEmpty() && ::stat(r.constData(), &c) == 0 && vmx::stessa_voce(st, c);
}

} // namespace

QString testo_percorso(const QByteArray& percorso) {
    return QDir::toNativeSeparators(QFile::decodeName(percorso));
}

QByteArray file_finale(const QString& percorso) {
    return file_finale(
        QFile::encodeName(QDir::isAbsolutePath(percorso) ? percorso : QDir::currentPath() + "/" + percorso));
}

bool carattere_di_controllo(const QString& testo) {
    for (const QChar c : testo)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) return true;
    return false;
}

QString nome_leggibile(const QString& percorso) {
    QString n = QDir::toNativeSeparators(percorso);
    for (QChar& c : n)
        if (carattere_di_controllo(QString(c))) c = '?';
    return n;
}

FileNominato giudica_file(const QString& percorso) {
    FileNominato f;
    f.nome = percorso;
    if (percorso.trimmed().isEmpty()) return f;
    // First of all: the system would take the name only up to a NUL, and a
    // line break or other control character is never part of a name the user means.
    if (carattere_di_controllo(percorso)) {
        f.motivo = QStringLiteral("il nome contiene un carattere di controllo");
        return f;
    }
    const QByteArray assoluto =
        QFile::encodeName(QDir::isAbsolutePath(percorso) ? percorso : QDir::currentPath() + "/" + percorso);
    f.finale = file_finale(assoluto);
    // A name ending with "/" names a folder, whatever is (or is not) there.
    if (percorso.endsWith('/')) {
        f.motivo = QStringLiteral("è il nome di una cartella");
        return f;
    }
    // Another account's link on the way is not followed (file_utente.h).
    if (const QString collegamento = collegamento_non_seguito(percorso); !collegamento.isEmpty()) {
        f.motivo = collegamento;
        return f;
    }
    QString cosa = cosa_e(f.finale);
    if (!cosa.isEmpty()) cosa = "è " + cosa;
    if (cosa.isEmpty()) cosa = cosa_e_il_file(f.finale);
    if (cosa.isEmpty()) return f;
    f.motivo =
        f.finale == pulito(assoluto) ? cosa : "porta al file " + testo_percorso(f.finale) + ", che " + cosa;
    return f;
}

QString giudica_in_cartella(int cartella_fd, const QByteArray& nome, const QByteArray& cartella) {
    struct stat c;
    if (::fstat(cartella_fd, &c) != 0) return motivo_di_sistema(errno);
    const QString dove = testo_percorso(unisci(cartella, ""));
    // A data folder by what it is: the current one however it is reached, or
    // any folder holding an installation's files.
    bool di_dati = stessa_cartella(c, cartella_dati);
    for (const char* n : {"condo.ISD", "vmx.lck", "vmx.db"}) {
        struct stat st;
        di_dati = di_dati || ::fstatat(cartella_fd, n, &st, 0) == 0;
    }
    if (di_dati)
        if (const QString cosa = nome_riservato(QFile::decodeName(nome)); !cosa.isEmpty())
            return "è " + cosa + " (cartella dei dati " + dove + ")";
    if (nome.compare("rr", Qt::CaseInsensitive) == 0)
        for (const QString& d : {cartella_impostazioni_attuale(), cartella_programma_attuale()})
            if (!d.isEmpty() && stessa_cartella(c, d))
                return "è il file delle impostazioni che indica la cartella dei dati (" + dove + ")";
    struct stat st;
    if (::fstatat(cartella_fd, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? QString() : motivo_di_sistema(errno);
    // The name was resolved to its end: a link there now was put there since.
    if (S_ISLNK(st.st_mode)) return QStringLiteral("il percorso è cambiato mentre il file veniva scritto");
    return cosa_e_lo_stat(st, {});
}

QString motivo_file_riservato(const QString& percorso) {
    return giudica_file(percorso).motivo;
}

bool file_dei_dati(const QString& percorso) {
    return !motivo_file_riservato(percorso).isEmpty();
}

bool file_scrivibile(const QString& percorso) {
    const QString motivo = motivo_file_riservato(percorso);
    if (motivo.isEmpty()) return true;
    beep();
    messaggio("Il file " + nome_leggibile(percorso) + " non può essere scritto: " + motivo +
                  ". Scegliere un altro nome.",
              48, "Errore");
    return false;
}
