/*
 * Writes the book to an XLSX workbook and fills it back from an XLSX or an XLS file. Writing sends
 * the cells through libxlsxwriter to a file in a private folder, marks formula errors in it with
 * libzip, then reads the archive back and copies it to the target. Reading chooses the format from
 * the first bytes and gathers the contents in a Letto; the book is cleared and refilled after the
 * read has succeeded, so a failed one leaves it as it was. In an XLSX, shared strings and styles
 * are loaded before the sheet, because its cells refer to both by number.
 */
#include "foglio_xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <freexl.h>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>
#include <unordered_map>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

#include "F1Book.h"
#include "celle_xls.h"
#include "file_utente.h"
#include "foglio_formula.h"
#include "formato.h"
#include "porta_lettura.h"
#include "spacchettamento.h"

namespace {

// ====================================================================== writing

lxw_color_t colore_lxw(const QColor& c) {
    // The mask drops the alpha byte, which the library's 0xRRGGBB colours have no place for.
    return lxw_color_t(c.rgb() & 0xFFFFFF);
}

// bordo_da_nome gives the same codes 1 to 7 for the names of these styles, so a border written
// here is read back as it was; a change to one table needs the same change in the other.
uint8_t bordo_lxw(int stile) {
    switch (stile) {
    case 1:
        return LXW_BORDER_THIN;
    case 2:
        return LXW_BORDER_MEDIUM;
    case 3:
        return LXW_BORDER_DASHED;
    case 4:
        return LXW_BORDER_DOTTED;
    case 5:
        return LXW_BORDER_THICK;
    case 6:
        return LXW_BORDER_DOUBLE;
    case 7:
        return LXW_BORDER_HAIR;
    default:
        return LXW_BORDER_NONE;
    }
}

// The bare 5 and 6 are the codes Stili::leggi stores for "fill" and "justify". A code not listed
// gives LXW_ALIGN_NONE, which is zero, and formato_nuovo then sets no horizontal alignment.
uint8_t allineamento_lxw(int codice) {
    switch (codice) {
    case ALLINEA_SINISTRA:
        return LXW_ALIGN_LEFT;
    case ALLINEA_CENTRO:
        return LXW_ALIGN_CENTER;
    case ALLINEA_DESTRA:
        return LXW_ALIGN_RIGHT;
    case 5:
        return LXW_ALIGN_FILL;
    case 6:
        return LXW_ALIGN_JUSTIFY;
    case ALLINEA_FRA_CELLE:
        return LXW_ALIGN_CENTER_ACROSS;
    default:
        return LXW_ALIGN_NONE;
    }
}

// A text that tells two styles apart, for sharing one format between cells.
QString chiave_stile(const StileCella& s, const FontCella& f) {
    // Each property that formato_nuovo passes to the library has to be part of this key: one left
    // out would make two different styles share the first one's format.
    QStringList p;
    // An invalid colour has the same name as black, so isValid is added to keep "no colour" apart
    // from a chosen black.
    p << s.formato << f.nome << QString::number(f.dimensione) << QString::number(f.grassetto)
      << QString::number(f.corsivo) << QString::number(f.sottolineato) << QString::number(f.barrato)
      << f.colore.name(QColor::HexArgb) << QString::number(f.colore.isValid())
      << QString::number(s.orizzontale) << QString::number(s.a_capo) << QString::number(s.verticale)
      << QString::number(s.orientamento) << QString::number(s.motivo) << s.colore_motivo.name()
      << QString::number(s.colore_motivo.isValid());
    for (const BordoCella* b : {&s.sinistra, &s.destra, &s.alto, &s.basso})
        p << QString::number(b->stile) << b->colore.name() << QString::number(b->colore.isValid());
    // The separator keeps neighbouring values apart: without it 1 followed by 12 and 11 followed
    // by 2 would both read 112.
    return p.join('\x1f');
}

// Function names in the file's own spelling: upper case, English.
QString formula_per_file(const QString& f) {
    // A name counts as a function when an opening parenthesis follows it, so a reference such as
    // b12 keeps its case. For example somma(a1:a3) becomes SUM(a1:a3).
    static const QRegularExpression re("([A-Za-z][A-Za-z0-9.]*)\\s*\\(");
    QString out;
    int ultimo = 0;
    auto it = re.globalMatch(f);
    while (it.hasNext()) {
        auto m = it.next();
        // Copies what lies between the previous name and this one. The captured group ends before
        // the parenthesis, so blanks and parenthesis come out with the next stretch, or with the
        // tail after the loop.
        out += f.mid(ultimo, m.capturedStart(1) - ultimo);
        QString n = m.captured(1).toUpper();
        if (n == "SOMMA")
            n = "SUM";
        else if (n == "MEDIA")
            n = "AVERAGE";
        else if (n == "CONTA.NUMERI")
            n = "COUNT";
        out += n;
        ultimo = m.capturedEnd(1);
    }
    out += f.mid(ultimo);
    return out.replace("#RIF!", "#REF!");
}

// Excel refuses these characters, names over 31 characters and an apostrophe at either end. The
// apostrophes are tested after the cut, since the cut can bring one to the end. "Vendite 3/4"
// becomes "Vendite 3_4", and a name with nothing left becomes Foglio1.
QString nome_foglio_valido(QString n) {
    static const QRegularExpression vietati("[\\[\\]:*?/\\\\]");
    n.replace(vietati, "_");
    n = n.trimmed().left(31);
    if (n.startsWith('\'')) n[0] = '_';
    if (n.endsWith('\'')) n[n.size() - 1] = '_';
    return n.isEmpty() ? QStringLiteral("Foglio1") : n;
}

// The sheet's header and footer are one centred text; the file names the section.
QString sezione_centrale(const QString& s) {
    // A text that already opens with a section code is kept as it is. Otherwise &C goes in front,
    // the code testo_intestazione removes on reading. The cut comes after the prefix, so the code
    // counts towards the 255 characters the format allows.
    if (s.isEmpty() || s.startsWith("&L") || s.startsWith("&C") || s.startsWith("&R")) return s.left(255);
    return ("&C" + s).left(255);
}

// A formula's error as the file spells it (English codes).
QString errore_per_file(const QString& errore) {
    // The pattern in marca_errori lists the five codes that can come out of here; a new one has to
    // be added there too, or its cells stay plain strings. An error without a code of its own
    // becomes #VALUE!.
    if (errore == "#RIF!") return "#REF!";
    if (errore == "#NOME?") return "#NAME?";
    if (errore == "#DIV/0!" || errore == "#NUM!") return errore;
    return "#VALUE!";
}

// The writing library stores a formula's text result as a string ("str");
// an error is a value of its own kind ("e"), so that every reader shows it as
// the error it is. The cells written with an error code are marked so.
bool marca_errori(const QString& percorso) {
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), 0, &codice);
    if (!z) return false;
    // scrivi adds a single worksheet, and the library stores the first one under this name.
    const char* nome = "xl/worksheets/sheet1.xml";
    zip_stat_t st;
    zip_file_t* f = nullptr;
    QByteArray xml;
    if (zip_stat(z, nome, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && (f = zip_fopen(z, nome, 0))) {
        xml.resize(qsizetype(st.size));
        // A short read empties the buffer, so it ends in the same branch as a missing entry, and
        // the archive is discarded unchanged.
        if (zip_fread(f, xml.data(), st.size) != zip_int64_t(st.size)) xml.clear();
        zip_fclose(f);
    }
    if (xml.isEmpty()) {
        zip_discard(z);
        return false;
    }
    // For a cell of type "str" with formula 1/0 and value #DIV/0!, the type becomes "e" while the
    // other attributes, the formula and the value stay. A "<" inside a formula is escaped in the
    // XML, so [^<]* cannot run past the formula's end.
    static const QRegularExpression cella(
        R"((<c [^>]*?) t="str">(<f>[^<]*</f><v>#(?:DIV/0!|REF!|VALUE!|NAME\?|NUM!)</v>))");
    const QByteArray nuovo = QString::fromUtf8(xml).replace(cella, R"(\1 t="e">\2)").toUtf8();
    // The final 1 given to zip_source_buffer hands this block to libzip, which releases it with
    // free, so it has to come from malloc. Until the source exists, the block is still freed here.
    void* copia = malloc(size_t(nuovo.size()));
    if (!copia) {
        zip_discard(z);
        return false;
    }
    memcpy(copia, nuovo.constData(), size_t(nuovo.size()));
    zip_source_t* sorgente = zip_source_buffer(z, copia, zip_uint64_t(nuovo.size()), 1);
    if (!sorgente) {
        free(copia);
        zip_discard(z);
        return false;
    }
    // libzip takes over the source when the call succeeds; after a failure it still belongs to
    // this function, and freeing it frees the buffer with it.
    if (zip_file_add(z, nome, sorgente, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(sorgente);
        zip_discard(z);
        return false;
    }
    // libzip writes the changed entry when the archive is closed, so this result tells whether the
    // marking reached the file.
    return zip_close(z) == 0;
}

// The state of a single write. scrivi sets wb first, because the formats are created in it and
// belong to it. workbook_close releases them all, so the pointers kept in both maps are of no use
// afterwards.
struct Scrittore {
    const F1Book& b;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    // Finds a format by content. It catches styles at different addresses that come out equal once
    // the defaults are filled in, such as one that names the default font and one that names none.
    QHash<QString, lxw_format*> formati;
    // The book keeps one copy of each distinct style: its address finds the format again.
    std::unordered_map<const StileCella*, lxw_format*> per_stile;
    std::vector<QByteArray> trattenuti; // strings the library reads at close time
    bool errori = false;                // some formula was written with its error

    const char* trattieni(const QString& s) {
        // The pointer leads to the byte array's own data, which stays in place when the vector
        // grows and moves its elements, so pointers handed out earlier remain valid.
        trattenuti.push_back(s.toUtf8());
        return trattenuti.back().constData();
    }

    lxw_format* formato(const StileCella& s) {
        // The first lookup creates a null entry, which the next line fills. formato_nuovo does not
        // touch this map, so the reference still holds when the result is assigned.
        lxw_format*& noto = per_stile[&s];
        if (!noto) noto = formato_nuovo(s);
        return noto;
    }

    lxw_format* formato_nuovo(const StileCella& s) {
        FontCella f = s.font;
        // The defaults go in before the key is made, so a style that leaves the font open shares
        // its format with one that spells the default out. leggi_cartella does the reverse when it
        // reads.
        if (f.nome.isEmpty()) f.nome = b.font_predefinito;
        if (f.dimensione <= 0) f.dimensione = b.dimensione_predefinita;
        const QString k = chiave_stile(s, f);
        if (auto it = formati.find(k); it != formati.end()) return *it;
        lxw_format* fmt = workbook_add_format(wb);
        format_set_font_name(fmt, trattieni(f.nome));
        format_set_font_size(fmt, f.dimensione);
        if (f.grassetto) format_set_bold(fmt);
        if (f.corsivo) format_set_italic(fmt);
        if (f.sottolineato) format_set_underline(fmt, LXW_UNDERLINE_SINGLE);
        if (f.barrato) format_set_font_strikeout(fmt);
        if (f.colore.isValid()) format_set_font_color(fmt, colore_lxw(f.colore));
        // An empty code stands for General, which the file assumes when no number format is set;
        // Stili::leggi turns General back into an empty code.
        if (!s.formato.isEmpty()) format_set_num_format(fmt, trattieni(formato_per_file(s.formato)));
        if (uint8_t a = allineamento_lxw(s.orizzontale)) format_set_align(fmt, a);
        // Bottom needs no call, being what the file assumes; a missing vertical alignment is read
        // back as bottom.
        if (s.verticale == ALLINEA_ALTO) format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP);
        if (s.verticale == ALLINEA_MEZZO) format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER);
        if (s.a_capo) format_set_text_wrap(fmt);
        if (s.orientamento) format_set_rotation(fmt, int16_t(s.orientamento));
        // Any pattern number above zero is written as a solid fill. With a solid pattern the
        // library stores this background colour as the pattern's foreground, the element
        // Stili::leggi takes the colour from. A pattern without a valid colour is not written.
        if (s.motivo > 0 && s.colore_motivo.isValid()) {
            format_set_pattern(fmt, LXW_PATTERN_SOLID);
            format_set_bg_color(fmt, colore_lxw(s.colore_motivo));
        }
        // One routine serves the four sides, with the side's two setters passed as function
        // pointers. A side without a style is skipped even if it has a colour.
        auto bordo = [&](const BordoCella& bc, void (*stile)(lxw_format*, uint8_t),
                         void (*colore)(lxw_format*, lxw_color_t)) {
            if (!bc.stile) return;
            stile(fmt, bordo_lxw(bc.stile));
            if (bc.colore.isValid()) colore(fmt, colore_lxw(bc.colore));
        };
        bordo(s.sinistra, format_set_left, format_set_left_color);
        bordo(s.destra, format_set_right, format_set_right_color);
        bordo(s.alto, format_set_top, format_set_top_color);
        bordo(s.basso, format_set_bottom, format_set_bottom_color);
        formati.insert(k, fmt);
        return fmt;
    }

    // `percorso` lies in a folder only this process reaches, where the library
    // also keeps its own temporary files (`appoggio`).
    bool scrivi(const QString& percorso, const QString& appoggio, QString* errore) {
        const QByteArray nome = QFile::encodeName(percorso);
        QByteArray cartella = QFile::encodeName(appoggio);
        lxw_workbook_options opzioni{};
        // Without this the library would put its temporary files in the system's own temporary
        // folder.
        opzioni.tmpdir = cartella.data();
        wb = workbook_new_opt(nome.constData(), &opzioni);
        if (!wb) {
            if (errore) *errore = "impossibile creare il file";
            return false;
        }
        ws = workbook_add_worksheet(wb, trattieni(nome_foglio_valido(b.nome_foglio)));
        lxw_doc_properties prop{};
        prop.title = const_cast<char*>(trattieni(b.titolo));
        workbook_set_properties(wb, &prop);
        // ws is null when the library could not add the sheet. The cells and the settings are then
        // skipped, but the code still goes on to workbook_close, which releases the workbook.
        bool ok = ws != nullptr;
        for (const auto& [pos, cl] : b.celle()) {
            if (!ok) break;
            // The book counts rows and columns from 1 and the library from 0, so cell (1, 1) goes
            // to (0, 0).
            const lxw_row_t r = lxw_row_t(pos.first - 1);
            const lxw_col_t c = lxw_col_t(pos.second - 1);
            lxw_format* fmt = formato(cl.stile);
            lxw_error e = LXW_NO_ERROR;
            switch (cl.tipo) {
            case Cella::Vuota:
                // An empty cell in the book is there for its style, so it is written as a blank
                // that carries the format.
                e = worksheet_write_blank(ws, r, c, fmt);
                break;
            case Cella::Testo:
                e = worksheet_write_string(ws, r, c, trattieni(cl.testo), fmt);
                break;
            case Cella::Numero:
                e = worksheet_write_number(ws, r, c, cl.numero, fmt);
                break;
            case Cella::Formula:
                // The value is stored too, so readers that do not compute see it;
                // a formula that cannot be computed keeps its error, never a 0.
                if (b.errore(pos.first, pos.second)) {
                    // The book keeps a formula without its equals sign and the library expects
                    // one, so it is added here. When a formula has failed, b.testo gives the
                    // error's code in the program's spelling, which errore_per_file translates.
                    e = worksheet_write_formula_str(
                        ws, r, c, trattieni("=" + formula_per_file(cl.testo)), fmt,
                        trattieni(errore_per_file(b.testo(pos.first, pos.second))));
                    // The finished archive is reopened for marking when this is set, so a book
                    // without formula errors skips that step.
                    errori = true;
                } else {
                    e = worksheet_write_formula_num(ws, r, c, trattieni("=" + formula_per_file(cl.testo)),
                                                    fmt, b.numero(pos.first, pos.second));
                }
                break;
            }
            // A refused cell, such as a text longer than the library's 32767 characters, ends the
            // loop at its next turn and makes the whole write fail, so no cell is dropped
            // silently.
            ok = e == LXW_NO_ERROR;
        }
        if (ok) {
            // Widths are kept in 1/256 of a character, so 2560 is written as 10.0; leggi_xlsx
            // multiplies by the same 256.
            for (const auto& [c, w] : b.larghezze())
                worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), w / 256.0, nullptr);
            // Heights are kept in twentieths of a point, so 300 is written as 15.0.
            for (const auto& [r, h] : b.altezze())
                worksheet_set_row(ws, lxw_row_t(r - 1), h / 20.0, nullptr);
            worksheet_set_header(ws, trattieni(sezione_centrale(b.intestazione)));
            worksheet_set_footer(ws, trattieni(sezione_centrale(b.pie_pagina)));
            worksheet_set_margins(ws, b.margine_sinistro, b.margine_destro, b.margine_alto, b.margine_basso);
            if (b.orizzontale)
                worksheet_set_landscape(ws);
            else
                worksheet_set_portrait(ws);
            // The two flags are independent, and each of their four combinations has its own
            // constant: showing the grid on screen does not print it.
            worksheet_gridlines(
                ws, b.griglia_visibile
                        ? (b.griglia_stampata ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES)
                        : (b.griglia_stampata ? LXW_SHOW_PRINT_GRIDLINES : LXW_HIDE_ALL_GRIDLINES));
            if (b.stampa_intestazioni) worksheet_print_row_col_headers(ws);
            // The clamp has to come before the cast: a negative zoom would wrap to a large
            // unsigned number. leggi_xlsx holds the zoom to the same 10 to 400.
            worksheet_set_zoom(ws, uint16_t(std::clamp(b.zoom, 10, 400)));
            worksheet_set_selection(ws, lxw_row_t(b.selezione().r1 - 1), lxw_col_t(b.selezione().c1 - 1),
                                    lxw_row_t(b.selezione().r2 - 1), lxw_col_t(b.selezione().c2 - 1));
        }
        // The library writes the file here, reading the strings held in trattenuti, so they must
        // live until this returns. The call is made even after a failed cell, since it also
        // releases the workbook.
        lxw_error chiusura = workbook_close(wb);
        if (!ok || chiusura != LXW_NO_ERROR) {
            if (errore)
                *errore = chiusura != LXW_NO_ERROR
                              ? QStringLiteral("la scrittura del file XLSX non è riuscita")
                              : QStringLiteral("scrittura delle celle non riuscita");
            return false;
        }
        // This has to follow workbook_close, because before it there is no finished archive to
        // reopen.
        if (errori && !marca_errori(percorso)) {
            if (errore) *errore = QStringLiteral("scrittura delle celle non riuscita");
            return false;
        }
        return true;
    }
};

