#pragma once
// The word processor's documents: their globals, the formats chosen by a
// file's extension, and the files themselves.
//
// Native files (".kdz" documents and ".ver" minutes; integers little-endian):
// a signed 32-bit header, 23 with the 26-byte page record after it, 20
// without; then, from offset 30 (or 4), the document: a versioned container
// of its HTML (fields kept) and its pictures. A header 20 file takes an A4
// page with 1440-twip margins. Every save writes 23.
//
// Every file is written under a temporary name and renamed over the old one:
// a failed save leaves the old file whole, and a shorter document leaves no
// old bytes behind. Files are written and read a piece at a time: a letter
// of photos is hundreds of megabytes, never whole in memory. Qt's HTML keeps
// no tab stops and margins only to the pixel: a line of the page's head
// ("velmora-paragrafi") carries them for the blocks that need it.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "porta_lettura.h"
#include "rtf.h"

class QTextDocument;

// The page geometry handed between the word processor, the page dialog and the
// native files: twips, and the position of the paper size last confirmed in
// the page dialog's list.
struct PaginaDocumento {
    std::int32_t margine_sinistro = 1440;
    std::int32_t margine_superiore = 1440;
    std::int32_t margine_destro = 1440;
    std::int32_t margine_inferiore = 1440;
    std::int32_t altezza = 16837;
    std::int32_t larghezza = 11906;
    std::int16_t formato = 0;
    bool operator==(const PaginaDocumento&) const = default;
};

// The A4 page with 2.54 cm margins of a header 20 file.
PaginaDocumento pagina_a4();

// The path of the document open in the word processor (empty for a new one).
extern QString percorso_documento;
extern PaginaDocumento pagina_documento;
// 1 while the word processor opens the minute at percorso_verbale.
extern std::int16_t flag_verbale;
extern QString percorso_verbale;

constexpr std::int16_t FORMATO_TESTO = 1;
constexpr std::int16_t FORMATO_DOCUMENTO = 3;
constexpr std::int16_t FORMATO_HTML = 4;
constexpr std::int16_t FORMATO_RTF = 5;

constexpr std::int32_t INTESTAZIONE_CON_PAGINA = 23;
constexpr std::int32_t INTESTAZIONE_SENZA_PAGINA = 20;

// The format a file opens in ("KDZ"/"VER" native, "RTF", "HTM"/"HTML", else
// text) and the one it is saved in ("RTF", "HTM"/"HTML", "TXT", else native).
std::int16_t formato_apertura(const QString& percorso);
std::int16_t formato_salvataggio(const QString& percorso);

// Every writer below tells the per cent of the pictures written to
// `avanzamento` (a large picture takes a while to encode); every reader tells
// the per cent of those decoded, and calls `letto` once the file is known to
// be whole, before any picture is decoded (the caller lets go of what it no
// longer needs).

// The document's own format: what a native file holds from offset 30.
QByteArray contenitore_documento(const QTextDocument& doc, const std::function<void(int)>& avanzamento = {});
// False, with the document untouched, when the data is not such a container.
// Its pictures are decoded one at a time, each held at the size it shows
// (porta_lettura.h), one that cannot be read showing as the mark of a
// missing picture.
bool leggi_contenitore(const QByteArray& dati, QTextDocument& doc,
                       const std::function<void(int)>& avanzamento = {},
                       const std::function<void()>& letto = {});

// A whole native file of the document with its page (header 23).
QByteArray file_nativo(const QTextDocument& doc, const PaginaDocumento& pagina,
                       const std::function<void(int)>& avanzamento = {});

// HTML: Qt's writer, fields as anchors, pictures inside the file, and the page
// (when given) as a CSS @page rule; the reader takes the rule back.
QString documento_in_html(const QTextDocument& doc, const PaginaDocumento* pagina,
                          const std::function<void(int)>& avanzamento = {});
void html_in_documento(const QString& html, QTextDocument& doc, PaginaRtf* pagina,
                       const std::function<void(int)>& avanzamento = {},
                       const std::function<void()>& letto = {});

// Plain text: written as UTF-8; read as UTF-8 when it is valid, else as
// Windows code page 1252.
QByteArray documento_in_testo(const QTextDocument& doc);
QString testo_da_file(const QByteArray& dati);

enum class EsitoFile {
    Fatto,
    NonApribile,   // the file cannot be opened (or written)
    TipoErrato,    // a native file whose header is neither 20 nor 23
    NonCaricabile, // the document in the file cannot be read
    NonScrivibile  // the file opened for writing but the document could not be written
};

// What a load gives: the document, and the page the file carries. For a
// native file `pagina` is the page record (header 23), A4 (header 20); for
// RTF and HTML the values the file carries (0 for the others); text carries
// none.
struct FileLetto {
    EsitoFile esito = EsitoFile::NonApribile;
    std::int32_t intestazione = 0;
    PaginaDocumento pagina;
    PaginaRtf pagina_file;
    QString motivo;            // why the file was not read (NonApribile, NonCaricabile), in Italian
    ImmaginiMancanti mancanti; // pictures shown as marks: those that cannot be read (porta_lettura.h)
};

// Reads a file in a format into `doc` (left untouched unless the result is
// Fatto; once `letto` is called the result is Fatto). `verbale`: a minute
// opened from the minutes window, whose page record is read whatever its
// header says.
FileLetto leggi_file_documento(const QString& percorso, std::int16_t formato, bool verbale,
                               QTextDocument& doc, const std::function<void(int)>& avanzamento = {},
                               const std::function<void()>& letto = {});

// Writes the document in a format: native with its page record, RTF and HTML
// with the page, text as text. Anything but Fatto leaves the old file as it
// was, and `motivo` says why (NonApribile: the file may not be written, as
// giudica_file says, or its folder not be written into; NonScrivibile: the
// writing failed, a full disk for one, or the file would pass what a
// document's read bound lets the program open again). Pictures are written
// as their own bytes where the document keeps them (a photo as its JPEG; in
// RTF turned upright if it was stored on its side).
EsitoFile scrivi_file_documento(const QString& percorso, std::int16_t formato, const QTextDocument& doc,
                                const PaginaDocumento& pagina, QString* motivo = nullptr,
                                const std::function<void(int)>& avanzamento = {});

// The minutes folder (the data folder's "Verbali", whatever its case), ending with "/".
QString cartella_minute();
