#include "porta_lettura.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_utente.h"
#include "vmx_file_lavoro.h"

QString misura_leggibile(qint64 byte) {
    // Whole units below a gigabyte, where every bound of a kind of file lies;
    // a tenth of a gigabyte above, where a disk's free space lies.
    if (byte >= (qint64(1) << 30))
        return QLocale(QLocale::Italian).toString(double(byte) / double(qint64(1) << 30), 'f', 1) + " GB";
    if (byte >= (qint64(1) << 20)) return QString::number(byte >> 20) + " MB";
    if (byte >= (qint64(1) << 10)) return QString::number(byte >> 10) + " KB";
    return QString::number(byte) + " byte";
}

namespace {

// What stands at the name instead of a regular file, `st` being what the
// name leads to: "una FIFO", or "un collegamento a una FIFO" when the name
// itself is a link.
QString natura_letta(const QByteArray& nome, const struct stat& st) {
    struct stat voce {};
    const QString cosa = QString::fromUtf8(vmx::natura_voce(st));
    const bool link = ::lstat(nome.constData(), &voce) == 0 && S_ISLNK(voce.st_mode);
    return "è " + (link ? "un collegamento a " + cosa : cosa);
}

QString motivo_non_aperto(const QByteArray& nome, int errore) {
    struct stat voce {};
    if (errore == ENOENT)
        return ::lstat(nome.constData(), &voce) == 0 && S_ISLNK(voce.st_mode)
                   ? QStringLiteral("è un collegamento che non porta a nessun file")
                   : QStringLiteral("non esiste");
    if (errore == ENOTDIR || errore == ELOOP || errore == ENAMETOOLONG) return motivo_di_sistema(errore);
    return "non è leggibile: " + motivo_di_sistema(errore);
}

} // namespace

qint64 massimo_del_genere(GenereFile genere) {
    switch (genere) {
    case GenereFile::Documento:
        return MISURA_MASSIMA_DOCUMENTO;
    case GenereFile::Etichette:
        return MISURA_MASSIMA_LAYOUT;
    case GenereFile::Immagine:
        return MISURA_MASSIMA_IMMAGINE;
    case GenereFile::Foglio:
        return MISURA_MASSIMA_FOGLIO;
    case GenereFile::Sistema:
        return MISURA_MASSIMA_FILE_SISTEMA;
    case GenereFile::Archivio:
    case GenereFile::Pdf:
        break;
    }
    return 0;
}

