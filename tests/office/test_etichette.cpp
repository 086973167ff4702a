// Address labels: layout files, label texts and the sheets they are laid out on.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "VSPrinter.h"
#include "archivi.h"
#include "codifica.h"
#include "etichette.h"
#include "prova_office.h"
#include "rtf.h"

namespace test_etichette {

// Splitting at each CRLF leaves an empty piece after the last one, and removeLast drops it. The
// check on the final CRLF guards that step: without the ending, a real line would be lost. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value.
QStringList righe_file(const QString& percorso) {
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_TRUE(dati.endsWith("\r\n"));
    QStringList r = testo_1252(dati).split("\r\n");
    r.removeLast();
    return r;
}

// Counterpart of righe_file: the last line is closed with CRLF too. A failed ASSERT leaves only
// this helper, so the calling test would go on. The file is closed on return, before the caller
// loads it.
void scrivi_file(const QString& percorso, const QStringList& righe) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(in_cp1252(righe.join("\r\n") + "\r\n"));
}

// The values exercise the format: tenths of a millimetre, half a point, and texts with a comma,
// quotes, an accented letter and nothing at all.
LayoutEtichette layout_prova() {
    LayoutEtichette l;
    l.colonne = 3;
    l.righe = 8;
    l.larghezza = 70.5;
    l.altezza = 37;
    l.margine_sinistro = 4.2;
    l.margine_alto = 0;
    l.carattere = "Arial";
    l.dimensione = 10.5;
    l.corsivo = true;
    l.allineamento = 2;
    l.testo = {"Via Roma, 1", "\"Citta'\"", "", "più", "x"};
    return l;
}

TEST(LayoutEti, SalvaVentiRigheELeRilegge) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.eti");
    const LayoutEtichette l = layout_prova();
    ASSERT_TRUE(salva_layout_eti(file, l));
    const QStringList r = righe_file(file);
    // Two lines for the sheet, two for the grid, four measures, six for the font, one for the
    // alignment and five texts.
    ASSERT_EQ(r.size(), 20);
    EXPECT_EQ(r[0], "1");
    EXPECT_EQ(r[1], " 0");
    EXPECT_EQ(r[2], "3");
    // Measures are stored as whole tenths of a millimetre with a blank on each side: 70.5 becomes
    // 705 and 4.2 becomes 42.
    EXPECT_EQ(r[4], " 705 ");
    EXPECT_EQ(r[5], " 370 ");
    EXPECT_EQ(r[6], " 42 ");
    EXPECT_EQ(r[7], " 0 ");
    EXPECT_EQ(r[8], "Arial");
    // The font size is not scaled like the measures; it keeps its decimals, written with a comma.
    EXPECT_EQ(r[9], " 10,5 ");
    EXPECT_EQ(r.mid(10, 4), QStringList({"False", "True", "False", "False"}));
    EXPECT_EQ(r[14], " 2 ");
    // Texts go out as they are: quotes are not escaped and the empty one still takes its line, so
    // the total stays at 20.
    EXPECT_EQ(r.mid(15), l.testo);

    LayoutEtichette letto;
    // The result is the number of lines applied. The checks below use exact equality, so the
    // division by ten must give back the very same doubles.
    EXPECT_EQ(carica_layout_eti(file, letto), 20);
    EXPECT_EQ(letto.larghezza, 70.5);
    EXPECT_EQ(letto.margine_sinistro, 4.2);
    EXPECT_EQ(letto.dimensione, 10.5);
    EXPECT_TRUE(letto.corsivo);
    EXPECT_EQ(letto.allineamento, 2);
    EXPECT_EQ(letto.testo, l.testo);
}

