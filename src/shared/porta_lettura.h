#pragma once
// Reading a file that is not one of the record files: a document, a label
// layout, a picture, a workbook, an archive or a volume, chosen by the user
// or named by the program. Whatever stands at the name (a FIFO, a link to a
// device, a folder, a file without end), the program neither waits nor runs
// out of memory: the name is first reached without opening what it leads to
// (a device is never opened, a FIFO never waited on), the file is used only
// when the descriptor opened is a regular file, and it is read up to a size
// of its kind. A link the user chose is followed (what counts is the file it
// leads to) when it is this account's or root's, or stands in a folder no
// other account can write: another's, which could steer the read into a
// private file of the user's, is refused, naming it, its owner and where it
// leads (file_utente.h). A refusal says, in Italian, what the file is.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QImage>
#include <QSizeF>
#include <QTextDocument>
#include <functional>

// The kinds of file read, each with the most it may hold.
enum class GenereFile {
    Documento, // a letter or a minute (native, RTF, HTML, text), or text inserted into one
    Etichette, // a label layout ".eti": twenty short lines
    Immagine,  // a picture inserted into a document or shown by one
    Foglio,    // a workbook to import (.xlsx, .xls)
    Archivio,  // a backup archive or a volume: read through the descriptor, never whole
    Pdf,       // a PDF the program printed, checked through the descriptor, never read whole
    Sistema    // a small file of the system's the program looks at (a disk's properties)
};

// Sizes far above any real file of the kind, far below what would exhaust the memory.
// A letter's bound holds a hundred camera photos of 5 MB in RTF's
// hexadecimal (it is read a piece at a time, never whole); a document past it
// is not written (documenti.h).
inline constexpr qint64 MISURA_MASSIMA_DOCUMENTO = qint64(1) << 30;     // a letter with its pictures
inline constexpr qint64 MISURA_MASSIMA_LAYOUT = qint64(1) << 20;        // twenty lines
inline constexpr qint64 MISURA_MASSIMA_IMMAGINE = qint64(64) << 20;     // a scanned page, uncompressed
inline constexpr qint64 MISURA_MASSIMA_FOGLIO = qint64(256) << 20;      // a workbook of many sheets
inline constexpr qint64 MISURA_MASSIMA_FILE_SISTEMA = qint64(64) << 10; // a line or two

// The most a file of the kind may hold; 0 for an archive or a PDF, never read whole.
qint64 massimo_del_genere(GenereFile genere);

// A size as a person reads it: "256 MB", "12 KB", "300 byte", "78,4 GB".
QString misura_leggibile(qint64 byte);

// A file opened for reading through the door. Move-only; the descriptor is
// closed on destruction unless it was handed over (cedi).
class FileDaLeggere {
public:
    FileDaLeggere(const QString& percorso, GenereFile genere);
    ~FileDaLeggere();
    FileDaLeggere(FileDaLeggere&& altro) noexcept;
    FileDaLeggere& operator=(FileDaLeggere&&) = delete;
    FileDaLeggere(const FileDaLeggere&) = delete;
    FileDaLeggere& operator=(const FileDaLeggere&) = delete;

    bool aperto() const { return fd_ >= 0; }
    // Why the file is not read, in Italian, without the file's name ("è una
    // FIFO", "è un collegamento a un dispositivo", "è più grande di 64 MB",
    // "non è leggibile: permesso negato" …); empty while all is well.
    const QString& motivo() const { return motivo_; }
    const QString& percorso() const { return percorso_; }

    // The blocking descriptor of the regular file opened; -1 when refused.
    int fd() const { return fd_; }
    qint64 dimensione() const { return dimensione_; }
    // The very file opened, as a path for a library that wants a name
    // ("/proc/self/fd/N"): never the name, which may lead elsewhere by now.
    QString percorso_fd() const;
    // The descriptor handed to a caller that will close it (zip_fdopen); -1 when refused.
    int cedi();

    // The whole file, up to the size of its kind; false with motivo() otherwise.
    bool leggi_tutto(QByteArray& dati);
    // The file's next bytes, up to `n`, after those read so far: how many, 0
    // at its end, -1 (with motivo()) when it cannot be read or passes the
    // size of its kind.
    qint64 leggi(char* dati, qint64 n);

private:
    bool rifiuta(const QString& motivo);
    QString percorso_;
    GenereFile genere_;
    QString motivo_;
    int fd_ = -1;
    qint64 dimensione_ = 0;
    qint64 letti_ = 0; // by leggi()
};

// A file read a piece at a time, as readers of large documents take it:
// each call fills up to `n` bytes and says how many (0 at the end, -1 when
// the file cannot be read).
using LetturaABlocchi = std::function<qint64(char* dati, qint64 n)>;
// The whole file of a kind; false with `motivo` (without the file's name).
bool leggi_file(const QString& percorso, GenereFile genere, QByteArray& dati, QString* motivo = nullptr);

// A picture is held decoded at the size it is shown, not at the camera's:
// its pixels at most PUNTI_PER_UNITA for each unit of the room it shows in
// (sharp up to a zoom of 150%), never more than its own, and never more than
// MASSIMO_PIXEL_TENUTI whatever the room; its own bytes are kept beside them
// (a photo as its JPEG) for saving and printing. So a letter of forty camera
// photos holds forty pictures of about half a megapixel, and writes and prints
// each photo whole. Each size is read from the picture's header before
// anything is decoded, and a picture taken by a phone is held upright, as its
// EXIF orientation says and every viewer shows it. A printed page takes its
// pictures from their own bytes (documento_testo.h).
inline constexpr double PUNTI_PER_UNITA = 1.5;
inline constexpr qint64 MASSIMO_PIXEL_TENUTI = 8'000'000;
// The room of a picture when nothing tells where it will show: an A4 page's
// text inside margins of 2.54 cm, in the document's units.
QSizeF spazio_predefinito();