FileDaLeggere::FileDaLeggere(const QString& percorso, GenereFile genere)
    : percorso_(percorso), genere_(genere) {
    if (percorso.isEmpty()) {
        rifiuta(QStringLiteral("manca il nome del file"));
        return;
    }
    // The system would cut the name at a NUL, and so open another file.
    if (percorso.contains(QChar(0))) {
        rifiuta(QStringLiteral("il nome contiene un carattere non valido"));
        return;
    }
    const QByteArray nome = QFile::encodeName(percorso);
    // The file the name leads to, reached without being opened: a device
    // never sees an open, a FIFO is never waited on; another account's link
    // on the way is not followed.
    QString collegamento;
    vmx::PercorsoRaggiunto raggiunto = raggiungi_file_utente(percorso, &collegamento);
    if (!collegamento.isEmpty()) {
        rifiuta(collegamento);
        return;
    }
    if (raggiunto.errore != 0 || raggiunto.voce < 0) {
        rifiuta(motivo_non_aperto(nome, raggiunto.errore != 0 ? raggiunto.errore : ENOENT));
        return;
    }
    const int via = raggiunto.voce;
    struct stat st {};
    if (::fstat(via, &st) != 0) {
        rifiuta("non è leggibile: " + motivo_di_sistema(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        rifiuta(natura_letta(nome, st));
        return;
    }
    // That very file opened for reading, whatever the name leads to by now;
    // still without waiting, should it have become something else after all.
    const int modi = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(("/proc/self/fd/" + QByteArray::number(via)).constData(), modi);
    // No /proc: by its name in the folder reached, never through a link.
    if (fd < 0 && errno == ENOENT)
        fd = ::openat(raggiunto.cartella.fd(), raggiunto.nome.c_str(), modi | O_NOFOLLOW);
    const int errore = errno;
    if (fd < 0) {
        rifiuta(motivo_non_aperto(nome, errore));
        return;
    }
    fd_ = fd;
    if (::fstat(fd_, &st) != 0) {
        rifiuta("non è leggibile: " + motivo_di_sistema(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        rifiuta(natura_letta(nome, st));
        return;
    }
    const qint64 massimo = massimo_del_genere(genere_);
    if (massimo > 0 && st.st_size > massimo) {
        rifiuta("è più grande di " + misura_leggibile(massimo));
        return;
    }
    dimensione_ = st.st_size;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileDaLeggere::~FileDaLeggere() {
    if (fd_ >= 0) ::close(fd_);
}

FileDaLeggere::FileDaLeggere(FileDaLeggere&& altro) noexcept
    : percorso_(std::move(altro.percorso_)), genere_(altro.genere_), motivo_(std::move(altro.motivo_)),
      fd_(altro.fd_), dimensione_(altro.dimensione_) {
    altro.fd_ = -1;
}

bool FileDaLeggere::rifiuta(const QString& motivo) {
    motivo_ = motivo;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
}

QString FileDaLeggere::percorso_fd() const {
    return fd_ >= 0 ? "/proc/self/fd/" + QString::number(fd_) : QString();
}

int FileDaLeggere::cedi() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileDaLeggere::leggi_tutto(QByteArray& dati) {
    dati.clear();
    if (fd_ < 0) return false;
    const qint64 massimo = massimo_del_genere(genere_);
    if (massimo <= 0) return rifiuta(QStringLiteral("non si legge per intero"));
    // A regular file may still grow while it is read, or say nothing of its
    // size (the system's own files): the bound is on the bytes read.
    dati.reserve(qsizetype(std::min(dimensione_, massimo)) + 1);
    char blocco[65536];
    for (off_t pos = 0;;) {
        const ssize_t n = ::pread(fd_, blocco, sizeof blocco, pos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            dati.clear();
            return rifiuta("non è leggibile: " + motivo_di_sistema(errno));
        }
        if (n == 0) return true;
        if (dati.size() + n > massimo) {
            dati.clear();
            return rifiuta("è più grande di " + misura_leggibile(massimo));
        }
        dati.append(blocco, qsizetype(n));
        pos += n;
    }
}

bool leggi_file(const QString& percorso, GenereFile genere, QByteArray& dati, QString* motivo) {
    FileDaLeggere f(percorso, genere);
    const bool letto = f.leggi_tutto(dati);
    if (motivo) *motivo = f.motivo();
    return letto;
}

LimitiImmagini limiti_immagini;

namespace {
// Kept on the document itself, so every way a picture comes in counts against one bound.
const char* const PIXEL_PRESI = "velmora_pixel_immagini";
const char* const TRALASCIATE = "velmora_immagini_tralasciate";
} // namespace

qint64 pixel_immagini(const QTextDocument& documento) {
    return documento.property(PIXEL_PRESI).toLongLong();
}

int immagini_tralasciate(const QTextDocument& documento) {
    return documento.property(TRALASCIATE).toInt();
}

void imposta_pixel_immagini(QTextDocument& documento, qint64 pixel) {
    documento.setProperty(PIXEL_PRESI, pixel);
}

ImmagineDecodificata decodifica_immagine(const QByteArray& dati, QTextDocument* documento,
                                         const char* formato) {
    ImmagineDecodificata r;
    QBuffer b;
    b.setData(dati);
    b.open(QIODevice::ReadOnly);
    // Told by its content: a name's extension, or a format named beside the bytes, may be wrong.
    QImageReader lettore(&b, formato ? QByteArray(formato) : QByteArray());
    const auto tralascia = [&] {
        r.tralasciata = true;
        if (documento) documento->setProperty(TRALASCIATE, immagini_tralasciate(*documento) + 1);
        return r;
    };
    const auto pixel = [](QSize s) { return qint64(s.width()) * s.height(); };
    // The header alone: nothing is decoded yet.
    r.originale = lettore.size();
    QSize tenuta = r.originale;
    const qint64 per_immagine = limiti_immagini.immagine, per_documento = limiti_immagini.documento;
    if (!tenuta.isEmpty() && pixel(tenuta) > per_immagine) {
        const double f = std::sqrt(double(per_immagine) / double(pixel(tenuta)));
        tenuta = QSize(std::max(1, int(tenuta.width() * f)), std::max(1, int(tenuta.height() * f)));
        lettore.setScaledSize(tenuta);
    }
    const qint64 gia = documento ? pixel_immagini(*documento) : 0;
    if (!tenuta.isEmpty() && gia + pixel(tenuta) > per_documento) return tralascia();
    const QByteArray genere = lettore.format(); // told no more once read
    QImage img = lettore.read();
    if (img.isNull()) {
        // Whole it would have needed more than Qt lets one picture take:
        // a picture, too large to decode, not bytes that are none.
        const qint64 limite = qint64(QImageReader::allocationLimit()) << 20;
        if (!r.originale.isEmpty() && limite > 0 && pixel(r.originale) * 4 > limite) return tralascia();
        return r;
    }
    if (img.size() != r.originale && !r.originale.isEmpty() && genere != "png") {
        // Scaled down, its pixels stand for as much of the page as before
        // (Qt's PNG reader says so itself, the others keep the file's resolution).
        img.setDotsPerMeterX(qRound(img.dotsPerMeterX() * double(img.width()) / r.originale.width()));
        img.setDotsPerMeterY(qRound(img.dotsPerMeterY() * double(img.height()) / r.originale.height()));
    }
    if (r.originale.isEmpty()) {
        // A format whose header gives no size: bound once decoded.
        r.originale = img.size();
        if (pixel(img.size()) > per_immagine) {
            const double f = std::sqrt(double(per_immagine) / double(pixel(img.size())));
            const QImage tutta = img;
            img = tutta.scaled(std::max(1, int(tutta.width() * f)), std::max(1, int(tutta.height() * f)),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            img.setDotsPerMeterX(qRound(tutta.dotsPerMeterX() * double(img.width()) / tutta.width()));
            img.setDotsPerMeterY(qRound(tutta.dotsPerMeterY() * double(img.height()) / tutta.height()));
        }
        if (gia + pixel(img.size()) > per_documento) return tralascia();
    }
    if (documento) imposta_pixel_immagini(*documento, gia + pixel(img.size()));
    r.immagine = std::move(img);
    return r;
}

namespace {
QString milioni_di_punti(qint64 pixel) {
    return QLocale(QLocale::Italian).toString(double(pixel) / 1e6, 'g', 4) + " milioni di punti";
}
} // namespace

QString testo_immagini_tralasciate(const QString& percorso, int quante) {
    const bool una = quante == 1;
    const QString dove = percorso.isEmpty() ? QStringLiteral("Ciò che è stato incollato ha")
                                            : "Il documento " + QDir::toNativeSeparators(percorso) + " ha";
    QString t = dove + " immagini più grandi di quanto un documento può tenere (" +
                milioni_di_punti(limiti_immagini.documento) + " in tutto): " +
                (una ? QStringLiteral("un'immagine non è stata caricata e al suo posto")
                     : QString::number(quante) + " immagini non sono state caricate e al loro posto") +
                " compare il segno di un'immagine mancante.";
    if (!percorso.isEmpty())
        t += una ? " Salvando il documento con lo stesso nome, quell'immagine andrebbe persa."
                 : " Salvando il documento con lo stesso nome, quelle immagini andrebbero perse.";
    return t;
}

QImage leggi_immagine(const QString& percorso, QString* motivo, QTextDocument* documento, QSize* originale) {
    QByteArray dati;
    if (!leggi_file(percorso, GenereFile::Immagine, dati, motivo)) return {};
    ImmagineDecodificata d = decodifica_immagine(dati, documento);
    if (originale) *originale = d.originale;
    if (d.tralasciata && motivo)
        *motivo = "è un'immagine più grande di quanto il documento può ancora tenere (" +
                  milioni_di_punti(limiti_immagini.documento) + " per tutte le sue immagini)";
    return std::move(d.immagine);
}

QString file_non_letto(const QString& percorso, const QString& motivo) {
    return "Il file " + QDir::toNativeSeparators(percorso) + " non si legge: " + motivo + ".";
}

QImage immagine_mancante() {
    static const QImage segno = [] {
        QImage i(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (i.isNull()) {
            i = QImage(16, 16, QImage::Format_ARGB32);
            i.fill(Qt::transparent);
        }
        return i;
    }();
    return segno;
}

namespace {

// The local file a resource's address names, as Qt would take it (a
// relative one from the current folder); empty for any other address
// (Qt's own resources, "data:", another scheme).
QString file_della_risorsa(const QUrl& url) {
    if (url.isLocalFile()) return url.toLocalFile();
    if (!url.scheme().isEmpty()) return {};
    const QString p = url.path();
    if (p.isEmpty() || p.startsWith(':')) return {};
    return QDir::isAbsolutePath(p) ? p : QDir::current().absoluteFilePath(p);
}

// The bytes a "data:" address carries ("data:[<type>][;base64],<bytes>").
QByteArray dati_dell_indirizzo(const QUrl& url) {
    const QByteArray tutto = url.toEncoded();
    const qsizetype virgola = tutto.indexOf(',');
    if (virgola < 0) return {};
    const QByteArray testa = tutto.left(virgola);
    const QByteArray corpo = QByteArray::fromPercentEncoding(tutto.mid(virgola + 1));
    return testa.endsWith(";base64") ? QByteArray::fromBase64(corpo) : corpo;
}

bool immagine_nulla(const QVariant& r) {
    switch (r.typeId()) {
    case QMetaType::QImage:
        return r.value<QImage>().isNull();
    case QMetaType::QPixmap:
        return r.value<QPixmap>().isNull();
    case QMetaType::QByteArray:
        return QImage::fromData(r.toByteArray()).isNull();
    default:
        return true;
    }
}

} // namespace

QVariant DocumentoProtetto::loadResource(int tipo, const QUrl& nome) {
    QVariant r;
    if (tipo == QTextDocument::ImageResource && nome.scheme().compare("data", Qt::CaseInsensitive) == 0) {
        // The picture inside the address: decoded within the document's bounds, never by Qt whole.
        r = decodifica_immagine(dati_dell_indirizzo(nome), this).immagine;
    } else if (const QString file = file_della_risorsa(nome); file.isEmpty()) {
        // Qt reads no file for these; its own resources live inside the program.
        r = QTextDocument::loadResource(tipo, nome);
    } else if (tipo == QTextDocument::StyleSheetResource) {
        QByteArray dati;
        leggi_file(file, GenereFile::Documento, dati);
        r = QString::fromUtf8(dati);
    } else if (tipo == QTextDocument::ImageResource) {
        r = leggi_immagine(file, nullptr, this);
    } else {
        r = QString();
    }
    // A picture never comes back null: Qt would then load the file by its name after all.
    if (tipo == QTextDocument::ImageResource && immagine_nulla(r)) r = immagine_mancante();
    addResource(tipo, nome, r);
    return r;
}

void DocumentoProtetto::carica_immagini_locali(const std::function<void(int)>& avanzamento) {
    QStringList nomi;
    for (QTextBlock b = begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) nomi << f.toImageFormat().name();
        }
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        if (avanzamento) avanzamento(int(i * 100 / nomi.size()));
        resource(QTextDocument::ImageResource, QUrl(nomi[i]));
    }
}
