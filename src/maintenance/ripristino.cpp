#include "ripristino.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QTextStream>
#include <QThread>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "archivi_manutenzione.h"
#include "archivio_zip.h"
#include "backup.h"
#include "cartelle.h"
#include "data_backup.h"
#include "file_sicuri.h"
#include "file_utente.h"
#include "lavoro.h"
#include "vmx.h"
#include "vmx_manutenzione.h"

const QString TITOLO_UNZIP = QStringLiteral("Velmora 7");
std::function<void(int)> dopo_rinomina_ripristino;
std::function<qint64(const QString&)> spazio_libero_ripristino;

namespace {

const QString CARTELLA_APPOGGIO = QStringLiteral(".ripristino");
const QString GIORNALE = QStringLiteral("giornale");
const QString COMPLETATO = QStringLiteral("completato");
// The lock that keeps two restores of one folder apart (a name in the
// library's "in use" marks, no database).
const QString BLOCCO_RIPRISTINO = QStringLiteral(".ripristino.ISD");
// The replaced files wait in "vecchi" of the staging folder, where the library
// looks for the journals a master journal names.
const QString VECCHI = QStringLiteral("/vecchi/");
static_assert(std::string_view(vmx::VMX_FILE_PARCHEGGIATI) == ".ripristino/vecchi");

// A restore runs in this process: its own files are not settled under it.
bool ripristino_in_corso = false;

bool e_database_restore(const QString& nome) {
    return nome.endsWith(".isd", Qt::CaseInsensitive);
}

// The text files a restore brings back, checked as the databases are, under
// the names the program reads and no other spelling.
bool e_www(const QString& nome) {
    return nome == QLatin1String("www");
}
bool e_bk_dat(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{5}BK\\.DAT$"));
    return re.match(nome).hasMatch();
}
// The name the program gives the text file that `nome` spells otherwise
// (another letter case); empty when it is none of them.
QString nome_del_programma(const QString& nome) {
    if (e_www(nome.toLower())) return QStringLiteral("www");
    if (e_bk_dat(nome.toUpper())) return nome.toUpper();
    return {};
}

// The largest file of an installation: a year's database of the largest
// condominium stays far below it, and the text files hold one short line.
constexpr qint64 MASSIMO_DATABASE = qint64(2) << 30;
constexpr qint64 MASSIMO_TESTO = 4096;

QString byte(qint64 n) {
    return QLocale(QLocale::Italian).toString(n) + " byte";
}

qint64 spazio_libero(const QString& cartella) {
    if (spazio_libero_ripristino) return spazio_libero_ripristino(cartella);
    const QStorageInfo disco(cartella);
    return disco.isValid() ? disco.bytesAvailable() : -1;
}

// The one line of a text file as the program writes it (CR LF or LF after
// it, nothing else), strictly UTF-8 and without control characters; nothing
// when the bytes are anything else.
std::optional<QString> riga_di_testo(const QByteArray& dati) {
    QByteArray b = dati;
    if (b.endsWith("\r\n"))
        b.chop(2);
    else if (b.endsWith('\n'))
        b.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8(b);
    if (utf8.hasError()) return std::nullopt;
    for (QChar c : t)
        if (c.category() == QChar::Other_Control) return std::nullopt;
    return t;
}

// What is wrong with a restored text file; empty when it is what its name says.
QString testo_non_valido(const QString& nome, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return "non leggibile";
    const std::optional<QString> riga = riga_di_testo(f.read(MASSIMO_TESTO + 1));
    if (e_www(nome)) {
        // A condominium's name (40 characters at most), as the exit writes it.
        if (!riga || riga->size() > 40) return "non contiene il nome di un condominio";
        return {};
    }
    if (!riga || !data_bk_dat(*riga).isValid()) return "non contiene una data";
    return {};
}

// Files a restore never writes: the library's own, journals, hidden names.
bool escluso_dal_ripristino(const QString& nome) {
    const QString n = nome.toLower();
    return n == "vmx.db" || n == "vmx.lck" || n.endsWith("-journal") || n.startsWith('.');
}

// A name as a message can show it: control characters as "?".
QString nome_visibile(QString nome) {
    for (QChar& c : nome)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
    return nome;
}

bool nome_ostile(const QString& nome) {
    if (nome.isEmpty() || nome.startsWith('/') || nome.startsWith('\\')) return true;
    for (QChar c : nome)
        if (c.category() == QChar::Other_Control) return true;
    if (nome.size() > 1 && nome[1] == ':') return true; // a drive letter
    for (const QString& parte : nome.split(QRegularExpression("[/\\\\]")))
        if (parte == "..") return true;
    return false;
}

// The folder takes part in the library's locks only when it is a data folder.
bool cartella_di_dati(const QString& cartella) {
    return QFileInfo::exists(cartella + "vmx.lck");
}

std::string percorso_std(const QString& p) {
    return QFile::encodeName(p).toStdString();
}

// Whether two paths name one folder, however each is written: links, "..",
// ".", another mount of it.
bool stessa_cartella(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && S_ISDIR(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Opens a file for reading only when it is a regular file: a pipe or a device
// named as an archive or a volume would never end. Opened without waiting
// (a pipe's open waits for a writer), then checked on the open file. -1 otherwise.
int apri_file_regolare(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool file_regolare(const QString& percorso) {
    const int fd = apri_file_regolare(percorso);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// Copies a volume of a spanned archive, which must be a regular file.
bool copia_volume(const QString& da, const QString& a) {
    const int fd = apri_file_regolare(da);
    if (fd < 0) return false;
    QFile origine;
    if (!origine.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QFile copia(a);
    if (!copia.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray blocco;
    while (!(blocco = origine.read(1 << 20)).isEmpty())
        if (copia.write(blocco) != blocco.size()) return false;
    return origine.error() == QFileDevice::NoError && copia.flush();
}

// The folder a backup was made from, as its entries name it (its path less
// the leading "/"): entries are stored under it.
struct OrigineArchivio {
    bool trovata = false;
    QString cartella;          // the one chosen
    QStringList installazioni; // the folders holding databases of the program
    QStringList cartelle;      // every folder of the entries, in order
};

// The data folder's own path when the archive holds its databases (a backup
// made here), otherwise the one folder of the archive that holds databases
// of the program, wherever the backup was made: on another machine, at
// another workstation's mount point, before the folder was renamed. An
// archive of no installation at all restores what lies under the data
// folder's own path, if anything.
OrigineArchivio origine_archivio(const std::vector<VoceZip>& voci, const QString& qui) {
    OrigineArchivio o;
    for (const auto& v : voci) {
        if (v.cartella) continue;
        const int barra = v.nome.lastIndexOf('/');
        const QString cartella = barra < 0 ? QString() : v.nome.left(barra);
        if (!o.cartelle.contains(cartella)) o.cartelle << cartella;
        if (!file_del_database(v.nome.mid(barra + 1)).empty() && !o.installazioni.contains(cartella))
            o.installazioni << cartella;
    }
    if (o.installazioni.contains(qui) || (o.installazioni.isEmpty() && o.cartelle.contains(qui))) {
        o.trovata = true;
        o.cartella = qui;
    } else if (o.installazioni.size() == 1) {
        o.trovata = true;
        o.cartella = o.installazioni[0];
    }
    return o;
}

// A folder of the archive as this system names it.
QString cartella_visibile(const QString& cartella) {
    return QDir::toNativeSeparators("/" + cartella);
}

// ------------------------------------------------------------ the journal

struct VoceGiornale {
    char tipo; // 'N' new file, 'S' replaced file, 'R' removed companion (a journal)
    QString nome;
};

bool scrivi_giornale(const QString& appoggio, const std::vector<VoceGiornale>& voci) {
    QByteArray testo = "VELMORA-RIPRISTINO 1\n";
    for (const auto& v : voci)
        testo += QByteArray(1, v.tipo) + '\t' + v.nome.toUtf8() + '\n';
    return scrivi_file_programma(appoggio + "/" + GIORNALE, testo);
}

std::vector<VoceGiornale> leggi_giornale(const QString& appoggio, bool* valido) {
    std::vector<VoceGiornale> voci;
    QFile f(appoggio + "/" + GIORNALE);
    *valido = false;
    if (!f.open(QIODevice::ReadOnly)) return voci;
    const QList<QByteArray> righe = f.readAll().split('\n');
    if (righe.isEmpty() || righe[0] != "VELMORA-RIPRISTINO 1") return voci;
    for (int i = 1; i < righe.size(); ++i) {
        if (righe[i].size() < 3 || righe[i][1] != '\t') continue;
        voci.push_back({righe[i][0], QString::fromUtf8(righe[i].mid(2))});
    }
    *valido = true;
    return voci;
}

// Puts back the files of the old set and removes those of the new one.
void annulla_sostituzione(const QString& cartella, const QString& appoggio,
                          const std::vector<VoceGiornale>& voci) {
    for (const auto& v : voci) {
        const QString vecchio = appoggio + VECCHI + v.nome;
        const QString nuovo = appoggio + "/nuovi/" + v.nome;
        const QString dest = cartella + v.nome;
        if (v.tipo == 'N') {
            // Moved in when it is no longer among the staged files.
            if (!QFileInfo::exists(nuovo) && QFileInfo::exists(dest)) QFile::remove(dest);
        } else if (QFileInfo::exists(vecchio)) {
            rinomina(vecchio, dest);
        }
    }
    sincronizza(cartella);
}

bool sostituisci(const QString& cartella, const QString& appoggio, const QStringList& nomi, QString& errore) {
    std::vector<VoceGiornale> voci;
    for (const QString& n : nomi) {
        const bool esiste = QFileInfo::exists(cartella + n);
        // What a crashed writer left in a replaced database's journal is rolled
        // back first, as any reader would: moved away, the journal would leave
        // the master journal that ties it to another database's looking unused.
        if (esiste && e_database_restore(n)) vmx::VmxAnnullaGiornale(percorso_std(cartella + n));
        voci.push_back({esiste ? 'S' : 'N', n});
        // A journal still beside a database belongs to the old file: it goes with it.
        if (QFileInfo::exists(cartella + n + "-journal")) voci.push_back({'R', n + "-journal"});
    }
    if (!QDir().mkpath(appoggio + VECCHI) || !scrivi_giornale(appoggio, voci)) {
        errore = "giornale del ripristino non scritto";
        return false;
    }
    int rinomine = 0;
    const auto passo = [&] {
        ++rinomine;
        if (dopo_rinomina_ripristino) dopo_rinomina_ripristino(rinomine);
    };
    bool ok = true;
    for (const auto& v : voci) {
        if (v.tipo != 'N') {
            ok = rinomina(cartella + v.nome, appoggio + VECCHI + v.nome, &errore);
            if (!ok) break;
            passo();
        }
        if (v.tipo != 'R') {
            ok = rinomina(appoggio + "/nuovi/" + v.nome, cartella + v.nome, &errore);
            if (!ok) break;
            passo();
        }
    }
    if (ok) ok = sincronizza(cartella);
    if (ok) ok = scrivi_file_programma(appoggio + "/" + COMPLETATO, "1");
    if (!ok) {
        annulla_sostituzione(cartella, appoggio, voci);
        // Undone: nothing is left for another workstation to settle.
        QFile::remove(appoggio + "/" + GIORNALE);
        sincronizza(appoggio);
        return false;
    }
    return true;
}

// ------------------------------------------------------------ reading the archive

// A readable archive: the one named, or its volumes copied into the staging
// folder and joined by Info-ZIP ("zip -s 0"). Empty after a failure or a cancel.
QString archivio_leggibile(const QString& archivio, const QString& appoggio, const AvanzamentoRipristino& a,
                           bool& annullato, QString& errore) {
    std::vector<VoceZip> voci;
    if (!file_regolare(archivio)) {
        errore = archivio + ": non è un file";
        return {};
    }
    const int esito = elenca_zip(archivio, voci, &errore);
    if (esito == 0) return archivio;
    if (esito != -1) return {};
    const auto chiedi = [&](int codice, int sotto, int disco, int dischi) {
        return sul_thread_principale(
            [&] { return a.messaggio ? int(a.messaggio(codice, sotto, disco, dischi)) : 1; });
    };
    const QFileInfo fi(archivio);
    const int dischi = volumi_zip(archivio);
    if (dischi < 2) return {};
    const QString volumi = appoggio + "/volumi";
    QDir().mkpath(volumi);
    // The last volume is at hand (it was named); each other one is asked for
    // when it is not beside it.
    if (!copia_volume(archivio, volumi + "/" + fi.fileName())) return {};
    for (int d = 1; d < dischi; ++d) {
        const QString nome = fi.completeBaseName() + QStringLiteral(".z%1").arg(d, 2, 10, QChar('0'));
        const QString p = fi.absolutePath() + "/" + nome;
        // A user who keeps answering "OK" without the disk is asked a bounded number of times.
        for (int richieste = 0; !QFileInfo::exists(p); ++richieste) {
            if (richieste == 20 || !chiedi(13, 4, d, dischi)) {
                chiedi(13, 63, 0, 0);
                annullato = true;
                return {};
            }
        }
        if (!copia_volume(p, volumi + "/" + nome)) {
            chiedi(13, 5, d, dischi);
            return {};
        }
    }
    const QString unito = appoggio + "/unito.zip";
    QProcess zip;
    zip.start("zip", {"-q", "-s", "0", volumi + "/" + fi.fileName(), "--out", unito});
    if (!zip.waitForFinished(-1) || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0) {
        errore = QString::fromLocal8Bit(zip.readAllStandardError());
        return {};
    }
    return unito;
}

// Removes the staging folder, its journal first: a crash while its files go
// must not leave a journal without the mark of a completed swap, which the
// next start would undo.
void rimuovi_appoggio(const QString& appoggio) {
    if (QFile::remove(appoggio + "/" + GIORNALE)) sincronizza(appoggio);
    QDir(appoggio).removeRecursively();
}

// Settles what a crash left in the staging folder; the caller holds the folder's restore lock.
void sistema_ripristino_interrotto(const QString& cartella) {
    const QString appoggio = cartella + CARTELLA_APPOGGIO;
    if (!QFileInfo(appoggio).isDir()) return;
    bool valido = false;
    const std::vector<VoceGiornale> voci = leggi_giornale(appoggio, &valido);
    if (valido && !QFileInfo::exists(appoggio + "/" + COMPLETATO))
        annulla_sostituzione(cartella, appoggio, voci);
    rimuovi_appoggio(appoggio);
    sincronizza(cartella);
}

// Whether the staging folder holds a swap left half-way that names the file.
bool da_sistemare(const QString& appoggio, const QString& nome) {
    if (!QFileInfo::exists(appoggio + "/" + GIORNALE) || QFileInfo::exists(appoggio + "/" + COMPLETATO))
        return false;
    bool valido = false;
    const std::vector<VoceGiornale> voci = leggi_giornale(appoggio, &valido);
    return valido &&
           std::any_of(voci.begin(), voci.end(), [&](const VoceGiornale& v) { return v.nome == nome; });
}

// A restore killed half-way leaves its marks gone with its process: a
// workstation already running would attach the half-swapped files, write, and
// see its work undone by the next start. So before any workstation attaches
// a database that such a swap names, the swap is settled, or waited for while
// another workstation settles it. A live restore holds its databases for
// exclusive use, so none of them is ever attached under it.
std::int16_t prima_di_attaccare(const std::string& database) {
    if (ripristino_in_corso) return vmx::VMX_OK;
    const QString percorso = QFile::decodeName(QByteArray::fromStdString(database));
    const int barra = percorso.lastIndexOf('/');
    const QString cartella = percorso.left(barra + 1);
    const QString appoggio = cartella + CARTELLA_APPOGGIO;
    QElapsedTimer attesa;
    attesa.start();
    while (da_sistemare(appoggio, percorso.mid(barra + 1))) {
        UsoEsclusivo blocco;
        if (blocco.prendi({cartella + BLOCCO_RIPRISTINO})) {
            sistema_ripristino_interrotto(cartella);
            return vmx::VMX_OK;
        }
        if (attesa.elapsed() >= vmx::VmxAttesa()) return vmx::VMX_OCCUPATO;
        QThread::msleep(20);
    }
    return vmx::VMX_OK;
}

// Every workstation of the program does so, whatever window opens the file.
[[maybe_unused]] const bool prima_di_attaccare_impostato =
    (vmx::VmxImpostaPrimaDiAttaccare(prima_di_attaccare), true);

} // namespace

QString testo_messaggio_unzip(int codice, int sotto, int disco, int dischi) {
    if (codice == 11) return "Il ripristino è stato annullato";
    if (codice != 13) return {};
    switch (sotto) {
    case 2:
        return "Inserire il primo disco ";
    case 3:
        return QStringLiteral("Inserire il disco %1. ").arg(disco);
    case 4:
        return QStringLiteral("Inserire il disco %1 di %2. ").arg(disco).arg(dischi);
    case 5:
        return "Disco non leggibile";
    case 6:
        return "Invalido primo disco";
    case 7:
        return "Inserire l'ultimo disco del set di dischi";
    case 63:
        return "L'operazione è stata annullata";
    default:
        return {};
    }
}

bool copia_registro(const QString& cartella_dati) {
    vmx::Immagine immagine;
    if (vmx::VmxIstantanea(percorso_std(cartella_dati + "condo.ISD"), immagine) != vmx::VMX_OK) return false;
    return scrivi_file_programma(cartella_dati + "tmpcondo.ISD",
                                 QByteArray::fromRawData(reinterpret_cast<const char*>(immagine.dati),
                                                         qsizetype(immagine.dimensione)));
}

RisultatoRipristino ripristina(const OpzioniRipristino& o, const AvanzamentoRipristino& a) {
    RisultatoRipristino r;
    // The data folder named as another folder (by a link, "..", another
    // mount) is a restore in place, with its registry and its locks.
    const bool sul_posto = o.destinazione.isEmpty() || stessa_cartella(o.destinazione, o.cartella_dati);
    QString cartella = sul_posto ? o.cartella_dati : o.destinazione;
    if (!cartella.endsWith('/')) cartella += '/';
    const bool con_blocchi = cartella_di_dati(cartella);
    ripristino_in_corso = true;
    struct FineRipristino {
        ~FineRipristino() { ripristino_in_corso = false; }
    } fine_ripristino;

    UsoEsclusivo blocco;
    // One restore of a folder at a time; one left half-way by a crash is settled first.
    if (con_blocchi && !blocco.prendi({cartella + BLOCCO_RIPRISTINO})) {
        r.esito = EsitoRipristino::InUso;
        r.file << BLOCCO_RIPRISTINO;
        return r;
    }
    sistema_ripristino_interrotto(cartella);
    const QString appoggio = cartella + CARTELLA_APPOGGIO;
    QDir(appoggio).removeRecursively();
    if (!QDir().mkpath(appoggio + "/nuovi")) {
        r.dettaglio = appoggio;
        return r;
    }
    struct Pulizia {
        QString cartella;
        ~Pulizia() { rimuovi_appoggio(cartella); }
    } pulizia{appoggio};

    // The archive: its volumes joined when it spans several disks.
    QString leggibile, errore;
    bool annullato = false;
    esegui_in_disparte([&] { leggibile = archivio_leggibile(o.archivio, appoggio, a, annullato, errore); });
    if (leggibile.isEmpty()) {
        r.esito = annullato ? EsitoRipristino::Annullato : EsitoRipristino::NonEffettuato;
        r.dettaglio = errore;
        return r;
    }
    std::vector<VoceZip> voci;
    if (elenca_zip(leggibile, voci, &r.dettaglio) != 0) return r;
    // Entries are named as the data folder knows them, once the folder they are stored under is known.
    QString prefisso = nome_voce_backup(o.cartella_dati) + "/";
    const auto rifiuta = [&r, &prefisso](const QString& nome, const QString& motivo) {
        r.esito = EsitoRipristino::Rifiutato;
        r.file << nome_visibile(nome.startsWith(prefisso) ? nome.mid(prefisso.size()) : nome) + ": " + motivo;
    };
    // An entry given twice would be restored from one copy, the other passed over unseen.
    QSet<QString> viste;
    for (const auto& v : voci) {
        if (nome_ostile(v.nome))
            rifiuta(v.nome, "percorso non ammesso");
        else if (v.collegamento)
            rifiuta(v.nome, "collegamento");
        else if (viste.contains(v.nome))
            rifiuta(v.nome, "voce ripetuta");
        viste.insert(v.nome);
    }
    if (r.esito == EsitoRipristino::Rifiutato) return r;

    // The folder the backup was made from: its entries are restored here.
    const OrigineArchivio origine = origine_archivio(voci, prefisso.chopped(1));
    if (!origine.trovata) {
        QStringList cartelle;
        for (const QString& c : origine.installazioni.isEmpty() ? origine.cartelle : origine.installazioni)
            cartelle << nome_visibile(cartella_visibile(c));
        if (!origine.installazioni.isEmpty()) {
            r.esito = EsitoRipristino::Rifiutato;
            r.file << "archivi di più cartelle: " + cartelle.join(", ");
        } else {
            r.esito = EsitoRipristino::SenzaArchivi;
            r.file = cartelle;
        }
        return r;
    }
    r.cartella_archivio = cartella_visibile(origine.cartella);
    prefisso = origine.cartella.isEmpty() ? QString() : origine.cartella + "/";

    // The entries stored under that folder's path.
    std::vector<std::pair<qint64, QString>> da_estrarre;
    QStringList nomi;
    QSet<QString> nomi_minuscoli;
    const qint64 libero = spazio_libero(appoggio);
    qint64 occupato = 0;
    for (const auto& v : voci) {
        if (v.cartella || !v.nome.startsWith(prefisso)) continue;
        const QString nome = v.nome.mid(prefisso.size());
        if (nome.isEmpty() || nome.contains('/') || escluso_dal_ripristino(nome)) continue;
        // In place the registry copy just made stays, and the registry is kept unless asked for.
        if (sul_posto && (nome.compare("tmpcondo.ISD", Qt::CaseInsensitive) == 0 ||
                          (!o.registro && nome.compare("condo.ISD", Qt::CaseInsensitive) == 0)))
            continue;
        // Two names of one file where letter case does not count (a shared folder).
        if (nomi_minuscoli.contains(nome.toLower())) {
            rifiuta(nome, "voce ripetuta");
            continue;
        }
        nomi_minuscoli.insert(nome.toLower());
        const bool testo = e_www(nome) || e_bk_dat(nome);
        const QString del_programma = testo ? QString() : nome_del_programma(nome);
        if (!del_programma.isEmpty()) {
            // Written beside the program's own, it would be a second file the program never reads.
            rifiuta(nome, "scritto diversamente da " + del_programma + ", il nome che il programma usa");
        } else if (e_database_restore(nome)) {
            // A database under a name the program never opens would lie in the
            // folder unchecked, or stand in for one it does open under another case.
            if (file_del_database(nome).empty()) rifiuta(nome, "archivio che il programma non usa");
        } else if (!testo) {
            // Any other file the program keeps ("rr", its folders, the program
            // itself) comes from no backup, and would be read unchecked.
            QString cosa = nome_riservato(nome);
            if (cosa.isEmpty()) cosa = motivo_file_riservato(cartella + nome);
            if (!cosa.isEmpty()) rifiuta(nome, cosa + ", non si ripristina");
        }
        // Sizes are known before anything is extracted: an entry larger than
        // what an installation holds, or than the disk has room for, is refused first.
        const qint64 massimo = testo ? MASSIMO_TESTO : MASSIMO_DATABASE;
        occupato += v.dimensione;
        if (v.dimensione > massimo)
            rifiuta(nome, byte(v.dimensione) + ", più di quanto un file del programma possa contenere (" +
                              byte(massimo) + ")");
        else if (libero >= 0 && occupato > libero)
            rifiuta(nome, byte(v.dimensione) + ", più dello spazio libero sul disco (" + byte(libero) + ")");
        nomi << nome;
        da_estrarre.push_back({v.indice, appoggio + "/nuovi/" + nome});
    }
    if (r.esito == EsitoRipristino::Rifiutato) return r;
    if (nomi.isEmpty()) return r;

    // Nothing is replaced under a workstation that has it open.
    QStringList database;
    for (const QString& n : nomi)
        if (e_database_restore(n)) database << cartella + n;
    UsoEsclusivo esclusivi;
    if (con_blocchi && !esclusivi.prendi(database)) {
        r.esito = EsitoRipristino::InUso;
        r.file = esclusivi.in_uso();
        return r;
    }

    bool estratti = false;
    QStringList danneggiati;
    esegui_in_disparte([&] {
        estratti = estrai_zip(leggibile, da_estrarre, a.percentuale, errore);
        if (!estratti) return;
        for (const QString& n : nomi) {
            if (e_www(n) || e_bk_dat(n)) {
                const QString motivo = testo_non_valido(n, appoggio + "/nuovi/" + n);
                if (!motivo.isEmpty()) danneggiati << n + ": " + motivo;
                continue;
            }
            if (!e_database_restore(n)) continue;
            std::string testo;
            // Each must hold the catalogue and the files its name calls for: an
            // empty or cut entry reads as an empty database.
            if (vmx::VmxVerificaDatabase(percorso_std(appoggio + "/nuovi/" + n), file_del_database(n),
                                         testo) != vmx::VMX_OK)
                danneggiati << n + ": " + QString::fromStdString(testo);
        }
    });
    if (!estratti) {
        r.dettaglio = errore;
        return r;
    }
    if (!danneggiati.isEmpty()) {
        r.esito = EsitoRipristino::Danneggiato;
        r.file = danneggiati;
        return r;
    }
    if (!sostituisci(cartella, appoggio, nomi, r.dettaglio)) return r;
    r.esito = EsitoRipristino::Effettuato;
    r.ripristinati = nomi;
    return r;
}

void completa_ripristino_interrotto(const QString& cartella_arg) {
    QString cartella = cartella_arg;
    if (!cartella.endsWith('/')) cartella += '/';
    if (!QFileInfo(cartella + CARTELLA_APPOGGIO).isDir()) return;
    // A restore running at another workstation holds this lock: its folder stays.
    UsoEsclusivo blocco;
    if (cartella_di_dati(cartella) && !blocco.prendi({cartella + BLOCCO_RIPRISTINO})) return;
    sistema_ripristino_interrotto(cartella);
}