// A failed save leaves the old layout whole.
TEST(LayoutEti, SalvataggioFallitoLasciaIlVecchio) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.eti");
    ASSERT_TRUE(salva_layout_eti(file, layout_prova()));
    // The folder "manca" is never created, so there is nowhere to write the file.
    EXPECT_FALSE(salva_layout_eti(dir.filePath("manca/b.eti"), layout_prova()));
    // A name that is a folder cannot be replaced: the save fails and leaves it.
    QDir(dir.path()).mkdir("c.eti");
    EXPECT_FALSE(salva_layout_eti(dir.filePath("c.eti"), layout_prova()));
    EXPECT_TRUE(QFileInfo(dir.filePath("c.eti")).isDir());
    EXPECT_EQ(righe_file(file)[4], " 705 ");
}

// One file to load: its lines, the count carica_layout_eti must return, and a check on a layout
// that held known values before loading.
struct CasoCarica {
    const char* nome;
    QStringList righe;
    int applicate;
    std::function<void(const LayoutEtichette&)> verifica;
};

TEST(LayoutEti, CaricaRigheParziali) {
    // Spellings are mixed on purpose: the size has a point, and the flags appear both as
    // True/False and as 1/0.
    const QStringList buone = {"4", " 300", "2", "5", " 705 ", " 370 ", " 0 ", " 10 ", "Arial", " 12.5 ",
                               "True", "0", "1", "False", " 7 ", "a", "b", "c", "d", "e"};
    const CasoCarica casi[] = {
        {"completo", buone, 20,
         [](const LayoutEtichette& l) {
             EXPECT_EQ(l.foglio, 4);
             EXPECT_EQ(l.altezza_foglio, 300);
             EXPECT_EQ(l.dimensione, 12.5); // a point read as well as a comma
             EXPECT_TRUE(l.grassetto);
             EXPECT_FALSE(l.corsivo);
             EXPECT_TRUE(l.barrato);
             EXPECT_EQ(l.testo.last(), "e");
         }},
        {"foglio 5 lascia la scelta", QStringList(buone).replaceInStrings(QRegularExpression("^4$"), "5"), 20,
         [](const LayoutEtichette& l) {
             // Code 5 is not taken and the 2 set before loading stays, yet the line counts as
             // applied and reading goes on.
             EXPECT_EQ(l.foglio, 2);
             EXPECT_EQ(l.colonne, 2);
         }},
        {"finisce dopo la riga 9", buone.mid(0, 9), 9,
         [](const LayoutEtichette& l) {
             EXPECT_EQ(l.carattere, "Arial");
             EXPECT_EQ(l.larghezza, 70.5);
             // Lines past the end of the file leave their fields alone: 10 and 6 are what a new
             // LayoutEtichette holds, "vecchio" is what the loop put there.
             EXPECT_EQ(l.dimensione, 10);
             EXPECT_FALSE(l.grassetto);
             EXPECT_EQ(l.allineamento, 6);
             EXPECT_EQ(l.testo.first(), "vecchio");
         }},
        {"riga 2 senza numero", QStringList(buone).replaceInStrings(QRegularExpression("^ 300$"), "xx"), 20,
         [](const LayoutEtichette& l) { EXPECT_EQ(l.altezza_foglio, 0); }},
        {"riga 6 non numerica", QStringList(buone).replaceInStrings(QRegularExpression("^ 370 $"), "x"), 5,
         [](const LayoutEtichette& l) {
             EXPECT_EQ(l.larghezza, 70.5);
             EXPECT_EQ(l.altezza, 1);
         }},
        {"riga 12 né vero né falso", QStringList(buone).replaceInStrings(QRegularExpression("^0$"), "forse"), 11,
         [](const LayoutEtichette& l) { EXPECT_TRUE(l.grassetto); }},
    };
    for (const CasoCarica& c : casi) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString file = dir.filePath("c.eti");
        scrivi_file(file, c.righe);
        LayoutEtichette l;
        // Values that differ from those in the files, so a check can tell a field that was read
        // from one left alone.
        l.foglio = 2;
        l.altezza = 1;
        l.testo[0] = "vecchio";
        EXPECT_EQ(carica_layout_eti(file, l), c.applicate);
        c.verifica(l);
    }
}

