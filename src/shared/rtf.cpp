/*
 * Converts a QTextDocument to RTF and RTF back to a QTextDocument. The writer walks the document's
 * frames and builds the body in memory, noting the fonts and colours it meets, then sends header,
 * body and picture bytes to a callback piece by piece. The reader goes through the bytes with a
 * stack of group states and gathers paragraphs and tables into a list, which a second pass puts
 * into a document through a cursor. Because reading ends before that pass begins, data that cannot
 * be read leave the target document as it was. The functions outside the unnamed namespaces join
 * these steps for whole documents, insertions at a cursor and block-wise sources.
 */
#include "rtf.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "documento_testo.h"
#include "porta_lettura.h"
#include "utente.h"

namespace rtf_codifica {

// Code page 1252 from 0x80 to 0x9F; the five undefined bytes stand for themselves.
const char16_t ALTI_1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80 to 0x9F a byte of code page 1252 equals its Unicode code point, so it passes
// unchanged. Inside that range the table decides: 0x93 takes entry 19, U+201C.
QChar da_1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return QChar(ALTI_1252[b - 0x80]);
    return QChar(b);
}

// The byte of a character in code page 1252, -1 when it has none.
int in_1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // The position found gives the byte back: U+20AC is entry 0, hence 0x80. A control code such
    // as U+0085, absent from the table, ends up at -1, and testo_rtf then writes '?' as its
    // fallback.
    for (int i = 0; i < 32; ++i)
        if (ALTI_1252[i] == u) return 0x80 + i;
    return -1;
}

// RTF measures are whole numbers, so the fraction of a twip is rounded to the nearest here, in one
// place for the writer's measures.
int twip(double unita) {
    return qRound(unita_in_twip(unita));
}

} // namespace rtf_codifica

// ================================================================== writer

namespace {

using namespace rtf_codifica;

// Good for one call of scrivi: the body, the font and colour lists and the picture list are filled
// as the document is walked and are not emptied afterwards, so a second call would append the text
// again. The document and the progress function are held by reference and must outlive the object.
class ScrittoreRtf {
public:
    ScrittoreRtf(const QTextDocument& d, const std::function<void(int)>& avanzamento,
                 const std::function<QByteArray(const QByteArray&)>& rimando = {})
        : doc_(d), base_(d.defaultFont()), avanzamento_(avanzamento), rimando_(rimando) {
        // A font sized in pixels reports a point size of -1. The base size must be positive, as
        // formato falls back on it for fonts without a point size of their own.
        if (base_.pointSizeF() <= 0) base_.setPointSizeF(12);
        // The document's default family takes number 0, the one \deff0 in the header refers to.
        font_ << base_.family();
    }

    // The whole file, a piece at a time: the text first, then, where each
    // picture stands, its bytes in hexadecimal, made as they are written (a
    // photo is megabytes, twice that in hexadecimal).
    bool scrivi(const PaginaRtf& p, const std::function<bool(QByteArrayView)>& scarico) {
        // The walk comes before the header is composed: fonts and colours get their numbers when a
        // run first uses them, while their tables have to stand ahead of the text in the output.
        cornice(doc_.rootFrame());
        QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < font_.size(); ++i) {
            r += "{\\f" + QByteArray::number(i) + "\\fnil ";
            r += testo_rtf(font_[i]);
            r += ";}";
        }
        // The lone ';' is an empty entry 0, the automatic colour. It is the reason indice_colore
        // counts from 1.
        r += "}\n{\\colortbl;";
        for (const QColor& c : colori_)
            r += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                 "\\blue" + QByteArray::number(c.blue()) + ";";
        r += "}\n";
        const std::pair<const char*, int> pagina[] = {{"\\paperw", p.larghezza}, {"\\paperh", p.altezza},
                                                      {"\\margl", p.sinistro},   {"\\margr", p.destro},
                                                      {"\\margt", p.superiore},  {"\\margb", p.inferiore}};
        // Measures left at zero or below are not written, so a reader applies its own default for
        // them.
        for (auto [parola, valore] : pagina)
            if (valore > 0) r += parola + QByteArray::number(valore);
        r += "\n";
        if (!scarico(r)) return false;
        qsizetype da = 0;
        for (size_t i = 0; i < nel_corpo_.size(); ++i) {
            const auto& [dove, scritta] = nel_corpo_[i];
            if (!scarico(QByteArrayView(corpo_).sliced(da, dove - da))) return false;
            // Reported before a picture's bytes go out: with 4 pictures the callback receives 0,
            // 25, 50 and 75, and 100 is not sent.
            if (avanzamento_) avanzamento_(int(i * 100 / nel_corpo_.size()));
            if (!esadecimale(scritta, scarico)) return false;
            da = dove;
        }
        return scarico(QByteArrayView(corpo_).sliced(da)) && scarico("}\n");
    }

private:
    // Gives the family's number in \fonttbl, adding it at the end when new. Entries are not
    // removed or reordered, since numbers already written into the body refer to their positions.
    int indice_font(const QString& famiglia) {
        int i = int(font_.indexOf(famiglia));
        if (i < 0) {
            font_ << famiglia;
            i = int(font_.size()) - 1;
        }
        return i;
    }

    // Looks the colour up by its red, green and blue and adds it when new. Transparency is not
    // compared, so two colours that differ in it alone share an entry. The result is one more than
    // the position in colori_: the first colour is \cf1.
    int indice_colore(const QColor& c) {
        const QColor pieno = c.toRgb();
        for (size_t i = 0; i < colori_.size(); ++i)
            if (colori_[i].rgb() == pieno.rgb()) return int(i) + 1;
        colori_.push_back(pieno);
        return int(colori_.size());
    }

    static QByteArray testo_rtf(const QString& t) {
        QByteArray r;
        for (QChar c : t) {
            const char16_t u = c.unicode();
            if (c == '\\' || c == '{' || c == '}') {
                r += '\\';
                r += char(u);
            } else if (u == '\t') {
                // Tab and '\n' are below 0x20 and must be tested before the branch that drops
                // control characters. The blank ends the control word: without it, a letter
                // following in the text would be read as part of its name.
                r += "\\tab ";
            } else if (u == QChar::LineSeparator || u == '\n') {
                r += "\\line ";
            } else if (u == 0xA0) {
                r += "\\~";
            } else if (c == CAMPO_VUOTO || c == QChar::ObjectReplacementCharacter || u < 0x20) {
                // an emptied field's mark, pictures (written apart) and control characters
            } else if (u < 0x80) {
                r += char(u);
            } else {
                r += "\\u" + QByteArray::number(int(qint16(u)));
                const int b = in_1252(c);
                if (b >= 0)
                    r += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
                else
                    r += '?';
            }
        }
        return r;
    }

