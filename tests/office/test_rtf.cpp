// The RTF writer and reader: what the editor makes comes back, other word
// processors' RTF is read, and independent readers read ours (and our HTML).

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

#include "documenti.h"
#include "foto_exif.h"
#include "lettori_file.h"
#include "porta_lettura.h"
#include "prova_office.h"
#include "rtf.h"

namespace {

// QTextCursor::charFormat() reports the character just before the cursor, so the cursor goes to
// pos + 1 to read the character at pos: formato_a(r, 0) gives the "T" of "Titolo". A cursor needs
// a non-const document, hence the cast; nothing is changed through it.
QTextCharFormat formato_a(const QTextDocument& d, int pos) {
    QTextCursor c(const_cast<QTextDocument*>(&d));
    c.setPosition(pos + 1);
    return c.charFormat();
}

// An index into toPlainText() also serves as a document position, because Qt turns block and
// table-cell separators into one newline each and keeps an image as one object replacement
// character. The first match counts, and text that is absent gives -1, so callers look for words
// they know to be there.
int posizione(const QTextDocument& d, const QString& testo) {
    return int(d.toPlainText().indexOf(testo));
}

// A document with what the editor makes.
void documento_ricco(QTextDocument& d) {
    // Several tests compare against the exact words, formats and sizes set here, so a change to
    // this text must be carried over to their expectations.
    d.setDefaultFont(QFont("Times New Roman", 12));
    QTextCursor c(&d);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centro);
    QTextCharFormat g;
    g.setFontWeight(QFont::Bold);
    g.setFontPointSize(18);
    g.setFontFamilies({"Arial"});
    c.insertText("Titolo", g);
    QTextBlockFormat tab;
    // Tab stops and margins are thought of in twips, 1440 to the inch, but Qt stores document
    // units, so they pass through twip_in_unita. These two stops sit at 1 and 3.5 inches and
    // differ in type, which lets a reader that keeps positions but loses types be caught.
    tab.setTabPositions({QTextOption::Tab(twip_in_unita(1440), QTextOption::LeftTab),
                         QTextOption::Tab(twip_in_unita(5040), QTextOption::RightTab)});
    tab.setLeftMargin(twip_in_unita(720));
    // The empty character format stops the title's bold 18 point Arial from running on into this
    // paragraph. The inserts below pass an explicit format for the same reason.
    c.insertBlock(tab, QTextCharFormat());
    QTextCharFormat i;
    i.setFontItalic(true);
    c.insertText("corsivo", i);
    c.insertText("\t", QTextCharFormat());
    QTextCharFormat s;
    s.setFontUnderline(true);
    s.setFontStrikeOut(true);
    s.setForeground(QColor(255, 0, 0));
    s.setBackground(QColor(255, 255, 0));
    c.insertText("colori", s);
    QTextCharFormat alto;
    alto.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText("2", alto);
    // This run gathers what an RTF writer must escape: accented letters, the euro sign, braces and
    // a backslash. The line separator breaks the line inside the same block, so the paragraph
    // count does not grow.
    c.insertText(QString::fromUtf8(" àèéìòù € {graffe} \\ fine") + QChar(QChar::LineSeparator) + "a capo",
                 QTextCharFormat());
    QTextBlockFormat giustificato;
    giustificato.setAlignment(Qt::AlignJustify);
    c.insertBlock(giustificato, QTextCharFormat());
    c.insertText("Campi: ", QTextCharFormat());
    QTextCharFormat f1, f2, f3;
    // The second argument tells fields apart. With the same value in f1 and f2, the two touching
    // runs would have nothing to divide them, and the round trip test expects two entries with
    // different ids.
    segna_campo(f1, 1);
    segna_campo(f2, 2);
    segna_campo(f3, 3);
    c.insertText("[Cap]", f1);
    c.insertText(QString::fromUtf8("[Città]"), f2); // adjacent: a field of its own
    c.insertText(" ", QTextCharFormat());
    // The field has no text of its own, so a placeholder run carries its mark; testi_campi is
    // expected to report it as an empty string.
    c.insertText(QString(CAMPO_VUOTO), f3); // an emptied field
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref("https://esempio.it/");
    c.insertText(" sito", link);
    // A block with default formats keeps the justified alignment and the link from reaching the
    // table.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTable* t = c.insertTable(2, 2);
    // Only two opposite cells get text. The other two stay empty and must still come back, or "B2"
    // would land in another cell.
    t->cellAt(0, 0).firstCursorPosition().insertText("A1");
    t->cellAt(1, 1).firstCursorPosition().insertText("B2");
    // The table's last cursor position is inside its last cell; moving to the next block leaves
    // the table. Without that step the closing text and the picture would go in beside "B2".
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(QColor(0, 128, 0));
    QTextImageFormat fi;
    fi.setName(aggiungi_immagine(d, img));
    // The picture is 5 by 4 pixels but shown at 20 by 16, so its display size cannot be mistaken
    // for its pixel size when it is read back.
    fi.setWidth(20);
    fi.setHeight(16);
    c.insertText("Dopo la tabella ");
    c.insertImage(fi);
}