// "A4" chosen after a custom height: code 1 and a blank followed by 0.
TEST(LayoutEti, A4DopoAltezzaPersonalizzata) {
    QTemporaryDir dir;
    scrivi_file(dir.filePath("p.eti"), {"4", " 300"});
    LayoutEtichette l;
    carica_layout_eti(dir.filePath("p.eti"), l);
    EXPECT_EQ(altezza_foglio_twip(l), 300 * 56.7);
    scrivi_file(dir.filePath("p.eti"), {"1"});
    // Loaded into the same layout, so the earlier 300 would show up in the saved file if it were
    // not dropped along the way.
    carica_layout_eti(dir.filePath("p.eti"), l);
    ASSERT_TRUE(salva_layout_eti(dir.filePath("q.eti"), l));
    const QStringList r = righe_file(dir.filePath("q.eti"));
    EXPECT_EQ(r[0], "1");
    EXPECT_EQ(r[1], " 0");
}

// Margins and font size stay at their defaults; the positions expected by the tests below include
// no margin.
LayoutEtichette griglia(int colonne, int righe) {
    LayoutEtichette l;
    l.colonne = colonne;
    l.righe = righe;
    l.larghezza = 70;
    l.altezza = 37;
    l.allineamento = 0;
    return l;
}

// Counting from 1 makes each text tell its cell: with three columns, L8 has seven labels before
// it, hence row 3, column 2.
QStringList numerate(int n) {
    QStringList t;
    for (int i = 1; i <= n; ++i)
        t << "L" + QString::number(i);
    return t;
}

TEST(FogliEtichette, UnaTabellaPerFoglioSenzaPaginaVuota) {
    struct Caso {
        int colonne, righe, etichette;
        std::vector<int> per_pagina;
    } casi[] = {{3, 8, 50, {24, 24, 2}}, {3, 8, 24, {24}}, {10, 20, 201, {200, 1}}};
    // Comparing the whole vector checks the number of pages as well: 24 labels on a sheet of 24
    // must not open a second page.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.etichette);
        VSPrinter p;
        const LayoutEtichette l = griglia(c.colonne, c.righe);
        imposta_foglio_etichette(p, l, true);
        ASSERT_TRUE(stampa_etichette(p, l, numerate(c.etichette)));
        std::vector<int> per_pagina;
        for (const PaginaStampa& pg : p.pagine())
            per_pagina.push_back(int(pg.celle.size()));
        EXPECT_EQ(per_pagina, c.per_pagina);
    }
    // The third sheet of 50: two labels in the first and second column of its first row.
    VSPrinter p;
    const LayoutEtichette l = griglia(3, 8);
    imposta_foglio_etichette(p, l, true);
    stampa_etichette(p, l, numerate(50));
    const auto& ultime = p.pagine()[2].celle;
    EXPECT_EQ(ultime[0].testo, "L49");
    // 70 mm at 56.7 twips each are 3969 twips; divided by 20 they give 198.45 points, the unit of
    // the rectangles.
    EXPECT_EQ(ultime[1].rettangolo.topLeft(), QPointF(70 * 56.7 / 20, 0));
}

// Row 3, column 2 of 3 × 70 mm by 8 × 37 mm starts 70 mm from the left and 74 mm from the top.
TEST(FogliEtichette, GeometriaLettaDalPdf) {
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    QTemporaryDir dir;
    VSPrinter p;
    const LayoutEtichette l = griglia(3, 8);
    imposta_foglio_etichette(p, l, true);
    ASSERT_TRUE(stampa_etichette(p, l, numerate(50)));
    const QString pdf = dir.filePath("e.pdf");
    ASSERT_TRUE(p.esporta_pdf(pdf));
    EXPECT_TRUE(info_pdf(pdf).contains(QRegularExpression("Pages:\\s+3\\b")));
    const QString xhtml = testo_pdf(pdf, 1, true);
    // Captures the left, top and bottom edges of the word, in points. The closing tag right after
    // L8 keeps longer words from matching.
    const auto m =
        QRegularExpression(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">L8</word>)re")
            .match(xhtml);
    ASSERT_TRUE(m.hasMatch()) << xhtml.toStdString();
    const double mm = 25.4 / 72;
    EXPECT_NEAR(m.captured(1).toDouble() * mm, 70, 1);
    EXPECT_NEAR(m.captured(2).toDouble() * mm, 74, 1.5);
    // The text keeps its 10 points.
    EXPECT_NEAR(m.captured(3).toDouble() - m.captured(2).toDouble(), 10, 2.5);
}

