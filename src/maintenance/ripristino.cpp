#include "ripristino.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextStream>
#include <QThread>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "appoggio_ripristino.h"
#include "archivi.h"
#include "archivi_manutenzione.h"
#include "archivio_zip.h"
#include "backup.h"
#include "cartelle.h"
#include "data_backup.h"
#include "file_programma.h"
#include "file_utente.h"
#include "lavoro.h"
#include "prima_riga.h"
#include "segno_ripristino.h"
#include "utente.h"
#include "vmx.h"
#include "vmx_file_lavoro.h"
#include "vmx_giornali.h"
#include "vmx_manutenzione.h"
#include "vmx_ufficio.h"

const QString TITOLO_UNZIP = QStringLiteral("Velmora 7");
std::function<void(int, const QString&)> dopo_rinomina_ripristino;
std::function<void()> dopo_estrazione_ripristino;
std::function<qint64(const QString&)> spazio_libero_ripristino;

namespace {

// The lock that keeps two restores of one folder apart (a name in the
// library's "in use" marks, no database), and the mark of a restore running.
const QString BLOCCO_RIPRISTINO = QStringLiteral(".ripristino.ISD");
const QString RIPRISTINO_IN_CORSO = QStringLiteral(".ripristino-in-corso.ISD");
// The registry's copy a restore keeps in the data folder.
const QString COPIA_REGISTRO = QStringLiteral("tmpcondo.ISD");
// The replaced files wait in "vecchi" of the staging folder, where the library
// looks for the journals a master journal names; the extracted ones in "nuovi".
const char* const VECCHI = AppoggioRipristino::VECCHI;
const char* const NUOVI = AppoggioRipristino::NUOVI;
const char* const VOLUMI = AppoggioRipristino::VOLUMI;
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
constexpr qint64 MASSIMO_TESTO = MISURA_MASSIMA_RIGA;

QString byte(qint64 n) {
    return QLocale(QLocale::Italian).toString(n) + " byte";
}

// The free space of the disk of the folder open at `fd` (`cartella` names it for a test's stand-in).
qint64 spazio_libero(int fd, const QString& cartella) {
    if (spazio_libero_ripristino) return spazio_libero_ripristino(cartella);
    struct statvfs s {};
    return ::fstatvfs(fd, &s) == 0 ? qint64(s.f_bavail) * qint64(s.f_frsize) : -1;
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

// What is wrong with a restored text file of the folder; empty when it is what its name says.
QString testo_non_valido(const QString& nome, int cartella_fd) {
    std::string dati;
    if (vmx::leggi_file_lavoro(cartella_fd, QFile::encodeName(nome).toStdString(), MASSIMO_TESTO, dati) !=
        vmx::EsitoLettura::Letto)
        return "non leggibile";
    const std::optional<QString> riga = riga_di_testo(QByteArray::fromStdString(dati));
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
    return n == "vmx.db" || n == "vmx.lck" || n == "vmx.ver" || n.endsWith("-journal") || n.startsWith('.');
}

// A name as a message can show it: control characters as "?".
QString nome_visibile(QString nome) {
    for (QChar& c : nome)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
    return nome;
}

// An account as the messages name it.
QString per_nome(uid_t uid) {
    return QString::fromStdString(vmx::nome_utente(uid));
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
bool cartella_di_dati(const vmx::Cartella& dest) {
    return vmx::tipo_voce(dest.fd(), "vmx.lck") != vmx::TipoVoce::Assente;
}

std::string percorso_std(const QString& p) {
    return QFile::encodeName(p).toStdString();
}

// Whether two paths name one folder, however each is written: links, "..",
// ".", another mount of it.
bool stessa_cartella(const QString& a, const QString& b) {
    const vmx::Cartella ca = vmx::Cartella::seguendo(percorso_std(a)),
                        cb = vmx::Cartella::seguendo(percorso_std(b));
    return ca.aperta() && cb.aperta() && vmx::stessa_voce(ca.identita(), cb.identita());
}

// Whether the archive named is a regular file that may be read; why not, in `motivo` (what
// stands there; another account's link, with its owner and where it leads).
bool file_regolare(const QString& percorso, QString& motivo) {
    const int fd = apri_file_regolare(percorso, &motivo);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// Copies a volume of a spanned archive, which must be a regular file, to
// `nome` made new in the folder `cartella_fd` (`dove` names it), where
// `copiati` bytes of the other volumes already lie; why not (in the
// volume's reading or the copy's writing), or nothing. The room is looked
// at before a byte is written: the copy, and afterwards the join of every
// volume copied so far into one archive beside them, must fit in the free
// space of that disk, or the volume is refused at once (`spazio` set), its
// size and the free space said; a disk filled to the last byte would fail
// every other workstation's writes on it.
QString copia_volume(const QString& da, int cartella_fd, const std::string& nome, const QString& dove,
                     qint64& copiati, bool& spazio) {
    spazio = false;
    const int in = apri_file_regolare(da);
    if (in < 0) return QStringLiteral("non è un file");
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int e = errno;
        ::close(in);
        return motivo_di_sistema(e);
    }
    const qint64 serve = 2 * qint64(st.st_size) + copiati;
    if (const qint64 libero = spazio_libero(cartella_fd, dove); libero >= 0 && serve > libero) {
        ::close(in);
        spazio = true;
        return "il volume occupa " + byte(st.st_size) + "; per copiarlo e unirlo " +
               (copiati > 0 ? "ai volumi già copiati (" + byte(copiati) + ") " : QString()) + "ne servono " +
               byte(serve) + ", più dello spazio libero sul disco di " + QDir::toNativeSeparators(dove) +
               " (" + byte(libero) + ")";
    }
    const int out = vmx::crea_file(cartella_fd, nome);
    QString motivo;
    if (out < 0) motivo = motivo_di_sistema(errno);
    if (const int e = out < 0 ? 0 : vmx::copia_dati(in, out)) motivo = motivo_di_sistema(e);
    ::close(in);
    if (out >= 0 && ::close(out) != 0 && motivo.isEmpty()) motivo = motivo_di_sistema(errno);
    if (motivo.isEmpty()) copiati += st.st_size;
    return motivo;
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

// Why a restore does not bring `nome` into `cartella`, or nothing: a database
// under a name the program does not use, a text file of the program spelt
// otherwise, a file the program keeps but never archives ("rr", its folders,
// the program itself).
QString motivo_non_ripristinabile(const QString& nome, const QString& cartella) {
    const bool testo = e_www(nome) || e_bk_dat(nome);
    if (testo) return {};
    // Written beside the program's own, it would be a second file the program never reads.
    if (const QString del_programma = nome_del_programma(nome); !del_programma.isEmpty())
        return "scritto diversamente da " + del_programma + ", il nome che il programma usa";
    if (e_database_restore(nome)) {
        // A database under a name the program never opens would lie in the
        // folder unchecked, or stand in for one it does open under another case.
        return file_del_database(nome).empty() ? QStringLiteral("archivio che il programma non usa")
                                               : QString();
    }
    // Any other file the program keeps comes from no backup, and would be read unchecked.
    QString cosa = nome_riservato(nome);
    if (cosa.isEmpty()) cosa = motivo_file_riservato(cartella + nome);
    if (!cosa.isEmpty()) return cosa + ", non si ripristina";
    // Any other file comes as a year's backup takes it: a name that begins
    // with the year's code, of plain characters (not "00101.ISD " beside the year).
    static const QRegularExpression del_anno(QStringLiteral("^[0-9]{5}[A-Za-z0-9._-]*$"));
    if (nome.trimmed() != nome)
        return "il nome ha spazi all'inizio o alla fine: non è un file della cartella dei dati";
    if (!del_anno.match(nome).hasMatch()) return "non è il nome di un file della cartella dei dati";
    return {};
}

// ------------------------------------------------------------ the swap and its journal

// What a journal of `cartella` may name: the files a restore brings in, and
// the journals beside its databases that it moves away with them.
std::function<QString(const VoceGiornale&)> ammessa_nel_giornale(const QString& cartella) {
    return [cartella](const VoceGiornale& v) -> QString {
        QString nome = v.nome;
        if (v.tipo == 'R') {
            if (!nome.endsWith(QLatin1String("-journal"))) return "non è il giornale di un archivio";
            nome.chop(8);
            if (!e_database_restore(nome)) return "non è il giornale di un archivio";
        }
        if (escluso_dal_ripristino(nome) || !motivo_non_ripristinabile(nome, cartella).isEmpty())
            return "non è un file che il ripristino porta nella cartella";
        return {};
    };
}

// How something that is not a regular file stands at a name, for the messages.
QString come_non_regolare(vmx::TipoVoce t, const struct stat& st) {
    return t == vmx::TipoVoce::Errore ? QStringLiteral("non si può esaminare")
                                      : QString("è ") + vmx::natura_voce(st);
}

QString nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

// The first line of the box about what stands at the staging folder's name.
const QString INTESTAZIONE_ESTRANEO = QStringLiteral("File di lavoro del ripristino lasciato com'è");

// A folder inside a sentence: without its closing separator, before a full stop.
QString nel_testo(const QString& cartella) {
    return nativo(cartella.size() > 1 && cartella.endsWith('/') ? cartella.chopped(1) : cartella);
}

// Why the restore's lock of `cartella` could not be taken (`stato` from
// BloccoRipristino::prendi, `e` the errno after it, `chi` who holds it as
// the messages name him, BloccoRipristino::detentore), naming the lock file.
QString blocco_non_preso(const vmx::Cartella& dest, const QString& cartella, std::int16_t stato, int e,
                         const QString& chi) {
    if (stato == vmx::VMX_IN_USO)
        return nativo(cartella) + ": è in uso " + chi +
               ", che vi sta sistemando un ripristino interrotto o avviando il programma; riprovare tra "
               "qualche "
               "istante";
    const QString file = nativo(cartella + "vmx.lck");
    if (stato == vmx::VMX_RECORD_BLOCCATO)
        return file + ": è tenuto bloccato " + chi +
               ", non da un avvio né da un ripristino del programma; finché lo tiene non si ripristina. "
               "Può terminarlo quell'utente o l'amministratore del sistema";
    // This account reads the folder only: said as every write refused is.
    if (const QString rifiuto = rifiuto_sola_lettura(stato, true); !rifiuto.isEmpty()) return rifiuto;
    struct stat st {};
    const vmx::TipoVoce t = vmx::tipo_voce(dest.fd(), "vmx.lck", &st);
    if (stato == vmx::VMX_FILE_DANNEGGIATO && t != vmx::TipoVoce::Assente)
        return file + ": è " +
               (t == vmx::TipoVoce::Regolare ? QString(vmx::NATURA_PIU_NOMI)
                                             : QString(vmx::natura_voce(st))) +
               ", non il file dei blocchi del programma: il ripristino non si fa finché è lì";
    return file + ": il file dei blocchi, che tiene separati i ripristini, non si può usare (" +
           motivo_di_sistema(e ? e : EIO) + ")";
}

// What stands at the staging folder's name and is not the program's: whose
// it is and who can remove it. Restores meanwhile work under another name.
QString avviso_estraneo(const vmx::Cartella& dest, const QString& cartella, const AppoggioRipristino& a) {
    struct stat st {};
    const bool c_e =
        vmx::tipo_voce(dest.fd(), percorso_std(AppoggioRipristino::NOME), &st) != vmx::TipoVoce::Assente;
    const bool cartella_sua = c_e && S_ISDIR(st.st_mode);
    return INTESTAZIONE_ESTRANEO + QString(QChar(13)) +
           "File: " + nativo(cartella + AppoggioRipristino::NOME) +
           (c_e ? " (dell'utente " + per_nome(st.st_uid) + ")" : QString()) + QChar(13) +
           "Motivo: " + a.motivo() + QChar(13) + "Il programma non " +
           (cartella_sua ? "la usa e non la tocca" : "lo usa e non lo tocca") +
           "; i ripristini usano un altro nome." +
           (c_e ? " " + QString::fromStdString(vmx::chi_puo_togliere(dest.identita(), st, cartella_sua))
                : QString());
}

// What the user must know of the files of a staging folder set aside: which
// come from the backup and which are of before, where the replaced ones are,
// and that a restore left half-way must be made again. Without a journal it
// can trust (`q` empty), the program cannot tell which are which. `dove` is
// the folder's name beside the files (the first message gives its path):
// the text fits the message box, which shows five lines.
QString stato_dei_file(const QuadroSostituzione* q, bool completata, const QString& dove,
                       const QStringList& vecchi, const QStringList& segnati = {}) {
    const QString cr(QChar(13));
    const QString in_vecchi = nativo(dove + "/" + VECCHI);
    if (!q) {
        // The marks of a restore not finished still say which came from the backup.
        return (segnati.isEmpty()
                    ? QStringLiteral("Se un ripristino è stato interrotto a metà, alcuni file della "
                                     "cartella possono venire dal backup e altri essere quelli di "
                                     "prima: in tal caso il ripristino va rifatto.")
                    : "Il ripristino è stato interrotto a metà e va rifatto. Dal backup: " +
                          segnati.join(", ") + ".") +
               (vecchi.isEmpty() ? QString()
                                 : cr + "I file di prima tolti dalla cartella sono in " + in_vecchi + ": " +
                                       vecchi.join(", ") + ".");
    }
    if (completata)
        return "Il ripristino era terminato: i file della cartella vengono dal backup." + cr +
               "I file di prima sono in " + in_vecchi + ".";
    if (q->dal_backup.isEmpty() && q->mancanti.isEmpty() && q->diversi.isEmpty())
        return "Non è stato applicato: i file della cartella sono rimasti come erano.";
    // One paragraph: the box, which shows five lines, is the wider the
    // longer its longest line, so a paragraph fits where lines would not.
    QStringList parti;
    if (!q->dal_backup.isEmpty()) parti << "Dal backup: " + q->dal_backup.join(", ") + ".";
    if (!q->mancanti.isEmpty()) parti << "Mancano: " + q->mancanti.join(", ") + ".";
    if (!q->diversi.isEmpty()) parti << "Né di prima né del backup: " + q->diversi.join(", ") + ".";
    parti << "Gli altri sono quelli di prima" +
                 (vecchi.isEmpty() ? QStringLiteral(".") : "; i file tolti sono in " + in_vecchi + ".");
    return "Il ripristino è stato interrotto a metà e va rifatto. " + parti.join(" ");
}

// ------------------------------------------------------------ the databases of a restore not finished

// Each database a restore brings in carries, from its extraction to the
// restore's last step, the mark of a restore not finished (segno_ripristino.h):
// a start then finds the databases of a restore that never finished even
// when its staging folder is gone (moved away by another account that can
// rename entries of the folder, or exchanged with another folder). The
// identity the database had in the archive goes back at the last step, so a
// restored file is byte for byte the archive's.

// The identity in the header of the database open at `fd`.
IdentitaDatabase identita_in(int fd) {
    unsigned char t[72];
    if (::pread(fd, t, sizeof t, 0) != ssize_t(sizeof t)) return {};
    return identita_nell_intestazione(t, sizeof t);
}

// Writes an identity into the header of the database open at `fd`, forced to the disk: 0 or the errno.
int scrivi_identita(int fd, std::uint32_t user_version, std::uint32_t application_id) {
    if (::pwrite(fd, &user_version, 4, 60) != 4 || ::pwrite(fd, &application_id, 4, 68) != 4 ||
        ::fsync(fd) != 0)
        return errno ? errno : EIO;
    return 0;
}

// Gives the extracted database `nome` of the staging folder the identity of
// a restore not finished; the identity it gets back at the last step, or
// nothing (with `errore`). That is the one it had in the archive, unless
// the archive's database carried a mark itself (a backup of an older
// program, of a restore that never finished): then one of its own, so that
// no start takes the restored file for a restore not finished.
std::optional<quint64> segna_non_finito(int cartella_fd, const QString& nome, QString& errore) {
    const int fd = vmx::apri_regolare(cartella_fd, percorso_std(nome), O_RDWR);
    const IdentitaDatabase prima = fd < 0 ? IdentitaDatabase{} : identita_in(fd);
    const IdentitaDatabase segno = nuovo_segno_di_ripristino();
    const int e = fd < 0         ? errno
                  : !prima.letta ? EIO
                                 : scrivi_identita(fd, segno.user_version, segno.application_id);
    if (fd >= 0) ::close(fd);
    if (e != 0) {
        errore = nome + ": " + motivo_di_sistema(e);
        return std::nullopt;
    }
    return senza_segno_di_ripristino(prima.numero());
}

// The last step of a restore for a database it brought into `dest`, while
// it is the very file (`v.nuovo`): the identity it had in the archive back
// (never a mark). 0 also when another file stands at the name (it is not
// touched); otherwise the errno.
int completa_file(const vmx::Cartella& dest, const VoceGiornale& v) {
    if (!v.identita) return 0;
    const int fd = vmx::apri_regolare(dest.fd(), percorso_std(v.nome), O_RDWR);
    if (fd < 0) return errno == ENOENT || errno == ELOOP || errno == EINVAL ? 0 : errno;
    struct stat st {};
    int e = ::fstat(fd, &st) == 0 ? 0 : errno;
    const quint64 identita = senza_segno_di_ripristino(*v.identita);
    if (e == 0 && quint64(st.st_dev) == v.nuovo.dispositivo && quint64(st.st_ino) == v.nuovo.inode &&
        identita_in(fd).di_ripristino())
        e = scrivi_identita(fd, std::uint32_t(identita >> 32), std::uint32_t(identita));
    ::close(fd);
    return e;
}

// The last step for every database the swap `voci` brought; false with `motivo` naming the first that failed.
bool completa_file_portati(const vmx::Cartella& dest, const std::vector<VoceGiornale>& voci,
                           QString& motivo) {
    for (const VoceGiornale& v : voci) {
        if (v.tipo == 'R') continue;
        if (const int e = completa_file(dest, v)) {
            motivo = nome_visibile(v.nome) + ": " + motivo_di_sistema(e);
            return false;
        }
    }
    return true;
}

// The databases of `dest` that carry a restore's identity.
QStringList non_finiti(const vmx::Cartella& dest) {
    QStringList nomi;
    std::vector<std::string> voci;
    vmx::voci_cartella(dest.fd(), voci);
    // Only a restore of the office brings a mark: on a file anyone else made,
    // or could write, it is anybody's word.
    const vmx::Ufficio u = vmx::ufficio_della_cartella(dest.fd());
    for (const std::string& v : voci) {
        const QString nome = QFile::decodeName(QByteArray::fromStdString(v));
        if (!e_database_restore(nome)) continue;
        const int fd = vmx::apri_regolare(dest.fd(), v);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && u.dell_ufficio(st) && identita_in(fd).di_ripristino())
            nomi << nome_visibile(nome);
        ::close(fd);
    }
    nomi.sort();
    return nomi;
}

// The staging folders earlier restores of the office left in `dest`, by
// name: set aside by the program, or moved under another name (by another
// account) and still carrying their identity. Not one being made at this moment.
QStringList rimaste(const vmx::Cartella& dest) {
    static const QRegularExpression nome("^" + QRegularExpression::escape(AppoggioRipristino::NOME) +
                                         "-scartato(-[0-9a-f]+)?$");
    QStringList trovate = AppoggioRipristino::altrove(dest);
    const vmx::Ufficio u = vmx::ufficio_della_cartella(dest.fd());
    std::vector<std::string> voci;
    vmx::voci_cartella(dest.fd(), voci);
    for (const std::string& v : voci) {
        const QString n = QFile::decodeName(QByteArray::fromStdString(v));
        struct stat st {};
        if (nome.match(n).hasMatch() && vmx::tipo_voce(dest.fd(), v, &st) == vmx::TipoVoce::Cartella &&
            u.ha_fatto(st))
            trovate << n;
    }
    trovate.removeDuplicates();
    std::sort(trovate.begin(), trovate.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return trovate;
}

// What a staging folder left in `dest` (`nome`: set aside, or moved under
// another name) holds that nothing else does: the files of before in its
// "vecchi" that are missing from the data folder, stand replaced there by
// what the office did not make, or by a file of a restore not finished
// (`copie`), and what stands in the data folder in their place, grouped
// (`detto`). Empty when the folder holds only copies.
struct SoleCopie {
    QStringList copie, detto;
};
SoleCopie sole_copie(const vmx::Cartella& dest, const vmx::Ufficio& u, const QString& nome) {
    const vmx::Cartella c(dest, percorso_std(nome));
    const vmx::Cartella vecchi(c, VECCHI);
    std::vector<std::string> voci;
    if (!vecchi.aperta() || !vmx::voci_cartella(vecchi.fd(), voci)) return {};
    std::sort(voci.begin(), voci.end());
    // Grouped by what stands in the data folder, so that the message stays short.
    SoleCopie sole;
    std::vector<std::pair<QString, QStringList>> stato; // (singular, plural) said of the names
    const auto conta = [&](const QString& n, const QString& uno, const QString& piu) {
        sole.copie << n;
        const QString chiave = uno + "|" + piu;
        auto it = std::find_if(stato.begin(), stato.end(), [&](const auto& p) { return p.first == chiave; });
        if (it == stato.end()) it = stato.insert(stato.end(), {chiave, {}});
        it->second << n;
    };
    for (const std::string& v : voci) {
        const QString n = nome_visibile(QFile::decodeName(QByteArray::fromStdString(v)));
        if (n.endsWith(QLatin1String("-journal")) ||
            vmx::tipo_voce(vecchi.fd(), v) != vmx::TipoVoce::Regolare)
            continue;
        struct stat st {};
        const vmx::TipoVoce t = vmx::tipo_voce(dest.fd(), v, &st);
        if (t == vmx::TipoVoce::Assente) {
            conta(n, "manca", "mancano");
        } else if (t != vmx::TipoVoce::Regolare) {
            const QString cosa =
                t == vmx::TipoVoce::Errore ? QStringLiteral("illeggibile") : vmx::natura_voce(st);
            conta(n, "è " + cosa, "sono " + cosa);
        } else if (!u.ha_fatto(st)) {
            conta(n, "è dell'utente " + per_nome(st.st_uid), "sono dell'utente " + per_nome(st.st_uid));
        } else if (e_database_restore(n)) {
            const int fd = vmx::apri_regolare(dest.fd(), v);
            if (fd >= 0 && identita_in(fd).di_ripristino()) conta(n, "è del backup", "sono del backup");
            if (fd >= 0) ::close(fd);
        }
    }
    for (const auto& [chiave, nomi] : stato)
        sole.detto << nomi.join(", ") + " " +
                          chiave.section('|', nomi.size() == 1 ? 0 : 1, nomi.size() == 1 ? 0 : 1);
    return sole;
}

// The sentences of a staging folder holding the only copies of files of
// before: which, what stands in their place, and that it must stay.
QString testo_sole_copie(const SoleCopie& sole) {
    return "Nella sua " + QString(VECCHI) +
           " sono le sole copie dei file di prima: " + sole.copie.join(", ") + ". Nella cartella dei dati " +
           sole.detto.join("; ") +
           ". Non va tolta: si rimettano quei file al loro posto, o si rifaccia il ripristino.";
}

// What a start says of the databases of a restore not finished, when no
// staging folder of its own accounts for them, in one box (one paragraph,
// which fits it): the restore to be made again, what came from the backup,
// and where its staging folder is now and what only it holds (`descritta`
// gets that folder's name, so that it is not named again).
QString testo_non_finiti(const vmx::Cartella& dest, const vmx::Ufficio& u, const QString& cartella,
                         const QStringList& nomi, QString& descritta) {
    const QStringList altrove = AppoggioRipristino::altrove(dest);
    const QString testa = "Ripristino degli archivi non terminato: va rifatto. ";
    const QString dal_backup = "Cartella: " + nel_testo(cartella) + ". Dal backup: " + nomi.join(", ") + ". ";
    if (altrove.isEmpty())
        return testa + dal_backup +
               "Gli altri file possono essere quelli di prima, e qualcuno mancare. La cartella di lavoro del "
               "ripristino, con i file di prima, non è al suo posto e non si trova nella cartella dei dati.";
    descritta = altrove.first();
    const QString dove = "La cartella di lavoro del ripristino non è al suo posto: ora è " +
                         nativo(cartella + descritta) + ". ";
    // What its "vecchi" alone holds says also what the data folder holds of the backup.
    if (const SoleCopie sole = sole_copie(dest, u, descritta); !sole.copie.isEmpty())
        return testa + dove + testo_sole_copie(sole);
    return testa + dal_backup + dove + "I file di prima tolti dalla cartella sono nella sua " +
           QString(VECCHI) + ".";
}

// Sets the staging folder aside, as it is, and says so in two messages: the
// folder and why, then what is known of its files.
QStringList messo_da_parte(const vmx::Cartella& dest, const QString& cartella, const AppoggioRipristino& a,
                           const QString& motivo, const QuadroSostituzione* q = nullptr,
                           bool completata = false) {
    const QString dove = a.metti_da_parte(dest);
    const QString cr(QChar(13));
    const QStringList segnati = q ? QStringList{} : non_finiti(dest);
    if (dove.isEmpty()) {
        // Moved away meanwhile (by an account that may rename entries of the
        // folder): its files of before are where it is now, not at its name.
        struct stat st {};
        const bool al_suo_posto =
            vmx::tipo_voce(dest.fd(), percorso_std(a.nome()), &st) == vmx::TipoVoce::Cartella &&
            a.cartella().aperta() && vmx::stessa_voce(st, a.cartella().identita());
        const QString ora = al_suo_posto ? QString() : a.dove_si_trova();
        if (!ora.isEmpty())
            return {"Cartella di lavoro del ripristino spostata da un altro utente: ora è " + nativo(ora) +
                        cr + "Motivo: " + motivo,
                    stato_dei_file(q, completata, ora, a.nomi_vecchi(), segnati)};
    }
    const QString percorso = cartella + (dove.isEmpty() ? a.nome() : dove);
    return {(dove.isEmpty() ? QStringLiteral("Cartella di lavoro del ripristino non usata (non si è potuta "
                                             "mettere da parte): ")
                            : QStringLiteral("Cartella di lavoro del ripristino messa da parte: ")) +
                nativo(percorso) + cr + "Motivo: " + motivo,
            stato_dei_file(q, completata, dove.isEmpty() ? a.nome() : dove, a.nomi_vecchi(), segnati)};
}

// Clears a staging folder whose swap is complete (`completata`) or was never
// applied; one holding anything a restore does not make there is set aside,
// as it is, and said so.
QStringList ripulita(const vmx::Cartella& dest, const QString& cartella, const AppoggioRipristino& a,
                     const QuadroSostituzione* q, bool completata) {
    QString motivo;
    if (a.rimuovi(dest, ammessa_nel_giornale(cartella), motivo)) return {};
    return messo_da_parte(dest, cartella, a, motivo, q, completata);
}

// What a start did of a swap a crash interrupted, named: undone, the files
// of the backup it took out of the folder and those of before it put back;
// complete, the files of the backup the folder holds and those of before it
// removed.
QString testo_sistemato(const QString& cartella, const QuadroSostituzione& q, bool completata) {
    QStringList del_backup, di_prima;
    for (const auto& p : q.passi) {
        if ((completata || p.fase == 2) && p.voce->tipo != 'R') del_backup << nome_visibile(p.voce->nome);
        if ((completata || p.fase >= 1) && p.voce->tipo != 'N') di_prima << nome_visibile(p.voce->nome);
    }
    if (del_backup.isEmpty() && di_prima.isEmpty()) return {};
    // One paragraph, which fits the box.
    const auto riga = [](const char* testo, const QStringList& nomi) {
        return nomi.isEmpty() ? QString() : QString(" ") + testo + nomi.join(", ") + ".";
    };
    if (completata)
        return "Ripristino interrotto portato a termine: i file della cartella vengono dal backup. "
               "Cartella: " +
               nel_testo(cartella) + "." + riga("Dal backup: ", del_backup) +
               riga("Tolti i file di prima: ", di_prima);
    return "Ripristino interrotto annullato: i file della cartella sono di nuovo quelli di prima. "
           "Cartella: " +
           nel_testo(cartella) + "." + riga("Tolti i file del backup: ", del_backup) +
           riga("Rimessi i file di prima: ", di_prima);
}

// Whether this account may change a file by the permissions its owner gave
// (never by an administrator's privilege). Another account's file it may
// not change is that account's to remove or replace, not the restore's.
bool concesso_a_questo_utente(const struct stat& st) {
    return vmx::concesso_dai_permessi(::geteuid(), st);
}

// Why this account cannot settle the office's staging folder `a` of `dest`
// (another account of the office left it, where this one cannot write the
// office's files, or cannot move that account's files or its folder: a
// folder with the sticky bit), the swap `voci` (when known) undone or
// completed; empty when it can. Judged by the mode bits before anything is
// moved, so that a settling is never left half-way for want of a permission.
QString non_sistemabile(const vmx::Cartella& dest, const AppoggioRipristino& a,
                        const std::vector<VoceGiornale>& voci, bool completata) {
    if (!a.ufficio().questo_account()) return "questo utente non può scrivere gli archivi della cartella";
    if (a.stato() == AppoggioRipristino::Stato::Chiusa)
        return "questo utente non può aprire la cartella di lavoro del ripristino";
    const struct stat& d = dest.identita();
    const auto sticky = [&d](const struct stat& voce) {
        return !vmx::questo_puo_togliere(d, voce) ? "nella cartella, con lo sticky bit, solo " +
                                                        per_nome(voce.st_uid) + " può spostare i suoi file"
                                                  : QString();
    };
    if (const QString no = sticky(a.cartella().identita()); !no.isEmpty()) return no;
    // Only the files the journal recorded are ever moved: what another put at a name stays as it stands.
    const auto registrato = [](const struct stat& st, const Impronta& i) {
        return i.valida() && quint64(st.st_dev) == i.dispositivo && quint64(st.st_ino) == i.inode;
    };
    for (const VoceGiornale& v : voci) {
        struct stat st {};
        if (v.tipo == 'R' ||
            vmx::tipo_voce(dest.fd(), percorso_std(v.nome), &st) != vmx::TipoVoce::Regolare ||
            !(registrato(st, v.vecchio) || registrato(st, v.nuovo)))
            continue;
        if (!completata) {
            if (const QString no = sticky(st); !no.isEmpty()) return no;
        } else if (::geteuid() != 0 && !concesso_a_questo_utente(st)) {
            return nome_visibile(v.nome) + " è dell'utente " + per_nome(st.st_uid) +
                   ", che non ha dato a questo utente il permesso di modificarlo";
        }
    }
    return {};
}

// What a start says of a restore another account of the office left and
// this one cannot settle: whose it is, why, who settles it, and the
// databases no workstation opens meanwhile (one paragraph, which fits the box).
QString testo_attesa(const QString& cartella, const AppoggioRipristino& a, const QString& perche,
                     const std::vector<VoceGiornale>& voci) {
    QStringList nomi;
    for (const VoceGiornale& v : voci)
        if (v.tipo != 'R' && e_database_restore(v.nome)) nomi << nome_visibile(v.nome);
    const QString chi = per_nome(a.proprietario());
    // This account's own restore that it cannot settle waits for nothing it could do itself.
    const QString chi_sistema =
        a.proprietario() == ::geteuid()
            ? QStringLiteral("Lo può sistemare l'amministratore del sistema. ")
            : "Lo sistemerà il prossimo avvio del programma dell'utente " + chi + ", o dell'amministratore. ";
    return "Ripristino interrotto dell'utente " + chi + ": " + nativo(cartella + a.nome()) +
           ". Non lo si può sistemare da qui: " + perche + ". " + chi_sistema +
           // A folder this account cannot read keeps every database shut, since its
           // journal cannot say which; one without a journal, none.
           (a.stato() == AppoggioRipristino::Stato::Chiusa
                ? QStringLiteral("Fino ad allora non si aprono gli archivi della cartella.")
            : nomi.isEmpty() ? QStringLiteral("Nessun archivio resta chiuso.")
                             : "Fino ad allora non si aprono: " + nomi.join(", ") + ".");
}

// A staging folder of the office this account cannot settle, waited for:
// said (testo_attesa), its files noted in `detti` as named.
QStringList attendi(const QString& cartella, const AppoggioRipristino& a, const QString& perche,
                    const std::vector<VoceGiornale>& voci, QStringList* detti, bool* in_attesa) {
    if (in_attesa) *in_attesa = true;
    for (const VoceGiornale& v : voci)
        if (detti) *detti << nome_visibile(v.nome);
    return {testo_attesa(cartella, a, perche, voci)};
}

// The entries of the staging folder's journal, when the folder is the
// program's and its journal one to act on; none otherwise.
std::vector<VoceGiornale> voci_valide(const AppoggioRipristino& a, const QString& cartella) {
    std::vector<VoceGiornale> voci;
    QString motivo;
    if (a.stato() != AppoggioRipristino::Stato::DelProgramma ||
        a.leggi_giornale(voci, motivo, ammessa_nel_giornale(cartella)) !=
            AppoggioRipristino::Giornale::Valido)
        voci.clear();
    return voci;
}

// Settles what a crash left in the staging folder of `dest` (the caller holds
// the folder's restore lock): a swap marked complete stays (its files given
// their last step), one left half-way is undone, and the folder goes. Each
// file is acted on only where it is the one the journal recorded and stands
// where the journal's renames leave it; a journal that is not this
// folder's, names what a restore does not bring, or does not match the
// files, is set aside with its folder and nothing is done from it; anything
// at the name that is not the office's folder is left alone. A folder any
// account of the office left is settled as this account's own; one this
// account cannot settle (`in_attesa`) is left for one that can, and said.
// The messages say what was set aside, left alone or waited for, and why,
// and which files an undo took out and put back or a completion left and
// removed; `detti` gets the files a message names (so that no later message
// of the start names them otherwise).
QStringList sistema_appoggio(const vmx::Cartella& dest, const QString& cartella, QStringList* detti,
                             bool* in_attesa);
QStringList sistema_ripristino_interrotto(const vmx::Cartella& dest, const QString& cartella,
                                          QStringList* detti = nullptr, bool* in_attesa = nullptr) {
    // What a start killed on its last steps did, and could not say.
    QStringList avvisi = AppoggioRipristino::togli_lasciate(dest);
    // What stands at the staging folder's name and is not the program's is
    // said, whether or not a restore works under the other name.
    if (const AppoggioRipristino n = AppoggioRipristino::al_nome(dest);
        n.stato() == AppoggioRipristino::Stato::Estraneo)
        avvisi << avviso_estraneo(dest, cartella, n);
    return avvisi + sistema_appoggio(dest, cartella, detti, in_attesa);
}

QStringList sistema_appoggio(const vmx::Cartella& dest, const QString& cartella, QStringList* detti,
                             bool* in_attesa) {
    const AppoggioRipristino a = AppoggioRipristino::esamina(dest);
    const auto attesa = [&](const QString& perche, const std::vector<VoceGiornale>& voci) {
        return attendi(cartella, a, perche, voci, detti, in_attesa);
    };
    switch (a.stato()) {
    case AppoggioRipristino::Stato::Assente:
        return {};
    case AppoggioRipristino::Stato::Estraneo: // said above
        return {};
    case AppoggioRipristino::Stato::Chiusa:
        return attesa(non_sistemabile(dest, a, {}, false), {});
    case AppoggioRipristino::Stato::Dubbio:
        if (const QString no = non_sistemabile(dest, a, {}, false); !no.isEmpty()) return attesa(no, {});
        if (detti) *detti += non_finiti(dest);
        return messo_da_parte(dest, cartella, a, a.motivo());
    case AppoggioRipristino::Stato::DelProgramma:
        break;
    }
    std::vector<VoceGiornale> voci;
    QString motivo;
    // Once settled, the folder holds the backup's files (complete) or none (undone).
    static const QuadroSostituzione sistemata;
    const AppoggioRipristino::Giornale g = a.leggi_giornale(voci, motivo, ammessa_nel_giornale(cartella));
    if (g != AppoggioRipristino::Giornale::Valido) voci.clear();
    const bool completata = a.completato();
    if (const QString no = non_sistemabile(dest, a, voci, completata); !no.isEmpty()) return attesa(no, voci);
    // Settled by a start killed before it said so: said now.
    const QString esito = a.esito();
    switch (g) {
    case AppoggioRipristino::Giornale::Assente:
        // The swap never began, or was settled (what it became, only its mark still tells).
        if (!completata) a.togli_copia(dest, COPIA_REGISTRO);
        return (esito.isEmpty() ? QStringList{} : QStringList{esito}) +
               ripulita(dest, cartella, a, completata ? &sistemata : nullptr, true);
    case AppoggioRipristino::Giornale::Scartato:
        // Its boxes say what came from the backup: the start says it no more.
        if (detti) *detti += non_finiti(dest);
        return messo_da_parte(dest, cartella, a, "il giornale " + motivo);
    case AppoggioRipristino::Giornale::Valido:
        break;
    }
    const QuadroSostituzione q = a.esamina_sostituzione(dest, voci, completata);
    if (!q.coerente) {
        if (detti) *detti += q.dal_backup + q.mancanti + q.diversi;
        return messo_da_parte(dest, cartella, a, q.motivo, &q, completata);
    }
    // What it will say, on the disk before anything is done: a start killed
    // on the way leaves it to the next one, which finds the files already
    // settled and could not tell it otherwise.
    QString detto = esito;
    if (detto.isEmpty() && !(detto = testo_sistemato(cartella, q, completata)).isEmpty())
        a.segna_esito(detto);
    const bool fatto = completata ? completa_file_portati(dest, voci, motivo) : a.annulla(dest, q, motivo);
    if (!fatto) {
        // The journal stays: the next start looks at the files again.
        return {(completata ? QStringLiteral("Ripristino interrotto non ancora completato")
                            : QStringLiteral("Ripristino interrotto non ancora annullato")) +
                QChar(13) + "Cartella: " + nativo(cartella + a.nome()) + QChar(13) + "Motivo: " + motivo +
                QChar(13) + "Il programma riproverà al prossimo avvio."};
    }
    QStringList avvisi;
    if (!detto.isEmpty()) avvisi << detto;
    // Undone, the restore changed nothing: its copy of the registry goes too.
    if (!completata) a.togli_copia(dest, COPIA_REGISTRO);
    return avvisi + ripulita(dest, cartella, a, &sistemata, completata);
}

// Without the folder's restore lock (a folder this account cannot write)
// nothing is settled here: a staging folder of the office is waited for,
// said as sistema_ripristino_interrotto says it.
QStringList attesa_senza_blocco(const vmx::Cartella& dest, const QString& cartella, QStringList& detti,
                                bool& in_attesa) {
    const AppoggioRipristino a = AppoggioRipristino::esamina(dest);
    if (a.stato() == AppoggioRipristino::Stato::Assente || a.stato() == AppoggioRipristino::Stato::Estraneo)
        return {};
    const std::vector<VoceGiornale> voci = voci_valide(a, cartella);
    QString perche = non_sistemabile(dest, a, voci,
                                     a.stato() == AppoggioRipristino::Stato::DelProgramma && a.completato());
    if (perche.isEmpty()) perche = "il file dei blocchi della cartella, vmx.lck, non si può usare";
    return attendi(cartella, a, perche, voci, &detti, &in_attesa);
}

// A file the swap moves, as it was found: the entry each rename must move.
struct Spostamento {
    struct stat vecchio {};
    struct stat nuovo {};
};

// Why the restore leaves the file `st` of the folder `dest` as it is, after
// the name of its owner: a file made by an account outside the office
// (never used, moved or removed), or an account's file this account may not
// change, or may not move (in a folder with the sticky bit only its owner
// or the folder's may); empty when it may replace it.
QString perche_lasciato(const vmx::Cartella& dest, const vmx::Ufficio& u, const struct stat& st) {
    if (!u.ha_fatto(st)) return QStringLiteral(", che non può scrivere gli archivi della cartella");
    if (!concesso_a_questo_utente(st))
        return QStringLiteral(", che non ha dato a questo utente il permesso di modificarlo");
    if (vmx::di_altri(st) && (dest.identita().st_mode & S_ISVTX) && vmx::di_altri(dest.identita()))
        return QStringLiteral(" in una cartella con lo sticky bit, dove solo quell'utente può spostarlo");
    return {};
}

// The same of the file at `nome`, said whole: whose it is, why, and who can
// remove it, as the folder's mode allows.
QString lasciato_al_proprietario(const vmx::Cartella& dest, const vmx::Ufficio& u, const QString& nome,
                                 const struct stat& st) {
    const QString perche = perche_lasciato(dest, u, st);
    if (perche.isEmpty()) return {};
    return nome_visibile(nome) + ": è dell'utente " + per_nome(st.st_uid) + perche +
           ": il ripristino lo lascia com'è e non lo sostituisce. " +
           QString::fromStdString(vmx::chi_puo_togliere(dest.identita(), st)) +
           " Tolto il file, si rifaccia il ripristino.";
}

// Why the restore in place makes no copy of the registry: what stands at
// its name is left as it is (another account's file it may not replace, a
// link, a folder …), said with its owner and who can remove it; empty when
// the copy is made as always.
QString copia_lasciata(const vmx::Cartella& dest, const vmx::Ufficio& u) {
    struct stat st {};
    const vmx::TipoVoce t = vmx::tipo_voce(dest.fd(), percorso_std(COPIA_REGISTRO), &st);
    QString cosa;
    if (t == vmx::TipoVoce::Regolare) {
        if (const QString perche = perche_lasciato(dest, u, st); !perche.isEmpty())
            cosa = "è dell'utente " + per_nome(st.st_uid) + perche;
    } else if (t != vmx::TipoVoce::Assente && t != vmx::TipoVoce::Errore) {
        cosa = "è " + QString(vmx::natura_voce(st)) + " dell'utente " + per_nome(st.st_uid);
    }
    if (cosa.isEmpty()) return {};
    return "Il ripristino è stato fatto senza la copia dell'elenco dei condomìni di prima: " +
           COPIA_REGISTRO + " " + cosa + ", e il programma lo lascia com'è. " +
           QString::fromStdString(vmx::chi_puo_togliere(dest.identita(), st)) +
           " Tolto, il prossimo ripristino farà la copia.";
}

// The journal of a swap: each file it moves recorded as it stands (the
// companion journal beside a database it replaces too), each database with
// the identity it had in the archive (`identita`). Another account's file
// this account may not change is never moved: the swap is not made. False
// with `errore`.
bool prepara_giornale(const vmx::Cartella& dest, const QString& cartella, const vmx::Cartella& nuovi,
                      const QStringList& nomi, const std::map<QString, quint64>& identita,
                      std::vector<VoceGiornale>& voci, std::vector<Spostamento>& spostamenti,
                      QString& errore) {
    const vmx::Ufficio u = vmx::ufficio_della_cartella(dest.fd());
    for (const QString& n : nomi) {
        struct stat st {};
        const vmx::TipoVoce t = vmx::tipo_voce(dest.fd(), percorso_std(n), &st);
        if (t != vmx::TipoVoce::Regolare && t != vmx::TipoVoce::Assente) {
            errore = n + ": " + come_non_regolare(t, st) +
                     ", non un file regolare della cartella: non si sostituisce";
            return false;
        }
        if (t == vmx::TipoVoce::Regolare && !(errore = lasciato_al_proprietario(dest, u, n, st)).isEmpty())
            return false;
        // What a crashed writer left in a replaced database's journal is rolled
        // back first, as any reader would: moved away, the journal would leave
        // the master journal that ties it to another database's looking unused.
        if (t == vmx::TipoVoce::Regolare && e_database_restore(n))
            vmx::VmxAnnullaGiornale(percorso_std(cartella + n));
        voci.push_back({t == vmx::TipoVoce::Regolare ? 'S' : 'N', n});
        if (const auto i = identita.find(n); i != identita.end()) voci.back().identita = i->second;
        // A journal still beside a database belongs to the old file: it goes with it.
        const QString giornale = n + "-journal";
        const vmx::TipoVoce tg = vmx::tipo_voce(dest.fd(), percorso_std(giornale), &st);
        if (tg == vmx::TipoVoce::Regolare &&
            !(errore = lasciato_al_proprietario(dest, u, giornale, st)).isEmpty())
            return false;
        if (tg == vmx::TipoVoce::Regolare) {
            voci.push_back({'R', giornale});
        } else if (tg != vmx::TipoVoce::Assente) {
            errore = giornale + ": " + come_non_regolare(tg, st) + ", non un file regolare della cartella";
            return false;
        }
    }
    // A file that replaces another takes its permissions (the read and write
    // bits, its owner's always), so that a group sharing the folder writes
    // it as before; recorded so.
    for (const VoceGiornale& v : voci) {
        if (v.tipo != 'S' || !errore.isEmpty()) continue;
        struct stat vecchio {};
        const int fd = vmx::tipo_voce(dest.fd(), percorso_std(v.nome), &vecchio) == vmx::TipoVoce::Regolare
                           ? vmx::apri_regolare(nuovi.fd(), percorso_std(v.nome))
                           : -1;
        if (fd < 0 || ::fchmod(fd, (vecchio.st_mode & 0666) | 0600) != 0)
            errore = nome_visibile(v.nome) + ": " + motivo_di_sistema(errno);
        if (fd >= 0) ::close(fd);
    }
    // Each file read whole for its digest: away from the window.
    spostamenti.resize(voci.size());
    esegui_in_disparte([&] {
        for (std::size_t i = 0; i < voci.size() && errore.isEmpty(); ++i) {
            VoceGiornale& v = voci[i];
            const std::string n = percorso_std(v.nome);
            if (v.tipo != 'R' &&
                (impronta_di(nuovi.fd(), n, v.nuovo, spostamenti[i].nuovo) != Trovato::File ||
                 v.nuovo.nomi != 1))
                errore = v.nome + ": il file estratto non è più quello controllato";
            else if (v.tipo != 'N' &&
                     impronta_di(dest.fd(), n, v.vecchio, spostamenti[i].vecchio) != Trovato::File)
                errore = v.nome + ": non si può leggere";
            else if (v.tipo != 'N')
                errore = lasciato_al_proprietario(dest, u, v.nome, spostamenti[i].vecchio);
        }
    });
    return errore.isEmpty();
}

// What stands at `nome` in `dest` in place of the file the swap moved or
// was about to move there, for the message: another account's file is named so.
QString cosa_sta_al_posto(const vmx::Cartella& dest, const QString& nome) {
    struct stat st {};
    const vmx::TipoVoce t = vmx::tipo_voce(dest.fd(), percorso_std(nome), &st);
    if (t == vmx::TipoVoce::Assente) return QStringLiteral("non c'è più");
    if (vmx::di_altri(st))
        return "al suo posto è stato messo un file dell'utente " + per_nome(st.st_uid) +
               ", che il ripristino lascia com'è";
    return "al suo posto è stato messo " +
           (t == vmx::TipoVoce::Regolare ? QStringLiteral("un altro file") : QString(vmx::natura_voce(st)));
}

// Swaps the staged files of `nuovi` into `dest` by renames, the replaced ones
// kept in the staging folder's "vecchi" until the last rename; the journal,
// written first, and every rename are on the disk before the swap is marked
// complete, and every file moved in is looked at again where it landed.
// Each rename moves only the file recorded. The files brought then get
// their last step. False with `errore`; `lasciato` when a failed swap could
// not be undone whole, its journal then kept for the next start, or its
// folder set aside now when the files no longer match it (`avvisi` says
// where); or when a complete swap's last step failed (the next start does it).
bool sostituisci(const vmx::Cartella& dest, const QString& cartella, const AppoggioRipristino& appoggio,
                 const vmx::Cartella& nuovi, const QStringList& nomi,
                 const std::map<QString, quint64>& identita, QString& errore, bool& lasciato, bool& annullato,
                 QStringList& avvisi) {
    std::vector<VoceGiornale> voci;
    std::vector<Spostamento> spostamenti;
    if (!prepara_giornale(dest, cartella, nuovi, nomi, identita, voci, spostamenti, errore)) return false;
    const vmx::Cartella vecchi = appoggio.crea_sottocartella(VECCHI, errore);
    if (!vecchi.aperta() || !appoggio.scrivi_giornale(voci, errore)) {
        errore = nativo(cartella) + errore;
        return false;
    }
    int rinomine = 0;
    // The name where another account put a file of its own, stopping the swap.
    QString altrui;
    const auto di_un_altro = [&](const QString& nome) {
        struct stat st {};
        if (altrui.isEmpty() &&
            vmx::tipo_voce(dest.fd(), percorso_std(nome), &st) != vmx::TipoVoce::Assente && vmx::di_altri(st))
            altrui = nome;
    };
    // One step of the swap; `e` its errno, `nella_cartella` whether it was at
    // the folder's name (another may have changed what stands there).
    const auto passo = [&](const QString& nome, int e, bool nella_cartella) {
        if (e != 0) {
            if ((e == ESTALE || e == EEXIST) && nella_cartella) di_un_altro(nome);
            errore = nome_visibile(nome) + ": " +
                     (e == ESTALE && nella_cartella
                          ? "è cambiato mentre il ripristino lo sostituiva: " + cosa_sta_al_posto(dest, nome)
                      : e == EEXIST && nella_cartella ? cosa_sta_al_posto(dest, nome)
                      : e == ESTALE ? QStringLiteral("è cambiato mentre il ripristino lo sostituiva")
                                    : motivo_di_sistema(e));
            return false;
        }
        if (dopo_rinomina_ripristino) dopo_rinomina_ripristino(++rinomine, nome);
        return true;
    };
    bool ok = true;
    for (std::size_t i = 0; i < voci.size() && ok; ++i) {
        const VoceGiornale& v = voci[i];
        const std::string n = percorso_std(v.nome);
        const Spostamento& s = spostamenti[i];
        if (v.tipo == 'R') {
            // A journal's name may stand empty: it is moved out.
            ok = passo(v.nome, vmx::sposta_voce(dest.fd(), n, vecchi.fd(), n, s.vecchio), true);
        } else if (v.tipo == 'N') {
            ok = passo(v.nome, vmx::sposta_voce(nuovi.fd(), n, dest.fd(), n, s.nuovo), true);
        } else {
            // The old file kept under a second name first, then the new one
            // put at its name in one step: nobody else can fill it meanwhile.
            bool scambiati = false;
            ok = passo(v.nome, vmx::collega_voce(dest.fd(), n, vecchi.fd(), n, s.vecchio), true) &&
                 passo(v.nome,
                       vmx::sostituisci_voce(nuovi.fd(), n, dest.fd(), n, s.nuovo, s.vecchio, scambiati),
                       true) &&
                 (!scambiati || passo(v.nome, vmx::togli_file(nuovi.fd(), n, s.vecchio), false));
        }
    }
    // Another account that can rename entries of the folder may have put a
    // file of its own where one was just moved in: the swap is not complete.
    for (std::size_t i = 0; i < voci.size() && ok; ++i) {
        struct stat st {};
        if (voci[i].tipo != 'R' &&
            !(vmx::tipo_voce(dest.fd(), percorso_std(voci[i].nome), &st) == vmx::TipoVoce::Regolare &&
              vmx::stessa_voce(st, spostamenti[i].nuovo))) {
            errore = nome_visibile(voci[i].nome) + ": appena ripristinato, " +
                     cosa_sta_al_posto(dest, voci[i].nome);
            di_un_altro(voci[i].nome);
            ok = false;
        }
    }
    // After a power cut, a mark of completion without its renames would keep half a swap.
    if (ok && !(vmx::sincronizza_cartella(dest.fd()) && vmx::sincronizza_cartella(vecchi.fd()) &&
                vmx::sincronizza_cartella(nuovi.fd()) && appoggio.segna_completato())) {
        errore = cartella + ": " + motivo_di_sistema(errno);
        ok = false;
    }
    if (ok) {
        if (passo_ripristino) passo_ripristino(QStringLiteral("completato"));
        QString motivo;
        if (completa_file_portati(dest, voci, motivo)) return true;
        lasciato = true;
        avvisi << "Ripristino effettuato ma non concluso" + QString(QChar(13)) +
                      "Cartella: " + nativo(cartella) + QChar(13) + "Motivo: " + motivo + QChar(13) +
                      "Il programma lo concluderà al prossimo avvio.";
        return true;
    }
    // Undone: nothing is left for another workstation to settle.
    QString perche;
    const QuadroSostituzione q = appoggio.esamina_sostituzione(dest, voci, false);
    // The file another account put at a name is its owner's to remove: who can, said.
    struct stat st_altrui {};
    const QString chi = !altrui.isEmpty() && vmx::tipo_voce(dest.fd(), percorso_std(altrui), &st_altrui) !=
                                                 vmx::TipoVoce::Assente
                            ? QString::fromStdString(vmx::chi_puo_togliere(dest.identita(), st_altrui))
                            : QString();
    if (appoggio.annulla(dest, q, perche) && appoggio.togli_giornale()) {
        // Nothing else changed.
        if (!chi.isEmpty()) {
            annullato = true;
            errore +=
                ". Il ripristino si è annullato da sé: gli altri file della cartella sono quelli di prima. " +
                chi + " Tolto il file, si rifaccia il ripristino.";
        }
        return false;
    }
    lasciato = true;
    if (!q.coerente) {
        // The files no longer match the journal: no later start can do more.
        avvisi += messo_da_parte(dest, cartella, appoggio, q.motivo, &q);
        errore += "; la sostituzione non si è potuta annullare" + (chi.isEmpty() ? QString() : ". " + chi);
        return false;
    }
    errore += "; la sostituzione non si è potuta annullare (" + perche +
              "): il programma la sistemerà al prossimo avvio";
    return false;
}

// ------------------------------------------------------------ reading the archive

// A readable archive: the one named, or its volumes copied into the staging
// folder's "volumi" (`volumi`, held open while the archive is read) and
// joined there. Empty after a failure (`errore`) or a cancel.
QString archivio_leggibile(const QString& archivio, const AppoggioRipristino& appoggio,
                           const QString& cartella_appoggio, vmx::Cartella& volumi,
                           const AvanzamentoRipristino& a, bool& annullato, QString& errore) {
    std::vector<VoceZip> voci;
    if (QString motivo; !file_regolare(archivio, motivo)) {
        errore = archivio + ": " + (motivo.isEmpty() ? QStringLiteral("non è un file") : motivo);
        return {};
    }
    QString motivo;
    const int esito = elenca_zip(archivio, voci, &motivo);
    if (esito == 0) return archivio;
    if (esito != -1) {
        errore = archivio + ": " + motivo;
        return {};
    }
    const auto chiedi = [&](int codice, int sotto, int disco, int dischi) {
        return sul_thread_principale(
            [&] { return a.messaggio ? int(a.messaggio(codice, sotto, disco, dischi)) : 1; });
    };
    const QFileInfo fi(archivio);
    const int dischi = volumi_zip(archivio);
    if (dischi < 2) {
        errore = archivio + ": l'indice dell'archivio su più dischi non è valido";
        return {};
    }
    volumi = appoggio.crea_sottocartella(VOLUMI, errore);
    if (!volumi.aperta()) return {};
    const QString dove = cartella_appoggio + "/" + VOLUMI;
    std::vector<std::string> copie;
    for (int d = 1; d <= dischi; ++d)
        copie.push_back(AppoggioRipristino::nome_volume(d));
    // The last volume is at hand (it was named); each other one is asked for
    // when it is not beside it.
    qint64 copiati = 0;
    bool spazio = false;
    if (motivo = copia_volume(archivio, volumi.fd(), copie.back(), dove, copiati, spazio);
        !motivo.isEmpty()) {
        errore = archivio + ": " + motivo;
        return {};
    }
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
        if (motivo = copia_volume(p, volumi.fd(), copie[std::size_t(d - 1)], dove, copiati, spazio);
            !motivo.isEmpty()) {
            if (!spazio) chiedi(13, 5, d, dischi);
            errore = p + ": " + motivo;
            return {};
        }
    }
    if (!unisci_volumi(volumi.fd(), copie, AppoggioRipristino::UNITO, motivo)) {
        errore = archivio + ": " + motivo;
        return {};
    }
    return QFile::decodeName(
        QByteArray::fromStdString(vmx::percorso_per_fd(volumi.fd(), AppoggioRipristino::UNITO)));
}

// The messages of a restore waited for, each said once in a process (by
// the start or by the first file it keeps shut): true the first time.
bool da_dire(const QString& testo) {
    static QSet<QString> detti;
    static std::mutex m;
    const std::lock_guard<std::mutex> l(m);
    if (detti.contains(testo)) return false;
    detti.insert(testo);
    return true;
}

// What the staging folder of `dest` holds for the database `nome`.
enum class Sistemazione {
    Niente,   // nothing to settle for it
    DaFare,   // a swap not settled (left half-way, or complete without its last step) that names it
    InAttesa, // one this account cannot settle (`attesa` says whose and why), or cannot read
};
Sistemazione da_sistemare(const vmx::Cartella& dest, const QString& cartella, const QString& nome,
                          QString* attesa = nullptr) {
    if (!AppoggioRipristino::forse_presente(dest)) return Sistemazione::Niente;
    const AppoggioRipristino a = AppoggioRipristino::esamina(dest);
    if (a.stato() == AppoggioRipristino::Stato::Chiusa) {
        // What it names is unknown here: every database of the folder waits.
        if (attesa) *attesa = testo_attesa(cartella, a, non_sistemabile(dest, a, {}, false), {});
        return Sistemazione::InAttesa;
    }
    const std::vector<VoceGiornale> voci = voci_valide(a, cartella);
    if (std::none_of(voci.begin(), voci.end(), [&](const VoceGiornale& v) { return v.nome == nome; }))
        return Sistemazione::Niente;
    if (const QString no = non_sistemabile(dest, a, voci, a.completato()); !no.isEmpty()) {
        if (attesa) *attesa = testo_attesa(cartella, a, no, voci);
        return Sistemazione::InAttesa;
    }
    return Sistemazione::DaFare;
}

// A restore killed half-way leaves its marks gone with its process: a
// workstation already running would attach the half-swapped files (or find
// one missing between its two renames), write, and see its work undone by
// the next start. So before any workstation attaches a database that such a
// swap names, the swap is settled, or waited for while another workstation
// settles it; one that another account of the office left where this one
// cannot settle it keeps the file shut (said once) until that account does.
// A live restore holds its databases for exclusive use, so none of them is
// ever attached under it.
std::int16_t prima_di_attaccare(const std::string& database) {
    if (ripristino_in_corso) return vmx::VMX_OK;
    const QString percorso = QFile::decodeName(QByteArray::fromStdString(database));
    const int barra = percorso.lastIndexOf('/');
    const QString cartella = barra < 0 ? QStringLiteral("./") : percorso.left(barra + 1);
    const vmx::Cartella dest = vmx::Cartella::seguendo(percorso_std(cartella));
    const QString nome = percorso.mid(barra + 1);
    if (!dest.aperta()) return vmx::VMX_OK;
    QString attesa;
    // Kept shut: the open's report says why (the start has said it once already).
    const auto aspetta = [&attesa, &database] {
        da_dire(attesa);
        rifiuta_prima_di_attaccare(database, attesa);
        return vmx::VMX_IN_USO;
    };
    // What the staging folder asks of this attach: nothing, a wait, or, for a swap to settle, `da_fare`.
    const auto guarda = [&](std::optional<std::int16_t> da_fare) -> std::optional<std::int16_t> {
        switch (da_sistemare(dest, cartella, nome, &attesa)) {
        case Sistemazione::Niente:
            return vmx::VMX_OK;
        case Sistemazione::InAttesa:
            return aspetta();
        case Sistemazione::DaFare:
            break;
        }
        return da_fare;
    };
    if (const std::optional<std::int16_t> st = guarda(std::nullopt)) return *st;
    BloccoRipristino blocco(cartella);
    if (blocco.prendi() != vmx::VMX_OK) return *guarda(vmx::VMX_OCCUPATO);
    // Said once the work under way returns to the user; a wait, by the open's report.
    bool in_attesa = false;
    QStringList avvisi = sistema_ripristino_interrotto(dest, cartella, nullptr, &in_attesa);
    // Waited for: its box is the last, said by the open's report.
    if (in_attesa && !avvisi.isEmpty()) attesa = avvisi.takeLast();
    for (const QString& t : avvisi) {
        // Another's entry at the staging folder's name is named once in a process (the start did).
        if (t.startsWith(INTESTAZIONE_ESTRANEO) && !da_dire(t)) continue;
        sul_thread_principale_poi([t] { messaggio(t, 48, titolo_avviso_ripristino(t)); });
    }
    if (in_attesa) return attesa.isEmpty() ? vmx::VMX_IN_USO : aspetta();
    return vmx::VMX_OK;
}

// Every workstation of the program does so, whatever window opens the file.
[[maybe_unused]] const bool prima_di_attaccare_impostato =
    (vmx::VmxImpostaPrimaDiAttaccare(prima_di_attaccare), true);

// Why a database of the archive did not pass its check, when the library
// gave no words: a WAL-mode year names its mode.
QString motivo_database(std::int16_t stato, int cartella_fd, const QString& nome) {
    // Bytes 18 and 19 of the header: 2 and 2 in WAL mode.
    const int fd = vmx::apri_regolare(cartella_fd, percorso_std(nome));
    char b[2] = {};
    const bool wal = fd >= 0 && ::pread(fd, b, 2, 18) == 2 && b[0] == 2 && b[1] == 2;
    if (fd >= 0) ::close(fd);
    if (wal) return "è in modalità WAL, che il programma non usa";
    return motivo_stato_archivio(stato);
}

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

bool RisultatoRipristino::cambiato() const {
    // Another's entry at the staging folder's name, named, changed nothing.
    return esito == EsitoRipristino::Effettuato || lasciato ||
           std::any_of(avvisi.begin(), avvisi.end(),
                       [](const QString& t) { return !t.startsWith(INTESTAZIONE_ESTRANEO); });
}

QString titolo_avviso_ripristino(const QString& avviso) {
    // What stands at the staging folder's name, another's, stops nothing: it is named, not an error.
    if (avviso.startsWith(INTESTAZIONE_ESTRANEO)) return QStringLiteral("File non usato dal ripristino");
    return TITOLO_RIPRISTINO;
}

QString rifiuto_ripristino(const QString& cartella_dati) {
    BloccoRipristino blocco(cartella_dati);
    // The restore's lock file is the first it would write: the user is told
    // of the folder it would replace.
    return rifiuto_sola_lettura(blocco.prendi(), true);
}

bool copia_registro(const QString& cartella_dati, QString* motivo, struct stat* scritto) {
    vmx::Immagine immagine;
    if (const std::int16_t st = vmx::VmxIstantanea(percorso_std(cartella_dati + "condo.ISD"), immagine)) {
        if (motivo) *motivo = "condo.ISD: non leggibile (errore n. " + QString::number(st) + ")";
        return false;
    }
    // A copy, not the registry a restore brought: a mark of a restore not
    // finished it carried would have every start call it so.
    togli_segno_di_ripristino(immagine.dati, std::size_t(immagine.dimensione));
    QString perche;
    if (scrivi_file_programma(cartella_dati + COPIA_REGISTRO,
                              QByteArray::fromRawData(reinterpret_cast<const char*>(immagine.dati),
                                                      qsizetype(immagine.dimensione)),
                              &perche, scritto))
        return true;
    if (motivo) *motivo = COPIA_REGISTRO + ": " + perche;
    return false;
}

namespace {

// The restore's work in its staging folder `appoggio`, from the extraction to
// the swap; `r.lasciato` when a failed swap could not be undone.
void nell_appoggio(const OpzioniRipristino& o, const AvanzamentoRipristino& a, const vmx::Cartella& dest,
                   const QString& cartella, bool sul_posto, bool con_blocchi,
                   const AppoggioRipristino& appoggio, RisultatoRipristino& r) {
    const QString percorso_appoggio = cartella + appoggio.nome();
    const vmx::Cartella nuovi = appoggio.crea_sottocartella(NUOVI, r.dettaglio);
    if (!nuovi.aperta()) {
        r.dettaglio = nativo(cartella + r.dettaglio);
        return;
    }

    // The archive: its volumes joined when it spans several disks.
    QString leggibile, errore;
    bool annullato = false;
    vmx::Cartella volumi;
    esegui_in_disparte([&] {
        leggibile = archivio_leggibile(o.archivio, appoggio, percorso_appoggio, volumi, a, annullato, errore);
    });
    if (leggibile.isEmpty()) {
        r.esito = annullato ? EsitoRipristino::Annullato : EsitoRipristino::NonEffettuato;
        r.dettaglio = errore;
        return;
    }
    std::vector<VoceZip> voci;
    if (elenca_zip(leggibile, voci, &errore) != 0) {
        r.dettaglio = o.archivio + ": " + errore;
        return;
    }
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
        // A device or a FIFO would come back as an empty file, wherever it lies.
        else if (!v.cartella && !v.natura.isEmpty())
            rifiuta(v.nome, v.natura + ", non un file");
        else if (viste.contains(v.nome))
            rifiuta(v.nome, "voce ripetuta");
        viste.insert(v.nome);
    }
    if (r.esito == EsitoRipristino::Rifiutato) return;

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
        return;
    }
    r.cartella_archivio = cartella_visibile(origine.cartella);
    prefisso = origine.cartella.isEmpty() ? QString() : origine.cartella + "/";

    // The entries stored under that folder's path.
    std::vector<std::pair<qint64, std::string>> da_estrarre;
    QStringList nomi;
    QSet<QString> nomi_minuscoli;
    qint64 occupato = 0;
    for (const auto& v : voci) {
        if (!v.nome.startsWith(prefisso)) continue;
        QString nome = v.nome.mid(prefisso.size());
        // The folders on the way to the data folder are no entries of it; a folder inside it is.
        if (v.cartella) {
            if (nome.endsWith('/')) nome.chop(1);
            if (!nome.isEmpty()) rifiuta(nome, "una cartella, non un file");
            continue;
        }
        if (nome.isEmpty() || nome.contains('/') || escluso_dal_ripristino(nome)) continue;
        // In place the registry copy just made stays, and the registry is kept unless asked for.
        if (sul_posto && (nome.compare(COPIA_REGISTRO, Qt::CaseInsensitive) == 0 ||
                          (!o.registro && nome.compare("condo.ISD", Qt::CaseInsensitive) == 0)))
            continue;
        // Two names of one file where letter case does not count (a shared folder).
        if (nomi_minuscoli.contains(nome.toLower())) {
            rifiuta(nome, "voce ripetuta");
            continue;
        }
        nomi_minuscoli.insert(nome.toLower());
        const bool testo = e_www(nome) || e_bk_dat(nome);
        if (const QString motivo = motivo_non_ripristinabile(nome, cartella); !motivo.isEmpty())
            rifiuta(nome, motivo);
        // Sizes are known before anything is extracted: an entry larger than
        // what an installation holds is refused first.
        const qint64 massimo = testo ? MASSIMO_TESTO : MASSIMO_DATABASE;
        occupato += v.dimensione;
        if (v.dimensione > massimo)
            rifiuta(nome, byte(v.dimensione) + ", più di quanto un file del programma possa contenere (" +
                              byte(massimo) + ")");
        nomi << nome;
        da_estrarre.push_back({v.indice, percorso_std(nome)});
    }
    if (r.esito == EsitoRipristino::Rifiutato) return;
    if (nomi.isEmpty()) return;
    // All of them are extracted before the swap: their sum must fit.
    if (const qint64 libero = spazio_libero(appoggio.cartella().fd(), percorso_appoggio);
        libero >= 0 && occupato > libero) {
        r.dettaglio = nativo(cartella) + ": i file da ripristinare occupano " + byte(occupato) +
                      " in tutto, più dello spazio libero sul disco (" + byte(libero) + ")";
        return;
    }

    // Nothing is replaced under a workstation that has it open.
    QStringList database;
    for (const QString& n : nomi)
        if (e_database_restore(n)) database << cartella + n;
    UsoEsclusivo esclusivi;
    if (con_blocchi && !esclusivi.prendi(database)) {
        if (!esclusivi.negato().isEmpty()) {
            r.dettaglio = esclusivi.negato();
            return;
        }
        r.esito = EsitoRipristino::InUso;
        r.file = esclusivi.in_uso();
        return;
    }

    bool estratti = false;
    QStringList danneggiati;
    esegui_in_disparte([&] {
        estratti = estrai_zip(leggibile, nuovi.fd(), da_estrarre, a.percentuale, errore);
        if (!estratti) return;
        if (dopo_estrazione_ripristino) dopo_estrazione_ripristino();
        for (const QString& n : nomi) {
            if (e_www(n) || e_bk_dat(n)) {
                const QString motivo = testo_non_valido(n, nuovi.fd());
                if (!motivo.isEmpty()) danneggiati << n + ": " + motivo;
                continue;
            }
            if (!e_database_restore(n)) continue;
            std::string testo;
            // Each must hold the catalogue and the files its name calls for: an
            // empty or cut entry reads as an empty database.
            const std::int16_t st = vmx::VmxVerificaDatabase(
                vmx::percorso_per_fd(nuovi.fd(), percorso_std(n)), file_del_database(n), testo);
            if (st != vmx::VMX_OK)
                danneggiati << n + ": " +
                                   (testo.empty() ? motivo_database(st, nuovi.fd(), n)
                                                  : QString::fromStdString(testo));
        }
    });
    if (!estratti) {
        r.dettaglio = errore;
        return;
    }
    if (!danneggiati.isEmpty()) {
        r.esito = EsitoRipristino::Danneggiato;
        r.file = danneggiati;
        return;
    }
    // Until its last step, every database brought carries the identity that says so.
    std::map<QString, quint64> identita;
    for (const QString& n : nomi) {
        if (!e_database_restore(n)) continue;
        const std::optional<quint64> prima = segna_non_finito(nuovi.fd(), n, r.dettaglio);
        if (!prima) {
            r.dettaglio = nativo(percorso_appoggio + "/" + NUOVI + "/") + r.dettaglio;
            return;
        }
        identita[n] = *prima;
    }
    if (!sostituisci(dest, cartella, appoggio, nuovi, nomi, identita, r.dettaglio, r.lasciato, r.annullato,
                     r.avvisi))
        return;
    r.esito = EsitoRipristino::Effettuato;
    r.ripristinati = nomi;
}

} // namespace

RisultatoRipristino ripristina(const OpzioniRipristino& o, const AvanzamentoRipristino& a) {
    RisultatoRipristino r;
    // The data folder named as another folder (by a link, "..", another
    // mount) is a restore in place, with its registry and its locks.
    const bool sul_posto = o.destinazione.isEmpty() || stessa_cartella(o.destinazione, o.cartella_dati);
    QString cartella = sul_posto ? o.cartella_dati : o.destinazione;
    if (!cartella.endsWith('/')) cartella += '/';
    ripristino_in_corso = true;
    struct FineRipristino {
        ~FineRipristino() { ripristino_in_corso = false; }
    } fine_ripristino;
    // The folder restored into, reached once: everything in it goes through this.
    const vmx::Cartella dest = vmx::Cartella::seguendo(percorso_std(cartella));
    if (!dest.aperta()) {
        r.dettaglio = nativo(cartella) + ": " + motivo_di_sistema(dest.errore());
        return r;
    }
    const bool con_blocchi = cartella_di_dati(dest);

    // One restore of a folder at a time, marked as such for the starts that
    // meet it; one left half-way by a crash is settled first.
    BloccoRipristino blocco(cartella);
    if (const std::int16_t st = blocco.prendi(); st != vmx::VMX_OK || !blocco.segna_ripristino()) {
        const int e = errno;
        if (blocco.ripristino_altrove()) r.esito = EsitoRipristino::AltroRipristino;
        r.dettaglio = blocco.ripristino_altrove()
                          ? nativo(cartella.size() > 1 ? cartella.chopped(1) : cartella)
                          : blocco_non_preso(dest, cartella, st, e, blocco.detentore());
        return r;
    }
    // What stands at the staging folder's name and is not the program's is
    // never used: the restore's folder takes another name.
    r.avvisi = sistema_ripristino_interrotto(dest, cartella);
    // Another's entry at the staging folder's name is named once in a process (the start did).
    r.avvisi.removeIf([](const QString& t) { return t.startsWith(INTESTAZIONE_ESTRANEO) && !da_dire(t); });
    const AppoggioRipristino appoggio = AppoggioRipristino::crea(dest, r.dettaglio);
    if (appoggio.stato() != AppoggioRipristino::Stato::DelProgramma) {
        r.dettaglio = nativo(cartella) + r.dettaglio;
        return r;
    }
    // The registry's copy, before anything is extracted: in place, recorded
    // in the staging folder, so that a restore the next start undoes takes
    // it away too, and without it nothing is extracted; into another folder,
    // which leaves the registry as it is, made where it can be. What stands
    // at its name that the restore leaves as it is (another account's,
    // made first where it can write) stops no restore: it is made without
    // the copy, and says so.
    struct stat copia {};
    QString senza_copia;
    if (sul_posto) r.senza_copia = copia_lasciata(dest, appoggio.ufficio());
    const bool copiato = r.senza_copia.isEmpty() && copia_registro(o.cartella_dati, &senza_copia, &copia);
    if (copiato && sul_posto) appoggio.segna_copia(copia);
    if (copiato || !sul_posto || !r.senza_copia.isEmpty())
        nell_appoggio(o, a, dest, cartella, sul_posto, con_blocchi, appoggio, r);
    else
        r.dettaglio = senza_copia;
    // A restore that changed nothing leaves no copy of the registry behind.
    if (copiato && !r.cambiato()) rimuovi_file_programma(o.cartella_dati + COPIA_REGISTRO, copia);
    // A swap that could not be undone stays for the next start; otherwise the
    // folder goes, or, holding what the restore does not make there, is set aside.
    if (!r.lasciato) {
        static const QuadroSostituzione niente;
        r.avvisi += ripulita(dest, cartella, appoggio, &niente, r.esito == EsitoRipristino::Effettuato);
    }
    return r;
}

// Whether a staging folder left in `dest` holds the only copies of files of before.
bool rimaste_sole_copie(const vmx::Cartella& dest, const vmx::Ufficio& u) {
    const QStringList lasciate = rimaste(dest);
    return std::any_of(lasciate.begin(), lasciate.end(),
                       [&](const QString& n) { return !sole_copie(dest, u, n).copie.isEmpty(); });
}

bool completa_ripristino_interrotto(const QString& cartella_arg, bool* da_rifare) {
    if (da_rifare) *da_rifare = false;
    QString cartella = cartella_arg;
    if (!cartella.endsWith('/')) cartella += '/';
    const vmx::Cartella dest = vmx::Cartella::seguendo(percorso_std(cartella));
    if (!dest.aperta()) return true;
    // Said at the end, after what this start sets aside itself.
    const QStringList gia_rimaste = rimaste(dest);
    QStringList avvisi, detti;
    bool in_attesa = false;
    QStringList segnati = non_finiti(dest);
    const bool trovato_ripristino =
        vmx::tipo_voce(dest.fd(), percorso_std(AppoggioRipristino::NOME)) != vmx::TipoVoce::Assente ||
        AppoggioRipristino::forse_presente(dest) || AppoggioRipristino::lasciate(dest) || !segnati.isEmpty();
    if (trovato_ripristino) {
        // A restore running at another workstation holds the lock: its folder
        // stays, it holds the files it replaces until it ends, and what it
        // brought carries its mark meanwhile. Another start settling the
        // folder is waited for. A folder where the lock cannot be taken at all
        // (one that cannot be written) has no restore running: its staging
        // folder waits for a start that can.
        BloccoRipristino blocco(cartella);
        const std::int16_t st = blocco.prendi();
        if (st == vmx::VMX_IN_USO) return false;
        if (st == vmx::VMX_OK) {
            avvisi = sistema_ripristino_interrotto(dest, cartella, &detti, &in_attesa);
            segnati = non_finiti(dest);
        } else {
            avvisi = attesa_senza_blocco(dest, cartella, detti, in_attesa);
        }
        // Nothing waits for the user while the lock is held.
    }
    const bool segnato = !segnati.isEmpty();
    // One account of the folder: a file a message has named is not named
    // otherwise by another; the marks of a restore waited for are its own.
    for (const QString& n : detti)
        segnati.removeAll(n);
    const vmx::Ufficio u = vmx::ufficio_della_cartella(dest.fd());
    QString descritta;
    if (!segnati.isEmpty() && !in_attesa) avvisi << testo_non_finiti(dest, u, cartella, segnati, descritta);
    // A staging folder left that holds the only copies of files of before is
    // named so, at every start; the others may go.
    QStringList percorsi;
    bool sole_rimaste = false;
    for (const QString& n : gia_rimaste) {
        if (n == descritta) continue;
        if (const SoleCopie sole = sole_copie(dest, u, n); !sole.copie.isEmpty()) {
            sole_rimaste = true;
            avvisi << "Cartella di lavoro di un ripristino non terminato: " + nativo(cartella + n) + ". " +
                          testo_sole_copie(sole);
        } else {
            percorsi << nativo(cartella + n);
        }
    }
    // From what was just found: the folder is walked again only where this
    // start may have set a staging folder aside, or taken one away.
    if (da_rifare) *da_rifare = segnato || (trovato_ripristino ? rimaste_sole_copie(dest, u) : sole_rimaste);
    if (!percorsi.isEmpty())
        avvisi << "Cartelle di lavoro di ripristini precedenti rimaste nella cartella dei dati:" +
                      QString(QChar(13)) + percorsi.join(", ") + QChar(13) +
                      "Contengono copie di file dei dati di quei ripristini: si possono togliere quando non "
                      "servono più.";
    // Said at every start; the files kept shut meanwhile do not say it again.
    for (const QString& t : avvisi) {
        da_dire(t);
        messaggio(t, 48, titolo_avviso_ripristino(t));
    }
    return true;
}

bool registro_in_attesa(const QString& cartella_arg) {
    QString cartella = cartella_arg;
    if (!cartella.endsWith('/')) cartella += '/';
    const vmx::Cartella dest = vmx::Cartella::seguendo(percorso_std(cartella));
    return dest.aperta() &&
           da_sistemare(dest, cartella, QStringLiteral("condo.ISD")) == Sistemazione::InAttesa;
}

QStringList database_di_ripristino_non_finito(const QString& cartella) {
    const vmx::Cartella dest = vmx::Cartella::seguendo(percorso_std(cartella));
    return dest.aperta() ? non_finiti(dest) : QStringList{};
}

std::function<void()> attesa_blocco_ripristino;

BloccoRipristino::BloccoRipristino(const QString& cartella_arg) {
    QString cartella = cartella_arg;
    if (!cartella.endsWith('/')) cartella += '/';
    cartella_ = cartella;
    // In any folder restored into, not only a data folder: two workstations
    // restoring into one other folder would each take the other's staging
    // folder for a crash's leftover.
    blocco_ = percorso_std(cartella + BLOCCO_RIPRISTINO);
    in_corso_ = percorso_std(cartella + RIPRISTINO_IN_CORSO);
}

BloccoRipristino::~BloccoRipristino() {
    rilascia();
}

std::int16_t BloccoRipristino::prendi() {
    if (preso_) return vmx::VMX_OK;
    altrove_ = false;
    detentore_.clear();
    // The program takes these marks only for writing, and only the office's
    // workstations can: a read lock there, or a lock of an account outside
    // the office, is no start, settling or restore of the program's. (A
    // folder without a registry, one restored into, knows no office.)
    // Looked up only when the lock is held: a free one, the usual case, needs no office.
    std::optional<vmx::Ufficio> ufficio;
    const auto del_programma = [&](const vmx::Detentore& d) {
        if (d.ofd) return false; // a lock of another program: the program takes process locks only
        if (!d.scrittura || !d.utente_noto) return d.scrittura;
        if (!ufficio) ufficio = vmx::ufficio_della_cartella(percorso_std(cartella_));
        return !ufficio->dal_registro || ufficio->comprende(d.utente);
    };
    QElapsedTimer attesa;
    attesa.start();
    for (;;) {
        const std::int16_t st = vmx::VmxEsclusivo(blocco_);
        if (st == vmx::VMX_OK) {
            preso_ = true;
            return st;
        }
        if (st != vmx::VMX_IN_USO) return st;
        // A restore is said at once; only the short work of a start is waited for.
        const vmx::Detentore corso = vmx::VmxDetentoreEsclusivo(in_corso_);
        if (corso.trovato && del_programma(corso)) {
            altrove_ = true;
            detentore_ = tenuto_da(corso);
            return vmx::VMX_IN_USO;
        }
        const vmx::Detentore chi = vmx::VmxDetentoreEsclusivo(blocco_);
        // (A restore's mark held here is no restore of the office's: see above.)
        if ((chi.trovato && !del_programma(chi)) || corso.trovato) {
            detentore_ = tenuto_da(chi.trovato && !del_programma(chi) ? chi : corso);
            return vmx::VMX_RECORD_BLOCCATO;
        }
        if (attesa.elapsed() >= vmx::VmxAttesa()) {
            detentore_ = tenuto_da(chi);
            return vmx::VMX_IN_USO;
        }
        if (attesa_blocco_ripristino) attesa_blocco_ripristino();
        QThread::msleep(20);
    }
}

bool BloccoRipristino::segna_ripristino() {
    if (segnato_) return true;
    segnato_ = preso_ && vmx::VmxEsclusivo(in_corso_) == vmx::VMX_OK;
    return segnato_;
}

void BloccoRipristino::rilascia() {
    if (segnato_) vmx::VmxRilasciaEsclusivo(in_corso_);
    if (preso_) vmx::VmxRilasciaEsclusivo(blocco_);
    segnato_ = preso_ = false;
}