TEST(Rtf, CioCheLEditorFaTornaIndietro) {
    QTextDocument d;
    documento_ricco(d);
    // The six measures all differ, so two margins swapped in writing or reading would show up in
    // the checks below.
    const PaginaRtf pagina{11906, 16837, 1134, 1417, 1000, 900};
    const QByteArray rtf = documento_in_rtf(d, pagina);
    // Where plain char is signed, a byte above 127 is negative and would pass the comparison, so
    // it is made unsigned first.
    for (char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 128) << "7-bit text only";
    QTextDocument r;
    PaginaRtf letta;
    ASSERT_TRUE(rtf_in_documento(rtf, r, &letta));
    EXPECT_EQ(letta.larghezza, 11906);
    EXPECT_EQ(letta.altezza, 16837);
    EXPECT_EQ(letta.sinistro, 1134);
    EXPECT_EQ(letta.superiore, 1417);
    EXPECT_EQ(letta.destro, 1000);
    EXPECT_EQ(letta.inferiore, 900);
    // Comparing the whole text covers paragraph breaks, the line separator, the escaped
    // characters, the cell layout and the picture's placeholder character in one go.
    EXPECT_EQ(r.toPlainText(), d.toPlainText());
    EXPECT_EQ(testi_campi(r), (QStringList{"[Cap]", QString::fromUtf8("[Città]"), ""}));
    const auto campi = campi_documento(r);
    ASSERT_EQ(campi.size(), 3u);
    EXPECT_NE(campi[0].id, campi[1].id);
    // Character formats.
    const QTextCharFormat titolo = formato_a(r, 0);
    EXPECT_EQ(titolo.fontWeight(), QFont::Bold);
    EXPECT_EQ(titolo.fontPointSize(), 18);
    EXPECT_EQ(titolo.fontFamilies().toStringList().value(0), "Arial");
    EXPECT_TRUE(formato_a(r, posizione(r, "corsivo")).fontItalic());
    const QTextCharFormat colori = formato_a(r, posizione(r, "colori"));
    EXPECT_TRUE(colori.fontUnderline());
    EXPECT_TRUE(colori.fontStrikeOut());
    EXPECT_EQ(colori.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(colori.background().color(), QColor(255, 255, 0));
    // "colori" has six letters, so its position plus 6 is the superscript "2" that follows it.
    EXPECT_EQ(formato_a(r, posizione(r, "colori") + 6).verticalAlignment(),
              QTextCharFormat::AlignSuperScript);
    // The link text begins with a space; plus 1 reads the format on the "s".
    EXPECT_EQ(formato_a(r, posizione(r, " sito") + 1).anchorHref(), "https://esempio.it/");
    // Paragraphs.
    QTextBlock b = r.begin();
    EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignHCenter);
    b = b.next();
    ASSERT_EQ(b.blockFormat().tabPositions().size(), 2);
    // Twips become floating point units and then twips again, so the result is rounded before it
    // is compared with a whole number.
    EXPECT_EQ(qRound(unita_in_twip(b.blockFormat().tabPositions()[1].position)), 5040);
    EXPECT_EQ(b.blockFormat().tabPositions()[1].type, QTextOption::RightTab);
    EXPECT_EQ(qRound(unita_in_twip(b.blockFormat().leftMargin())), 720);
    EXPECT_TRUE(b.next().blockFormat().alignment() & Qt::AlignJustify);
    // The table and the picture.
    QTextTable* t = nullptr;
    QImage img;
    for (QTextBlock x = r.begin(); x.isValid(); x = x.next()) {
        // currentTable() is null outside a table, and the test on t keeps the first table found
        // while the loop goes on looking for the picture.
        if (!t) t = QTextCursor(x).currentTable();
        for (auto it = x.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                // The format holds a name and a display size; the pixels are fetched from the
                // reread document by that name, which proves that the picture itself travelled and
                // not just a reference to it.
                const QTextImageFormat fi = it.fragment().charFormat().toImageFormat();
                img = immagine_documento(r, fi.name());
                EXPECT_NEAR(fi.width(), 20, 0.1);
            }
    }
    // An assertion rather than an expectation, because the next lines dereference t.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_EQ(QTextCursor(t->cellAt(1, 1).firstCursorPosition()).block().text(), "B2");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelColor(2, 2), QColor(0, 128, 0));
}