// ====================================================================== reading

// A workbook read through the descriptor the door checked, which libzip
// takes over once the entries it lists are within the bound.
zip_t* zip_del_file(FileDaLeggere& file, int& codice, QString& motivo) {
    if (!file.aperto() || !ammetti_voci(file.fd(), LIMITI_FOGLIO, motivo)) return nullptr;
    // After cedi the descriptor no longer belongs to file. libzip owns it if the open succeeds; if
    // not, it has to be closed by hand on the next lines.
    const int fd = file.cedi();
    zip_t* z = zip_fdopen(fd, 0, &codice);
    if (!z) ::close(fd);
    return z;
}

// Reading changes nothing, so the archive is discarded, not closed with a write. In leggi_xlsx it
// is declared before the objects that read from it and is therefore destroyed after them.
struct Zip {
    zip_t* z = nullptr;
    ~Zip() {
        if (z) zip_discard(z);
    }
    // The entry of that name, or -1.
    zip_int64_t indice(const QString& nome) const {
        return zip_name_locate(z, nome.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    }
};

// What a file holds, gathered before the book is touched: the cells with
// their styles by number, each style once.
struct Letto {
    std::vector<F1Book::CellaLetta> celle;
    std::vector<StileCella> stili;
    // Keys count from 1; widths are in 1/256 of a character and heights in twentieths of a point,
    // the units the book keeps. A column or row without an entry is left as the cleared book has
    // it.
    std::map<int, int> larghezze, altezze;
    QString nome_foglio = "Foglio1", intestazione, pie_pagina;
    bool orizzontale = false, griglia_visibile = true, griglia_stampata = false;
    // Left, right, top and bottom margins in inches. These values stay when the sheet has no
    // pageMargins element, and for an XLS file.
    double ms = 0.75, md = 0.75, ma = 1.0, mb = 1.0;
    int zoom = 100;
};

// An eight-digit value starts with the alpha, which is dropped: FF3366CC gives #3366CC. A colour
// given by theme or index has no rgb attribute and comes back invalid, which the rest of the code
// takes as no colour.
QColor colore_xml(const QXmlStreamAttributes& a) {
    QString rgb = a.value("rgb").toString();
    if (rgb.size() == 8) rgb = rgb.mid(2);
    if (rgb.size() == 6) return QColor("#" + rgb);
    return {};
}

// Styles the book has no code for take a close one: mediumDashed becomes 2, medium, and dashDot
// becomes 3, dashed. They are written back as that simpler style. An unknown or missing name gives
// 0, no border.
int bordo_da_nome(const QString& s) {
    static const std::map<QString, int> m{{"thin", 1},          {"medium", 2},       {"dashed", 3},
                                          {"dotted", 4},        {"thick", 5},        {"double", 6},
                                          {"hair", 7},          {"mediumDashed", 2}, {"dashDot", 3},
                                          {"mediumDashDot", 2}, {"dashDotDot", 3},   {"mediumDashDotDot", 2},
                                          {"slantDashDot", 2}};
    auto it = m.find(s);
    return it == m.end() ? 0 : it->second;
}

// The file refers to built-in formats by number without spelling out their codes. The caller looks
// here after the file's own numFmt list, so a code defined in the file wins. An id not listed is
// treated as General.
QString formato_predefinito(int id) {
    switch (id) {
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 11:
        return "0.00E+00";
    // The built-in dates and times; 14 is the reader's short date, Italian here.
    case 14:
        return "dd/mm/yyyy";
    case 15:
        return "d-mmm-yy";
    case 16:
        return "d-mmm";
    case 17:
        return "mmm-yy";
    case 18:
        return "h:mm AM/PM";
    case 19:
        return "h:mm:ss AM/PM";
    case 20:
        return "h:mm";
    case 21:
        return "h:mm:ss";
    case 22:
        return "dd/mm/yyyy h:mm";
    case 45:
        return "mm:ss";
    case 46:
        return "[h]:mm:ss";
    case 47:
        return "mm:ss.0";
    case 37:
        return "#,##0 ;(#,##0)";
    case 38:
        return "#,##0 ;[Red](#,##0)";
    case 39:
        return "#,##0.00;(#,##0.00)";
    case 40:
        return "#,##0.00;[Red](#,##0.00)";
    case 49:
        return "@";
    default:
        return "General";
    }
}

struct Stili {
    std::map<int, QString> formati;
    std::vector<FontCella> font;
    // The first value is 1 for a solid fill and 0 for any other pattern; a fill with 0 leaves the
    // style without one.
    std::vector<std::pair<int, QColor>> riempimenti;
    std::vector<std::array<BordoCella, 4>> bordi; // left, right, top, bottom
    std::vector<StileCella> xf;

