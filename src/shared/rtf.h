#pragma once
// Rich Text Format for the program's documents. The writer covers what the
// editor makes: paragraphs (alignment, indents, spacing, line height, tab
// stops, page breaks; each ended by its mark, the last too), character formats (font, size, bold, italic,
// underline, strike-out, colours, raised and lowered text), tables, pictures (PNG and JPEG, upright), merge
// fields as RTF fields and hyperlinks, and the page (\paperw … \margb). The reader takes the same back, and
// the common RTF of other word processors: what it does not know (headers, footnotes, styles, lists, pictures
// other than PNG and JPEG) is skipped, keeping the text.

#include <QByteArray>
#include <QString>
#include <functional>

#include "porta_lettura.h"

class QTextCursor;
class QTextDocument;

// The page an RTF file carries, in twips; 0 for a value the file does not give.
struct PaginaRtf {
    int larghezza = 0;
    int altezza = 0;
    int sinistro = 0;
    int superiore = 0;
    int destro = 0;
    int inferiore = 0;
};

// The document as RTF (plain 7-bit text), with the page when it is given
// (values of 0 are left out); `avanzamento` hears the per cent of its
// pictures written. `rimando`, given a picture's bytes, may return what its
// picture group holds in their place (a reference to where they are kept).
QByteArray documento_in_rtf(const QTextDocument& doc, const PaginaRtf& pagina = {},
                            const std::function<void(int)>& avanzamento = {},
                            const std::function<QByteArray(const QByteArray&)>& rimando = {});
// The same handed to `scarico` a piece at a time, its pictures' bytes made
// as they go (a letter of photos is hundreds of megabytes): false as soon as
// `scarico` refuses a piece.
bool scrivi_rtf(const QTextDocument& doc, const PaginaRtf& pagina,
                const std::function<bool(QByteArrayView)>& scarico,
                const std::function<void(int)>& avanzamento = {},
                const std::function<QByteArray(const QByteArray&)>& rimando = {});

// Reads RTF into the document at the cursor, which ends after what was read;
// the page found goes to `pagina`. False, with nothing inserted, when the data
// is no RTF. Pictures are decoded one at a time, each held at the size it
// shows (porta_lettura.h; one that cannot be read shows as a mark), and
// `avanzamento` hears the per cent of them done. A paragraph without its
// mark (the last, as other programs write it) takes the properties last
// given for it.
bool inserisci_rtf(QTextCursor& cursore, const QByteArray& rtf, PaginaRtf* pagina = nullptr,
                   const std::function<void(int)>& avanzamento = {});
// Replaces the whole document with the RTF; false, with the document left as
// it was, when the data is no RTF. `letto` is called once the RTF is read
// whole, before any of its pictures is decoded.
bool rtf_in_documento(const QByteArray& rtf, QTextDocument& doc, PaginaRtf* pagina = nullptr,
                      const std::function<void(int)>& avanzamento = {},
                      const std::function<void()>& letto = {});
// The same, the RTF read a piece at a time from `sorgente` (a file of
// hundreds of megabytes is never whole in memory); false also when a piece
// cannot be read.
bool inserisci_rtf(QTextCursor& cursore, const LetturaABlocchi& sorgente, PaginaRtf* pagina = nullptr,
                   const std::function<void(int)>& avanzamento = {});
bool rtf_in_documento(const LetturaABlocchi& sorgente, QTextDocument& doc, PaginaRtf* pagina = nullptr,
                      const std::function<void(int)>& avanzamento = {},
                      const std::function<void()>& letto = {});

// Text in Windows code page 1252, as RTF and older text files carry it.
QString testo_1252(const QByteArray& dati);