    // Describes a run completely: \plain first clears whatever was in force, then just the
    // properties that are set are switched on. Calling it may add to the font and colour lists, so
    // it must not run after the header has been composed.
    QByteArray formato(const QTextCharFormat& f) {
        const QFont font = f.font().resolve(base_);
        double pt = font.pointSizeF();
        if (pt <= 0) pt = base_.pointSizeF();
        // \fs counts half points: 12 pt is written \fs24 and 10.5 pt \fs21.
        QByteArray r = "\\plain\\f" + QByteArray::number(indice_font(font.family())) + "\\fs" +
                       QByteArray::number(qRound(pt * 2));
        if (font.bold()) r += "\\b";
        if (font.italic()) r += "\\i";
        if (font.underline()) r += "\\ul";
        if (font.strikeOut()) r += "\\strike";
        // A colour is written when the format really sets a brush. Text without one stays on the
        // automatic colour instead of being fixed to black.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            r += "\\cf" + QByteArray::number(indice_colore(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            const QByteArray i = QByteArray::number(indice_colore(f.background().color()));
            // The background goes out under both words with the same number. The reader below
            // takes either of them.
            r += "\\chcbpat" + i + "\\cb" + i;
        }
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) r += "\\super";
        if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) r += "\\sub";
        return r;
    }

    // Writes a \pict group for one showing of a picture. The encoded bytes are kept by name in
    // codificate_, so a picture shown again is not encoded again, and its size on the page is
    // taken from this showing's own format.
    void immagine(const QTextImageFormat& f) {
        // A photo on its side is turned now: the work goes on.
        lavoro_in_corso();
        auto it = codificate_.find(f.name());
        if (it == codificate_.end()) {
            const CodificaImmagine c = codifica_per_rtf(doc_, f.name());
            // A picture that yields no bytes is left out altogether, before any part of its group
            // reaches the body.
            if (c.dati.isEmpty()) return;
            // The same picture twice is written out once; a photo as its own JPEG.
            it = codificate_.insert(f.name(),
                                    {c.misura, c.genere == "jpeg" ? "\\jpegblip" : "\\pngblip", c.dati});
        }
        const Scritta& s = *it;
        // \picw and \pich state the pixels held, while \picwgoal and \pichgoal state the size
        // shown, in twips. A format without a width or height shows the picture at its pixel size,
        // one pixel to one document unit.
        const double larga = f.width() > 0 ? f.width() : s.misura.width();
        const double alta = f.height() > 0 ? f.height() : s.misura.height();
        corpo_ += "{\\pict" + s.blip + "\\picw" + QByteArray::number(s.misura.width()) + "\\pich" +
                  QByteArray::number(s.misura.height()) + "\\picwgoal" + QByteArray::number(twip(larga)) +
                  "\\pichgoal" + QByteArray::number(twip(alta)) + "\n";
        if (rimando_)
            if (const QByteArray r = rimando_(s.dati); !r.isEmpty()) {
                // The replacement goes into the open \pict group as it is, so it has to be valid
                // RTF at that point. An empty one means that the bytes themselves are to be
                // written.
                corpo_ += r + "}";
                return;
            }
        // Its bytes go here when the file is written.
        nel_corpo_.emplace_back(corpo_.size(), s.dati);
        corpo_ += "}";
    }

    // Bytes in hexadecimal, 128 digits a line, a megabyte at a time.
    static bool esadecimale(const QByteArray& dati, const std::function<bool(QByteArrayView)>& scarico) {
        static const char cifre[] = "0123456789abcdef";
        constexpr qsizetype BLOCCO = qsizetype(1) << 20;
        // Room for a full block: two digits a byte, a line end for every 64 bytes, and one more
        // for the line end that closes the data. Changing the line length means changing this sum
        // too.
        QByteArray out(2 * BLOCCO + BLOCCO / 64 + 1, Qt::Uninitialized);
        const auto* in = reinterpret_cast<const uchar*>(dati.constData());
        for (qsizetype da = 0; da < dati.size(); da += BLOCCO) {
            lavoro_in_corso();
            const qsizetype a = std::min(dati.size(), da + BLOCCO);
            char* o = out.data();
            for (qsizetype i = da; i < a; ++i) {
                *o++ = cifre[in[i] >> 4];
                *o++ = cifre[in[i] & 15];
                // The index runs over the whole data, not the block, and a block is a multiple of
                // 64 bytes, so lines do not break at block borders. 100 bytes give a line of 128
                // digits and one of 72.
                if (i % 64 == 63 || i + 1 == dati.size()) *o++ = '\n';
            }
            if (!scarico(QByteArrayView(out.constData(), o - out.constData()))) return false;
        }
        return true;
    }

    // Only a picture's own character is a picture: any other character of a
    // fragment in a picture's format is text.
    void frammento(const QTextFragment& fr) {
        const QTextCharFormat f = fr.charFormat();
        const QString t = fr.text();
        if (!formato_di_immagine(f)) {
            corpo_ += "{" + formato(f) + " " + testo_rtf(t) + "}";
            return;
        }
        const QTextCharFormat come_testo = formato_testo(f);
        // Qt joins neighbouring characters of equal format into one fragment, so the same picture
        // inserted twice in a row can arrive as one fragment of two object characters. They are
        // taken one by one, and the text between them goes out in runs.
        for (qsizetype k = 0; k < t.size();) {
            if (t[k] == QChar::ObjectReplacementCharacter) {
                if (f.isImageFormat()) immagine(f.toImageFormat());
                ++k;
                continue;
            }
            qsizetype fino = k;
            while (fino < t.size() && t[fino] != QChar::ObjectReplacementCharacter)
                ++fino;
            corpo_ += "{" + formato(come_testo) + " " + testo_rtf(t.mid(k, fino - k)) + "}";
            k = fino;
        }
    }

    // Writes one block as a paragraph. `fine` is the mark that closes it, \par or \cell, and
    // `in_tabella` adds the word that assigns it to a table row. Starting from \pard\plain, it
    // takes over nothing from the paragraph before.
    void paragrafo(const QTextBlock& b, bool in_tabella, const char* fine) {
        const QTextBlockFormat bf = b.blockFormat();
        corpo_ += "\\pard\\plain";
        if (in_tabella) corpo_ += "\\intbl";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            corpo_ += "\\qc";
        else if (a & (Qt::AlignRight | Qt::AlignTrailing))
            corpo_ += "\\qr";
        else if (a & Qt::AlignJustify)
            corpo_ += "\\qj";
        else
            corpo_ += "\\ql";
        // Qt keeps margin, block indent and list indent apart, while RTF has a single left indent.
        // With a margin of 10, an indent of 1, a list indent of 1 and an indent width of 40, the
        // sum is 90 units.
        double sinistro = bf.leftMargin() + bf.indent() * doc_.indentWidth();
        if (QTextList* l = b.textList()) sinistro += l->format().indent() * doc_.indentWidth();
        const std::pair<const char*, double> misure[] = {{"\\li", sinistro},
                                                         {"\\ri", bf.rightMargin()},
                                                         {"\\fi", bf.textIndent()},
                                                         {"\\sb", bf.topMargin()},
                                                         {"\\sa", bf.bottomMargin()}};
        // Values that round to zero units are left out, as \pard has already reset them. Negative
        // ones do pass, as a hanging first line needs a negative \fi.
        for (auto [parola, valore] : misure)
            if (qRound(valore) != 0) corpo_ += parola + QByteArray::number(twip(valore));
        // Line height: a proportion of single spacing, exactly, or at least.
        const double altezza = bf.lineHeight();
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // With \slmult1 the number counts 240ths of a single line, so 150% is written as 360.
            // 100% is what \pard leaves in force and needs no word.
            if (qRound(altezza) != 100 && altezza > 0)
                corpo_ += "\\sl" + QByteArray::number(qRound(altezza * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::FixedHeight:
            // The minus sign is what makes the height exact. The same number without it, as in the
            // next case, means at least that much.
            if (altezza > 0) corpo_ += "\\sl-" + QByteArray::number(twip(altezza)) + "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            if (altezza > 0) corpo_ += "\\sl" + QByteArray::number(twip(altezza)) + "\\slmult0";
            break;
        // Single spacing and the remaining kinds of line height write nothing.
        default:
            break;
        }
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) corpo_ += "\\pagebb";
        for (const QTextOption::Tab& t : bf.tabPositions()) {
            // The word for the kind of tab must stand before its \tx, since it applies to the next
            // stop. A left tab has no such word.
            if (t.type == QTextOption::RightTab) corpo_ += "\\tqr";
            if (t.type == QTextOption::CenterTab) corpo_ += "\\tqc";
            if (t.type == QTextOption::DelimiterTab) corpo_ += "\\tqdec";
            corpo_ += "\\tx" + QByteArray::number(twip(t.position));
        }
        corpo_ += " ";
        // A list item keeps its mark as text.
        if (QTextList* l = b.textList())
            corpo_ += "{" + formato(b.charFormat()) + " " + testo_rtf(l->itemText(b)) + "\\tab}";
        // Fragments of one field, or of one hyperlink, go into one RTF field.
        auto it = b.begin();
        while (!it.atEnd()) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A merge field takes precedence over a link: the address is looked at just for text
            // with field id 0.
            const int id = id_campo(f);
            const QString link = !id && f.isAnchor() ? f.anchorHref() : QString();
            if (!id && link.isEmpty()) {
                frammento(it.fragment());
                ++it;
                continue;
            }
            QByteArray risultato;
            QString testo;
            std::swap(risultato, corpo_);
            int fine_campo = it.fragment().position();
            while (!it.atEnd()) {
                const QTextFragment fr = it.fragment();
                const QTextCharFormat g = fr.charFormat();
                if (fr.position() != fine_campo) break;
                // The run goes on while the fragment has the same field id or, for a link, the
                // same address and no field id. Changes of font inside a field therefore stay in
                // one RTF field, while two links side by side with different addresses make two.
                if (id ? id_campo(g) != id : (id_campo(g) || !g.isAnchor() || g.anchorHref() != link)) break;
                frammento(fr);
                testo += fr.text();
                fine_campo += fr.length();
                ++it;
            }
            std::swap(risultato, corpo_);
            // The instruction stands before the result in the output but needs the field's whole
            // text, so it is composed after the run has been gathered. A merge field's name is the
            // very text it shows, without the marks of emptied fields.
            const QString istruzione =
                id ? "MERGEFIELD \"" + senza_campi_vuoti(testo) + "\"" : "HYPERLINK \"" + link + "\"";
            corpo_ += "{\\field{\\*\\fldinst " + testo_rtf(istruzione) + "}{\\fldrslt " + risultato + "}}";
        }
        // The paragraph mark takes the block's character format (the height of an empty line).
        corpo_ += formato(b.charFormat());
        corpo_ += fine;
        corpo_ += "\n";
    }

    // The blocks of a frame in document order, those of frames inside it included.
    static void blocchi(QTextFrame* f, std::vector<QTextBlock>& out) {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* figlio = it.currentFrame())
                blocchi(figlio, out);
            else
                out.push_back(it.currentBlock());
        }
    }

    // The width percentages and free columns are worked out from. Without a page size the text
    // width serves, and when that is unset too (Qt gives -1) the result is not positive and a
    // fixed width takes its place, so that columns have something to share.
    double larghezza_testo() const {
        const QTextFrameFormat rf = doc_.rootFrame()->frameFormat();
        const double w = doc_.pageSize().width() > 0 ? doc_.pageSize().width() : doc_.textWidth();
        const double t = w - rf.leftMargin() - rf.rightMargin();
        return t > 0 ? t : twip_in_unita(9638);
    }

    // Writes the rows one after the other, each with its own definition, as RTF has no table
    // object. Column widths are settled once, so the cell edges agree from row to row.
    void tabella(QTextTable* t) {
        const QTextTableFormat tf = t->format();
        const int colonne = t->columns();
        std::vector<double> larghezze(colonne, 0);
        const double disponibile = larghezza_testo();
        const QList<QTextLength> vincoli = tf.columnWidthConstraints();
        double fissa = 0;
        int variabili = 0;
        for (int c = 0; c < colonne; ++c) {
            if (c < vincoli.size() && vincoli[c].type() != QTextLength::VariableLength) {
                // A percentage is resolved against the available width, and a fixed length is
                // returned as it is.
                larghezze[c] = vincoli[c].value(disponibile);
                fissa += larghezze[c];
            } else {
                ++variabili;
            }
        }
        // Columns without a width share what is left. With 600 units available, one column at 50%
        // and two free ones, the fixed part is 300 and the free ones get 150 each. The floor of 1
        // holds when the fixed columns already use up the width.
        for (int c = 0; c < colonne; ++c)
            if (larghezze[c] <= 0)
                larghezze[c] = std::max(1.0, (disponibile - fissa) / std::max(1, variabili));
        const bool bordo = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
        for (int r = 0; r < t->rows(); ++r) {
            corpo_ += "\\trowd\\trgaph" + QByteArray::number(twip(tf.cellPadding()));
            double x = 0;
            for (int c = 0; c < colonne; ++c) {
                x += larghezze[c];
                if (bordo)
                    corpo_ += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                              "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                // \cellx is the right edge of the cell from the start of the row, not its width:
                // widths of 100 and 50 give edges at 100 and 150 units. Rounding the running sum,
                // instead of each width, keeps rounding errors from adding up.
                corpo_ += "\\cellx" + QByteArray::number(twip(x));
            }
            corpo_ += "\n";
            for (int c = 0; c < colonne; ++c) {
                const QTextTableCell cella = t->cellAt(r, c);
                std::vector<QTextBlock> bl;
                // A cell covered by another's span stays empty.
                if (cella.row() == r && cella.column() == c)
                    for (auto it = cella.begin(); !it.atEnd(); ++it) {
                        // Frames inside a cell, tables included, are flattened: their paragraphs
                        // become paragraphs of this cell.
                        if (QTextFrame* f = it.currentFrame())
                            blocchi(f, bl);
                        else
                            bl.push_back(it.currentBlock());
                    }
                // The row has declared an edge for this column, so a \cell has to follow even with
                // nothing in it. Otherwise the cells after it would move one column to the left.
                if (bl.empty()) {
                    corpo_ += "\\pard\\plain\\intbl\\cell\n";
                    continue;
                }
                // \cell is itself a paragraph mark, so the last paragraph ends with it and the
                // others with \par. A \par before \cell would add an empty line to the cell.
                for (size_t i = 0; i < bl.size(); ++i)
                    paragrafo(bl[i], true, i + 1 == bl.size() ? "\\cell" : "\\par");
            }
            corpo_ += "\\row\n";
        }
    }

    // Walks a frame in document order. Tables become rows, while other frames are entered in turn
    // and contribute just their contents, their own border and position not being written.
    void cornice(QTextFrame* f) {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* figlio = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(figlio))
                    tabella(t);
                else
                    cornice(figlio);
            } else {
                // Every paragraph ends with its mark, the last too: a reader
                // gives a paragraph the properties in force at its mark.
                paragrafo(it.currentBlock(), false, "\\par");
            }
        }
    }

    const QTextDocument& doc_;
    // The document's default font, given a positive point size in the constructor. It fills in
    // what a run's format leaves unset.
    QFont base_;
    QStringList font_;
    // The colour at position i is \cf number i + 1.
    std::vector<QColor> colori_;
    // The body without the pictures' digits, which scrivi makes when it sends them, so that they
    // are not held in memory.
    QByteArray corpo_;
    const std::function<void(int)>& avanzamento_;
    // What a picture is written as instead of its bytes, when it gives something.
    const std::function<QByteArray(const QByteArray&)> rimando_;
    struct Scritta {
        QSize misura;    // the pixels its bytes hold
        QByteArray blip; // its kind as RTF names it
        QByteArray dati;
    };
    QHash<QString, Scritta> codificate_; // by name
    // Where in the text each picture's bytes go (a picture written twice, twice).
    std::vector<std::pair<qsizetype, QByteArray>> nel_corpo_;
};