    void leggi(QIODevice* dati) {
        QXmlStreamReader x(dati);
        QString sezione;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto n = x.name();
            const auto a = x.attributes();
            if (n == u"numFmt") {
                formati[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
            } else if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" ||
                       n == u"cellStyleXfs" || n == u"dxfs") {
                // The same element names occur in several lists, so the current list decides what
                // they mean. Entering cellStyleXfs or dxfs matches no branch below, which keeps
                // their xf, font, fill and border elements from being counted and shifting the
                // positions.
                sezione = n.toString();
            } else if (sezione == "fonts") {
                // A bare b, i or strike element means on, and val="0" turns it off. For u, any
                // value but "none" counts, so a double underline becomes a single one.
                if (n == u"font")
                    font.emplace_back();
                else if (font.empty())
                    continue;
                else if (n == u"b")
                    font.back().grassetto = a.value("val") != u"0";
                else if (n == u"i")
                    font.back().corsivo = a.value("val") != u"0";
                else if (n == u"u")
                    font.back().sottolineato = a.value("val") != u"none";
                else if (n == u"strike")
                    font.back().barrato = a.value("val") != u"0";
                else if (n == u"sz")
                    font.back().dimensione = a.value("val").toDouble();
                else if (n == u"name")
                    font.back().nome = a.value("val").toString();
                else if (n == u"color")
                    font.back().colore = colore_xml(a);
            } else if (sezione == "fills") {
                // In a solid fill the visible colour is the pattern's foreground, so fgColor is
                // the one kept.
                if (n == u"fill")
                    riempimenti.emplace_back(0, QColor());
                else if (riempimenti.empty())
                    continue;
                else if (n == u"patternFill")
                    riempimenti.back().first = a.value("patternType") == u"solid" ? 1 : 0;
                else if (n == u"fgColor")
                    riempimenti.back().second = colore_xml(a);
            } else if (sezione == "borders") {
                if (n == u"border") {
                    bordi.emplace_back();
                } else if (!bordi.empty()) {
                    // The positions 0 to 3 must agree with how the xf branch unpacks bordi. Other
                    // children, such as diagonal, give -1 and are passed over.
                    int i = n == u"left" ? 0 : n == u"right" ? 1 : n == u"top" ? 2 : n == u"bottom" ? 3 : -1;
                    if (i >= 0) {
                        bordi.back()[i].stile = bordo_da_nome(a.value("style").toString());
                        x.readNext();
                        while (!x.atEnd() && !(x.isEndElement() && x.name() == n)) {
                            if (x.isStartElement() && x.name() == u"color")
                                bordi.back()[i].colore = colore_xml(x.attributes());
                            x.readNext();
                        }
                    }
                }
            } else if (sezione == "cellXfs") {
                if (n == u"xf") {
                    StileCella s;
                    const int nf = a.value("numFmtId").toInt();
                    QString codice = formati.count(nf) ? formati[nf] : formato_predefinito(nf);
                    // General is kept as an empty code, so a style with nothing else set still
                    // compares equal to a default StileCella.
                    s.formato = codice.compare("General", Qt::CaseInsensitive) == 0 ? QString()
                                                                                    : formato_da_file(codice);
                    // A missing attribute reads as 0, the first entry of its list. A number
                    // outside the list leaves that part of the style at its default.
                    const int fi = a.value("fontId").toInt(), fl = a.value("fillId").toInt(),
                              bo = a.value("borderId").toInt();
                    if (fi >= 0 && fi < int(font.size())) s.font = font[fi];
                    if (fl >= 0 && fl < int(riempimenti.size()) && riempimenti[fl].first) {
                        s.motivo = 1;
                        s.colore_motivo = riempimenti[fl].second;
                    }
                    if (bo >= 0 && bo < int(bordi.size())) {
                        s.sinistra = bordi[bo][0];
                        s.destra = bordi[bo][1];
                        s.alto = bordi[bo][2];
                        s.basso = bordi[bo][3];
                    }
                    // The style is stored at once, even if an alignment child follows, because its
                    // position here is the number cells refer to. The alignment branch then
                    // completes the last one stored.
                    xf.push_back(s);
                } else if (n == u"alignment" && !xf.empty()) {
                    StileCella& s = xf.back();
                    const QString h = a.value("horizontal").toString(), v = a.value("vertical").toString();
                    s.orizzontale = h == "left"               ? ALLINEA_SINISTRA
                                    : h == "center"           ? ALLINEA_CENTRO
                                    : h == "right"            ? ALLINEA_DESTRA
                                    : h == "fill"             ? 5
                                    : h == "justify"          ? 6
                                    : h == "centerContinuous" ? ALLINEA_FRA_CELLE
                                                              : ALLINEA_GENERALE;
                    // Values the program has no code for, as well as a missing one, become bottom.
                    s.verticale = v == "top" ? ALLINEA_ALTO : v == "center" ? ALLINEA_MEZZO : ALLINEA_BASSO;
                    s.a_capo = a.value("wrapText") == u"1" || a.value("wrapText") == u"true";
                    s.orientamento = a.value("textRotation").toInt();
                }
            }
        }
    }
};