// On a screen's resolution too (the preview) a label's text keeps its point
// size: at 96 dpi the capitals of 10 points stand about 9 pixels tall.
TEST(FogliEtichette, IlTestoHaLaSuaDimensioneSulloSchermo) {
    VSPrinter p;
    LayoutEtichette l = griglia(1, 1);
    imposta_foglio_etichette(p, l, true);
    ASSERT_TRUE(stampa_etichette(p, l, {"MMMM"}));
    const double dpi = 96;
    // At 96 dpi the 70 by 37 mm label takes about 265 by 140 pixels, so it fits in the image.
    QImage img(300, 160, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage has undefined contents, and the scan below counts every dark pixel.
    img.fill(Qt::white);
    {
        QPainter q(&img);
        p.disegna_pagina(q, 1, dpi);
    }
    // Rows are scanned from the top, so the first dark one is the upper edge of the text and the
    // last its lower edge. All three stay at -1 if nothing was drawn.
    int primo = -1, ultimo = -1, destra = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                if (primo < 0) primo = y;
                ultimo = y;
                destra = std::max(destra, x);
            }
    ASSERT_GE(primo, 0);
    EXPECT_NEAR(ultimo - primo + 1, 9, 3);
    EXPECT_NEAR(destra, 4 * 6, 8); // four characters of a 6-pixel pitch
}

TEST(TestiEtichette, RigheDiFornitoreEIndirizzo) {
    Fornitore f;
    f.nominativo = QString(40, 'N');
    f.indirizzo = "Via Po 2";
    f.citta = "Torino";
    f.cap = "10100";
    const QString riga = riga_fornitore(f, "00012");
    // Fixed-width columns: the 40-letter name is cut to its 31 places, so the city still starts at
    // 62. The label text below keeps the name whole.
    EXPECT_EQ(riga.size(), 31 + 31 + 50 + 5);
    EXPECT_TRUE(riga.endsWith("00012"));
    EXPECT_EQ(riga.mid(62, 6), "Torino");
    EXPECT_EQ(testo_etichetta(f), QString(40, 'N') + "\rVia Po 2\r10100 Torino ");
    // An empty line in the middle is kept, not closed up.
    EXPECT_EQ(unisci_righe_etichetta({"a", "", "c"}), "a\r\rc");
}

using EtichetteNominativi = OfficeTest;

TEST_F(EtichetteNominativi, DueNomiPerTre) {
    const QStringList t = prepara_etichette_nominativi({bianchi, rossi}, 3);
    // Copies of one name stand together: 0 to 2 are the first person, 3 to 5 the second.
    ASSERT_EQ(t.size(), 6);
    EXPECT_TRUE(t[0].startsWith("BIANCHI ANNA\r"));
    EXPECT_TRUE(t[2].startsWith("BIANCHI ANNA\r"));
    EXPECT_TRUE(t[3].startsWith("ROSSI MARIO\rVia Roma 1\r20100 Milano MI"));
    // A person no longer in the file: the error box, the others printed.
    EXPECT_EQ(prepara_etichette_nominativi({"99999", rossi}, 1).size(), 1);
    // Must be an ASSERT: calling back() on an empty list would be undefined.
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
}

} // namespace test_etichette
