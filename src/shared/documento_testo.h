#pragma once
// Conventions of the program's rich-text documents (the word processor's
// letters and minutes, the agenda's notes), shared by the editor and the file
// readers and writers.
//
// Units: a document is laid out in pixels of dpi_documento() dots per inch;
// page sizes, margins and indents convert to and from twips (1440 to the inch).
//
// Merge fields: a field is a run of characters marked as an anchor whose
// address is "campo:" and the field's own id, so that two adjacent fields stay
// two fields and a field survives the clipboard and HTML. Fields are numbered
// from 1 in document order. A field emptied by a merge keeps one zero-width
// space, so that it keeps its place and its number until its text comes back.

#include <QChar>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QTextCharFormat;
class QTextDocument;

// ------------------------------------------------------------------ units
double dpi_documento();
double twip_in_unita(double twip);
double unita_in_twip(double unita);

// ------------------------------------------------------------------ fields
// What an empty field holds.
inline constexpr QChar CAMPO_VUOTO{0x200B};

struct CampoTesto {
    int inizio = 0;    // position of its first character in the document
    int lunghezza = 0; // characters, at least 1
    int id = 0;
};

// The field id of a character format, 0 when it is no field.
int id_campo(const QTextCharFormat& f);
inline bool e_campo(const QTextCharFormat& f) {
    return id_campo(f) > 0;
}
// Makes a format a field's, or plain text again.
void segna_campo(QTextCharFormat& f, int id);
void togli_campo(QTextCharFormat& f);
// An id no field of the document uses.
int nuovo_id_campo(const QTextDocument& doc);

// Every field in document order (table cells included).
std::vector<CampoTesto> campi_documento(const QTextDocument& doc);
// A field's text as the user sees it (without the empty field's mark).
QString testo_campo(const QTextDocument& doc, const CampoTesto& c);
// Replaces a field's text, keeping the format of its first character; an
// empty text leaves the empty field's mark. Returns the field's new length.
int scrivi_campo(QTextDocument& doc, const CampoTesto& c, const QString& testo);

// Makes the fields of a document read from a file or pasted whole again: each
// run of a field gets an id of its own, and the link look (underline, link
// colour) that HTML readers give to anchors without a style of their own is
// taken off, in one undo step with the edit that brought them in.
void normalizza_campi(QTextDocument& doc, int inizio = 0, int fine = -1);

// A text without the marks of empty fields (for plain-text copies).
QString senza_campi_vuoti(QString testo);
// A document's text as plain text: without the marks of empty fields, and a
// picture between two words a space, elsewhere nothing.
QString testo_semplice(QString testo);

// ------------------------------------------------------------------ pictures
// Only a picture's own character (the object replacement character) is a
// picture: text beside one never takes its format, or a writer would store
// the text as copies of the picture.
class QTextImageFormat;
// A picture's format with what makes it a picture taken away: the format
// text typed or pasted beside it takes (its font, size and colours).
QTextCharFormat formato_testo(const QTextCharFormat& f);
// Whether a character's format is, or carries anything of, a picture's.
bool formato_di_immagine(const QTextCharFormat& f);
// Every character from `inizio` to `fine` (the end when negative) that is no
// picture's own but has a picture's format given the text's format instead,
// in one undo step with the edit before. How many.
int ripara_testo_immagini(QTextDocument& doc, int inizio = 0, int fine = -1);
// Each picture from `inizio` to `fine` in document order: its position and
// format (a picture shown twice comes twice).
void per_ogni_immagine(const QTextDocument& doc, const std::function<void(int, const QTextImageFormat&)>& fai,
                       int inizio = 0, int fine = -1);

class QImage;
struct ImmagineDecodificata;
// Adds a picture to the document's resources under a name made from its
// content (the same picture twice is stored once) and returns the name, which
// an image format of the document uses. Given as decoded, its own bytes are
// kept beside it (porta_lettura.h).
QString aggiungi_immagine(QTextDocument& doc, const QImage& immagine);
QString aggiungi_immagine(QTextDocument& doc, const ImmagineDecodificata& d);
// A picture given to the document under the name its formats use, where the
// document looks for it: against its base address when it has one (a page
// opened from a folder), or the document would read a file of that name.
void aggiungi_risorsa_immagine(QTextDocument& doc, const QString& nome, const QImage& immagine);
// A decoded picture added to the document, and the format that shows it at
// its own size: by its resolution (scaled with what was held of it), or,
// when it gives none, its own pixels at the screen's.
QTextImageFormat immagine_a_misura_propria(QTextDocument& doc, const ImmagineDecodificata& d);
// The mark of a missing picture as a resource of the document, noted, with
// what the picture was and why, as standing for one that cannot be read
// (porta_lettura.h); its name.
QString aggiungi_immagine_mancante(QTextDocument& doc, const QString& illeggibile);
// The picture a document's image format names: its resource, or a file or
// data address the document can still load. A null image when there is none.
QImage immagine_documento(const QTextDocument& doc, const QString& nome);

// A picture as the writers of documents store it: its own bytes when the
// document keeps them (a photo as its JPEG, its orientation with it), else
// its pixels encoded, as JPEG when it came as one, as PNG otherwise; empty
// for a picture the document does not have. The last pictures encoded are
// kept (up to 64 MB), so that a note saved at every change (the agenda's)
// encodes its pictures once, not at every key.
struct CodificaImmagine;
CodificaImmagine codifica_immagine(const QTextDocument& doc, const QString& nome);
// The same for RTF, whose readers know PNG and JPEG alone and show a JPEG as
// its points are stored: a photo on its side made upright without loss
// (foto_diritte.h), any other kind as PNG (a lossy WebP as JPEG).
CodificaImmagine codifica_per_rtf(const QTextDocument& doc, const QString& nome);

// The pictures `da` shows given to `a` as its resources, under the same
// names, with their own bytes.
void copia_immagini(const QTextDocument& da, QTextDocument& a);
// How many pictures the document shows (a picture shown twice counts twice).
int numero_immagini(const QTextDocument& doc);

class QSizeF;
// The size a picture shows at: its format's width and height, one that is
// missing taken in proportion from its picture, both from the picture when
// neither is given. In the document's units, as Qt lays it out where the
// layout has no device of its own (with one, Qt takes them as pixels at
// 96 dpi and scales them to the device).
QSizeF misura_mostrata(const QTextDocument& doc, const QTextImageFormat& f);
// Every picture from `inizio` to `fine` (the end when negative) wider or
// taller than `spazio`, in those units, shown scaled down to fit it, its
// proportions kept; its pixels stay as they are. One step of the undo
// history. Returns how many pictures were fitted.
int adatta_immagini(QTextDocument& doc, const QSizeF& spazio, int inizio = 0, int fine = -1);

// While it lives, the pictures at `posizioni` (a printed page's) are held at
// `dpi` of the size they show at, from their own bytes (never beyond their
// own size): what a printer needs of them, one page at a time, where the
// screen needs far less; every other picture of the document is held as one
// point (Qt draws the line before a page too, clipped away, and a PDF would
// store its picture again). Then they are held as before.
class ImmaginiPerStampa {
public:
    ImmaginiPerStampa(QTextDocument& doc, const std::vector<int>& posizioni, double dpi);
    ~ImmaginiPerStampa();
    ImmaginiPerStampa(const ImmaginiPerStampa&) = delete;
    ImmaginiPerStampa& operator=(const ImmaginiPerStampa&) = delete;

private:
    QTextDocument& doc_;
    std::vector<std::pair<QString, QImage>> prima_; // each picture changed, and what it held before
};