// ================================================================== reader

struct Immagine {
    QByteArray dati;
    // "PNG" or "JPEG". Left empty by other kinds, which makes fine_immagine drop the picture.
    QByteArray tipo;
    // The goal sizes are in twips and the scales in percent of them. Zero goals mean that the file
    // gives no size, and riquadro then returns an empty box.
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalax = 100, scalay = 100;
};

// Either a run of text in a single format or one picture, not both: aggiungi starts a new piece
// after a picture instead of adding text to it.
struct Pezzo {
    QString testo;
    QTextCharFormat formato;
    // A picture, still in its file's bytes: decoded one at a time as the
    // document is built, held at the size it shows.
    std::optional<Immagine> immagine;
};

// The mark's character format is kept apart from the text's, because in an empty paragraph it is
// what sets the height of the line.
struct Paragrafo {
    QTextBlockFormat formato;
    QTextCharFormat formato_fine; // of the paragraph mark
    std::vector<Pezzo> pezzi;
};

struct Cella {
    std::vector<Paragrafo> paragrafi;
};

struct Riga {
    std::vector<Cella> celle;
    // Right edges measured from the start of the row, so a width is the difference between two
    // neighbours. There may be more or fewer of them than cells.
    std::vector<int> bordi; // \cellx, twips
};

struct TabellaRtf {
    std::vector<Riga> righe;
};

using Elemento = std::variant<Paragrafo, TabellaRtf>;

// Where the characters of a group go. carattere chooses by it, and parola_controllo uses it to
// decide which words count.
enum class Destinazione { Testo, Salta, Font, Colori, Istruzione, Immagine };