struct ImmagineDecodificata {
    // Null when there is no picture. Held smaller than its own, its
    // resolution (dots per metre) is scaled with it: it stands for as much of
    // the page as the picture in the file.
    QImage immagine;
    QSize originale;          // its own size, upright, as its header gives it
    bool illeggibile = false; // a picture by its header whose points cannot be decoded
    QByteArray genere;        // its kind, as its bytes tell ("jpeg", "png" …)
    QByteArray codificata;    // its own bytes, written as they came
    int orientamento = 1;     // the EXIF orientation its bytes carry (1 to 8)
};

// Decodes a picture's bytes (told by their content, or by `formato`), held
// for `spazio` (the room it shows in, in the document's units; empty: the
// default room). `diritta` false keeps it as its points are stored, whatever
// orientation its bytes carry. A large picture is decoded scaled down, a row
// at a time where Qt would decode it whole.
ImmagineDecodificata decodifica_immagine(const QByteArray& dati, const QSizeF& spazio = {},
                                         const char* formato = nullptr, bool diritta = true);
// The pixels `misura` (its own size, upright) are held at for `spazio`.
QSize misura_tenuta(QSize misura, const QSizeF& spazio);
// The EXIF orientation a picture's bytes carry (1 when none), from their header.
int orientamento_immagine(const QByteArray& dati);
// The bytes a "data:" address carries ("data:[<type>][;base64],<bytes>",
// percent-encoded or not), as a page's picture or a resource's address gives
// it: one reading for every place that meets one.
QByteArray dati_dell_indirizzo(QByteArrayView indirizzo);
// A document emptied for another text: no picture marked missing, no
// picture's own bytes kept.
void azzera_immagini(QTextDocument& documento);

// A picture's own bytes kept on its document under its resource's name,
// beside its pixels, so that every writer stores them as they came instead of
// an encoding of the pixels held; with no bytes of its own, its kind alone
// (a JPEG's pixels are encoded again as JPEG).
void tieni_codifica(QTextDocument& documento, const QString& nome, const ImmagineDecodificata& d);
struct CodificaImmagine {
    QByteArray dati;      // empty when none is kept
    QByteArray genere;    // "jpeg", "png" …; empty when nothing is known of it
    QSize misura;         // the pixels the bytes decode to, upright
    int orientamento = 1; // the EXIF orientation the bytes carry
};
CodificaImmagine codifica_tenuta(const QTextDocument& documento, const QString& nome);
// What `da` keeps of the picture `nome`, kept by `a` too; every picture's, for a copy of a whole document.
void copia_codifica(const QTextDocument& da, QTextDocument& a, const QString& nome);
void copia_codifiche(const QTextDocument& da, QTextDocument& a);

// A picture a document could not read shows as the mark of a missing
// picture. Its resource `nome` is noted on the document with what the
// picture was ("il file …", "l'immagine 3 del documento …") and why it cannot
// be read. The marks are counted where they are shown: one picture named
// three times is three marks.
void segna_immagine_mancante(QTextDocument& documento, const QString& nome, const QString& illeggibile);
// Why a picture that is not decoded cannot be read: "è un'immagine di
// 9.000 × 8.000 punti che non si riesce a decodificare", or that its bytes
// are no picture.
QString motivo_illeggibile(const ImmagineDecodificata& d);

struct ImmaginiMancanti {
    int non_lette = 0;       // marks of pictures that could not be read
    QStringList illeggibili; // each of those, once, with its marks when more than one
    bool vuoto() const { return non_lette == 0; }
};
// The marks a document shows from position `inizio` to `fine` (the end when negative).
ImmaginiMancanti immagini_mancanti(const QTextDocument& documento, int inizio = 0, int fine = -1);
// What is said once a read could not read pictures: the file (or what was
// pasted), how many and which, and that saving over the file would lose
// them; empty when nothing is missing.
QString testo_immagini_mancanti(const QString& percorso, const ImmaginiMancanti& mancanti);

// A picture read through the door and decoded from its bytes, held for
// `spazio`; a null image with `motivo` when the file is refused or its
// points cannot be decoded, with an empty `motivo` when it is read but is no
// picture. Its `originale` is its own size (what a picture held smaller shows at).
ImmagineDecodificata leggi_immagine(const QString& percorso, QString* motivo = nullptr,
                                    const QSizeF& spazio = {});

// The mark Qt itself shows for a picture it cannot load, which the program
// shows for one refused or left out.
QImage immagine_mancante();

// The refusal as a sentence that names the file: "Il file … non si legge: è una FIFO."
QString file_non_letto(const QString& percorso, const QString& motivo);

// Rich text that names a picture or a style sheet by a local path (an HTML
// file, a pasted or dropped page, a note) has Qt read that file by name when
// the text is read or laid out, waiting on a FIFO or reading a device without
// end. A document of this class reads such a file through the door instead,
// and keeps what it read (a clone keeps it too); a file refused, or anything
// else that is no picture, shows as the mark of a missing picture.
// Pictures it reads so (and those of "data:" addresses) are held as above.
class DocumentoProtetto : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    // Every picture the document names by a local path (or a "data:"
    // address) read now and kept; `avanzamento` hears the per cent done.
    void carica_immagini_locali(const std::function<void(int)>& avanzamento = {});

protected:
    QVariant loadResource(int tipo, const QUrl& nome) override;

private:
    // The largest the document shows the picture `nome` at; empty when it gives no size.
    QSizeF misura_di(const QUrl& nome) const;
};
