// Column fitting and the printed page measured against the plain rule: each
// cell's shown text in its own font, every cell's place on paper. They guard
// the measuring shortcuts of fitting and printing.
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "F1Book.h"
#include "foglio_prova.h"
#include "foglio_stampa.h"
#include "lettori_file.h"

namespace foglio_misure {

QFont font_di(const FontCella& f) {
    QFont q(f.nome);
    q.setPointSizeF(f.dimensione);
    q.setBold(f.grassetto);
    q.setItalic(f.corsivo);
    q.setUnderline(f.sottolineato);
    q.setStrikeOut(f.barrato);
    return q;
}

// The widths fitting must give: each column of the range as wide as its
// widest shown text (a text centred across cells aside) plus 8 pixels, in
// 1/256 of the default font's digit; a column with nothing keeps its width.
std::vector<int> larghezze_attese(const F1Book& b, const Intervallo& iv) {
    QFont d(b.font_predefinito);
    d.setPointSizeF(b.dimensione_predefinita);
    const double cifra = std::max(1, QFontMetrics(d).horizontalAdvance('0'));
    std::vector<int> out;
    for (int c = 1; c <= 14; ++c) {
        int px = -1;
        for (int r = iv.r1; c >= iv.c1 && c <= iv.c2 && r <= iv.r2; ++r) {
            if (b.tipo(r, c) == Cella::Vuota || b.stile(r, c).orizzontale == ALLINEA_FRA_CELLE) continue;
            px = std::max(px, QFontMetrics(font_di(b.font(r, c))).horizontalAdvance(b.testo(r, c)));
        }
        out.push_back(px < 0 ? b.larghezza_colonna(c)
                             : std::min(65535, int(std::ceil((px + 8) * 256.0 / cifra))));
    }
    return out;
}

std::vector<int> larghezze(const F1Book& b) {
    std::vector<int> out;
    for (int c = 1; c <= 14; ++c)
        out.push_back(b.larghezza_colonna(c));
    return out;
}

TEST(FoglioMisure, AdattaColonneMisuraOgniTestoNelSuoFont) {
    struct CasoAdatta {
        const char* font;
        double dimensione;
        Intervallo iv;
    };
    const CasoAdatta casi[] = {
        {"Arial", 10, {1, 1, 200, 12}},
        {"Times New Roman", 11, {3, 2, 120, 11}}, // part of the rows and columns
        {"Courier New", 8, {30, 4, 30, 9}},       // one subtotal row
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.font);
        F1Book b;
        b.font_predefinito = k.font;
        b.dimensione_predefinita = k.dimensione;
        riempi_foglio_prova(b, 180);
        // Formulas, an error, a text in an odd font and a -0 with a format of its own.
        b.imposta_formula(40, 5, "D40*1000");
        b.imposta_formula(41, 5, "E41");
        b.imposta_formula(42, 6, "1/0");
        b.imposta_testo(50, 3, "Testo sottolineato e barrato");
        b.imposta_font({50, 3, 50, 3}, FontCella{"Courier New", 12, false, false, true, true});
        b.imposta_numero(60, 9, -0.0);
        b.imposta_formato({60, 9, 60, 9}, "0,000");
        b.imposta_larghezza_colonne(1, 1, 1234);
        b.imposta_larghezza_colonne(13, 13, 777);
        const auto attese = larghezze_attese(b, k.iv);
        b.adatta_colonne(k.iv);
        EXPECT_EQ(larghezze(b), attese);
    }
}

#ifndef FOGLIO_STAMPA_ATTESA
#error "FOGLIO_STAMPA_ATTESA: the file of the expected printed words"
#endif

// The fonts and Qt the expected page was printed with: another machine's
// fonts place the words elsewhere.
QString impronta() {
    QStringList parti{QString("qt=") + qVersion()};
    for (const char* nome : {"Arial", "Times New Roman", "Courier New"}) {
        QFont f(nome);
        f.setPointSizeF(10);
        parti << QString("%1=%2/%3").arg(nome, QFontInfo(f).family()).arg(QFontMetrics(f).horizontalAdvance("0Wi"));
    }
    return parti.join(' ');
}

// The words of a PDF, one line each: page, box, text.
QStringList parole_pdf(const QString& file) {
    const QString xml = testo_pdf(file, 0, true);
    QStringList out;
    int pagina = 0;
    static const QRegularExpression re(
        R"re(<page |<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++pagina;
            continue;
        }
        out << QString("%1 %2 %3 %4 %5 %6")
                   .arg(pagina)
                   .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5));
    }
    return out;
}

// A sheet of several fonts, formats and widths prints every word where it
// always has. Set VELMORA_RISCRIVI_ATTESI to write the expected file anew.
TEST(FoglioMisure, PaginaStampataParolaPerParola) {
    QTemporaryDir dir;
    F1Book b;
    b.nome_foglio = "Prova di stampa";
    riempi_foglio_prova(b, 70);
    b.imposta_formula(10, 12, "L9*100000"); // too wide: "####"
    b.imposta_formula(11, 12, "1/0");
    b.adatta_colonne({1, 1, b.ultima_riga(), b.ultima_colonna()});
    b.imposta_larghezza_colonne(12, 12, 6 * 256);
    b.imposta_larghezza_colonne(3, 3, 3 * 256); // codes cut by the next cell
    b.imposta_altezza_righe(2, 2, 400);
    b.imposta_riempimento({2, 1, 2, 12}, 1, QColor(220, 220, 220));
    b.imposta_bordi({5, 2, 6, 4}, 2, 4, 6, -1, 5, 0, Qt::red);
    QStringList tutte;
    for (bool orizzontale : {false, true}) {
        b.orizzontale = orizzontale;
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString nome = dir.filePath(orizzontale ? "o.pdf" : "v.pdf");
        p.setOutputFileName(nome);
        tutte << QString("pagine %1").arg(stampa_foglio(b, p)) << parole_pdf(nome);
    }
    ASSERT_GT(tutte.size(), 1000);
    QFile f(FOGLIO_STAMPA_ATTESA);
    if (qEnvironmentVariableIsSet("VELMORA_RISCRIVI_ATTESI")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&f) << impronta() << '\n' << tutte.join('\n') << '\n';
        GTEST_SKIP() << "written " << FOGLIO_STAMPA_ATTESA;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << FOGLIO_STAMPA_ATTESA;
    QStringList attese = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(attese.isEmpty());
    const QString prima = attese.takeFirst();
    if (prima != impronta())
        GTEST_SKIP() << "expected words printed with other fonts: " << prima.toStdString() << " here "
                     << impronta().toStdString();
    ASSERT_EQ(tutte.size(), attese.size());
    for (int i = 0; i < tutte.size(); ++i)
        ASSERT_EQ(tutte[i], attese[i]) << "line " << i + 2;
}

} // namespace foglio_misure
