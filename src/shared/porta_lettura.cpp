#include "porta_lettura.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "documento_testo.h"
#include "file_utente.h"
#include "foto_diritte.h"
#include "utente.h"
#include "vmx_file_lavoro.h"

QString misura_leggibile(qint64 byte) {
    // Whole units below a gigabyte, where every bound of a kind of file but a
    // letter's lies; a tenth of a gigabyte above, where a disk's free space lies.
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
      fd_(altro.fd_), dimensione_(altro.dimensione_), letti_(altro.letti_) {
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

qint64 FileDaLeggere::leggi(char* dati, qint64 n) {
    if (fd_ < 0) return -1;
    const qint64 massimo = massimo_del_genere(genere_);
    for (;;) {
        const ssize_t letto = ::pread(fd_, dati, size_t(n), off_t(letti_));
        if (letto < 0 && errno == EINTR) continue;
        if (letto < 0) {
            rifiuta("non è leggibile: " + motivo_di_sistema(errno));
            return -1;
        }
        // The bound is on the bytes read: the file may grow while it is read.
        if (massimo > 0 && letti_ + letto > massimo) {
            rifiuta("è più grande di " + misura_leggibile(massimo));
            return -1;
        }
        letti_ += letto;
        return letto;
    }
}

bool leggi_file(const QString& percorso, GenereFile genere, QByteArray& dati, QString* motivo) {
    FileDaLeggere f(percorso, genere);
    const bool letto = f.leggi_tutto(dati);
    if (motivo) *motivo = f.motivo();
    return letto;
}

namespace {
// The marks a document shows for pictures it could not read: their resource
// names, each with what it stands for.
const char* const SEGNI = "velmora_segni_immagini";
// The pictures' own bytes: by resource name, their bytes, kind, size and orientation.
const char* const CODIFICHE = "velmora_codifiche_immagini";

QString punti(QSize s) {
    const QLocale it(QLocale::Italian);
    return it.toString(s.width()) + " × " + it.toString(s.height()) + " punti";
}

// ------------------------------------------------ a PNG scaled a row at a time
// Qt decodes a grey or palette PNG whole before scaling it down, and refuses
// one whose whole would pass what it lets one picture take (a 25,000 × 25,000
// one of a few hundred kilobytes): such a PNG is read here a row at a time,
// each point of the picture kept the average of the file's points it stands for.

struct SorgentePng {
    const uchar* dati = nullptr;
    size_t resto = 0;
};

void leggi_da_memoria(png_structp png, png_bytep uscita, size_t n) {
    auto* s = static_cast<SorgentePng*>(png_get_io_ptr(png));
    if (n > s->resto) png_error(png, "dati finiti");
    std::memcpy(uscita, s->dati, n);
    s->dati += n;
    s->resto -= n;
}

[[noreturn]] void errore_png(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void avviso_png(png_structp, png_const_charp) {}

// All the reading keeps, on the heap: libpng's jump back on an error leaves nothing to destroy.
struct RiduzionePng {
    SorgentePng sorgente;
    bool alfa = false;                // RGBA rows, colours weighted by alpha; else RGB
    std::vector<png_byte> riga;       // one row of the file
    std::vector<quint32> per_colonna; // how many columns of the file each column averages, left to right
    std::vector<quint64> somme;       // per column: red, green, blue (weighted by alpha), alpha
    QImage risultato;
};

// One row of the file added into the sums of the row being made.
void somma_riga(RiduzionePng& r) {
    const png_byte* p = r.riga.data();
    quint64* s = r.somme.data();
    for (const quint32 n : r.per_colonna) {
        quint64 rosso = 0, verde = 0, blu = 0, alfa = 0;
        if (r.alfa) {
            for (quint32 k = 0; k < n; ++k, p += 4) {
                rosso += quint32(p[0]) * p[3];
                verde += quint32(p[1]) * p[3];
                blu += quint32(p[2]) * p[3];
                alfa += p[3];
            }
        } else {
            for (quint32 k = 0; k < n; ++k, p += 3) {
                rosso += p[0];
                verde += p[1];
                blu += p[2];
            }
        }
        s[0] += rosso;
        s[1] += verde;
        s[2] += blu;
        s[3] += alfa;
        s += 4;
    }
}

void scrivi_banda(RiduzionePng& r, int y, quint32 righe) {
    auto* uscita = reinterpret_cast<QRgb*>(r.risultato.scanLine(y));
    for (int x = 0; x < r.risultato.width(); ++x) {
        quint64* s = &r.somme[size_t(x) * 4];
        const quint64 n = quint64(r.per_colonna[size_t(x)]) * righe;
        // Premultiplied: each colour the mean of colour × alpha.
        const quint64 pesi = r.alfa ? n * 255 : n;
        uscita[x] = qRgba(int((s[0] + pesi / 2) / pesi), int((s[1] + pesi / 2) / pesi),
                          int((s[2] + pesi / 2) / pesi), r.alfa ? int((s[3] + n / 2) / n) : 255);
        s[0] = s[1] = s[2] = s[3] = 0;
    }
}

// The PNG's rows averaged into r.risultato, of `misura` (not larger than the
// PNG); false for an interlaced PNG, whose rows are whole only once every pass
// is read. libpng jumps out of here on an error: nothing here has a destructor.
bool riduci_righe(png_structp png, png_infop info, RiduzionePng& r, QSize misura) {
    png_set_read_fn(png, &r.sorgente, leggi_da_memoria);
    png_read_info(png, info);
    png_uint_32 larghezza = 0, altezza = 0;
    int profondita = 0, tipo = 0, interlacciata = 0;
    png_get_IHDR(png, info, &larghezza, &altezza, &profondita, &tipo, &interlacciata, nullptr, nullptr);
    const int ow = misura.width(), oh = misura.height();
    if (interlacciata != PNG_INTERLACE_NONE || ow < 1 || oh < 1 || png_uint_32(ow) > larghezza ||
        png_uint_32(oh) > altezza)
        return false;
    r.alfa = (tipo & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    const size_t canali = r.alfa ? 4 : 3;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(larghezza) * canali) return false;
    r.risultato = QImage(ow, oh, r.alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (r.risultato.isNull()) return false;
    r.riga.resize(size_t(larghezza) * canali);
    r.per_colonna.assign(size_t(ow), 0);
    for (png_uint_32 x = 0; x < larghezza; ++x)
        ++r.per_colonna[size_t(quint64(x) * quint64(ow) / larghezza)];
    r.somme.assign(size_t(ow) * 4, 0);
    int banda = 0;     // the picture's row being made
    quint32 righe = 0; // the file's rows it has taken so far
    for (png_uint_32 y = 0; y < altezza; ++y) {
        // Seconds for a picture of a billion points: the work says it goes on.
        if (y % 256 == 0) lavoro_in_corso();
        png_read_row(png, r.riga.data(), nullptr);
        const int oy = int(quint64(y) * quint64(oh) / altezza);
        if (oy != banda) {
            scrivi_banda(r, banda, righe);
            banda = oy;
            righe = 0;
        }
        somma_riga(r);
        ++righe;
    }
    scrivi_banda(r, banda, righe);
    // Its resolution scaled with it, as Qt's own reader does.
    png_uint_32 xm = 0, ym = 0;
    int unita = 0;
    if (png_get_pHYs(png, info, &xm, &ym, &unita) && unita == PNG_RESOLUTION_METER && xm > 0 && ym > 0) {
        r.risultato.setDotsPerMeterX(int(quint64(xm) * quint64(ow) / larghezza));
        r.risultato.setDotsPerMeterY(int(quint64(ym) * quint64(oh) / altezza));
    }
    return true;
}

QImage png_ridotta(const QByteArray& dati, QSize misura) {
    auto r = std::make_unique<RiduzionePng>();
    r->sorgente = {reinterpret_cast<const uchar*>(dati.constData()), size_t(dati.size())};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errore_png, avviso_png);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    volatile bool fatto = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) fatto = riduci_righe(png, info, *r, misura);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return fatto ? std::move(r->risultato) : QImage();
}

} // namespace

void azzera_immagini(QTextDocument& documento) {
    documento.setProperty(SEGNI, QVariant());
    documento.setProperty(CODIFICHE, QVariant());
}

QSizeF spazio_predefinito() {
    return QSizeF(twip_in_unita(11906 - 2 * 1440), twip_in_unita(16837 - 2 * 1440));
}

QSize misura_tenuta(QSize misura, const QSizeF& spazio) {
    if (misura.isEmpty()) return misura;
    const QSizeF stanza = spazio.width() > 0 && spazio.height() > 0 ? spazio : spazio_predefinito();
    const QSizeF massima = stanza * PUNTI_PER_UNITA;
    QSizeF t = misura;
    if (t.width() > massima.width() || t.height() > massima.height())
        t = t.scaled(massima, Qt::KeepAspectRatio);
    // However large the room, a picture keeps no more than this.
    const double pixel = t.width() * t.height();
    if (pixel > double(MASSIMO_PIXEL_TENUTI)) t *= std::sqrt(double(MASSIMO_PIXEL_TENUTI) / pixel);
    return QSize(std::max(1, int(t.width())), std::max(1, int(t.height())));
}

namespace {
// EXIF's orientations, 1 to 8, as Qt tells them.
int orientamento_da_qt(QImageIOHandler::Transformations t) {
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}
} // namespace

int orientamento_immagine(const QByteArray& dati) {
    QBuffer b;
    b.setData(dati);
    b.open(QIODevice::ReadOnly);
    return orientamento_da_qt(QImageReader(&b).transformation());
}

ImmagineDecodificata decodifica_immagine(const QByteArray& dati, const QSizeF& spazio, const char* formato,
                                         bool diritta) {
    ImmagineDecodificata r;
    QBuffer b;
    b.setData(dati);
    b.open(QIODevice::ReadOnly);
    // Told by its content: a name's extension, or a format named beside the bytes, may be wrong.
    QImageReader lettore(&b, formato ? QByteArray(formato) : QByteArray());
    // The header alone: nothing is decoded yet. Its points as stored, and upright.
    const QSize memorizzata = lettore.size();
    r.orientamento = orientamento_da_qt(lettore.transformation());
    lettore.setAutoTransform(diritta);
    const bool girata = diritta && r.orientamento >= 5;
    r.originale = girata ? memorizzata.transposed() : memorizzata;
    const QSize tenuta = misura_tenuta(r.originale, spazio);
    // The size is asked of the points as stored: Qt turns them afterwards.
    const QSize da_leggere = girata ? tenuta.transposed() : tenuta;
    if (!memorizzata.isEmpty() && tenuta != r.originale) lettore.setScaledSize(da_leggere);
    const QByteArray genere = lettore.format().toLower(); // told no more once read
    QImage img;
    // A camera's photo, or a PNG of a billion points, decodes for a while
    // inside the library: the work's message is shown meanwhile.
    in_disparte([&] {
        img = lettore.read();
        // Whole, it would have needed more than Qt lets one picture take.
        if (img.isNull() && genere == "png" && !memorizzata.isEmpty()) img = png_ridotta(dati, da_leggere);
    });
    if (img.isNull()) {
        // A picture by its header whose points cannot be decoded; else bytes that are none.
        r.illeggibile = !memorizzata.isEmpty();
        return r;
    }
    if (img.size() != r.originale && !r.originale.isEmpty() && genere != "png") {
        // Held smaller, its pixels stand for as much of the page as before
        // (the PNG readers say so themselves, the others keep the file's resolution).
        img.setDotsPerMeterX(qRound(img.dotsPerMeterX() * double(img.width()) / r.originale.width()));
        img.setDotsPerMeterY(qRound(img.dotsPerMeterY() * double(img.height()) / r.originale.height()));
    }
    if (r.originale.isEmpty()) {
        // A format whose header gives no size: held smaller once decoded.
        r.originale = img.size();
        const QSize t = misura_tenuta(img.size(), spazio);
        if (t != img.size()) {
            const QImage tutta = img;
            img = tutta.scaled(t, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            img.setDotsPerMeterX(qRound(tutta.dotsPerMeterX() * double(img.width()) / tutta.width()));
            img.setDotsPerMeterY(qRound(tutta.dotsPerMeterY() * double(img.height()) / tutta.height()));
        }
    }
    r.genere = genere;
    // Its own bytes, for every writer and the printer, unless they are
    // bulkier than its points would be (a strange file padded out).
    if (dati.size() <= 4 * qint64(r.originale.width()) * r.originale.height() + (qint64(64) << 10))
        r.codificata = dati;
    // Kept as its points are stored, it says so: no reader turns it afterwards.
    if (!diritta && r.orientamento != 1 && genere == "jpeg" && togli_orientamento(r.codificata))
        r.orientamento = 1;
    r.immagine = std::move(img);
    return r;
}

QString motivo_illeggibile(const ImmagineDecodificata& d) {
    return d.originale.isEmpty()
               ? QStringLiteral("i suoi dati non sono un'immagine")
               : "è un'immagine di " + punti(d.originale) + " che non si riesce a decodificare";
}

namespace {
// A picture's name as the document finds its resource (against the page's own folder).
QString chiave_segno(const QTextDocument& documento, const QString& nome) {
    return documento.baseUrl().resolved(QUrl(nome)).toString();
}
} // namespace

void segna_immagine_mancante(QTextDocument& documento, const QString& nome, const QString& illeggibile) {
    QVariantMap segni = documento.property(SEGNI).toMap();
    segni.insert(chiave_segno(documento, nome), illeggibile);
    documento.setProperty(SEGNI, segni);
}

void tieni_codifica(QTextDocument& documento, const QString& nome, const ImmagineDecodificata& d) {
    if (d.immagine.isNull() || d.genere.isEmpty()) return;
    QVariantMap codifiche = documento.property(CODIFICHE).toMap();
    codifiche.insert(chiave_segno(documento, nome),
                     QVariantList{d.codificata, d.genere,
                                  d.codificata.isEmpty() ? d.immagine.size() : d.originale,
                                  d.codificata.isEmpty() ? 1 : d.orientamento});
    documento.setProperty(CODIFICHE, codifiche);
}

CodificaImmagine codifica_tenuta(const QTextDocument& documento, const QString& nome) {
    const QVariantList c =
        documento.property(CODIFICHE).toMap().value(chiave_segno(documento, nome)).toList();
    if (c.size() != 4) return {};
    return {c[0].toByteArray(), c[1].toByteArray(), c[2].toSize(), c[3].toInt()};
}

void copia_codifica(const QTextDocument& da, QTextDocument& a, const QString& nome) {
    const QVariant c = da.property(CODIFICHE).toMap().value(chiave_segno(da, nome));
    if (!c.isValid()) return;
    QVariantMap codifiche = a.property(CODIFICHE).toMap();
    codifiche.insert(chiave_segno(a, nome), c);
    a.setProperty(CODIFICHE, codifiche);
}

void copia_codifiche(const QTextDocument& da, QTextDocument& a) {
    // By the names the copy resolves: a copy has the same base address.
    a.setProperty(CODIFICHE, da.property(CODIFICHE));
}

ImmaginiMancanti immagini_mancanti(const QTextDocument& documento, int inizio, int fine) {
    ImmaginiMancanti m;
    const QVariantMap segni = documento.property(SEGNI).toMap();
    if (segni.isEmpty()) return m;
    if (fine < 0) fine = documento.characterCount();
    QStringList ordine;
    QHash<QString, int> volte;
    for (QTextBlock b = documento.findBlock(inizio); b.isValid() && b.position() < fine; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const int quanti = std::min(fine, fr.position() + fr.length()) - std::max(inizio, fr.position());
            if (!f.isImageFormat() || quanti <= 0) continue;
            const auto s = segni.constFind(chiave_segno(documento, f.toImageFormat().name()));
            if (s == segni.cend()) continue;
            const QString quale = s->toString();
            m.non_lette += quanti;
            if (!volte.contains(quale)) ordine << quale;
            volte[quale] += quanti;
        }
    for (const QString& q : std::as_const(ordine))
        m.illeggibili << (volte[q] > 1 ? q + ", " + QString::number(volte[q]) + " volte" : q);
    return m;
}

namespace {
QString perse_salvando(bool una) {
    return una ? QStringLiteral(" Salvando il documento con lo stesso nome, quell'immagine andrebbe persa.")
               : QStringLiteral(
                     " Salvando il documento con lo stesso nome, quelle immagini andrebbero perse.");
}
} // namespace

QString testo_immagini_mancanti(const QString& percorso, const ImmaginiMancanti& m) {
    QStringList parti;
    if (m.non_lette > 0) {
        const bool una = m.non_lette == 1;
        QString t =
            (percorso.isEmpty() ? QStringLiteral("In ciò che è stato incollato")
                                : "Nel documento " + QDir::toNativeSeparators(percorso)) +
            (una ? QStringLiteral(" un'immagine non si può leggere e al suo posto")
                 : " " + QString::number(m.non_lette) + " immagini non si possono leggere e al loro posto") +
            " compare il segno di un'immagine mancante: " + m.illeggibili.join("; ") + ".";
        if (!percorso.isEmpty()) t += perse_salvando(una);
        parti << t;
    }
    return parti.join('\n');
}

namespace {
// A picture file read through the door and decoded; `rifiuto` says why the door refused it.
ImmagineDecodificata immagine_da_file(const QString& percorso, QString* rifiuto, const QSizeF& spazio) {
    QByteArray dati;
    if (!leggi_file(percorso, GenereFile::Immagine, dati, rifiuto)) return {};
    return decodifica_immagine(dati, spazio);
}
} // namespace

ImmagineDecodificata leggi_immagine(const QString& percorso, QString* motivo, const QSizeF& spazio) {
    QString rifiuto;
    ImmagineDecodificata d = immagine_da_file(percorso, &rifiuto, spazio);
    if (motivo) *motivo = d.illeggibile ? motivo_illeggibile(d) : rifiuto;
    return d;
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

QByteArray dati_dell_indirizzo(QByteArrayView indirizzo) {
    const qsizetype virgola = indirizzo.indexOf(',');
    if (virgola < 0) return {};
    const QByteArray corpo = QByteArray::fromPercentEncoding(indirizzo.sliced(virgola + 1).toByteArray());
    return indirizzo.first(virgola).toByteArray().toLower().endsWith(";base64")
               ? QByteArray::fromBase64(corpo)
               : corpo;
}

QVariant DocumentoProtetto::loadResource(int tipo, const QUrl& nome) {
    QVariant r;
    // What a picture that comes to nothing was, for the note on its mark.
    const auto nota = [&](const ImmagineDecodificata& d, const QString& quale, const QString& rifiuto) {
        if (d.immagine.isNull())
            segna_immagine_mancante(*this, nome.toString(),
                                    quale + " (" + (rifiuto.isEmpty() ? motivo_illeggibile(d) : rifiuto) +
                                        ")");
        tieni_codifica(*this, nome.toString(), d);
        return d.immagine;
    };
    if (tipo == QTextDocument::ImageResource && nome.scheme().compare("data", Qt::CaseInsensitive) == 0) {
        // The picture inside the address: held at the size it shows, never decoded by Qt whole.
        r = nota(decodifica_immagine(dati_dell_indirizzo(nome.toEncoded()), misura_di(nome)),
                 QStringLiteral("un'immagine nel testo"), {});
    } else if (const QString file = file_della_risorsa(nome); file.isEmpty()) {
        // Qt reads no file for these; its own resources live inside the program.
        r = QTextDocument::loadResource(tipo, nome);
    } else if (tipo == QTextDocument::StyleSheetResource) {
        QByteArray dati;
        leggi_file(file, GenereFile::Documento, dati);
        r = QString::fromUtf8(dati);
    } else if (tipo == QTextDocument::ImageResource) {
        QString rifiuto;
        r = nota(immagine_da_file(file, &rifiuto, misura_di(nome)),
                 "il file " + QDir::toNativeSeparators(file), rifiuto);
    } else {
        r = QString();
    }
    // A picture never comes back null: Qt would then load the file by its name after all.
    if (tipo == QTextDocument::ImageResource && immagine_nulla(r)) r = immagine_mancante();
    addResource(tipo, nome, r);
    return r;
}

QSizeF DocumentoProtetto::misura_di(const QUrl& nome) const {
    QSizeF m;
    for (QTextBlock b = begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QTextImageFormat i = f.toImageFormat();
            if (baseUrl().resolved(QUrl(i.name())) != nome || !i.hasProperty(QTextFormat::ImageWidth) ||
                !i.hasProperty(QTextFormat::ImageHeight))
                continue;
            m = m.expandedTo(QSizeF(i.width(), i.height()));
        }
    return m;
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
