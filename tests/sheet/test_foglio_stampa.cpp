#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "F1Book.h"
#include "foglio_stampa.h"
#include "lettori_file.h"

TEST(FoglioStampa, PagineGiuPoiDiLato) {
    F1Book b;
    b.imposta_testo(100, 12, "ultima");
    const double riga = b.pixel_riga(1), colonna = b.pixel_colonna(1);
    // Room for 52 rows and 4 columns a page.
    const auto pagine = pagine_foglio(b, colonna * 4 + 1, riga * 52 + 1);
    ASSERT_EQ(pagine.size(), 6u);
    EXPECT_EQ(pagine[0], (Intervallo{1, 1, 52, 4}));
    EXPECT_EQ(pagine[1], (Intervallo{53, 1, 100, 4}));
    EXPECT_EQ(pagine[2], (Intervallo{1, 5, 52, 8}));
    EXPECT_EQ(pagine[5], (Intervallo{53, 9, 100, 12}));
    // A column wider than the page still gets a page of its own.
    b.imposta_larghezza_colonne(1, 1, 200 * 256);
    EXPECT_EQ(pagine_foglio(b, colonna * 4 + 1, riga * 52 + 1)[0].c2, 1);
}

TEST(FoglioStampa, CodiciDiIntestazioneEPiePagina) {
    F1Book b;
    b.nome_foglio = "Spese";
    EXPECT_EQ(testo_intestazione_foglio("&A", b, 2, 5), "Spese");
    EXPECT_EQ(testo_intestazione_foglio("Pag. &P", b, 2, 5), "Pag. 2");
    EXPECT_EQ(testo_intestazione_foglio("&P di &N", b, 2, 5), "2 di 5");
    EXPECT_EQ(testo_intestazione_foglio("&CA && B", b, 1, 1), "A & B");
}

// A number wider than its column shows as many "#" as the column holds, on
// screen and on paper; a text is never turned into "#".
TEST(FoglioStampa, NumeriTroppoLarghiDiventanoCancelletti) {
    QFont f("Arial");
    f.setPointSize(10);
    const QFontMetricsF fm(f);
    const double cancelletto = fm.horizontalAdvance('#');
    EXPECT_EQ(numero_nella_colonna("1.234,50", 200, fm), "1.234,50");
    EXPECT_EQ(numero_nella_colonna("1.234.567,89", cancelletto * 5.5, fm), "#####");
    EXPECT_EQ(numero_nella_colonna("1.234.567,89", cancelletto * 0.5, fm), "");

    QTemporaryDir dir;
    F1Book b;
    b.imposta_numero(1, 1, 1234567.89);
    b.imposta_formato({1, 1, 1, 1}, "#.##0,00");
    b.imposta_testo(1, 2, "Un testo lungo che passa oltre");
    b.imposta_numero(2, 1, 12);
    b.imposta_formula(3, 1, "A1*1000");
    b.imposta_larghezza_colonne(1, 1, 5 * 256);
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(dir.filePath("stretta.pdf"));
    ASSERT_EQ(stampa_foglio(b, p), 1);
    const QString testo = testo_pdf(dir.filePath("stretta.pdf"));
    EXPECT_TRUE(testo.contains("###")) << testo.toStdString();
    EXPECT_FALSE(testo.contains("1.234")) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QChar(0x2026))) << testo.toStdString();
    EXPECT_TRUE(testo.contains("12")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Un testo lungo")) << testo.toStdString();
}

TEST(FoglioStampa, PdfConIntestazioneEOrientamento) {
    QTemporaryDir dir;
    F1Book b;
    b.nome_foglio = "Riepilogo spese";
    for (int r = 1; r <= 150; ++r) {
        b.imposta_testo(r, 1, QString("Riga %1").arg(r));
        b.imposta_numero(r, 2, r * 1.5);
    }
    b.imposta_formato({1, 2, 150, 2}, "#.##0,00");
    auto stampa = [&](bool orizzontale, const QString& nome) {
        b.orizzontale = orizzontale;
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(nome));
        return stampa_foglio(b, p);
    };
    const int verticale = stampa(false, "v.pdf");
    const int orizzontale = stampa(true, "o.pdf");
    EXPECT_GE(verticale, 2);
    EXPECT_GT(orizzontale, verticale); // fewer rows fit across a landscape page
    const QString testo = testo_pdf(dir.filePath("v.pdf"));
    EXPECT_TRUE(testo.contains("Riepilogo spese"));
    EXPECT_TRUE(testo.contains("Pag. 1"));
    EXPECT_TRUE(testo.contains("Pag. 2"));
    EXPECT_TRUE(testo.contains("Riga 150"));
    EXPECT_TRUE(testo.contains("225,00"));
}

// On paper as on screen: a long text runs over the empty cells beside it (over
// their fill too, and past the last column used) and is cut at a cell that
// holds something; a reader of the PDF finds the words the paper shows.
TEST(FoglioStampa, TestoLungoSulleCelleVuoteAccanto) {
    QTemporaryDir dir;
    F1Book b;
    b.imposta_testo(1, 1, "Dettaglio spese registrate");
    b.imposta_riempimento({1, 2, 1, 2}, 1, QColor(255, 255, 160));
    b.imposta_testo(2, 1, "Riepilogo generale delle spese");
    b.imposta_numero(2, 2, 5);
    b.imposta_testo(3, 3, "Titolo allineato a destra");
    b.imposta_allineamento({3, 3, 3, 3}, ALLINEA_DESTRA);
    b.imposta_testo(4, 2, "Nota che va oltre l'ultima colonna usata");
    const QString file = dir.filePath("lunghi.pdf");
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(file);
    ASSERT_EQ(stampa_foglio(b, p), 1);

    const QString testo = testo_pdf(file);
    for (const char* intero : {"Dettaglio spese registrate", "Titolo allineato a destra",
                               "Nota che va oltre l'ultima colonna usata"})
        EXPECT_TRUE(testo.contains(intero)) << intero << "\n" << testo.toStdString();
    EXPECT_TRUE(testo.contains("Riepilogo")) << testo.toStdString();
    EXPECT_FALSE(testo.contains("delle")) << testo.toStdString(); // cut at B2

    // Dark pixels in the left half of a cell, on the page drawn at 96 dots an
    // inch (sheet pixels), inside the margins of 0.75 and 1 inch.
    const QImage pagina = immagine_pdf(file, 1, 96);
    ASSERT_FALSE(pagina.isNull());
    auto inchiostro = [&](int r, int c) {
        double x = 72, y = 96;
        for (int k = 1; k < c; ++k)
            x += b.pixel_colonna(k);
        for (int k = 1; k < r; ++k)
            y += b.pixel_riga(k);
        int n = 0;
        for (int yy = int(y) + 3; yy < int(y + b.pixel_riga(r)) - 2; ++yy)
            for (int xx = int(x) + 3; xx < int(x + b.pixel_colonna(c) / 2); ++xx)
                n += qGray(pagina.pixel(xx, yy)) < 110;
        return n > 0;
    };
    EXPECT_TRUE(inchiostro(1, 2));
    EXPECT_FALSE(inchiostro(2, 2));
    EXPECT_TRUE(inchiostro(3, 2));
    EXPECT_TRUE(inchiostro(4, 4)); // column D, past the last one written
}
