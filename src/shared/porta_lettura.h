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
// A letter's bound covers what the program writes of a document at its
// pictures' bound (MASSIMO_PIXEL_DOCUMENTO kept as their own JPEG or PNG, in
// RTF's hexadecimal); a document past it is not written (documenti.h).
inline constexpr qint64 MISURA_MASSIMA_DOCUMENTO = qint64(256) << 20;   // a letter with its pictures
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

private:
    bool rifiuta(const QString& motivo);
    QString percorso_;
    GenereFile genere_;
    QString motivo_;
    int fd_ = -1;
    qint64 dimensione_ = 0;
};

// The whole file of a kind; false with `motivo` (without the file's name).
bool leggi_file(const QString& percorso, GenereFile genere, QByteArray& dati, QString* motivo = nullptr);

// Pictures are bound by the pixels they take once decoded (four bytes each
// in memory), not by the bytes of their file: a few kilobytes of PNG can
// stand for a billion pixels. One picture keeps at most
// MASSIMO_PIXEL_IMMAGINE: a larger one is decoded scaled down to that (its
// proportions, and the size it shows at, kept; about what a page printed at
// 300 dpi holds). The pictures of one document keep at most
// MASSIMO_PIXEL_DOCUMENTO together; a picture past that is left out. Each
// size is read from the picture's header before anything is decoded.
inline constexpr qint64 MASSIMO_PIXEL_IMMAGINE = 8'000'000;
inline constexpr qint64 MASSIMO_PIXEL_DOCUMENTO = 100'000'000;

struct LimitiImmagini {
    qint64 immagine = MASSIMO_PIXEL_IMMAGINE;
    qint64 documento = MASSIMO_PIXEL_DOCUMENTO;
};
// The bounds in force: the ones above; tests lower them to show with small
// pictures what happens past them.
extern LimitiImmagini limiti_immagini;

struct ImmagineDecodificata {
    // Null when there is no picture, or it was left out. Scaled down, its
    // resolution (dots per metre) is scaled with it: it stands for as much of
    // the page as the picture in the file.
    QImage immagine;
    QSize originale;          // its own size, as its header gives it
    bool tralasciata = false; // a picture, left out past the document's bound
    bool illeggibile = false; // a picture by its header whose points cannot be decoded
    QByteArray genere;        // its kind, as its bytes tell ("jpeg", "png" …)
    // Its own bytes, to be written as they came (a JPEG photo as that JPEG):
    // a JPEG, or a PNG kept at its own size, no larger than its pixels kept
    // would be uncompressed; empty otherwise.
    QByteArray codificata;
};

// Decodes a picture's bytes (told by their content, or by `formato`) within
// those bounds. With a document, the pixels kept count against what its
// pictures may take. A picture larger than one may keep is decoded scaled
// down whatever its kind, a row at a time where Qt would decode it whole.
ImmagineDecodificata decodifica_immagine(const QByteArray& dati, QTextDocument* documento = nullptr,
                                         const char* formato = nullptr);
// The bytes a "data:" address carries ("data:[<type>][;base64],<bytes>",
// percent-encoded or not), as a page's picture or a resource's address gives
// it: one reading for every place that meets one.
QByteArray dati_dell_indirizzo(QByteArrayView indirizzo);
// The pixels a document's pictures have taken so far. A document that takes
// in another's pictures (a paste) takes its count with them.
qint64 pixel_immagini(const QTextDocument& documento);
void imposta_pixel_immagini(QTextDocument& documento, qint64 pixel);
// A document emptied for another text: no pixels taken, no picture marked
// missing, no picture's own bytes kept.
void azzera_immagini(QTextDocument& documento);

// A picture's own bytes kept on its document under its resource's name,
// beside its pixels, so that every writer stores them as they came instead of
// a bulkier encoding of the pixels; with no bytes of its own, its kind alone
// (a JPEG's pixels are encoded again as JPEG).
void tieni_codifica(QTextDocument& documento, const QString& nome, const ImmagineDecodificata& d);
struct CodificaImmagine {
    QByteArray dati;   // empty when none is kept
    QByteArray genere; // "jpeg", "png" …; empty when nothing is known of it
    QSize misura;      // the pixels the bytes decode to
};
CodificaImmagine codifica_tenuta(const QTextDocument& documento, const QString& nome);
// What `da` keeps of the picture `nome`, kept by `a` too.
void copia_codifica(const QTextDocument& da, QTextDocument& a, const QString& nome);

// A picture a document could not take shows as the mark of a missing
// picture. Its resource `nome` is noted on the document with what it stands
// for: an empty `illeggibile` for a picture left out past the bound, else
// what the picture was ("il file …", "l'immagine 3 del documento …") and why
// it cannot be read. The marks are counted where they are shown: one picture
// named three times is three marks.
void segna_immagine_mancante(QTextDocument& documento, const QString& nome, const QString& illeggibile = {});
// Why a picture neither left out nor decoded cannot be read: "è un'immagine
// di 9.000 × 8.000 punti che non si riesce a decodificare", or that its bytes
// are no picture.
QString motivo_illeggibile(const ImmagineDecodificata& d);

struct ImmaginiMancanti {
    int tralasciate = 0;     // marks of pictures left out past the bound
    int non_lette = 0;       // marks of pictures that could not be read
    QStringList illeggibili; // each of those, once, with its marks when more than one
    bool vuoto() const { return tralasciate == 0 && non_lette == 0; }
};
// The marks a document shows from position `inizio` to `fine` (the end when negative).
ImmaginiMancanti immagini_mancanti(const QTextDocument& documento, int inizio = 0, int fine = -1);
// What is said once a read left pictures out or could not read them: the
// file (or what was pasted), how many and which, and that saving over the
// file would lose them; empty when nothing is missing.
QString testo_immagini_mancanti(const QString& percorso, const ImmaginiMancanti& mancanti);
QString testo_immagini_tralasciate(const QString& percorso, int quante);

// A picture read through the door and decoded from its bytes, within the
// bounds above (against `documento`'s when given); a null image with
// `motivo` when the file is refused, the picture left out or its points
// cannot be decoded, with an empty `motivo` when it is read but is no picture.
// Its `originale` is its own size (what a picture scaled down shows at).
ImmagineDecodificata leggi_immagine(const QString& percorso, QString* motivo = nullptr,
                                    QTextDocument* documento = nullptr);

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
// Pictures it reads so (and those of "data:" addresses) are decoded within
// the document's bounds above; one left out shows as that mark too.
class DocumentoProtetto : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    // Every picture the document names by a local path (or a "data:"
    // address) read now and kept; `avanzamento` hears the per cent done.
    void carica_immagini_locali(const std::function<void(int)>& avanzamento = {});

protected:
    QVariant loadResource(int tipo, const QUrl& nome) override;
};