// The concatenated texts of an <si> or <is> element (rich runs included, phonetic runs not).
QString testo_ricco(QXmlStreamReader& x, const QString& fine) {
    // Expects the reader on the opening tag of the element named by fine and leaves it on the
    // closing one, so the caller's loop carries on with what follows. Broken XML ends the loop
    // too, and the caller finds the error in the reader.
    QString t;
    // Inside rPh the t elements hold the pronunciation of the text; without this count they would
    // be added to the text itself.
    int fonetica = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"rPh") ++fonetica;
        if (x.isEndElement() && x.name() == u"rPh") --fonetica;
        if (x.isStartElement() && x.name() == u"t" && !fonetica) t += x.readElementText();
        if (x.isEndElement() && x.name() == fine) break;
    }
    return t;
}

// "&L..&C..&R.." sections: the program keeps one centred text.
QString testo_intestazione(QString s) {
    // Only a leading &C is removed, so "&CTotale" becomes "Totale"; sezione_centrale puts it back.
    // A text that starts with another section keeps its codes.
    if (s.startsWith("&C")) s.remove(0, 2);
    return s;
}

// A number as a workbook writes it ("1234.5", "-1.5E-3"), read without
// Qt's general conversion, which costs more than the rest of a cell; any
// other form of it through that conversion.
double numero_del_file(const QString& v, bool& ok) {
    char b[64];
    if (v.size() < qsizetype(sizeof b)) {
        qsizetype n = 0;
        for (const QChar ch : v) {
            // A character outside ASCII stops the copy, so n stays below v.size() and the test
            // below sends the text to Qt's conversion.
            if (ch.unicode() > 0x7f) break;
            b[n++] = char(ch.unicode());
        }
        double d = 0;
        const auto [fine, errore] = std::from_chars(b, b + n, d);
        if (n == v.size() && n > 0 && errore == std::errc() && fine == b + n && std::isfinite(d)) {
            ok = true;
            return d;
        }
    }
    return v.toDouble(&ok);
}