// RTF carries picture data as hexadecimal text by default, so the PNG is encoded in memory and
// turned into hex digits that can be spliced straight into a \pict group.
QByteArray png_esadecimale() {
    QImage i(1, 1, QImage::Format_RGB32);
    i.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b.toHex();
}

TEST(Rtf, LRtfDiAltriProgrammi) {
    // The sample mixes constructs that documento_in_rtf need not produce: a nested group inside a
    // font entry, a style sheet, document info, a page header, code page 1252 bytes, Unicode with
    // fallbacks, a picture offered twice, and Word-style fields. Text in the groups that describe
    // the document must not leak into the body.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fswiss Arial{\\*\\panose 020b0604020202020204};}}"
        "{\\colortbl;\\red0\\green0\\blue255;}{\\stylesheet{\\s0 Normal;}}{\\info{\\author Qualcuno}}"
        "{\\*\\generator Altro programma;}\\paperw12240\\paperh15840\\margl1800\n"
        "{\\header {\\pard intestazione\\par}}"
        "\\pard\\plain\\qc\\f1\\fs28\\cf1 Citt\\'e0 \\u8364?uro\\par\n"
        "\\pard\\plain\\uc2 doppio\\u12354\\'82\\'a0 fine\\tab x\\line y\\par\n"
        "{\\*\\shppict{\\pict\\pngblip\\picw1\\pich1 " +
        png_esadecimale() +
        "}}"
        "{\\nonshppict{\\pict\\wmetafile8 0100}}"
        "\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl uno\\cell due\\cell\\row"
        "\\pard dopo {\\field{\\*\\fldinst { MERGEFIELD Nome }}{\\fldrslt {\\b \\'abNome\\'bb}}} e "
        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
    QTextDocument d;
    PaginaRtf p;
    ASSERT_TRUE(rtf_in_documento(rtf, d, &p));
    const QString t = d.toPlainText();
    EXPECT_TRUE(t.startsWith(QString::fromUtf8("Città €uro\ndoppio\u3042 fine\tx\ny\n"))) << t.toStdString();
    EXPECT_FALSE(t.contains("intestazione"));
    EXPECT_FALSE(t.contains("Normal"));
    EXPECT_FALSE(t.contains("Qualcuno"));
    // For both fields the visible text is the result group, not the instruction, with \'ab and
    // \'bb as the angle quotes.
    EXPECT_TRUE(t.contains(QString::fromUtf8("dopo «Nome» e 1")));
    // MERGEFIELD becomes a field of the document, while PAGE leaves just its result, "1", as
    // ordinary text.
    EXPECT_EQ(testi_campi(d), QStringList{QString::fromUtf8("«Nome»")});
    EXPECT_EQ(p.larghezza, 12240);
    EXPECT_EQ(p.sinistro, 1800);
    // The sample has no \margr, and a margin that is not given is reported as 0.
    EXPECT_EQ(p.destro, 0);
    const QTextCharFormat f = formato_a(d, 0);
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Arial");
    // \fs counts half points, so \fs28 is 14 points.
    EXPECT_EQ(f.fontPointSize(), 14);
    // The colour table opens with an empty entry, number 0, so \cf1 is the blue that follows it.
    EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(t.count(QChar::ObjectReplacementCharacter), 1); // the PNG, not the metafile
    EXPECT_TRUE(t.contains("uno\ndue"));
}