// What is in force inside one pair of braces. An opening brace copies the state and a closing one
// drops the copy, so a change of format or destination ends with its group without being undone by
// hand.
struct Gruppo {
    Destinazione dest = Destinazione::Testo;
    QTextCharFormat car;
    QTextBlockFormat par;
    QTextOption::TabType tipo_tab = QTextOption::LeftTab;
    int uc = 1;
    int sl = 0;          // \sl: line spacing, twips (negative: exactly), or 240ths of a line with \slmult1
    bool slmult = false; // \slmult1
    bool in_tabella = false;
    int campo = -1;         // the field whose group this is, or whose part lies inside it
    bool risultato = false; // inside the field's result
    bool asterisco = false; // "\*" seen: an unknown destination is skipped
};

// A field between its opening and closing braces. The instruction text is gathered first, and
// \fldrslt then reads from it whether this is a merge field (id set), a link (address set) or a
// kind that leaves just its text.
struct Campo {
    QString istruzione;
    // The nesting level of the group holding \field. chiudi compares it with the current level to
    // recognise the end of the field.
    int profondita = 0;
    int id = 0;   // a merge field's id in the document
    QString link; // a hyperlink's address
    // Set once text arrives in the result. A merge field that closes without it receives the mark
    // of an empty field.
    bool testo = false;
};

// Reads RTF into `elementi`, `pagina` and `immagini`. Call leggi once and use these when it
// returns true: after a false they may hold part of the content. Merge fields are numbered from
// `primo_id` upwards.
class LettoreRtf {
public:
    // All the data at once (the clipboard, a note), or a piece at a time from `sorgente`.
    LettoreRtf(const QByteArray& d, int primo_id) : dati_(d), finiti_(true), prossimo_id_(primo_id) {}
    LettoreRtf(const LetturaABlocchi& sorgente, int primo_id) : sorgente_(sorgente), prossimo_id_(primo_id) {}

    bool leggi() {
        while (disponibili(1) && QChar(dati_[pos_]).isSpace())
            ++pos_;
        // Blanks before the opening brace are tolerated, but the data must then begin with the RTF
        // signature. It also ensures that the first character handled is '{', so the group stack
        // has an entry before any word or text needs one.
        if (!disponibili(5) || !QByteArrayView(dati_).sliced(pos_).startsWith("{\\rtf")) return false;
        while (disponibili(1)) {
            const char c = dati_[pos_];
            if (c == '{') {
                ++pos_;
                apri();
            } else if (c == '}') {
                ++pos_;
                chiudi();
                // Stops when the outermost group closes, so whatever follows it in the data is
                // ignored. chiudi leaves one blank state on the stack at that point, which is why
                // the size compared is 1 and not 0.
                if (pila_.size() <= 1 && chiusi_ > 0 && profondita_ == 0) break;
            } else if (c == '\\') {
                ++pos_;
                controllo();
            } else if (c == '\r' || c == '\n') {
                // A bare line end in RTF is layout of the file, not text.
                ++pos_;
            } else if (!pila_.empty() && g().dest == Destinazione::Immagine && salta_ == 0) {
                cifre_immagine();
            } else {
                ++pos_;
                // Plain bytes above 0x7F are read as code page 1252, the same table the writer
                // uses.
                carattere(da_1252(static_cast<unsigned char>(c)));
            }
        }
        // A failed read discards the result, whereas data that simply end early are accepted with
        // what they held.
        if (errore_) return false;
        // In this order: the last paragraph, if it had no mark, may belong to a table cell, and
        // the call after it turns cells left open into a row.
        fine_paragrafo(false);
        chiudi_riga_incompleta();
        return true;
    }

    std::vector<Elemento> elementi;
    PaginaRtf pagina;
    int immagini = 0;

private:
    // Needs a non-empty stack. leggi starts at a '{', and chiudi puts a blank state back when the
    // last one goes.
    Gruppo& g() { return pila_.back(); }

    // At least `n` bytes from pos_ in dati_, reading on from the source
    // (what is behind pos_ is let go first); false when the data end sooner.
    bool disponibili(qsizetype n) {
        while (dati_.size() - pos_ < n && !finiti_) {
            constexpr qsizetype BLOCCO = qsizetype(4) << 20;
            // Bytes already passed over are dropped before more are read, so memory does not grow
            // with the file. It moves the data: an index or pointer into dati_ taken before a call
            // to this method is stale after it.
            if (pos_ > 0) {
                dati_.remove(0, pos_);
                pos_ = 0;
            }
            const qsizetype prima = dati_.size();
            dati_.resize(prima + BLOCCO);
            const qint64 letti = sorgente_(dati_.data() + prima, BLOCCO);
            dati_.resize(prima + std::max<qint64>(0, letti));
            // The source returns how many bytes it gave, 0 at the end and a negative number on
            // failure. It may give fewer than asked, hence the loop. With data passed in whole,
            // finiti_ is true from the start and the source is not called.
            if (letti <= 0) {
                finiti_ = true;
                errore_ = letti < 0;
            }
        }
        return dati_.size() - pos_ >= n;
    }

    void apri() {
        salta_ = 0;
        // The new group inherits everything, the destination too: groups nested in a skipped one
        // are skipped as well. "\*" alone is cleared, as it concerns just the word that follows it
        // in its own group.
        Gruppo nuovo = pila_.empty() ? Gruppo{} : pila_.back();
        nuovo.asterisco = false;
        pila_.push_back(nuovo);
        ++profondita_;
    }

    void chiudi() {
        salta_ = 0;
        if (pila_.empty()) return;
        Gruppo vecchio = pila_.back();
        // A plain group nested in \pict inherits its destination, so the picture is complete when
        // the parent is no longer a picture group. It must happen before the state is popped, as
        // fine_immagine takes the format from the entry below the top.
        if (vecchio.dest == Destinazione::Immagine &&
            (pila_.size() < 2 || pila_[pila_.size() - 2].dest != Destinazione::Immagine))
            fine_immagine();
        // The document's own group: what is in force at its end is the last paragraph mark's.
        if (pila_.size() == 1) car_finale_ = vecchio.car;
        pila_.pop_back();
        --profondita_;
        ++chiusi_;
        // The end of a field's own group: an empty merge field keeps its place.
        if (!campi_.empty() && campi_.back().profondita == profondita_ + 1) {
            Campo c = campi_.back();
            campi_.pop_back();
            if (c.id && !c.testo && !pila_.empty()) {
                QTextCharFormat f = g().car;
                segna_campo(f, c.id);
                aggiungi(QString(CAMPO_VUOTO), f);
            }
        }
        // Surplus closing braces must not leave the stack empty, since g() reads its last entry
        // without asking.
        if (pila_.empty()) pila_.push_back(Gruppo{});
    }

    // The state \plain returns to: the font named by \deff, if the table has it, at 12 points,
    // RTF's default size.
    QTextCharFormat formato_base() const {
        QTextCharFormat f;
        auto it = font_.find(font_predefinito_);
        if (it != font_.end()) f.setFontFamilies({it->second});
        f.setFontPointSize(12);
        return f;
    }

    // The marks of the field the group lies in go back on after "\plain".
    void marca_campo(QTextCharFormat& f) {
        if (!g().risultato || g().campo < 0 || g().campo >= int(campi_.size())) return;
        const Campo& c = campi_[g().campo];
        if (c.id) segna_campo(f, c.id);
        if (!c.link.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(c.link);
        }
    }

    QColor colore(int n) const {
        // Entry 0 is usually the "auto" colour, which an empty entry gives.
        if (n < 0 || n >= int(colori_.size())) return {};
        return colori_[n];
    }

    // A picture's hexadecimal up to the next group or control word, a run of
    // digits at a time: a photo is millions of them.
    void cifre_immagine() {
        while (disponibili(1)) {
            // Fetched again on each round, as reading more data may move the buffer.
            const char* d = dati_.constData();
            const qsizetype fine = dati_.size();
            qsizetype p = pos_;
            while (p < fine && d[p] != '{' && d[p] != '}' && d[p] != '\\') {
                const qsizetype inizio = p;
                while (p < fine && isxdigit(uchar(d[p])))
                    ++p;
                immagine_.dati.append(d + inizio, p - inizio);
                // What is no digit (line ends, blanks) is passed over.
                while (p < fine && !isxdigit(uchar(d[p])) && d[p] != '{' && d[p] != '}' && d[p] != '\\')
                    ++p;
            }
            pos_ = p;
            // A group or a control word ends the digits; the end of the data read so far does not.
            if (p < fine) return;
        }
    }