// Why a read stopped: the bound's or the data's reason, or the XML's.
QString motivo_lettura(const QString& voce, const VoceSpacchettata& v, const QXmlStreamReader& x,
                       const QString& errato) {
    // The data's own reason comes first: when the source stops early, the XML reader sees a cut
    // text, and its message would hide the cause.
    if (!v.motivo().isEmpty()) return voce + ": " + v.motivo();
    return errato + ": " + x.errorString();
}

// On failure l may be partly filled; leggi_cartella then returns without using it.
bool leggi_xlsx(FileDaLeggere& file, Letto& l, QString* errore, const std::function<void(int)>& avanzamento) {
    const auto sbaglio = [errore](const QString& motivo) {
        if (errore) *errore = motivo;
        return false;
    };
    Zip zip;
    int err = 0;
    QString motivo;
    zip.z = zip_del_file(file, err, motivo);
    if (!zip.z) return sbaglio(motivo.isEmpty() ? QStringLiteral("file non leggibile") : motivo);
    Spacchettamento archivio(zip.z, LIMITI_FOGLIO);
    const zip_int64_t i_workbook = zip.indice("xl/workbook.xml"),
                      i_rels = zip.indice("xl/_rels/workbook.xml.rels");
    if (i_workbook < 0) return sbaglio(QStringLiteral("cartella di lavoro non valida"));
    // The two small parts that say where the sheet is, then the sheet and
    // what it refers to, each admitted before it is read.
    std::vector<zip_uint64_t> prime{zip_uint64_t(i_workbook)};
    if (i_rels >= 0) prime.push_back(zip_uint64_t(i_rels));
    if (!archivio.ammetti(prime)) return sbaglio(archivio.motivo());
    QByteArray workbook, rels;
    if (!leggi_voce(archivio, zip_uint64_t(i_workbook), workbook, motivo))
        return sbaglio("xl/workbook.xml: " + motivo);
    // The first sheet and the file that holds it; whether dates count from 1904.
    QString id_foglio;
    bool date_1904 = false;
    {
        QXmlStreamReader x(workbook);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"workbookPr")
                date_1904 =
                    x.attributes().value("date1904") == u"1" || x.attributes().value("date1904") == u"true";
            if (x.isStartElement() && x.name() == u"sheet") {
                l.nome_foglio = x.attributes().value("name").toString();
                // The attribute is matched by its local name, so the prefix in r:id does not
                // matter; sheetId has a different local name and is not taken for it.
                for (const auto& a : x.attributes())
                    if (a.name() == u"id") id_foglio = a.value().toString();
                // Only the first sheet is read. workbookPr comes before the sheets in the file, so
                // date_1904 is already known at this point.
                break;
            }
        }
    }
    // Used when the workbook has no relationships part or none of them carries the sheet's id.
    QString bersaglio = "worksheets/sheet1.xml";
    if (i_rels >= 0) {
        if (!leggi_voce(archivio, zip_uint64_t(i_rels), rels, motivo))
            return sbaglio("xl/_rels/workbook.xml.rels: " + motivo);
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"Relationship" && x.attributes().value("Id") == id_foglio)
                bersaglio = x.attributes().value("Target").toString();
        }
    }
    // A target with a leading slash starts from the archive's root and loses the slash; any other
    // is relative to xl, so worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
    const QString nome_foglio = bersaglio.startsWith('/') ? bersaglio.mid(1) : "xl/" + bersaglio;
    const zip_int64_t i_foglio = zip.indice(nome_foglio), i_condivisi = zip.indice("xl/sharedStrings.xml"),
                      i_stili = zip.indice("xl/styles.xml");
    if (i_foglio < 0) return sbaglio(QStringLiteral("foglio mancante"));
    std::vector<zip_uint64_t> resto{zip_uint64_t(i_foglio)};
    // Both parts are optional: a workbook without them still loads, with no shared strings or no
    // styles.
    for (const zip_int64_t i : {i_condivisi, i_stili})
        if (i >= 0) resto.push_back(zip_uint64_t(i));
    if (!archivio.ammetti(resto)) return sbaglio(archivio.motivo());
    // The progress counts from here, against every part admitted.
    int ultimo = -1;
    archivio.avanzamento = [&](qint64 fatti, qint64 totale) {
        const int p = totale > 0 ? int(fatti * 100 / totale) : 100;
        if (p != ultimo && avanzamento) avanzamento(p);
        ultimo = p;
    };

    QStringList stringhe;
    if (i_condivisi >= 0) {
        VoceSpacchettata v(archivio, zip_uint64_t(i_condivisi));
        if (!v.open(QIODevice::ReadOnly)) return sbaglio("xl/sharedStrings.xml: " + v.motivo());
        QXmlStreamReader x(&v);
        while (!x.atEnd()) {
            x.readNext();
            // Even an empty si adds an entry, because cells refer to the strings by position.
            if (x.isStartElement() && x.name() == u"si") stringhe << testo_ricco(x, "si");
        }
        if (x.hasError() || !v.motivo().isEmpty())
            return sbaglio(motivo_lettura("xl/sharedStrings.xml", v, x, "testi non validi"));
    }
    Stili st;
    if (i_stili >= 0) {
        VoceSpacchettata v(archivio, zip_uint64_t(i_stili));
        if (!v.open(QIODevice::ReadOnly)) return sbaglio("xl/styles.xml: " + v.motivo());
        st.leggi(&v);
        if (!v.motivo().isEmpty()) return sbaglio("xl/styles.xml: " + v.motivo());
    }
    l.stili = st.xf;
    // A cell with nothing in it and a style like no style at all is no cell.
    std::vector<bool> stile_vuoto(st.xf.size());
    for (std::size_t i = 0; i < st.xf.size(); ++i)
        stile_vuoto[i] = st.xf[i] == StileCella{};

    VoceSpacchettata voce_foglio(archivio, zip_uint64_t(i_foglio));
    if (!voce_foglio.open(QIODevice::ReadOnly)) return sbaglio(nome_foglio + ": " + voce_foglio.motivo());
    QXmlStreamReader x(&voce_foglio);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const auto n = x.name();
        if (n == u"c") {
            const auto a = x.attributes();
            int r = 0, c = 0;
            // A cell without a usable reference, or beyond the book's limits, is skipped. Its
            // children then pass through the outer loop, where their names match no branch.
            if (!leggi_riferimento(a.value("r").toString(), r, c) || r > F1Book::MAX_RIGHE ||
                c > F1Book::MAX_COLONNE)
                continue;
            const auto t = a.value("t");
            const int s = a.value("s").toInt();
            F1Book::CellaLetta cl;
            cl.riga = r;
            cl.colonna = c;
            const bool con_stile = s >= 0 && s < int(st.xf.size());
            // The number one past the last style stands for no style, and is also given when the
            // cell names a style the file does not have.
            cl.stile = con_stile ? std::uint32_t(s) : std::uint32_t(st.xf.size());
            QString v, f, inl;
            bool ha_v = false;
            // Formula, value and inline text are gathered up to the closing tag before the kind is
            // decided, since a formula cell also carries its last result in v.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"v") {
                    v = x.readElementText();
                    ha_v = true;
                } else if (x.isStartElement() && x.name() == u"f") {
                    f = x.readElementText();
                } else if (x.isStartElement() && x.name() == u"is") {
                    inl = testo_ricco(x, "is");
                } else if (x.isEndElement() && x.name() == u"c") {
                    break;
                }
            }
            // An f element without text, as in the later cells of a shared formula, or a formula
            // the program does not accept, falls through to the branches below, and the cell keeps
            // its stored value.
            if (!f.isEmpty() && formula_valida(f)) {
                cl.tipo = Cella::Formula;
                cl.testo = f;
            } else if (t == u"s") {
                // toInt gives 0 for a missing value, which would pick the first string; ha_v rules
                // that out.
                const int i = v.toInt();
                if (ha_v && i >= 0 && i < stringhe.size()) {
                    cl.tipo = Cella::Testo;
                    cl.testo = stringhe[i];
                }
            } else if (t == u"inlineStr") {
                cl.tipo = inl.isEmpty() ? Cella::Vuota : Cella::Testo;
                cl.testo = inl;
            } else if (t == u"str" || t == u"e") {
                cl.tipo = v.isEmpty() ? Cella::Vuota : Cella::Testo;
                cl.testo = v;
            } else if (t == u"b") {
                cl.tipo = Cella::Testo;
                // Truth values are kept as text, under the Italian names.
                cl.testo = v == "1" ? "VERO" : "FALSO";
            } else if (ha_v) {
                bool ok = false;
                const double d = numero_del_file(v, ok);
                // A workbook counting from 1904 is moved by 1462 days: its day 0, 1 January 1904,
                // is day 1462 in the count from 1900. This is done only under a date format, since
                // a plain quantity of 10 must stay 10.
                if (ok) {
                    cl.tipo = Cella::Numero;
                    // The sheet counts dates from 1900, as most workbooks do.
                    cl.numero =
                        date_1904 && con_stile && pattern_data(st.xf[std::size_t(s)].formato) ? d + 1462 : d;
                }
            }
            // An empty cell is kept when its style shows something, such as a border or a fill.
            if (cl.tipo != Cella::Vuota || (con_stile && !stile_vuoto[std::size_t(s)]))
                l.celle.push_back(std::move(cl));
            continue;
        }
        const auto a = x.attributes();
        if (n == u"sheetView") {
            if (a.hasAttribute("showGridLines")) l.griglia_visibile = a.value("showGridLines") != u"0";
            if (a.hasAttribute("zoomScale")) l.zoom = std::clamp(a.value("zoomScale").toInt(), 10, 400);
        } else if (n == u"col") {
            if (a.hasAttribute("width")) {
                // One element covers all columns from min to max, so a width of 10.5 is stored as
                // 2688 for each. The range is capped because files often extend it to the last
                // column of a full sheet.
                const int w = int(std::lround(a.value("width").toDouble() * 256));
                for (int c = a.value("min").toInt();
                     c <= std::min(a.value("max").toInt(), F1Book::MAX_COLONNE); ++c)
                    if (c >= 1) l.larghezze[c] = w;
            }
        } else if (n == u"row") {
            // Only heights set by hand are taken, so 15.75 points becomes 315; a row whose height
            // was worked out automatically is left out.
            if (a.hasAttribute("ht") && a.value("customHeight") == u"1")
                l.altezze[a.value("r").toInt()] = int(std::lround(a.value("ht").toDouble() * 20));
        } else if (n == u"printOptions") {
            l.griglia_stampata = a.value("gridLines") == u"1" || a.value("gridLines") == u"true";
        } else if (n == u"pageMargins") {
            l.ms = a.value("left").toDouble();
            l.md = a.value("right").toDouble();
            l.ma = a.value("top").toDouble();
            l.mb = a.value("bottom").toDouble();
        } else if (n == u"pageSetup") {
            l.orizzontale = a.value("orientation") == u"landscape";
        } else if (n == u"oddHeader") {
            l.intestazione = testo_intestazione(x.readElementText());
        } else if (n == u"oddFooter") {
            l.pie_pagina = testo_intestazione(x.readElementText());
        }
    }
    if (x.hasError() || !voce_foglio.motivo().isEmpty())
        return sbaglio(motivo_lettura(nome_foglio, voce_foglio, x, "foglio non valido"));
    return true;
}