// A block's paragraph properties as a reader of it sees them: alignment,
// indents and spacing in twips, line height, page break, tab stops.
QString descrizione(const QTextDocument& d, const QTextBlock& b) {
    const QTextBlockFormat f = b.blockFormat();
    // Rounding to whole twips hides the tiny differences left by unit conversion, so two
    // descriptions can be compared as plain strings.
    const auto tw = [](double unita) { return QString::number(qRound(unita_in_twip(unita))); };
    QStringList p;
    // The masks drop the vertical and absolute bits, leaving 1 for left, 2 for right, 4 for centre
    // and 8 for justified. The left indent adds the margin to the indent level times the
    // document's indent width, so a format that stores the same distance either way gives the same
    // text.
    p << "allineamento " + QString::number(int(f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute))
      << "sinistro " + tw(f.leftMargin() + f.indent() * d.indentWidth()) << "destro " + tw(f.rightMargin())
      << "prima riga " + tw(f.textIndent()) << "sopra " + tw(f.topMargin())
      << "sotto " + tw(f.bottomMargin());
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional height is a percentage, not a length, so it skips the twip conversion. 100%
        // is left out because it means the same as single spacing, which falls to the default
        // branch and adds nothing.
        if (qRound(f.lineHeight()) != 100) p << "interlinea " + QString::number(qRound(f.lineHeight())) + "%";
        break;
    case QTextBlockFormat::FixedHeight:
        p << "interlinea esatta " + tw(f.lineHeight());
        break;
    case QTextBlockFormat::MinimumHeight:
        p << "interlinea almeno " + tw(f.lineHeight());
        break;
    default:
        break;
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) p << "pagina nuova";
    // Stops are listed in stored order with their type number: a right tab at 5040 twips reads
    // "tab 5040/1".
    for (const QTextOption::Tab& t : f.tabPositions())
        p << "tab " + tw(t.position) + "/" + QString::number(int(t.type));
    return p.join(", ");
}

// Every paragraph property the program writes, on the first, a middle or
// the last paragraph of a letter, comes back the same from every format it
// writes: RTF (whose last paragraph ends with its mark), its HTML and its
// own file (which carry the tab stops Qt's HTML leaves out).
using ProprietaParagrafi = OfficeTest;