    void controllo() {
        // A control word is a few letters and a number: never longer than this.
        disponibili(64);
        // A backslash as the very last byte has nothing to introduce and is dropped.
        if (pos_ >= dati_.size()) return;
        const char c = dati_[pos_];
        // Anything but an ASCII letter makes a control symbol of one character, which takes no
        // number and no closing blank.
        if (!QChar(c).isLetter() || uchar(c) > 127) {
            ++pos_;
            simbolo(c);
            return;
        }
        const qsizetype inizio = pos_;
        while (pos_ < dati_.size() && uchar(dati_[pos_]) < 128 && QChar(dati_[pos_]).isLetter())
            ++pos_;
        const QByteArray parola = dati_.mid(inizio, pos_ - inizio);
        bool ha_valore = false;
        int valore = 0;
        const qsizetype inizio_num = pos_;
        if (pos_ < dati_.size() && (dati_[pos_] == '-' || QChar(dati_[pos_]).isDigit())) {
            ++pos_;
            while (pos_ < dati_.size() && QChar(dati_[pos_]).isDigit())
                ++pos_;
            // A number too large for an int, or a '-' without digits, fails to convert. The word
            // then counts as having no value, with 0 as its number.
            valore = dati_.mid(inizio_num, pos_ - inizio_num).toInt(&ha_valore);
        }
        // One blank belongs to the control word and is swallowed. A second one is text: "\b  x"
        // gives a blank and an x.
        if (pos_ < dati_.size() && dati_[pos_] == ' ') ++pos_;
        const QTextBlockFormat prima = pila_.empty() ? QTextBlockFormat() : g().par;
        parola_controllo(parola, ha_valore, valore);
        // A paragraph's properties given after its text still are its own.
        if (!pila_.empty() && g().dest == Destinazione::Testo && g().par != prima) vedi_paragrafo();
    }