// The library opens a name: the descriptor's own, never the name chosen.
bool leggi_xls(const FileDaLeggere& file, Letto& l, QString* errore,
               const std::function<void(int)>& avanzamento) {
    // The library reserves every declared cell of every sheet when it opens
    // the file: the declared areas are read first, and bound like an archive's.
    const qint64 celle = celle_dichiarate_xls(file.fd());
    if (celle < 0) {
        if (errore) *errore = "file .xls non leggibile";
        return false;
    }
    if (celle > LIMITI_FOGLIO.totale / BYTE_CELLA_XLS) {
        if (errore)
            *errore = "i suoi fogli dichiarano " + QLocale(QLocale::Italian).toString(celle) +
                      " celle, che aperte occuperebbero " + misura_leggibile(celle * BYTE_CELLA_XLS) +
                      ", più dei " + misura_leggibile(LIMITI_FOGLIO.totale) + " ammessi";
        return false;
    }
    const void* h = nullptr;
    int rc = freexl_open(QFile::encodeName(file.percorso_fd()).constData(), &h);
    // Closes the workbook on each return below; unique_ptr does not call the function if h stayed
    // null.
    std::unique_ptr<const void, int (*)(const void*)> chiudi(h, freexl_close);
    if (rc != FREEXL_OK || freexl_select_active_worksheet(h, 0) != FREEXL_OK) {
        if (errore) *errore = "file .xls non leggibile";
        return false;
    }
    const char* nome = nullptr;
    if (freexl_get_worksheet_name(h, 0, &nome) == FREEXL_OK && nome) l.nome_foglio = QString::fromUtf8(nome);
    unsigned int righe = 0;
    unsigned short colonne = 0;
    if (freexl_worksheet_dimensions(h, &righe, &colonne) != FREEXL_OK) {
        if (errore) *errore = "file .xls non leggibile";
        return false;
    }
    // The declared size is cut to the book's limits, so the loops below cannot produce a cell
    // outside them.
    righe = std::min<unsigned>(righe, F1Book::MAX_RIGHE);
    colonne = std::min<unsigned short>(colonne, F1Book::MAX_COLONNE);
    for (unsigned r = 0; r < righe; ++r) {
        // Reported once every 1000 rows: with 5000 rows, row 2000 gives 40. The product is made in
        // 64 bits before the division.
        if (avanzamento && r % 1000 == 0) avanzamento(int(qint64(r) * 100 / righe));
        for (unsigned short c = 0; c < colonne; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
            F1Book::CellaLetta cl;
            // The library counts from 0 and the book from 1.
            cl.riga = int(r) + 1;
            cl.colonna = int(c) + 1;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cl.tipo = Cella::Numero;
                cl.numero = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cl.tipo = Cella::Numero;
                cl.numero = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // FreeXL delivers dates and times as text already put into words and digits, so they
            // become text cells, not serial numbers.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cl.tipo = Cella::Testo;
                cl.testo = QString::fromUtf8(v.value.text_value);
                break;
            default:
                // This continues the loop over the columns, so an empty or unknown value adds no
                // cell.
                continue;
            }
            l.celle.push_back(std::move(cl));
        }
    }
    // From an XLS only the sheet's name and the cell values are taken; styles, sizes, margins and
    // the other settings keep the defaults of Letto.
    return true;
}

} // namespace