TEST_F(ProprietaParagrafi, TornanoInOgniFormato) {
    const auto u = [](int twip) { return twip_in_unita(twip); };
    // Each entry pairs a label for failure messages with a function that sets its properties on an
    // otherwise default block format. To cover another property, add an entry here, and make sure
    // descrizione() prints it, or its loss would go unnoticed.
    const struct Proprieta {
        const char* nome;
        std::function<void(QTextBlockFormat&)> imposta;
    } proprieta[] = {
        {"centrato", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); }},
        {"a destra", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); }},
        {"giustificato", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); }},
        {"rientri",
         [&](QTextBlockFormat& f) {
             f.setLeftMargin(u(720));
             f.setRightMargin(u(567));
             f.setTextIndent(u(360));
         }},
        {"sporgente",
         [&](QTextBlockFormat& f) {
             // A hanging paragraph: the body starts at 1440 twips and the first line at 1440 - 720
             // = 720.
             f.setLeftMargin(u(1440));
             f.setTextIndent(u(-720));
         }},
        {"spazi",
         [&](QTextBlockFormat& f) {
             f.setTopMargin(u(240));
             f.setBottomMargin(u(120));
         }},
        {"interlinea 1,5",
         [](QTextBlockFormat& f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); }},
        {"interlinea esatta",
         [&](QTextBlockFormat& f) { f.setLineHeight(u(360), QTextBlockFormat::FixedHeight); }},
        {"interlinea almeno",
         [&](QTextBlockFormat& f) { f.setLineHeight(u(300), QTextBlockFormat::MinimumHeight); }},
        {"pagina nuova",
         [](QTextBlockFormat& f) { f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore); }},
        {"tabulazioni",
         [&](QTextBlockFormat& f) {
             // One stop of each Qt tab type, so a type that a format confuses with another changes
             // the description.
             f.setTabPositions({QTextOption::Tab(u(1440), QTextOption::LeftTab),
                                QTextOption::Tab(u(5040), QTextOption::RightTab),
                                QTextOption::Tab(u(7000), QTextOption::CenterTab),
                                QTextOption::Tab(u(8000), QTextOption::DelimiterTab)});
         }},
        {"tutto a destra",
         [&](QTextBlockFormat& f) {
             // Several properties together on one paragraph, to catch one that overwrites or
             // resets another.
             f.setAlignment(Qt::AlignRight);
             f.setLeftMargin(u(720));
             f.setTopMargin(u(240));
             f.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
             f.setTabPositions({QTextOption::Tab(u(2880), QTextOption::RightTab)});
         }},
    };
    const char* const posizioni[] = {"primo", "in mezzo", "ultimo"};
    for (const Proprieta& p : proprieta)
        for (int dove = 0; dove < 3; ++dove) {
            QTextDocument d;
            QTextCursor c(&d);
            for (int i = 0; i < 3; ++i) {
                QTextBlockFormat f;
                // The format is new on each turn and only the paragraph at index dove is changed.
                // The other two keep the defaults, so a property that spills onto a neighbour
                // fails as surely as one that is lost.
                if (i == dove) p.imposta(f);
                // A new document already holds one empty block. The first paragraph formats that
                // one instead of inserting another, which keeps the count at three.
                if (i == 0)
                    c.setBlockFormat(f);
                else
                    c.insertBlock(f);
                c.insertText(QString("Paragrafo ") + posizioni[i] + "\tcon una tabulazione");
            }
            // The file extension chooses the format for both saving and opening, and the same
            // three files are overwritten on every turn.
            for (const char* nome : {"lettera.rtf", "lettera.htm", "lettera.kdz"}) {
                SCOPED_TRACE(std::string(p.nome) + ", " + posizioni[dove] + ", " + nome);
                const QString f = cartella_dati + nome;
                ASSERT_EQ(scrivi_file_documento(f, formato_salvataggio(f), d, pagina_a4()), EsitoFile::Fatto);
                QTextDocument letto;
                ASSERT_EQ(leggi_file_documento(f, formato_apertura(f), false, letto).esito, EsitoFile::Fatto);
                // The paragraphs are paired by number below, so an extra or missing block must
                // stop the test first.
                ASSERT_EQ(letto.blockCount(), 3);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(descrizione(letto, letto.findBlockByNumber(i)).toStdString(),
                              descrizione(d, d.findBlockByNumber(i)).toStdString())
                        << posizioni[i];
            }
        }
}