    void simbolo(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            carattere(QChar(c));
            return;
        case '~':
            carattere(QChar(0xA0));
            return;
        case '_':
            carattere(QChar(0x2011));
            return;
        // An optional hyphen is not kept: the word stays whole in the document.
        case '-':
            return;
        case '*':
            // Just noted here. The next word decides: one that parola_controllo knows as a
            // destination is read as usual, and another one makes the group skipped.
            g().asterisco = true;
            return;
        case '\'': {
            disponibili(2);
            const QByteArray hex = dati_.mid(pos_, 2);
            pos_ += int(hex.size());
            bool ok = false;
            const int b = hex.toInt(&ok, 16);
            if (ok) carattere(da_1252(uchar(b)));
            return;
        }
        case '\r':
        case '\n':
            salta_ = 0;
            fine_paragrafo(true);
            return;
        default:
            return;
        }
    }

    // Handles one control word, and the order of the tests matters. Destinations come first, so
    // they are recognised even after "\*"; then the groups to skip; then the few words that count
    // in font, colour, picture and instruction groups. Document and format words are reached just
    // in ordinary text.
    void parola_controllo(const QByteArray& p, bool ha_valore, int v) {
        Gruppo& gr = g();
        // A switch such as \b is on without a number or with a non-zero one, and \b0 turns it off.
        const bool acceso = !ha_valore || v != 0;
        if (p != "u") salta_ = 0;
        // Destinations.
        if (p == "fonttbl") return void(gr.dest = Destinazione::Font);
        if (p == "colortbl") return void(gr.dest = Destinazione::Colori);
        if (p == "field") {
            campi_.push_back({});
            // The level is that of the group containing \field. Groups opened inside copy the
            // index set below, which is how \fldinst and \fldrslt find their field.
            campi_.back().profondita = profondita_;
            gr.campo = int(campi_.size()) - 1;
            gr.risultato = false;
            return;
        }
        if (p == "fldinst")
            return void(gr.dest = gr.campo >= 0 ? Destinazione::Istruzione : Destinazione::Salta);
        if (p == "fldrslt") {
            if (gr.campo < 0 || gr.campo >= int(campi_.size())) return;
            Campo& c = campi_[gr.campo];
            // The instruction is complete by now, as its group stands before the result. Its kind
            // is told from its first word, in upper or lower case.
            const QString istr = c.istruzione.trimmed();
            if (istr.startsWith("MERGEFIELD", Qt::CaseInsensitive)) {
                c.id = prossimo_id_++;
            } else if (istr.startsWith("HYPERLINK", Qt::CaseInsensitive)) {
                // The address is what lies between the first two quotes. Without them, it is the
                // rest of the instruction after the 9 letters of HYPERLINK.
                const int a = int(istr.indexOf('"')), b = int(istr.indexOf('"', a + 1));
                c.link = a >= 0 && b > a ? istr.mid(a + 1, b - a - 1) : istr.mid(9).trimmed();
            }
            // Must be set before marca_campo, which does nothing outside a result. Groups nested
            // in this one inherit both the flag and the marked format.
            gr.risultato = true;
            marca_campo(gr.car);
            return;
        }
        if (p == "pict") {
            gr.dest = Destinazione::Immagine;
            immagine_ = Immagine{};
            return;
        }
        if (p == "shppict") return; // the picture inside is the real one
        if (p == "bin") {
            // \bin announces raw bytes, which may contain braces and backslashes and so must not
            // go through the main loop. It is handled ahead of the tests on the destination,
            // because in a skipped group the bytes have to be passed over too. They are taken as
            // they become available.
            for (qsizetype resto = ha_valore ? std::max(0, v) : 0; resto > 0 && disponibili(1);) {
                const qsizetype n = std::min(resto, dati_.size() - pos_);
                if (gr.dest == Destinazione::Immagine) immagine_.dati.append(dati_.constData() + pos_, n);
                pos_ += n;
                resto -= n;
            }
            return;
        }
        // Groups whose text is not part of the body. \nonshppict is among them because it repeats,
        // for older readers, the picture already given in \shppict.
        static const char* const saltate[] = {
            "stylesheet",   "info",      "header",     "headerl",  "headerr",   "headerf",
            "footer",       "footerl",   "footerr",    "footerf",  "footnote",  "pntext",
            "pntxta",       "pntxtb",    "nonshppict", "object",   "listtable", "listoverridetable",
            "revtbl",       "rsidtbl",   "filetbl",    "xmlnstbl", "themedata", "colorschememapping",
            "latentstyles", "datastore", "annotation", "atnid",    "atnauthor", "txe",
            "xe",           "tc",        "private"};
        for (const char* s : saltate)
            if (p == s) return void(gr.dest = Destinazione::Salta);
        if (gr.asterisco && gr.dest != Destinazione::Salta) {
            // An optional destination this reader does not know.
            gr.asterisco = false;
            gr.dest = Destinazione::Salta;
            return;
        }
        if (gr.dest == Destinazione::Salta) return;
        if (gr.dest == Destinazione::Font) {
            // Names the entry being read; carattere stores the name under this number at the ';'.
            if (p == "f" && ha_valore) numero_font_ = v;
            return;
        }
        if (gr.dest == Destinazione::Colori) {
            if (p == "red") rosso_ = v;
            if (p == "green") verde_ = v;
            if (p == "blue") blu_ = v;
            return;
        }
        if (gr.dest == Destinazione::Immagine) {
            if (p == "pngblip") immagine_.tipo = "PNG";
            if (p == "jpegblip") immagine_.tipo = "JPEG";
            if (p == "picw") immagine_.picw = v;
            if (p == "pich") immagine_.pich = v;
            if (p == "picwgoal") immagine_.goalw = v;
            if (p == "pichgoal") immagine_.goalh = v;
            if (p == "picscalex") immagine_.scalax = v;
            if (p == "picscaley") immagine_.scalay = v;
            return;
        }
        if (gr.dest == Destinazione::Istruzione) return;
        // Document.
        if (p == "deff") return void(font_predefinito_ = v);
        if (p == "uc") return void(gr.uc = std::max(0, v));
        if (p == "u") {
            carattere(QChar(char16_t(v < 0 ? v + 65536 : v)));
            salta_ = gr.uc;
            return;
        }
        if (p == "paperw") return void(pagina.larghezza = v);
        if (p == "paperh") return void(pagina.altezza = v);
        if (p == "margl") return void(pagina.sinistro = v);
        if (p == "margr") return void(pagina.destro = v);
        if (p == "margt") return void(pagina.superiore = v);
        if (p == "margb") return void(pagina.inferiore = v);
        // Special characters.
        if (p == "par") return fine_paragrafo(true);
        if (p == "tab") return carattere('\t');
        if (p == "line") return carattere(QChar::LineSeparator);
        // Just noted: the next paragraph to be closed by fine_paragrafo is the one that starts on
        // a new page.
        if (p == "page") return void(interruzione_ = true);
        if (p == "emdash") return carattere(QChar(0x2014));
        if (p == "endash") return carattere(QChar(0x2013));
        if (p == "bullet") return carattere(QChar(0x2022));
        if (p == "lquote") return carattere(QChar(0x2018));
        if (p == "rquote") return carattere(QChar(0x2019));
        if (p == "ldblquote") return carattere(QChar(0x201C));
        if (p == "rdblquote") return carattere(QChar(0x201D));
        // Tables.
        if (p == "trowd") {
            // A new row definition discards the old edges. A row without \trowd keeps those of the
            // row before, since fine_riga copies them and does not clear them.
            bordi_.clear();
            return;
        }
        if (p == "cellx") return bordi_.push_back(v);
        if (p == "intbl") return void(gr.in_tabella = true);
        if (p == "cell" || p == "nestcell") return fine_cella();
        if (p == "row" || p == "nestrow") return fine_riga();
        // Paragraph.
        if (p == "pard") {
            // Spacing and tab kind are kept beside the block format and must be reset with it. An
            // old \sl left here would come back with the next \slmult.
            gr.par = QTextBlockFormat();
            gr.in_tabella = false;
            gr.tipo_tab = QTextOption::LeftTab;
            gr.sl = 0;
            gr.slmult = false;
            return;
        }
        if (p == "ql") return gr.par.setAlignment(Qt::AlignLeft);
        if (p == "qc") return gr.par.setAlignment(Qt::AlignHCenter);
        if (p == "qr") return gr.par.setAlignment(Qt::AlignRight);
        if (p == "qj") return gr.par.setAlignment(Qt::AlignJustify);
        if (p == "li") return gr.par.setLeftMargin(twip_in_unita(v));
        if (p == "ri") return gr.par.setRightMargin(twip_in_unita(v));
        if (p == "fi") return gr.par.setTextIndent(twip_in_unita(v));
        if (p == "sb") return gr.par.setTopMargin(twip_in_unita(v));
        if (p == "sa") return gr.par.setBottomMargin(twip_in_unita(v));
        if (p == "pagebb") return gr.par.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (p == "sl") {
            // Spacing takes two words, and each recomputes the result from both: \sl360 alone
            // means at least 360 twips, and a following \slmult1 turns it into 150%.
            gr.sl = ha_valore ? v : 0;
            return interlinea(gr);
        }
        if (p == "slmult") {
            gr.slmult = ha_valore && v != 0;
            return interlinea(gr);
        }
        if (p == "tqr") return void(gr.tipo_tab = QTextOption::RightTab);
        if (p == "tqc") return void(gr.tipo_tab = QTextOption::CenterTab);
        if (p == "tqdec") return void(gr.tipo_tab = QTextOption::DelimiterTab);
        if (p == "tx") {
            QList<QTextOption::Tab> t = gr.par.tabPositions();
            t << QTextOption::Tab(twip_in_unita(v), gr.tipo_tab);
            gr.par.setTabPositions(t);
            // The kind of tab holds for one stop, so the next \tx is a left one unless told
            // otherwise.
            gr.tipo_tab = QTextOption::LeftTab;
            return;
        }
        // Characters.
        if (p == "plain") {
            gr.car = formato_base();
            // The base format has no field or link marks. Without putting them back, a \plain
            // inside a result would cut the rest of its text off from the field.
            marca_campo(gr.car);
            return;
        }
        if (p == "b") return gr.car.setFontWeight(acceso ? QFont::Bold : QFont::Normal);
        if (p == "i") return gr.car.setFontItalic(acceso);
        if (p == "ul") return gr.car.setFontUnderline(acceso);
        if (p == "ulnone") return gr.car.setFontUnderline(false);
        if (p == "strike") return gr.car.setFontStrikeOut(acceso);
        if (p == "fs" && ha_valore && v > 0) return gr.car.setFontPointSize(v / 2.0);
        if (p == "f" && ha_valore) {
            // A number missing from the font table leaves the font in force unchanged.
            auto it = font_.find(v);
            if (it != font_.end()) gr.car.setFontFamilies({it->second});
            return;
        }
        if (p == "cf") {
            const QColor c = colore(v);
            // Both the automatic entry and a number outside the table give an invalid colour,
            // which removes the colour instead of setting one.
            if (c.isValid())
                gr.car.setForeground(c);
            else
                gr.car.clearForeground();
            return;
        }
        if (p == "cb" || p == "chcbpat" || p == "highlight") {
            const QColor c = colore(v);
            if (c.isValid())
                gr.car.setBackground(c);
            else
                gr.car.clearBackground();
            return;
        }
        if (p == "super") return gr.car.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        if (p == "sub") return gr.car.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (p == "nosupersub") return gr.car.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }

    // \sl and \slmult as the block's line height: single spacing (0) is none.
    static void interlinea(Gruppo& gr) {
        if (gr.sl == 0) {
            gr.par.clearProperty(QTextFormat::LineHeight);
            gr.par.clearProperty(QTextFormat::LineHeightType);
        } else if (gr.slmult) {
            // 240 units are one line, so 360 gives 150%. The sign has no meaning for a proportion
            // and is dropped.
            gr.par.setLineHeight(std::abs(gr.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        } else {
            gr.par.setLineHeight(twip_in_unita(std::abs(gr.sl)),
                                 gr.sl < 0 ? QTextBlockFormat::FixedHeight : QTextBlockFormat::MinimumHeight);
        }
    }

    void carattere(QChar c) {
        if (salta_ > 0) {
            --salta_;
            return;
        }
        Gruppo& gr = g();
        switch (gr.dest) {
        case Destinazione::Testo:
            aggiungi(QString(c), gr.car);
            return;
        case Destinazione::Font:
            // A ';' closes the entry: "\f0\fnil Arial;" stores Arial under number 0. Until then
            // the characters add up to the name.
            if (c == ';') {
                font_[numero_font_] = nome_font_.trimmed();
                nome_font_.clear();
            } else {
                nome_font_ += c;
            }
            return;
        case Destinazione::Colori:
            if (c == ';') {
                // No red means an empty entry, kept as an invalid colour so that the numbering
                // stays right. A missing green or blue counts as 0: "\red255;" is pure red. The
                // components go back to -1 for the next entry.
                colori_.push_back(rosso_ < 0 ? QColor()
                                             : QColor(rosso_, std::max(0, verde_), std::max(0, blu_)));
                rosso_ = verde_ = blu_ = -1;
            }
            return;
        case Destinazione::Istruzione:
            if (gr.campo >= 0 && gr.campo < int(campi_.size())) campi_[gr.campo].istruzione += c;
            return;
        case Destinazione::Immagine:
            if (isxdigit(uchar(c.toLatin1()))) immagine_.dati += c.toLatin1();
            return;
        case Destinazione::Salta:
            return;
        }
    }

    // The paragraph being read takes these properties, should it end without its mark.
    void vedi_paragrafo() {
        par_visto_ = g().par;
        tabella_vista_ = g().in_tabella;
    }

    void aggiungi(const QString& t, const QTextCharFormat& f) {
        vedi_paragrafo();
        if (g().risultato && g().campo >= 0 && g().campo < int(campi_.size())) campi_[g().campo].testo = true;
        // Text arrives one character at a time, so characters of equal format are joined into one
        // piece. Otherwise each would become an insertion of its own.
        if (!corrente_.pezzi.empty() && !corrente_.pezzi.back().immagine &&
            corrente_.pezzi.back().formato == f)
            corrente_.pezzi.back().testo += t;
        else
            corrente_.pezzi.push_back({t, f, {}});
    }

    void fine_immagine() {
        // Metafiles and device-independent bitmaps are not read (nor decoded).
        if (immagine_.tipo.isEmpty() || immagine_.dati.isEmpty()) return;
        if (immagine_.dati.size() % 2 == 0) immagine_.dati = QByteArray::fromHex(immagine_.dati);
        Pezzo p;
        p.immagine = std::move(immagine_);
        // Emptied explicitly, as a moved-from object has no defined content and the next picture
        // must start clean.
        immagine_ = {};
        p.formato = pila_.size() >= 2 ? pila_[pila_.size() - 2].car : QTextCharFormat();
        corrente_.pezzi.push_back(std::move(p));
        vedi_paragrafo();
        ++immagini;
    }

    void fine_paragrafo(bool marca) {
        // A \par with nothing before it is a real empty paragraph, but the end of the data is not.
        // A file whose last paragraph has its mark therefore does not gain an empty one.
        if (!marca && corrente_.pezzi.empty()) return;
        // Without its mark (the document's last, as many programs write it),
        // with the properties last given for it.
        corrente_.formato = marca ? g().par : par_visto_;
        corrente_.formato_fine = marca || !car_finale_ ? g().car : *car_finale_;
        const bool in_tabella = marca ? g().in_tabella : tabella_vista_;
        if (interruzione_) {
            corrente_.formato.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            interruzione_ = false;
        }
        if (in_tabella) {
            // A paragraph of a table waits in the cell until \cell closes it. One outside first
            // ends a row left open, so that the row stays ahead of it in the list.
            cella_.paragrafi.push_back(std::move(corrente_));
        } else {
            chiudi_riga_incompleta();
            elementi.push_back(std::move(corrente_));
        }
        corrente_ = {};
    }

    // \cell closes the paragraph as well as the cell, so even an empty cell holds one paragraph
    // with its formats.
    void fine_cella() {
        corrente_.formato = g().par;
        corrente_.formato_fine = g().car;
        cella_.paragrafi.push_back(std::move(corrente_));
        corrente_ = {};
        riga_.celle.push_back(std::move(cella_));
        cella_ = {};
    }

    void fine_riga() {
        // Paragraphs that came after the last \cell are not lost: they make one more cell of the
        // row.
        if (!cella_.paragrafi.empty()) fine_cella();
        riga_.bordi = bordi_;
        // RTF has just rows, so the table is put together here: a row joins the table last in the
        // list, unless something has closed it in the meantime.
        if (elementi.empty() || !std::holds_alternative<TabellaRtf>(elementi.back()) || tabella_chiusa_)
            elementi.push_back(TabellaRtf{});
        std::get<TabellaRtf>(elementi.back()).righe.push_back(std::move(riga_));
        riga_ = {};
        tabella_chiusa_ = false;
    }

    // Cells left without their row mark end a row of their own.
    void chiudi_riga_incompleta() {
        if (!riga_.celle.empty() || !cella_.paragrafi.empty()) fine_riga();
        // Must come after fine_riga, which marks the table as open. The next row then begins a new
        // table.
        tabella_chiusa_ = true;
    }

    QByteArray dati_; // what is read and not yet passed over
    qsizetype pos_ = 0;
    LetturaABlocchi sorgente_;
    bool finiti_ = false;
    bool errore_ = false;
    // Groups open in the data. The stack cannot serve for this count, since it keeps a blank entry
    // after the last group has closed.
    int profondita_ = 0;
    int chiusi_ = 0;
    int salta_ = 0;
    int prossimo_id_;
    std::vector<Gruppo> pila_;
    // The fields now open, the innermost last. Gruppo::campo is a position in this list.
    std::vector<Campo> campi_;
    std::map<int, QString> font_;
    int font_predefinito_ = 0;
    int numero_font_ = 0;
    QString nome_font_;
    std::vector<QColor> colori_;
    // -1 means not given, which tells an empty entry from black.
    int rosso_ = -1, verde_ = -1, blu_ = -1;
    Immagine immagine_;
    bool interruzione_ = false;
    QTextBlockFormat par_visto_;
    bool tabella_vista_ = false;
    // Stays unset when the data end before the document's own group closes. fine_paragrafo then
    // uses the format in force.
    std::optional<QTextCharFormat> car_finale_;
    // What is being read moves upwards: pieces into the paragraph, paragraphs into the cell, cells
    // into the row, rows into the table in `elementi`. Each is emptied once handed on.
    Paragrafo corrente_;
    Cella cella_;
    Riga riga_;
    std::vector<int> bordi_;
    bool tabella_chiusa_ = true;
};

// The pictures as the document is built: one decoded at a time, the same
// bytes twice decoded once, and how far the work has come.
struct ScritturaImmagini {
    int totale = 0;
    int fatte = 0;
    const std::function<void(int)>* avanzamento = nullptr;
    QHash<QByteArray, std::pair<QString, QSize>> lette; // bytes → name and own size
};

// The box the file shows a picture in, in the document's units; empty when it gives none.
QSizeF riquadro(const Immagine& im) {
    // With \picwgoal2880 and \picscalex50 the width is that of 1440 twips.
    if (im.goalw <= 0 || im.goalh <= 0) return {};
    return QSizeF(twip_in_unita(im.goalw) * im.scalax / 100.0, twip_in_unita(im.goalh) * im.scalay / 100.0);
}

// A photo on its side is shown upright, as every viewer shows it; unless the
// file shows it in a box of the proportions its points are stored in (its
// writer showed it unturned).
bool da_girare(const Immagine& im, const QSizeF& box) {
    // In EXIF's numbering, orientations from 5 up exchange width and height. For the lower ones
    // the proportions of the box tell nothing, so the picture is turned as its data say.
    if (box.isEmpty() || orientamento_immagine(im.dati) < 5) return true;
    const double nel_box = box.width() / box.height();
    QBuffer b;
    b.setData(im.dati);
    b.open(QIODevice::ReadOnly);
    // Reads the size from the header, as the points are stored, without decoding the picture.
    const QSize memorizzata = QImageReader(&b).size();
    if (memorizzata.isEmpty()) return true;
    const double come_memorizzata = double(memorizzata.width()) / memorizzata.height();
    // Compares how far the box is from the turned and from the stored proportions; the logarithm
    // weighs too wide and too tall alike. For a picture stored 4000 × 3000, a box of 300 × 400
    // matches the turned one exactly and gives true, and one of 400 × 300 gives false. A tie turns
    // it.
    return std::abs(std::log(nel_box * come_memorizzata)) <= std::abs(std::log(nel_box / come_memorizzata));
}

void scrivi_immagine(QTextCursor& cur, const Immagine& im, ScritturaImmagini& s) {
    if (s.avanzamento && *s.avanzamento && s.totale > 0) (*s.avanzamento)(s.fatte * 100 / s.totale);
    // Raised before the picture is read, so that the number in the message for an unreadable one
    // counts from 1.
    ++s.fatte;
    const QSizeF box = riquadro(im);
    std::pair<QString, QSize> letta;
    if (auto it = s.lette.find(im.dati); it != s.lette.end()) {
        letta = *it;
    } else {
        // Held for the box the file shows it in.
        const ImmagineDecodificata d =
            decodifica_immagine(im.dati, box, im.tipo.constData(), da_girare(im, box));
        if (d.immagine.isNull()) {
            // One that cannot be read keeps its place as the mark of a missing picture.
            const QString quale =
                "l'immagine n. " + QString::number(s.fatte) + " (" + motivo_illeggibile(d) + ")";
            // Not entered among the pictures already read: its text carries the picture's number,
            // so the same bad bytes further on get a mark of their own.
            letta = {aggiungi_immagine_mancante(*cur.document(), quale), d.originale};
        } else {
            letta = {aggiungi_immagine(*cur.document(), d), d.originale};
            s.lette.insert(im.dati, letta);
        }
    }
    // Shown at the size the file gives, else at its own: never at what is held of it.
    const QSize propria = letta.second;
    // The box already includes the scale; the picture's own size does not, so it is applied here:
    // 200 pixels at 50% are shown 100 wide.
    const double w = !box.isEmpty() ? box.width() : propria.width() * im.scalax / 100.0;
    const double h = !box.isEmpty() ? box.height() : propria.height() * im.scalay / 100.0;
    QTextImageFormat f;
    f.setName(letta.first);
    // Bytes that are no picture give no size: their mark shows at its own.
    if (w > 0 && h > 0) {
        f.setWidth(w);
        f.setHeight(h);
    }
    cur.insertImage(f);
}

void scrivi_pezzi(QTextCursor& cur, const Paragrafo& p, ScritturaImmagini& s) {
    for (const Pezzo& z : p.pezzi) {
        if (z.immagine)
            scrivi_immagine(cur, *z.immagine, s);
        else
            cur.insertText(z.testo, z.formato);
    }
}

// Writes the list at the cursor and leaves the cursor after the last element. It calls itself for
// the contents of each table cell, with a cursor of the cell's own.
void scrivi_elementi(QTextCursor& cur, const std::vector<Elemento>& elementi, bool primo_libero,
                     ScritturaImmagini& s) {
    // primo_libero: the cursor's block takes the first paragraph.
    bool libero = primo_libero;
    bool primo = true;
    for (const Elemento& e : elementi) {
        if (const auto* p = std::get_if<Paragrafo>(&e)) {
            // Three cases: a free block takes the paragraph's formats; a first paragraph without
            // one runs on in the block the cursor is in, whose format stays; later ones open a new
            // block.
            if (libero) {
                cur.setBlockFormat(p->formato);
                cur.setBlockCharFormat(p->formato_fine);
            } else if (!primo) {
                cur.insertBlock(p->formato, p->formato_fine);
            }
            scrivi_pezzi(cur, *p, s);
            libero = false;
            primo = false;
            continue;
        }
        const TabellaRtf& t = std::get<TabellaRtf>(e);
        if (t.righe.empty()) continue;
        size_t colonne = 0;
        // The longest row sets the number of columns, and shorter rows leave their last cells
        // empty.
        for (const Riga& r : t.righe)
            colonne = std::max(colonne, r.celle.size());
        if (colonne == 0) continue;
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setCellSpacing(0);
        tf.setCellPadding(2);
        tf.setBorderCollapse(true);
        const std::vector<int>& bordi = t.righe.front().bordi;
        // The first row's edges give the widths, if there is one for each column. Otherwise Qt
        // shares out the space.
        if (bordi.size() == colonne) {
            QList<QTextLength> l;
            int x = 0;
            for (int b : bordi) {
                // Edges are turned back into widths: 2000 and 5000 twips give 2000 and 3000. An
                // edge that does not go forward counts as one twip, as a width must be positive.
                l << QTextLength(QTextLength::FixedLength, twip_in_unita(std::max(1, b - x)));
                x = b;
            }
            tf.setColumnWidthConstraints(l);
        }
        // A table at the cursor splits its block: what came before stays before it.
        QTextTable* tab = cur.insertTable(int(t.righe.size()), int(colonne), tf);
        for (size_t r = 0; r < t.righe.size(); ++r)
            for (size_t c = 0; c < t.righe[r].celle.size(); ++c) {
                QTextCursor cc = tab->cellAt(int(r), int(c)).firstCursorPosition();
                std::vector<Elemento> dentro;
                for (const Paragrafo& p : t.righe[r].celle[c].paragrafi)
                    dentro.push_back(p);
                // A new cell holds one empty block, so its first paragraph goes into that. Opening
                // another would leave a blank line at the top of the cell.
                scrivi_elementi(cc, dentro, true, s);
            }
        // From the last cell, the next block is the one after the table, which Qt keeps behind
        // every table. When nothing follows in the list, it stays empty.
        cur = tab->lastCursorPosition();
        cur.movePosition(QTextCursor::NextBlock);
        // The block after the table takes what follows.
        libero = true;
        primo = false;
    }
}

} // namespace

