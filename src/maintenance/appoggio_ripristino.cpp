#include "appoggio_ripristino.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "file_utente.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_ufficio.h"

const QString AppoggioRipristino::NOME =
    QString::fromLatin1(vmx::NOME_APPOGGIO.data(), qsizetype(vmx::NOME_APPOGGIO.size()));
const char* const AppoggioRipristino::VECCHI = "vecchi";
const char* const AppoggioRipristino::NUOVI = "nuovi";
const char* const AppoggioRipristino::VOLUMI = "volumi";
const char* const AppoggioRipristino::UNITO = "unito.zip";
std::function<void(const QString&)> passo_ripristino;

namespace {

const char* const IDENTITA = vmx::NOME_IDENTITA_APPOGGIO;
const char* const GIORNALE = "giornale";
const char* const COMPLETATO = "completato";
const char* const COPIA = "copia";
const char* const ESITO = "esito";
// What a start says of a swap it settled: one box's text.
constexpr std::size_t MASSIMO_ESITO = 16 * 1024;
const std::string INTESTAZIONE_IDENTITA(vmx::INTESTAZIONE_APPOGGIO);
// Version 4 records the very file (device and inode) it moves and is tied to
// its folders; version 3 recorded a file's content only, so that a line
// added for a file the restore never brought could name it; version 2 named
// the files only.
const std::string INTESTAZIONE_GIORNALE = "VELMORA-RIPRISTINO 4 ";
const QByteArray INTESTAZIONI_PRECEDENTI[] = {"VELMORA-RIPRISTINO 2 ", "VELMORA-RIPRISTINO 3 "};
// A journal names each restored file once: far below this on any installation.
constexpr std::size_t MASSIMO_GIORNALE = std::size_t(16) << 20;

std::string nome_c(const QString& n) {
    return QFile::encodeName(n).toStdString();
}

QString nome_q(const std::string& n) {
    return QFile::decodeName(QByteArray::fromStdString(n));
}

// A name as a message can show it: control characters as "?".
QString visibile(QString nome) {
    for (QChar& c : nome)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
    return nome;
}

void passo(const QString& p) {
    if (passo_ripristino) passo_ripristino(p);
}

// Why an entry of the staging folder is not as the restore leaves it there
// (a folder, or a file with one name, made by an account of the office `u`,
// that no account outside it can write); empty when it is. A file brought
// in carries the permissions of the file it replaces (`permessi_del_file`):
// inside the folder, which only the office can enter, they open it to nobody else.
QString non_del_ripristino(const vmx::Ufficio& u, const struct stat& st, bool cartella,
                           bool permessi_del_file = false) {
    if (!u.ha_fatto(st))
        return "è dell'utente " + QString::fromStdString(vmx::nome_utente(st.st_uid)) +
               ", che non può scrivere gli archivi della cartella";
    if (cartella && !S_ISDIR(st.st_mode))
        return QString("è ") + (S_ISREG(st.st_mode) ? "un file" : vmx::natura_voce(st)) +
               ", non una cartella";
    if (!cartella && !S_ISREG(st.st_mode)) return QString("è ") + vmx::natura_voce(st) + ", non un file";
    if (!permessi_del_file && u.scrivibile_da_estranei(st))
        return QStringLiteral("può essere scritto da utenti che non scrivono gli archivi della cartella");
    if (!cartella && st.st_nlink != 1) return QString("è ") + vmx::NATURA_PIU_NOMI;
    return {};
}

// A hidden name the writer of the folder's small files makes and renames (left by a crash).
bool nome_provvisorio(const std::string& n) {
    static const QRegularExpression re(QStringLiteral(
        "^\\.(identita|giornale|completato|copia|esito)\\.[0-9]+-[0-9]+(-[0-9a-f]{12})?\\.tmp$"));
    return re.match(nome_q(n)).hasMatch();
}

// Whether `n` is the name one of the staging folder's own folders has
// while it is made and proven, before it takes its name.
bool sottocartella_in_prova(const std::string& n) {
    return vmx::nome_in_prova(n, AppoggioRipristino::VECCHI) ||
           vmx::nome_in_prova(n, AppoggioRipristino::NUOVI) ||
           vmx::nome_in_prova(n, AppoggioRipristino::VOLUMI);
}

// Whether the folder `n` of the folder open at `fd` holds nothing.
bool vuota(int fd, const std::string& n) {
    const vmx::Cartella madre = vmx::Cartella::adotta(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    const vmx::Cartella c(madre, n);
    std::vector<std::string> voci;
    return c.aperta() && vmx::voci_cartella(c.fd(), voci) && voci.empty();
}

// Why the entry `n` of the staging folder is not one the restore leaves
// there, naming it; empty when it is.
QString voce_estranea(const vmx::Ufficio& u, int fd, const std::string& n) {
    struct stat st {};
    if (::fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return visibile(nome_q(n)) + " non si può esaminare: " + motivo_di_sistema(errno);
    QString perche;
    if (n == IDENTITA || n == GIORNALE || n == COMPLETATO || n == COPIA || n == ESITO || nome_provvisorio(n))
        perche = non_del_ripristino(u, st, false);
    else if (n == AppoggioRipristino::VECCHI || n == AppoggioRipristino::NUOVI ||
             n == AppoggioRipristino::VOLUMI)
        perche = non_del_ripristino(u, st, true);
    // One of its folders a restore killed while making it left under the
    // name it has until then: empty, as it was made.
    else if (sottocartella_in_prova(n)) {
        perche = non_del_ripristino(u, st, true);
        if (perche.isEmpty() && !vuota(fd, n)) perche = QStringLiteral("non è vuota");
    } else {
        perche = QStringLiteral("non è un file che il ripristino vi lascia");
    }
    return perche.isEmpty() ? QString() : visibile(nome_q(n)) + " " + perche;
}

// Removes what stands at `n` in a folder of the restore's own (which no
// other account can write), never following a link; 0 or the errno.
int togli_voce(int fd, const std::string& n) {
    struct stat st {};
    if (::fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
    return S_ISDIR(st.st_mode) ? vmx::rimuovi_albero(fd, n) : vmx::togli_file(fd, n, st);
}

// Removes the empty folder `nome` of `dest` while it is still the folder `c`,
// both forced to the disk; false with errno.
bool togli_se_vuota(const vmx::Cartella& dest, const std::string& nome, const vmx::Cartella& c) {
    if (!vmx::sincronizza_cartella(c.fd())) return false;
    if (const int e = vmx::togli_cartella_vuota(dest.fd(), nome, c.identita())) {
        errno = e;
        return false;
    }
    return vmx::sincronizza_cartella(dest.fd());
}

// The name of a disk's copy in "volumi", as nome_volume gives it.
bool e_volume(const QString& nome) {
    bool numero = false;
    const int d = nome.section('-', 1).toInt(&numero);
    return numero && d > 0 && AppoggioRipristino::nome_volume(d) == nome_c(nome);
}

QByteArray testo_impronta(const Impronta& i) {
    return QByteArray::number(i.dimensione) + ':' + i.sha256 + ':' + QByteArray::number(i.uid) + ':' +
           QByteArray::number(i.modo, 8) + ':' + QByteArray::number(i.nomi) + ':' +
           QByteArray::number(i.dispositivo) + ':' + QByteArray::number(i.inode);
}

bool leggi_impronta(const QByteArray& t, Impronta& i) {
    const QList<QByteArray> c = t.split(':');
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,20}$"));
    static const QRegularExpression esa(QStringLiteral("^[0-9a-f]{64}$"));
    if (c.size() != 7 || !esa.match(QString::fromLatin1(c[1])).hasMatch()) return false;
    for (int k : {0, 2, 3, 4, 5, 6})
        if (!cifre.match(QString::fromLatin1(c[k])).hasMatch()) return false;
    bool ok[6];
    i.dimensione = c[0].toLongLong(&ok[0]);
    i.sha256 = c[1];
    i.uid = c[2].toUInt(&ok[1]);
    i.modo = c[3].toUInt(&ok[2], 8);
    i.nomi = c[4].toUInt(&ok[3]);
    i.dispositivo = c[5].toULongLong(&ok[4]);
    i.inode = c[6].toULongLong(&ok[5]);
    return std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && i.modo <= 07777;
}

// When an entry was made, where its disk records it (a birth time).
struct Nascita {
    bool nota = false;
    struct statx_timestamp t {};
};
Nascita nascita(int cartella_fd, const std::string& nome, const struct stat& atteso) {
    Nascita n;
    struct statx sx {};
    if (::statx(cartella_fd, nome.c_str(), AT_SYMLINK_NOFOLLOW | (nome.empty() ? AT_EMPTY_PATH : 0),
                STATX_BTIME | STATX_INO, &sx) == 0 &&
        (sx.stx_mask & STATX_BTIME) && sx.stx_ino == atteso.st_ino) {
        n.nota = true;
        n.t = sx.stx_btime;
    }
    return n;
}
bool prima(const Nascita& a, const Nascita& b) {
    return a.nota && b.nota && std::tie(a.t.tv_sec, a.t.tv_nsec) < std::tie(b.t.tv_sec, b.t.tv_nsec);
}

// The other name a staging folder with the identity `identita` takes.
std::string nome_alternativo(const std::string& identita) {
    return std::string(vmx::NOME_APPOGGIO) + "-" + identita.substr(0, vmx::CIFRE_NOME_APPOGGIO);
}

// Whether `v` is a name a staging folder has while it is made and proven,
// or once it has given up its name: ".ripristino.nuova-…", or the same of its other name.
bool appoggio_in_prova(const std::string& v) {
    const std::size_t altro = vmx::NOME_APPOGGIO.size() + 1 + vmx::CIFRE_NOME_APPOGGIO;
    return vmx::nome_in_prova(v, vmx::NOME_APPOGGIO) ||
           (v.size() > altro && v.starts_with(vmx::NOME_APPOGGIO) &&
            vmx::nome_di_appoggio(v.substr(0, altro)) && vmx::nome_in_prova(v, v.substr(0, altro)));
}

} // namespace

Trovato impronta_di(int cartella_fd, const std::string& nome, Impronta& i, struct stat& st) {
    i = {};
    switch (vmx::tipo_voce(cartella_fd, nome, &st)) {
    case vmx::TipoVoce::Assente:
        return Trovato::Assente;
    case vmx::TipoVoce::Regolare:
        break;
    default:
        return Trovato::Altro;
    }
    const int fd = vmx::apri_regolare(cartella_fd, nome);
    if (fd < 0) return errno == ENOENT ? Trovato::Assente : Trovato::Altro;
    Trovato esito = ::fstat(fd, &st) == 0 ? Trovato::File : Trovato::Altro;
    QCryptographicHash h(QCryptographicHash::Sha256);
    std::vector<char> blocco(1 << 20);
    qint64 letti = 0;
    while (esito == Trovato::File) {
        const ssize_t n = ::read(fd, blocco.data(), blocco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) esito = Trovato::Altro;
        if (n <= 0) break;
        h.addData(QByteArrayView(blocco.data(), n));
        letti += n;
    }
    ::close(fd);
    if (esito != Trovato::File) return esito;
    i.dimensione = letti;
    i.sha256 = h.result().toHex();
    i.uid = st.st_uid;
    i.modo = st.st_mode & 07777;
    i.nomi = uint(st.st_nlink);
    i.dispositivo = quint64(st.st_dev);
    i.inode = quint64(st.st_ino);
    return esito;
}

AppoggioRipristino AppoggioRipristino::esamina(const vmx::Cartella& dest) {
    AppoggioRipristino a = esamina_a(dest, nome_c(NOME));
    if (a.stato_ != Stato::Assente && a.stato_ != Stato::Estraneo) return a;
    std::vector<std::string> voci;
    vmx::voci_cartella(dest.fd(), voci);
    std::sort(voci.begin(), voci.end());
    for (const std::string& v : voci) {
        if (v == nome_c(NOME) || !vmx::nome_di_appoggio(v)) continue;
        // The one a restore named so: its name is its identity's. (One of
        // the office this account cannot open is taken at its word.)
        AppoggioRipristino altra = esamina_a(dest, v);
        if (altra.stato_ == Stato::Chiusa ||
            ((altra.stato_ == Stato::DelProgramma || altra.stato_ == Stato::Dubbio) &&
             nome_alternativo(altra.identita_) == v))
            return altra;
    }
    return a;
}

bool AppoggioRipristino::forse_presente(const vmx::Cartella& dest) {
    if (vmx::tipo_voce(dest.fd(), nome_c(NOME)) == vmx::TipoVoce::Cartella) return true;
    // Every attach of a database asks: the folder is read again only when
    // its entries have changed since (its modification time), as it was
    // before the reading.
    struct Letta {
        dev_t dispositivo = 0;
        ino_t inode = 0;
        struct timespec modifica {};
        bool presente = false;
    };
    static std::mutex m;
    static Letta ultima;
    struct stat st {};
    const bool nota = ::fstat(dest.fd(), &st) == 0;
    {
        const std::lock_guard<std::mutex> l(m);
        if (nota && ultima.inode != 0 && ultima.dispositivo == st.st_dev && ultima.inode == st.st_ino &&
            ultima.modifica.tv_sec == st.st_mtim.tv_sec && ultima.modifica.tv_nsec == st.st_mtim.tv_nsec)
            return ultima.presente;
    }
    std::vector<std::string> voci;
    vmx::voci_cartella(dest.fd(), voci);
    const bool presente =
        std::any_of(voci.begin(), voci.end(), [](const std::string& v) { return vmx::nome_di_appoggio(v); });
    if (nota) {
        const std::lock_guard<std::mutex> l(m);
        ultima = {st.st_dev, st.st_ino, st.st_mtim, presente};
    }
    return presente;
}

AppoggioRipristino AppoggioRipristino::esamina_a(const vmx::Cartella& dest, const std::string& nome) {
    AppoggioRipristino a;
    a.inode_destinazione_ = dest.identita().st_ino;
    a.nome_ = nome_q(nome);
    struct stat st {};
    switch (vmx::tipo_voce(dest.fd(), nome, &st)) {
    case vmx::TipoVoce::Assente:
        return a;
    case vmx::TipoVoce::Cartella:
        break;
    case vmx::TipoVoce::Link: {
        char meta[4096];
        const ssize_t n = ::readlinkat(dest.fd(), nome.c_str(), meta, sizeof meta - 1);
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "è un collegamento" +
                    (n > 0 ? " a " + QFile::decodeName(QByteArray(meta, int(n))) : QString()) +
                    ", non una cartella del programma";
        return a;
    }
    case vmx::TipoVoce::Regolare:
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "è un file, non una cartella del programma";
        return a;
    case vmx::TipoVoce::Altro:
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "non è una cartella (una FIFO, un dispositivo o un socket)";
        return a;
    case vmx::TipoVoce::Errore:
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "non si può esaminare: " + motivo_di_sistema(errno);
        return a;
    }
    a.stato_ = Stato::Estraneo;
    a.proprietario_ = st.st_uid;
    a.ufficio_ = vmx::ufficio_della_cartella(dest.fd());
    // A folder made by an account outside the office is never acted on,
    // whatever it holds: what it would have the program do, its owner could
    // not do itself.
    if (!a.ufficio_.ha_fatto(st)) {
        a.motivo_ = "è una cartella dell'utente " + QString::fromStdString(vmx::nome_utente(st.st_uid)) +
                    ", che non può scrivere gli archivi della cartella";
        return a;
    }
    a.cartella_ = vmx::Cartella(dest, nome);
    if (!a.cartella_.aperta() && (a.cartella_.errore() == EACCES || a.cartella_.errore() == EPERM)) {
        // The office's, closed to this account: another account of the office settles it.
        a.stato_ = Stato::Chiusa;
        a.motivo_ = "è una cartella dell'utente " + QString::fromStdString(vmx::nome_utente(st.st_uid)) +
                    " che questo utente non può aprire";
        return a;
    }
    if (!a.cartella_.aperta() || !vmx::stessa_voce(a.cartella_.identita(), st) ||
        !a.ufficio_.ha_fatto(a.cartella_.identita())) {
        a.cartella_ = {};
        a.motivo_ = "non si può aprire come cartella del programma";
        return a;
    }
    const int fd = a.cartella_.fd();
    std::vector<std::string> voci;
    const bool letta = vmx::voci_cartella(fd, voci);
    struct stat sid {};
    const bool identita_sua = vmx::tipo_voce(fd, IDENTITA, &sid) == vmx::TipoVoce::Regolare &&
                              non_del_ripristino(a.ufficio_, sid, false).isEmpty();
    std::string testo;
    if (identita_sua && vmx::leggi_file_lavoro(fd, IDENTITA, 256, testo) == vmx::EsitoLettura::Letto &&
        testo.size() == INTESTAZIONE_IDENTITA.size() + 33 &&
        testo.compare(0, INTESTAZIONE_IDENTITA.size(), INTESTAZIONE_IDENTITA) == 0 && testo.back() == '\n') {
        a.identita_ = testo.substr(INTESTAZIONE_IDENTITA.size(), 32);
        // The restore's folder, but what it holds is the restore's only as the restore leaves it.
        QString dubbio;
        if (a.ufficio_.scrivibile_da_estranei(a.cartella_.identita()))
            dubbio = QStringLiteral("utenti che non scrivono gli archivi possono scrivere nella cartella");
        else if (!letta)
            dubbio = "la cartella non si può leggere: " + motivo_di_sistema(errno);
        for (std::size_t i = 0; dubbio.isEmpty() && i < voci.size(); ++i)
            dubbio = voce_estranea(a.ufficio_, fd, voci[i]);
        a.stato_ = dubbio.isEmpty() ? Stato::DelProgramma : Stato::Dubbio;
        a.motivo_ = dubbio;
        return a;
    }
    // The restore gives the folder its name only once its identity is in it:
    // without one, it is not the program's.
    a.cartella_ = {};
    a.motivo_ = "è una cartella che il programma non ha creato";
    return a;
}

namespace {
QString non_creata(const QString& nome, int e) {
    return nome + ": " +
           (e == EEXIST ? QStringLiteral("esiste già")
            : e == ESTALE
                ? QStringLiteral("è stata sostituita da un'altra cartella mentre il ripristino la creava")
                : motivo_di_sistema(e));
}
} // namespace

AppoggioRipristino AppoggioRipristino::crea(const vmx::Cartella& dest, QString& errore) {
    // One staging folder of the office at a time: one still standing is settled, never doubled.
    if (const AppoggioRipristino c = esamina(dest);
        c.stato_ != Stato::Assente && c.stato_ != Stato::Estraneo) {
        errore = non_creata(c.nome_, EEXIST);
        return {};
    }
    for (int tentativo = 0;; ++tentativo) {
        AppoggioRipristino a;
        a.inode_destinazione_ = dest.identita().st_ino;
        const quint64 numeri[2] = {QRandomGenerator::system()->generate64(),
                                   QRandomGenerator::system()->generate64()};
        a.identita_ = QByteArray(reinterpret_cast<const char*>(numeri), sizeof numeri).toHex().toStdString();
        a.ufficio_ = vmx::ufficio_della_cartella(dest.fd());
        a.proprietario_ = ::geteuid();
        // Whatever stands at its name (another account's, made first where
        // it can write) stops no restore: it takes a name nobody can foresee.
        if (vmx::tipo_voce(dest.fd(), nome_c(NOME)) != vmx::TipoVoce::Assente)
            a.nome_ = nome_q(nome_alternativo(a.identita_));
        // Proven its own before anything is written in it, and named only with
        // its identity in it: the folder at the name is the restore's whole.
        // Opened to the office alone, as its databases are, so that the next
        // workstation of the office settles what a crash leaves of it.
        a.cartella_ = vmx::crea_cartella_propria(dest.fd(), nome_c(a.nome_), [&a](const vmx::Cartella& c) {
            if (const int e = vmx::dai_all_ufficio(c.fd(), a.ufficio_, a.ufficio_.modo_riservato(true)))
                return e;
            passo(IDENTITA);
            const int e = vmx::scrivi_file_nuovo(c.fd(), IDENTITA, INTESTAZIONE_IDENTITA + a.identita_ + "\n",
                                                 a.all_ufficio());
            if (e == 0) passo(NOME);
            return e;
        });
        // Taken meanwhile: another name.
        if (!a.cartella_.aperta() && a.cartella_.errore() == EEXIST && tentativo < 9) continue;
        if (!a.cartella_.aperta()) {
            errore = non_creata(a.nome_, a.cartella_.errore());
            return {};
        }
        a.stato_ = Stato::DelProgramma;
        return a;
    }
}

vmx::Cartella AppoggioRipristino::crea_sottocartella(const char* nome, QString& errore) const {
    passo(nome);
    vmx::Cartella c = vmx::crea_cartella_propria(cartella_.fd(), nome, [this](const vmx::Cartella& fatta) {
        return vmx::dai_all_ufficio(fatta.fd(), ufficio_, ufficio_.modo_riservato(true));
    });
    if (!c.aperta()) errore = non_creata(nome_ + "/" + nome, c.errore());
    return c;
}

vmx::Cartella AppoggioRipristino::sottocartella(const char* nome) const {
    return vmx::Cartella(cartella_, nome);
}

bool AppoggioRipristino::scrivi_giornale(const std::vector<VoceGiornale>& voci, QString& errore) const {
    // Tied to this folder and to the one restored into: copied or moved
    // elsewhere, it names files that are not the ones it recorded.
    std::string testo = INTESTAZIONE_GIORNALE + identita_ + " " +
                        std::to_string(cartella_.identita().st_ino) + " " +
                        std::to_string(inode_destinazione_) + "\n";
    for (const auto& v : voci) {
        QByteArray riga = QByteArray(1, v.tipo) + '\t' + v.nome.toUtf8();
        if (v.tipo != 'N') riga += '\t' + testo_impronta(v.vecchio);
        if (v.tipo != 'R') riga += '\t' + testo_impronta(v.nuovo);
        if (v.tipo != 'R' && v.identita)
            riga += "\tI" + QByteArray::number(*v.identita, 16).rightJustified(16, '0');
        testo += riga.toStdString() + '\n';
    }
    if (const int e = vmx::scrivi_file_nuovo(cartella_.fd(), GIORNALE, testo, all_ufficio())) {
        errore = nome_ + "/" + GIORNALE + ": " + motivo_di_sistema(e);
        return false;
    }
    return true;
}

AppoggioRipristino::Giornale
AppoggioRipristino::leggi_giornale(std::vector<VoceGiornale>& voci, QString& motivo,
                                   const std::function<QString(const VoceGiornale&)>& ammessa) const {
    voci.clear();
    std::string testo;
    const vmx::EsitoLettura e = vmx::leggi_file_lavoro(cartella_.fd(), GIORNALE, MASSIMO_GIORNALE, testo);
    if (e == vmx::EsitoLettura::Assente) return Giornale::Assente;
    if (e != vmx::EsitoLettura::Letto) {
        motivo = vmx::descrivi(e);
        return Giornale::Scartato;
    }
    const QList<QByteArray> righe = QByteArray::fromStdString(testo).split('\n');
    for (const QByteArray& precedente : INTESTAZIONI_PRECEDENTI)
        if (righe.size() >= 2 && righe[0].startsWith(precedente)) {
            motivo = "è di una versione precedente del programma, che non registrava quali file spostava: "
                     "non si può sistemare con sicurezza";
            return Giornale::Scartato;
        }
    const QList<QByteArray> testa = righe[0].split(' ');
    if (righe.size() < 2 || !righe.last().isEmpty() || testa.size() != 5 ||
        !righe[0].startsWith(QByteArray::fromStdString(INTESTAZIONE_GIORNALE))) {
        motivo = "non è nel formato del programma";
        return Giornale::Scartato;
    }
    // Copied from another staging folder, it tells nothing of this one.
    if (identita_.empty() || testa[2] != QByteArray::fromStdString(identita_)) {
        motivo = "non appartiene a questa cartella di lavoro del ripristino";
        return Giornale::Scartato;
    }
    if (testa[3] != QByteArray::number(quint64(cartella_.identita().st_ino)) ||
        testa[4] != QByteArray::number(quint64(inode_destinazione_))) {
        motivo = "è stato scritto in un'altra cartella, e copiato o spostato qui";
        return Giornale::Scartato;
    }
    for (int i = 1; i + 1 < righe.size(); ++i) {
        const QList<QByteArray> campi = righe[i].split('\t');
        const char tipo = campi[0].size() == 1 ? campi[0][0] : '\0';
        VoceGiornale v{tipo, campi.size() > 1 ? QString::fromUtf8(campi[1]) : QString()};
        const int attesi = tipo == 'S' ? 4 : 3;
        // A database's line ends with the identity it had in the archive.
        static const QRegularExpression identita(QStringLiteral("^I[0-9a-f]{16}$"));
        const bool con_identita = tipo != 'R' && campi.size() == attesi + 1 &&
                                  identita.match(QString::fromLatin1(campi.last())).hasMatch();
        bool forma =
            (tipo == 'N' || tipo == 'S' || tipo == 'R') && campi.size() == attesi + (con_identita ? 1 : 0);
        if (forma && tipo != 'N') forma = leggi_impronta(campi[2], v.vecchio);
        if (forma && tipo != 'R') forma = leggi_impronta(campi[attesi - 1], v.nuovo);
        if (forma && con_identita) v.identita = campi.last().mid(1).toULongLong(nullptr, 16);
        if (!forma) {
            motivo = QStringLiteral("la riga %1 non è nel formato del programma").arg(i + 1);
            return Giornale::Scartato;
        }
        QString no = vmx::nome_semplice(nome_c(v.nome)) && v.nome.toUtf8() == campi[1]
                         ? ammessa(v)
                         : QStringLiteral("non è un nome semplice di un file della cartella");
        if (no.isEmpty() && std::any_of(voci.begin(), voci.end(), [&](const VoceGiornale& g) {
                return g.nome.compare(v.nome, Qt::CaseInsensitive) == 0;
            }))
            no = QStringLiteral("vi compare più di una volta");
        if (!no.isEmpty()) {
            motivo = "nomina " + visibile(v.nome) + ", che " + no;
            return Giornale::Scartato;
        }
        voci.push_back(v);
    }
    return Giornale::Valido;
}

bool AppoggioRipristino::togli_giornale() const {
    return togli_voce(cartella_.fd(), GIORNALE) == 0 && vmx::sincronizza_cartella(cartella_.fd());
}

bool AppoggioRipristino::segna_copia(const struct stat& copia) const {
    const std::string testo =
        std::to_string(quint64(copia.st_dev)) + " " + std::to_string(quint64(copia.st_ino)) + "\n";
    return vmx::scrivi_file_nuovo(cartella_.fd(), COPIA, testo, all_ufficio()) == 0;
}

void AppoggioRipristino::togli_copia(const vmx::Cartella& dest, const QString& nome) const {
    std::string testo;
    if (!cartella_.aperta() ||
        vmx::leggi_file_lavoro(cartella_.fd(), COPIA, 64, testo) != vmx::EsitoLettura::Letto)
        return;
    const QList<QByteArray> campi = QByteArray::fromStdString(testo).trimmed().split(' ');
    bool ok[2] = {false, false};
    struct stat copia {};
    if (campi.size() == 2) {
        copia.st_dev = dev_t(campi[0].toULongLong(&ok[0]));
        copia.st_ino = ino_t(campi[1].toULongLong(&ok[1]));
    }
    if (ok[0] && ok[1]) vmx::togli_file(dest.fd(), nome_c(nome), copia);
}

bool AppoggioRipristino::segna_esito(const QString& testo) const {
    return vmx::scrivi_file_nuovo(cartella_.fd(), ESITO, testo.toUtf8().toStdString(), all_ufficio()) == 0;
}

QString AppoggioRipristino::esito() const {
    std::string testo;
    if (!cartella_.aperta() ||
        vmx::leggi_file_lavoro(cartella_.fd(), ESITO, MASSIMO_ESITO, testo) != vmx::EsitoLettura::Letto)
        return {};
    return QString::fromUtf8(testo);
}

bool AppoggioRipristino::segna_completato() const {
    return vmx::scrivi_file_nuovo(cartella_.fd(), COMPLETATO, "1", all_ufficio()) == 0;
}

bool AppoggioRipristino::completato() const {
    return vmx::tipo_voce(cartella_.fd(), COMPLETATO) == vmx::TipoVoce::Regolare;
}

namespace {

// Where a file the journal names stands in one folder: nothing, the file it
// recorded as it was before the swap, the one it brought in (both, when the
// backup holds the file as it was), or anything else.
enum Dove { Assente = 0, Vecchio = 1, Nuovo = 2, Altro = 4 };

// The file brought in is that very file (device and inode) and, where the
// disk records when files are made, one made after the staging folder
// `appoggio`: a line added for a file that was there before never matches.
int dove(const vmx::Cartella& c, const VoceGiornale& v, struct stat& st, const Nascita& appoggio) {
    Impronta i;
    const std::string nome = nome_c(v.nome);
    switch (impronta_di(c.fd(), nome, i, st)) {
    case Trovato::Assente:
        return Assente;
    case Trovato::Altro:
        return Altro;
    case Trovato::File:
        break;
    }
    // A file the swap keeps under a second name while it moves has one name
    // more than recorded: its names are counted against the places it stands
    // in (conta_nomi), not here.
    const auto uguale = [&i](Impronta r) {
        r.nomi = i.nomi;
        return r == i;
    };
    const bool nuovo = v.nuovo.valida() && uguale(v.nuovo) && !prima(nascita(c.fd(), nome, st), appoggio);
    const int d = (v.vecchio.valida() && uguale(v.vecchio) ? Vecchio : 0) | (nuovo ? Nuovo : 0);
    return d ? d : Altro;
}

QString descrivi_dove(int d, const struct stat& st) {
    if (d == Assente) return "assente";
    if (d & Vecchio) return "il file di prima";
    if (d & Nuovo) return "il file del backup";
    if (!S_ISREG(st.st_mode)) return vmx::natura_voce(st);
    return st.st_nlink > 1 ? QString(vmx::NATURA_PIU_NOMI)
                           : QStringLiteral("un file diverso da quello registrato");
}

// Whether the file `quale` (Vecchio or Nuovo) of the line has exactly the
// names the swap gives it: those it had when recorded, one of them in each
// of the places it stands in now (the folder, "vecchi", "nuovi"). A name
// anywhere else (a link another made to it) is not the swap's.
bool conta_nomi(const Impronta& registrato, int quale,
                std::initializer_list<std::pair<int, const struct stat*>> posti) {
    int qui = 0;
    nlink_t nomi = 0;
    for (const auto& [d, st] : posti)
        if (d & quale) {
            ++qui;
            nomi = st->st_nlink;
        }
    return qui == 0 || nomi == nlink_t(registrato.nomi) - 1 + nlink_t(qui);
}

} // namespace

QuadroSostituzione AppoggioRipristino::esamina_sostituzione(const vmx::Cartella& dest,
                                                            const std::vector<VoceGiornale>& voci,
                                                            bool completata) const {
    using Passo = QuadroSostituzione::Passo;
    QuadroSostituzione q;
    const vmx::Cartella vecchi = sottocartella(VECCHI), nuovi = sottocartella(NUOVI);
    const Nascita nata = nascita(cartella_.fd(), {}, cartella_.identita());
    const auto incoerente = [&q](const QString& m) {
        if (q.motivo.isEmpty()) q.motivo = m;
    };
    if (!vecchi.aperta()) incoerente(QString("manca la cartella ") + VECCHI);
    if (!nuovi.aperta()) incoerente(QString("manca la cartella ") + NUOVI);
    // A line taken out of the journal, or a file added to its folders, leaves a file it does not account for.
    for (const auto& [c, nome, tipi] : {std::tuple{&vecchi, VECCHI, "SR"}, std::tuple{&nuovi, NUOVI, "NS"}}) {
        std::vector<std::string> presenti;
        if (c->aperta()) vmx::voci_cartella(c->fd(), presenti);
        for (const std::string& p : presenti)
            if (std::none_of(voci.begin(), voci.end(), [&](const VoceGiornale& v) {
                    return nome_c(v.nome) == p &&
                           std::string_view(tipi).find(v.tipo) != std::string_view::npos;
                }))
                incoerente(QString(nome) + "/" + visibile(nome_q(p)) +
                           " non è tra i file che il giornale vi registra");
    }
    // The lines done come first, then at most one half-done, then those not begun.
    int ultima = 2, a_meta = 0;
    for (const VoceGiornale& v : voci) {
        Passo p{&v, -1, Passo::Intero, {}, {}, {}};
        const int d = vecchi.aperta() && nuovi.aperta() ? dove(dest, v, p.in_cartella, nata) : Altro;
        const int o = vecchi.aperta() ? dove(vecchi, v, p.vecchio, nata) : Altro;
        const int n = nuovi.aperta() ? dove(nuovi, v, p.nuovo, nata) : Altro;
        const bool d_vecchio = d & Vecchio, d_nuovo = d & Nuovo, o_vecchio = o & Vecchio, n_nuovo = n & Nuovo;
        const bool nuovo_fuori = n_nuovo || n == Assente;
        const auto stesso = [](const struct stat& a, const struct stat& b) { return vmx::stessa_voce(a, b); };
        if (completata) {
            if (n == Assente && (v.tipo == 'N' ? o == Assente : o_vecchio)) p.fase = 2;
        } else if (v.tipo == 'N') {
            // Not begun while the file brought waits in "nuovi": whatever was put at its name meanwhile
            // is left as it stands.
            if ((d == Assente || (d == Altro && n_nuovo)) && o == Assente && nuovo_fuori) p.fase = 0;
            if (d_nuovo && o == Assente && n == Assente) p.fase = 2;
        } else if (v.tipo == 'S') {
            // The old file is named in "vecchi" before the file brought takes
            // its name in one step, and is then dropped from "nuovi": the
            // folder's name never stands empty (an earlier version's swap
            // moved it out first, fase 1).
            if ((d_vecchio || (d == Altro && n_nuovo)) && o == Assente && nuovo_fuori) p.fase = 0;
            if (d_vecchio && o_vecchio && stesso(p.in_cartella, p.vecchio) && nuovo_fuori) {
                p.fase = 0;
                p.mezzo = Passo::VecchioInVecchi;
            }
            if (d_vecchio && (o & Nuovo) && n == Assente) {
                p.fase = 0;
                p.mezzo = Passo::NuovoInVecchi;
            }
            if (d == Assente && o_vecchio && nuovo_fuori) p.fase = 1;
            if (d_nuovo && o_vecchio && (n & Vecchio) && stesso(p.vecchio, p.nuovo)) {
                p.fase = 2;
                p.mezzo = Passo::VecchioInNuovi;
            }
            if (d_nuovo && o_vecchio && n == Assente) p.fase = 2;
        } else {
            if (d_vecchio && o == Assente && n == Assente) p.fase = 0;
            if (d == Assente && o_vecchio && n == Assente) p.fase = 2;
        }
        const std::initializer_list<std::pair<int, const struct stat*>> posti = {
            {d, &p.in_cartella}, {o, &p.vecchio}, {n, &p.nuovo}};
        if (p.fase >= 0 && !(conta_nomi(v.vecchio, Vecchio, posti) && conta_nomi(v.nuovo, Nuovo, posti)))
            p.fase = -1;
        if (v.tipo != 'R' && d_nuovo) q.dal_backup << visibile(v.nome);
        const QString nome = visibile(v.nome);
        // What stands where it should not: the place that holds another file, or the three places.
        if (p.fase < 0 && (d == Altro || o == Altro || n == Altro))
            incoerente(d == Altro   ? nome + " nella cartella è " + descrivi_dove(d, p.in_cartella)
                       : o == Altro ? nome + " in " + VECCHI + " è " + descrivi_dove(o, p.vecchio)
                                    : nome + " in " + NUOVI + " è " + descrivi_dove(n, p.nuovo));
        else if (p.fase < 0)
            incoerente(nome + ": nella cartella " + descrivi_dove(d, p.in_cartella) + ", in " + VECCHI + " " +
                       descrivi_dove(o, p.vecchio) + ", in " + NUOVI + " " + descrivi_dove(n, p.nuovo));
        // The steps go in the journal's order and are undone in reverse.
        const int ordine = p.fase == 1 || p.mezzo != Passo::Intero ? 1 : std::max(p.fase, 0);
        if (ordine > ultima || (ordine == 1 && ++a_meta > 1))
            incoerente(nome + ": sostituito fuori dall'ordine del giornale");
        ultima = ordine;
        q.passi.push_back(p);
    }
    // A file of before is known missing, or replaced by something else, only
    // by the file the restore moved out to "vecchi", never by the journal's
    // word: a line added or edited names a file that was never touched. One
    // the folder still holds (kept under a second name, or put back) is neither.
    std::vector<std::string> tolti;
    if (vecchi.aperta()) vmx::voci_cartella(vecchi.fd(), tolti);
    std::sort(tolti.begin(), tolti.end());
    for (const std::string& t : tolti) {
        const QString nome = visibile(nome_q(t));
        if (nome.endsWith(QLatin1String("-journal")) || q.dal_backup.contains(nome)) continue;
        const auto passo = std::find_if(q.passi.begin(), q.passi.end(),
                                        [&](const Passo& p) { return nome_c(p.voce->nome) == t; });
        if (passo != q.passi.end() && passo->fase == 0) continue;
        struct stat qui {
        }, la{};
        const vmx::TipoVoce ora = vmx::tipo_voce(dest.fd(), t, &qui);
        if (ora == vmx::TipoVoce::Regolare &&
            ::fstatat(vecchi.fd(), t.c_str(), &la, AT_SYMLINK_NOFOLLOW) == 0 && vmx::stessa_voce(qui, la))
            continue;
        if (ora == vmx::TipoVoce::Assente)
            q.mancanti << nome;
        else
            q.diversi << nome;
    }
    q.coerente = q.motivo.isEmpty();
    return q;
}

bool AppoggioRipristino::annulla(const vmx::Cartella& dest, const QuadroSostituzione& q,
                                 QString& motivo) const {
    using Passo = QuadroSostituzione::Passo;
    const vmx::Cartella vecchi = sottocartella(VECCHI), nuovi = sottocartella(NUOVI);
    if (!q.coerente || !vecchi.aperta() || !nuovi.aperta()) {
        motivo = q.motivo;
        return false;
    }
    const auto fallito = [&motivo](const VoceGiornale& v, int e) {
        motivo = visibile(v.nome) + ": " +
                 (e == ESTALE ? QStringLiteral("è cambiato mentre il ripristino lo rimetteva a posto")
                              : motivo_di_sistema(e));
        return false;
    };
    const auto sposta = [&](const vmx::Cartella& da, const vmx::Cartella& a, const VoceGiornale& v,
                            const struct stat& st, const QString& verso) {
        passo(v.nome + " " + verso);
        const std::string n = nome_c(v.nome);
        const int e = vmx::sposta_voce(da.fd(), n, a.fd(), n, st);
        return e == 0 || fallito(v, e);
    };
    // The second name the swap gave a file in one of its folders, dropped.
    const auto togli_nome = [&](const vmx::Cartella& c, const VoceGiornale& v, const struct stat& st,
                                const QString& verso) {
        passo(v.nome + " " + verso);
        const int e = vmx::togli_file(c.fd(), nome_c(v.nome), st);
        return e == 0 || fallito(v, e);
    };
    // The file at `da` back at the folder's name in one step, over the file
    // brought; true in `scambiati` when that one now stands at `da`.
    const auto rimetti = [&](const vmx::Cartella& da, const VoceGiornale& v, const struct stat& st,
                             const struct stat& al_posto, bool& scambiati) {
        passo(v.nome + " rimesso");
        const std::string n = nome_c(v.nome);
        const int e = vmx::sostituisci_voce(da.fd(), n, dest.fd(), n, st, al_posto, scambiati);
        return e == 0 || fallito(v, e);
    };
    for (auto p = q.passi.rbegin(); p != q.passi.rend(); ++p) {
        const VoceGiornale& v = *p->voce;
        bool scambiati = false;
        if (v.tipo == 'N') {
            if (p->fase == 2 && !sposta(dest, nuovi, v, p->in_cartella, "tolto")) return false;
        } else if (v.tipo == 'R') {
            if (p->fase == 2 && !sposta(vecchi, dest, v, p->vecchio, "rimesso")) return false;
        } else if (p->fase == 1) {
            if (!sposta(vecchi, dest, v, p->vecchio, "rimesso")) return false;
        } else if (p->fase == 2 && p->mezzo == Passo::VecchioInNuovi) {
            // The old file from "nuovi" over the one brought, which goes back there; then its
            // second name in "vecchi" goes.
            if (!rimetti(nuovi, v, p->nuovo, p->in_cartella, scambiati) ||
                !togli_nome(vecchi, v, p->vecchio, "tolto da " + QString(VECCHI)))
                return false;
        } else if (p->fase == 2) {
            // The old file from "vecchi" over the one brought, which then goes back to "nuovi".
            if (!rimetti(vecchi, v, p->vecchio, p->in_cartella, scambiati) ||
                (scambiati && !sposta(vecchi, nuovi, v, p->in_cartella, "tolto")))
                return false;
        } else if (p->mezzo == Passo::VecchioInVecchi) {
            if (!togli_nome(vecchi, v, p->vecchio, "tolto da " + QString(VECCHI))) return false;
        } else if (p->mezzo == Passo::NuovoInVecchi) {
            if (!sposta(vecchi, nuovi, v, p->vecchio, "tolto")) return false;
        }
    }
    if (!(vmx::sincronizza_cartella(dest.fd()) && vmx::sincronizza_cartella(vecchi.fd()) &&
          vmx::sincronizza_cartella(nuovi.fd()))) {
        motivo = motivo_di_sistema(errno);
        return false;
    }
    return true;
}

std::function<int(int)> AppoggioRipristino::all_ufficio() const {
    return [u = ufficio_](int fd) { return vmx::dai_all_ufficio(fd, u, u.modo_riservato()); };
}

bool AppoggioRipristino::ancora_qui(const vmx::Cartella& dest) const {
    struct stat st {};
    return cartella_.aperta() && vmx::tipo_voce(dest.fd(), nome_c(nome_), &st) == vmx::TipoVoce::Cartella &&
           vmx::stessa_voce(st, cartella_.identita());
}

QString AppoggioRipristino::non_del_ripristino_dentro(
    const std::function<QString(const VoceGiornale&)>& ammessa) const {
    const int fd = cartella_.fd();
    std::vector<std::string> voci;
    if (!vmx::voci_cartella(fd, voci)) return "la cartella non si può leggere: " + motivo_di_sistema(errno);
    for (const std::string& v : voci)
        if (const QString e = voce_estranea(ufficio_, fd, v); !e.isEmpty()) return e;
    for (const char* sotto : {VECCHI, NUOVI, VOLUMI}) {
        const vmx::Cartella c = sottocartella(sotto);
        std::vector<std::string> dentro;
        if (!c.aperta() || !vmx::voci_cartella(c.fd(), dentro)) continue;
        for (const std::string& n : dentro) {
            struct stat st {};
            const QString nome = nome_q(n);
            QString perche;
            if (::fstatat(c.fd(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                perche = "non si può esaminare: " + motivo_di_sistema(errno);
            else if (sotto != VECCHI)
                perche = non_del_ripristino(ufficio_, st, false, sotto == NUOVI);
            // The replaced files are the installation's, whoever owns them.
            else if (!S_ISREG(st.st_mode))
                perche = QString("è ") + vmx::natura_voce(st) + ", non un file";
            // A name the restore gives there: as a journal would record it, or a volume's.
            const char tipo = sotto == NUOVI ? 'N' : nome.endsWith(QLatin1String("-journal")) ? 'R' : 'S';
            bool suo = vmx::nome_semplice(n) && nome_c(nome) == n;
            if (suo && sotto == VOLUMI)
                suo = nome == UNITO || e_volume(nome);
            else if (suo)
                suo = ammessa({tipo, nome}).isEmpty();
            if (perche.isEmpty() && !suo)
                perche = QStringLiteral("non è un file che il ripristino vi lascia");
            if (!perche.isEmpty()) return QString(sotto) + "/" + visibile(nome) + " " + perche;
        }
    }
    return {};
}

bool AppoggioRipristino::rimuovi(const vmx::Cartella& dest,
                                 const std::function<QString(const VoceGiornale&)>& ammessa,
                                 QString& motivo) const {
    if (!ancora_qui(dest)) {
        motivo = QStringLiteral("non è più al suo posto");
        return false;
    }
    // Everything is looked at before anything goes: a folder holding what the
    // restore does not make there is set aside whole, nothing of it removed.
    if (motivo = non_del_ripristino_dentro(ammessa); !motivo.isEmpty()) return false;
    const int fd = cartella_.fd();
    const auto fallita = [&motivo](const QString& nome, int e) {
        motivo = visibile(nome) + ": " + motivo_di_sistema(e);
        return false;
    };
    // The journal first: without it nothing is left to settle. The identity
    // last, once the folder has given up its name: until then the folder is
    // the restore's, and afterwards its name says it was. What a start did
    // of the swap goes after it, for the next start to say should this one
    // be killed before it does.
    passo(GIORNALE);
    if (!togli_giornale()) return fallita(GIORNALE, errno);
    std::vector<std::string> voci;
    vmx::voci_cartella(fd, voci);
    for (const std::string& v : voci) {
        if (v == IDENTITA || v == ESITO || v == VECCHI || v == NUOVI || v == VOLUMI) continue;
        passo(nome_q(v));
        if (const int e = togli_voce(fd, v)) return fallita(nome_q(v), e);
    }
    for (const char* sotto : {VOLUMI, NUOVI, VECCHI}) {
        const vmx::Cartella c = sottocartella(sotto);
        if (!c.aperta()) continue;
        std::vector<std::string> dentro;
        vmx::voci_cartella(c.fd(), dentro);
        for (const std::string& v : dentro) {
            passo(QString(sotto) + "/" + nome_q(v));
            if (const int e = togli_voce(c.fd(), v)) return fallita(QString(sotto) + "/" + nome_q(v), e);
        }
        passo(sotto);
        if (const int e = vmx::togli_cartella_vuota(fd, sotto)) return fallita(sotto, e);
    }
    if (!vmx::sincronizza_cartella(fd)) return fallita(nome_, errno);
    passo(NOME);
    std::string in_prova;
    if (const int e = vmx::rimetti_in_prova(dest.fd(), nome_c(nome_), cartella_.identita(), in_prova))
        return fallita(nome_, e);
    passo(IDENTITA);
    if (const int e = togli_voce(fd, IDENTITA)) return fallita(IDENTITA, e);
    passo(ESITO);
    if (const int e = togli_voce(fd, ESITO)) return fallita(ESITO, e);
    return togli_se_vuota(dest, in_prova, cartella_) || fallita(nome_, errno);
}

QStringList AppoggioRipristino::togli_lasciate(const vmx::Cartella& dest) {
    const vmx::Ufficio u = vmx::ufficio_della_cartella(dest.fd());
    std::vector<std::string> voci;
    vmx::voci_cartella(dest.fd(), voci);
    QStringList esiti;
    for (const std::string& v : voci) {
        if (!appoggio_in_prova(v)) continue;
        // The office's, which nobody else can write, holding at most an
        // identity and what a start did: what the restore leaves there.
        const vmx::Cartella c(dest, v);
        std::vector<std::string> dentro;
        if (!c.aperta() || !non_del_ripristino(u, c.identita(), true).isEmpty() ||
            !vmx::voci_cartella(c.fd(), dentro) ||
            !std::all_of(dentro.begin(), dentro.end(), [&](const std::string& n) {
                return (n == IDENTITA || n == ESITO || nome_provvisorio(n)) &&
                       voce_estranea(u, c.fd(), n).isEmpty();
            }))
            continue;
        // Said by the start that settled it only if it lived to: said now.
        std::string esito;
        if (vmx::leggi_file_lavoro(c.fd(), ESITO, MASSIMO_ESITO, esito) == vmx::EsitoLettura::Letto &&
            !esito.empty())
            esiti << QString::fromUtf8(esito);
        bool tolte = true;
        for (const std::string& n : dentro) {
            passo(nome_q(v) + "/" + nome_q(n));
            tolte = togli_voce(c.fd(), n) == 0 && tolte;
        }
        passo(nome_q(v));
        if (tolte) togli_se_vuota(dest, v, c);
    }
    return esiti;
}

bool AppoggioRipristino::lasciate(const vmx::Cartella& dest) {
    std::vector<std::string> voci;
    vmx::voci_cartella(dest.fd(), voci);
    return std::any_of(voci.begin(), voci.end(), appoggio_in_prova);
}

QString AppoggioRipristino::metti_da_parte(const vmx::Cartella& dest) const {
    for (int n = 1; n < 100 && ancora_qui(dest); ++n) {
        // Past the first few, which another account may have taken first, a name nobody foresees.
        const QString altro =
            NOME + "-scartato" +
            (n > 9
                 ? "-" + QString::fromLatin1(QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                                                 .rightJustified(16, '0'))
             : n > 1 ? "-" + QString::number(n)
                     : QString());
        const int e =
            vmx::sposta_voce(dest.fd(), nome_c(nome_), dest.fd(), nome_c(altro), cartella_.identita());
        if (e == EEXIST) continue;
        if (e != 0) return {};
        vmx::sincronizza_cartella(dest.fd());
        return altro;
    }
    return {};
}

QStringList AppoggioRipristino::altrove(const vmx::Cartella& dest) {
    const vmx::Ufficio u = vmx::ufficio_della_cartella(dest.fd());
    QStringList trovate;
    std::vector<std::string> voci;
    vmx::voci_cartella(dest.fd(), voci);
    for (const std::string& v : voci) {
        struct stat st {};
        if (v == nome_c(NOME) || appoggio_in_prova(v) ||
            vmx::tipo_voce(dest.fd(), v, &st) != vmx::TipoVoce::Cartella || !u.ha_fatto(st))
            continue;
        // At its other name, the staging folder a restore named so is at its place.
        if (vmx::nome_di_appoggio(v)) {
            const AppoggioRipristino a = esamina_a(dest, v);
            if (a.stato_ == Stato::Chiusa || nome_alternativo(a.identita_) == v) continue;
        }
        if (vmx::cartella_di_appoggio(dest.fd(), v)) trovate << visibile(nome_q(v));
    }
    trovate.sort();
    return trovate;
}

std::string AppoggioRipristino::nome_volume(int d) {
    return "disco-" + std::to_string(d);
}

QString AppoggioRipristino::dove_si_trova() const {
    return cartella_.aperta() ? QFile::decodeName(vmx::percorso_attuale(cartella_).c_str()) : QString();
}

QStringList AppoggioRipristino::nomi_vecchi() const {
    QStringList nomi;
    const vmx::Cartella c = sottocartella(VECCHI);
    std::vector<std::string> voci;
    if (c.aperta()) vmx::voci_cartella(c.fd(), voci);
    for (const std::string& v : voci)
        nomi << visibile(nome_q(v));
    nomi.sort();
    return nomi;
}