// The steps are chained through e: while it is empty everything has gone well so far, and each
// later step runs only in that case.
bool scrivi_xlsx(const F1Book& libro, const QString& percorso, QString* errore) {
    // The library and libzip work by file names: they are given names in a
    // folder no other account can reach, and only the finished, checked file
    // is copied into the target's folder, whole or not at all.
    ScritturaFile file(percorso);
    const CartellaPrivata appoggio;
    QString e = !file.pronta() ? file.motivo() : appoggio.motivo();
    const std::string nome = "foglio.xlsx";
    if (e.isEmpty()) {
        Scrittore s{libro, nullptr, nullptr, {}, {}, {}, false};
        if (!s.scrivi(appoggio.percorso() + "/" + QString::fromStdString(nome), appoggio.percorso(), &e)) {
            // A file cut short by a full disk or a size limit says so.
            const int corto = vmx::apri_regolare(appoggio.cartella().fd(), nome);
            if (const QString m = motivo_file_corto(corto, appoggio.cartella().fd()); !m.isEmpty()) e = m;
            if (corto >= 0) ::close(corto);
            // e must not stay empty after a failed write, because the code below takes an empty e
            // for success.
            if (e.isEmpty()) e = QStringLiteral("impossibile creare il file");
        }
    }
    const int fatto = e.isEmpty() ? vmx::apri_regolare(appoggio.cartella().fd(), nome) : -1;
    if (e.isEmpty() && fatto < 0) e = QStringLiteral("il file scritto non si rilegge");
    if (fatto >= 0) {
        // The library does not always tell a short write: the archive is read back.
        int codice = 0;
        // zip_fdopen takes over the descriptor it is given and closes it with the archive. It gets
        // a duplicate, so that fatto stays open for the copy that follows.
        const int copia = ::fcntl(fatto, F_DUPFD_CLOEXEC, 0);
        zip_t* z = copia >= 0 ? zip_fdopen(copia, ZIP_CHECKCONS, &codice) : nullptr;
        if (!z && copia >= 0) ::close(copia);
        const bool intero = z && zip_get_num_entries(z, 0) > 0;
        if (z) zip_discard(z);
        if (!intero) e = QStringLiteral("il file scritto è incompleto");
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (off_t da = 0; e.isEmpty();) {
            // The duplicate shared its file position with fatto, and libzip has moved it; pread
            // takes its own offset and does not depend on it.
            const ssize_t n = ::pread(fatto, buffer.data(), size_t(buffer.size()), da);
            // An interrupted read is repeated at the same offset, as da has not moved yet.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) e = QStringLiteral("il file scritto non si rilegge");
            if (n <= 0) break;
            if (!file.scrivi(buffer.constData(), n)) e = file.motivo();
            da += n;
        }
        ::close(fatto);
    }
    // concludi is reached only with e still empty, so a file that failed a check or was copied in
    // part is not put in place.
    if (e.isEmpty() && file.concludi()) return true;
    if (file.pronta()) file.fallita(e);
    if (errore) *errore = file.motivo().isEmpty() ? e : file.motivo();
    return false;
}