// Other programs end an RTF without the last paragraph's mark, its
// properties given before its text, inside a group of it, or after it: the
// last paragraph takes them all the same; so does a file this program wrote
// before its last paragraph had its mark.
TEST(Rtf, LUltimoParagrafoSenzaMarcaTieneLeSueProprieta) {
    // The cases differ in where \qr\li720 stands. In the second, the closing brace restores the
    // earlier state before the file ends, so the paragraph has to take its properties before they
    // are dropped.
    const struct Caso {
        const char* nome;
        QByteArray rtf;
    } casi[] = {
        {"prima del testo", "{\\rtf1\\ansi\\pard primo\\par\\pard\\qr\\li720 ultimo}"},
        {"in un gruppo", "{\\rtf1\\ansi\\pard primo\\par{\\pard\\qr\\li720 ultimo}}"},
        {"dopo il testo", "{\\rtf1\\ansi\\pard primo\\par\\pard ultimo\\qr\\li720}"},
        {"come le scrivevamo",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Times New Roman;}}\n\\pard\\plain\\ql {\\plain\\f0\\fs24 "
         "primo}\\plain\\f0\\fs24\\par\n\\pard\\plain\\qr\\li720 {\\plain\\f0\\fs24 "
         "ultimo}\\plain\\f0\\fs24\n}"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QTextDocument d;
        ASSERT_TRUE(rtf_in_documento(c.rtf, d));
        // The \par after "primo" opens the second paragraph, and the end of the file must not add
        // an empty third.
        ASSERT_EQ(d.blockCount(), 2);
        EXPECT_EQ(d.lastBlock().text(), "ultimo");
        // The 2 is Qt::AlignRight, from \qr, and 720 comes from \li720.
        EXPECT_EQ(descrizione(d, d.lastBlock()).toStdString(),
                  "allineamento 2, sinistro 720, destro 0, prima riga 0, sopra 0, sotto 0");
        // The first paragraph was already closed by its own \par, so what the last one sets must
        // not reach back to it.
        EXPECT_EQ(d.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
}

// Refused input must leave the document as it was, both when a whole file is read and when a
// fragment is inserted at a cursor. The last sample has braces but no \rtf header, so braces alone
// are not enough.
TEST(Rtf, QuelloCheNonERtfNonEntra) {
    QTextDocument d;
    d.setPlainText("resta");
    EXPECT_FALSE(rtf_in_documento("testo qualunque", d));
    EXPECT_FALSE(rtf_in_documento("", d));
    EXPECT_EQ(d.toPlainText(), "resta");
    QTextCursor c(&d);
    EXPECT_FALSE(inserisci_rtf(c, "{ non rtf }"));
    EXPECT_EQ(d.toPlainText(), "resta");
}

// Runs a reader; its standard output, or a test failure when it cannot run.
QString esegui_lettore(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.start(programma, argomenti);
    // A program that cannot start and one that runs past two minutes both end here. The exit code
    // is not examined, so callers judge a run by its output. ADD_FAILURE is used because gtest's
    // ASSERT macros need a function returning void; the caller goes on with an empty string.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << programma.toStdString() << " did not run: " << p.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(RtfLettoriIndipendenti, UnrtfELibreOfficeLeggonoINostriFile) {
    QTemporaryDir dir;
    QTextDocument d;
    documento_ricco(d);
    // LibreOffice names its output after the input's base name, so the two files need different
    // ones; otherwise both would become the same .txt file.
    const QString rtf = dir.filePath("lettera_rtf.rtf");
    const QString htm = dir.filePath("lettera_htm.htm");
    ASSERT_EQ(scrivi_file_documento(rtf, FORMATO_RTF, d, pagina_a4()), EsitoFile::Fatto);
    ASSERT_EQ(scrivi_file_documento(htm, FORMATO_HTML, d, pagina_a4()), EsitoFile::Fatto);
    const QString u = esegui_lettore("unrtf", {"--text", rtf});
    for (const char* atteso : {"Titolo", "corsivo", "colori", "[Cap]", "A1", "B2", "a capo"})
        EXPECT_TRUE(u.contains(QString::fromUtf8(atteso))) << atteso << "\n" << u.toStdString();
    // LibreOffice reads both, in one run.
    const QString profilo = QString::fromLatin1(QUrl::fromLocalFile(dir.filePath("profilo")).toEncoded());
    // A profile inside the temporary folder keeps this run apart from the user's settings and from
    // a LibreOffice already open, which could otherwise take over the request.
    esegui_lettore("libreoffice", {"-env:UserInstallation=" + profilo, "--headless", "--convert-to",
                                   "txt:Text", "--outdir", dir.filePath("txt"), rtf, htm});
    for (const char* nome : {"lettera_rtf.txt", "lettera_htm.txt"}) {
        SCOPED_TRACE(nome);
        QFile t(dir.filePath(QString("txt/") + nome));
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        const QString testo = QString::fromUtf8(t.readAll());
        // Accented words are asked for here but not in the unrtf list above.
        for (const char* atteso : {"Titolo", "corsivo", "colori", "[Cap]", "[Città]", "àèéìòù €", "A1", "B2"})
            EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
    }
}

} // namespace

namespace {

// A letter as another word processor reads it: our RTF, with a phone's
// portrait and a last paragraph aligned right, printed by LibreOffice.
TEST(RtfLettoriIndipendenti, LibreOfficeMostraDirittaLaFotoEADestraLUltimoParagrafo) {
    QTemporaryDir dir;
    const QString foto = dir.filePath("telefono.jpg");
    {
        // The inner scope closes the file, so its bytes are on disk before leggi_immagine opens
        // it.
        QFile f(foto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Exif orientation 6 means the stored pixels need a quarter turn clockwise: stored 480
        // wide by 320 high, the photo stands upright at 320 by 480.
        f.write(foto_con_orientamento(6, {480, 320}));
    }
    QTextDocument d;
    QTextCursor c(&d);
    c.insertText("Gentile condomino");
    c.insertBlock();
    QString motivo;
    const ImmagineDecodificata im = leggi_immagine(foto, &motivo);
    ASSERT_FALSE(im.immagine.isNull()) << motivo.toStdString();
    c.insertImage(immagine_a_misura_propria(d, im));
    QTextBlockFormat destra;
    destra.setAlignment(Qt::AlignRight);
    c.insertBlock(destra);
    c.insertText("Firma");
    const QString rtf = dir.filePath("lettera.rtf");
    ASSERT_EQ(scrivi_file_documento(rtf, FORMATO_RTF, d, pagina_a4()), EsitoFile::Fatto);
    const QString profilo = QString::fromLatin1(QUrl::fromLocalFile(dir.filePath("profilo")).toEncoded());
    // The PDF is written beside the RTF under the same base name.
    esegui_lettore("libreoffice", {"-env:UserInstallation=" + profilo, "--headless", "--convert-to", "pdf",
                                   "--outdir", dir.path(), rtf});
    const QString pdf = dir.filePath("lettera.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    // "Firma" in the right half of the A4 page (595 points across).
    const QRegularExpressionMatch firma =
        QRegularExpression(R"x(xMin="([0-9.]+)"[^>]*>Firma<)x").match(testo_pdf(pdf, 1, true));
    // The pattern takes xMin from the tag that directly encloses "Firma"; [^>]* cannot cross into
    // another tag, so the number belongs to that word.
    ASSERT_TRUE(firma.hasMatch());
    // xMin is the word's left edge, so the whole word lies beyond 297.5 points. Dividing by 2.0
    // avoids integer division.
    EXPECT_GT(firma.captured(1).toDouble(), 595 / 2.0);
    // The photo stands upright: taller than wide, its red corner at the top right.
    esegui_lettore("pdfimages", {"-png", pdf, dir.filePath("img")});
    // pdfimages numbers its output from 000 after the given prefix. It extracts the picture's own
    // pixels and ignores any rotation applied on the page, so these checks require the pixels
    // themselves to be upright.
    const QImage stampata(dir.filePath("img-000.png"));
    ASSERT_FALSE(stampata.isNull());
    EXPECT_GT(stampata.height(), stampata.width());
    EXPECT_EQ(angolo_rosso(stampata), angolo_rosso_diritto(6));
}

} // namespace