// Makes a writer for this one call. The result is false as soon as `scarico` refuses a piece, and
// nothing more is sent after that.
bool scrivi_rtf(const QTextDocument& doc, const PaginaRtf& pagina,
                const std::function<bool(QByteArrayView)>& scarico,
                const std::function<void(int)>& avanzamento,
                const std::function<QByteArray(const QByteArray&)>& rimando) {
    return ScrittoreRtf(doc, avanzamento, rimando).scrivi(pagina, scarico);
}

// The same output gathered in memory. The callback accepts every piece, so the result of
// scrivi_rtf needs no check.
QByteArray documento_in_rtf(const QTextDocument& doc, const PaginaRtf& pagina,
                            const std::function<void(int)>& avanzamento,
                            const std::function<QByteArray(const QByteArray&)>& rimando) {
    QByteArray r;
    scrivi_rtf(
        doc, pagina,
        [&r](QByteArrayView v) {
            r.append(v);
            return true;
        },
        avanzamento, rimando);
    return r;
}

namespace {

bool inserisci_letto(QTextCursor& cursore, LettoreRtf& l, PaginaRtf* pagina,
                     const std::function<void(int)>& avanzamento) {
    // Reading comes first: on failure the selection is still there and nothing has been inserted.
    if (!l.leggi()) return false;
    if (pagina) *pagina = l.pagina;
    ScritturaImmagini s{l.immagini, 0, &avanzamento, {}};
    // The removal and all the insertions make one step for undo.
    cursore.beginEditBlock();
    cursore.removeSelectedText();
    // Asked after the selection has gone. A block's length includes its separator, so 1 means
    // empty: the first paragraph may then set the block's format, while in a block with text it
    // runs on within it.
    const bool vuoto = cursore.block().length() <= 1;
    scrivi_elementi(cursore, l.elementi, vuoto, s);
    cursore.endEditBlock();
    return true;
}

bool documento_letto(LettoreRtf& l, QTextDocument& doc, PaginaRtf* pagina,
                     const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    if (!l.leggi()) return false;
    if (pagina) *pagina = l.pagina;
    // Called once the data have proved readable and while the old text is still in place.
    if (letto) letto();
    // Its pictures go with the old text.
    doc.clear();
    azzera_immagini(doc);
    ScritturaImmagini s{l.immagini, 0, &avanzamento, {}};
    QTextCursor cur(&doc);
    // A cleared document has one empty block, which the first paragraph takes.
    scrivi_elementi(cur, l.elementi, true, s);
    return true;
}

} // namespace