bool leggi_cartella(F1Book& libro, const QString& percorso, QString* errore,
                    const std::function<void(int)>& avanzamento) {
    FileDaLeggere f(percorso, GenereFile::Foglio);
    QByteArray inizio(8, '\0');
    // Reading with pread leaves the file position alone, so the reader chosen below still starts
    // at the beginning.
    const ssize_t n = f.aperto() ? ::pread(f.fd(), inizio.data(), 8, 0) : -1;
    if (n < 0) {
        if (errore) *errore = f.aperto() ? "non è leggibile: " + motivo_di_sistema(errno) : f.motivo();
        return false;
    }
    // Cuts the buffer to the bytes really read; a file shorter than eight bytes then cannot match
    // the longer signature.
    inizio.truncate(qsizetype(n));
    Letto l;
    bool ok;
    // The contents decide, not the file's extension: a workbook with the wrong one still goes to
    // the right reader.
    if (inizio.startsWith("PK")) {
        ok = leggi_xlsx(f, l, errore, avanzamento);
    } else if (inizio.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        ok = leggi_xls(f, l, errore, avanzamento);
    } else {
        if (errore) *errore = "formato del file non riconosciuto";
        ok = false;
    }
    if (!ok) return false;

    libro.cancella_tutto();
    for (StileCella& s : l.stili) {
        // The sheet's default font is kept as "no font of its own".
        if (s.font.nome.compare(libro.font_predefinito, Qt::CaseInsensitive) == 0) s.font.nome.clear();
        if (s.font.dimensione == libro.dimensione_predefinita) s.font.dimensione = 0;
    }
    // The cells carry positions in l.stili, so that list may be edited in place but not reordered
    // or shortened before this call.
    libro.sostituisci_celle(l.celle, l.stili);
    for (const auto& [c, w] : l.larghezze)
        libro.imposta_larghezza_colonne(c, c, w);
    for (const auto& [r, h] : l.altezze)
        libro.imposta_altezza_righe(r, r, h);
    libro.nome_foglio = l.nome_foglio;
    libro.intestazione = l.intestazione;
    libro.pie_pagina = l.pie_pagina;
    libro.orizzontale = l.orizzontale;
    libro.griglia_visibile = l.griglia_visibile;
    libro.griglia_stampata = l.griglia_stampata;
    libro.margine_sinistro = l.ms;
    libro.margine_destro = l.md;
    libro.margine_alto = l.ma;
    libro.margine_basso = l.mb;
    libro.zoom = l.zoom;
    // The settings above are assigned directly to the book's fields, so this call comes after the
    // last of them.
    libro.proprieta_cambiate();
    // The XLS loop ends below 100, so the final report is made here for both formats.
    if (avanzamento) avanzamento(100);
    return true;
}