bool inserisci_rtf(QTextCursor& cursore, const QByteArray& rtf, PaginaRtf* pagina,
                   const std::function<void(int)>& avanzamento) {
    if (!cursore.document()) return false;
    // Numbering goes on from the ids the document already uses. With a repeated id, two fields
    // standing side by side would be written out as one.
    LettoreRtf l(rtf, nuovo_id_campo(*cursore.document()));
    return inserisci_letto(cursore, l, pagina, avanzamento);
}

// Works like the overload above, but takes its bytes from a source in blocks, so the RTF text is
// not held whole. The pictures found in it are, until they have been inserted.
bool inserisci_rtf(QTextCursor& cursore, const LetturaABlocchi& sorgente, PaginaRtf* pagina,
                   const std::function<void(int)>& avanzamento) {
    if (!cursore.document()) return false;
    LettoreRtf l(sorgente, nuovo_id_campo(*cursore.document()));
    return inserisci_letto(cursore, l, pagina, avanzamento);
}

bool rtf_in_documento(const QByteArray& rtf, QTextDocument& doc, PaginaRtf* pagina,
                      const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    // Ids may start from 1, as the document's old content, with its fields, is cleared before the
    // new one goes in.
    LettoreRtf l(rtf, 1);
    return documento_letto(l, doc, pagina, avanzamento, letto);
}

bool rtf_in_documento(const LetturaABlocchi& sorgente, QTextDocument& doc, PaginaRtf* pagina,
                      const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    LettoreRtf l(sorgente, 1);
    return documento_letto(l, doc, pagina, avanzamento, letto);
}

// One character for each byte, which is why the exact length can be reserved. No byte is refused:
// the five undefined ones stand for themselves.
QString testo_1252(const QByteArray& dati) {
    QString t;
    t.reserve(dati.size());
    for (char c : dati)
        t += rtf_codifica::da_1252(static_cast<unsigned char>(c));
    return t;
}
