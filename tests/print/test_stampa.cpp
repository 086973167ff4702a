#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "ANTEP.h"
#include "MESSAGG.h"
#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "contesto.h"
#include "date.h"
#include "lettori_file.h"
#include "parametri_stampa.h"
#include "postazione_prova.h"
#include "stampa_prova.h"
#include "stampa_report.h"
#include "stampanti.h"
#include "utente.h"

namespace {

double mm(double v) {
    return v * 72 / 25.4;
}

QStringList testi(const PaginaStampa& pagina) {
    QStringList l;
    for (const auto& r : pagina.righe)
        l << r.testo;
    return l;
}

class Stampa : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        cartella_dati = cartella.path() + "/";
        imposta_stampante_corrente(STAMPANTE_PDF);
        imposta_parametri_stampa({});
        font_stampa = "Courier New";
        dimensione_font = 10;
        righe_stampa = 65;
        margine_alto_mm = 10;
        margine_sinistro_mm = 10;
    }
    void TearDown() override { ANTEP::scarica(); }

    QStringList pdf_in_temp() const {
        return QDir(cartella_dati + "Temp").entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }

    QTemporaryDir cartella;
    UtenteDiProva u;
};

// The statement of account's paging: 9 heading lines, then the counter breaks pages.
TEST_F(Stampa, IlContatoreDiRigheSpezzaLePagineComeIlProspetto) {
    margine_alto_mm = 20;
    VSPrinter& s = inizia_stampa(true);
    int contatore = 0;
    for (int i = 1; i <= 9; ++i)
        s.scrivi(i <= 3 ? "Intestazione " + QString::number(i) : "");
    contatore = 9;
    for (int i = 1; i <= 130; ++i)
        scrivi_riga_contata(s, "Riga " + QString::number(i), contatore);
    concludi_stampa(true);

    ASSERT_EQ(s.numero_pagine(), 3);
    const auto& p = s.pagine();
    ASSERT_EQ(p[0].righe.size(), 9u + 57u);
    EXPECT_EQ(p[0].righe.back().testo, "Riga 57");
    ASSERT_EQ(p[1].righe.size(), 64u);
    EXPECT_EQ(p[1].righe.front().testo, "Riga 58");
    EXPECT_EQ(p[1].righe.back().testo, "Riga 121");
    EXPECT_EQ(p[2].righe.front().testo, "Riga 122");
    EXPECT_EQ(p[2].righe.size(), 9u);
    EXPECT_EQ(u.modali, QStringList{"ANTEP"});
    EXPECT_EQ(u.clessidra_livello, 0);
}

TEST_F(Stampa, MarginiEOrientamentoDisponganoLaPagina) {
    VSPrinter s;
    EXPECT_TRUE(s.imposta_margine_alto("20mm"));
    EXPECT_TRUE(s.imposta_margine_sinistro("15mm"));
    s.imposta_orientamento(1);
    s.azione(VSPrinter::NUOVO_DOCUMENTO);
    s.scrivi("Prima");
    s.scrivi("Seconda");
    EXPECT_NEAR(s.formato_pagina().width(), mm(297), 0.01);
    EXPECT_NEAR(s.formato_pagina().height(), mm(210), 0.01);
    const auto& r = s.pagine()[0].righe;
    EXPECT_NEAR(r[0].x, mm(15), 0.01);
    EXPECT_NEAR(r[0].y, mm(20), 0.01);
    EXPECT_NEAR(r[1].y, r[0].y + r[0].altezza, 0.01);
}

TEST_F(Stampa, TestiDeiMargini) {
    struct Caso {
        const char* testo;
        bool accettato;
        double mm;
    } casi[] = {{"20mm", true, 20}, {"12.5mm", true, 12.5}, {"0mm", true, 0}, {"7", true, 7},
                {"abc", false, 10}, {"-5mm", false, 10},    {"", false, 10},  {"12,5mm", false, 10}};
    for (const Caso& c : casi) {
        VSPrinter s;
        EXPECT_EQ(s.imposta_margine_alto(c.testo), c.accettato) << c.testo;
        EXPECT_DOUBLE_EQ(s.margine_alto_mm(), c.mm) << c.testo;
    }
}

TEST_F(Stampa, CaratteriEGrassettoValgonoPerLeRigheSeguenti) {
    VSPrinter s;
    s.inizia_documento();
    s.imposta_carattere("Arial");
    s.imposta_dimensione(12);
    s.imposta_grassetto(true);
    s.scrivi("Totale");
    s.imposta_grassetto(false);
    s.scrivi("");
    const auto& r = s.pagine()[0].righe;
    EXPECT_EQ(r[0].carattere, "Arial");
    EXPECT_EQ(r[0].dimensione, 12);
    EXPECT_TRUE(r[0].grassetto);
    EXPECT_FALSE(r[1].grassetto);
    // An empty text still takes a line.
    EXPECT_NEAR(r[1].altezza, r[0].altezza, 0.01);
    EXPECT_GT(r[1].altezza, 0);
}

TEST_F(Stampa, UnaPaginaPienaProsegueDaSola) {
    VSPrinter s;
    s.inizia_documento();
    for (int i = 0; i < 200; ++i)
        s.scrivi("Riga " + QString::number(i));
    ASSERT_GT(s.numero_pagine(), 2);
    int scritte = 0;
    for (const auto& p : s.pagine()) {
        scritte += static_cast<int>(p.righe.size());
        const auto& ultima = p.righe.back();
        EXPECT_LE(ultima.y + ultima.altezza, s.formato_pagina().height() - mm(VSPrinter::MARGINE_BASSO_MM));
    }
    EXPECT_EQ(scritte, 200);
    // 65 lines of Courier New 10 fit on a portrait page without a break of the component's own.
    EXPECT_GE(s.pagine()[0].righe.size(), 66u);
}

TEST_F(Stampa, UnaRigaTroppoLungaVaACapo) {
    VSPrinter s;
    s.inizia_documento();
    s.scrivi("corta");
    s.scrivi(QString("parola ").repeated(60));
    const auto& r = s.pagine()[0].righe;
    EXPECT_GT(r[1].altezza, 2.5 * r[0].altezza);
}

TEST_F(Stampa, UnACapoNelTestoApreUnaNuovaRigaDelloStessoParagrafo) {
    VSPrinter s;
    s.inizia_documento();
    s.scrivi("uno");
    s.scrivi("due\r\ntre");
    const auto& r = s.pagine()[0].righe;
    EXPECT_NEAR(r[1].altezza, 2 * r[0].altezza, 0.01);
}

// The ink of a page: the smallest rectangle holding every dark pixel.
QRect inchiostro(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
    return r;
}

TEST_F(Stampa, LAnteprimaMostraCioCheSiStampa) {
    VSPrinter s;
    s.imposta_margine_alto("20mm");
    s.imposta_margine_sinistro("15mm");
    s.imposta_orientamento(1);
    s.inizia_documento();
    s.scrivi("Via Roma 1          Totale     1.234,56");
    for (int i = 0; i < 30; ++i)
        s.scrivi(QString("%1 Rata").arg(i, 40));
    const QString file = cartella.filePath("confronto.pdf");
    ASSERT_TRUE(s.esporta_pdf(file));
    QImage stampata = immagine_pdf(file, 1, 96);
    ASSERT_FALSE(stampata.isNull());

    QImage schermo(stampata.size(), QImage::Format_RGB32);
    schermo.fill(Qt::white);
    QPainter pittore(&schermo);
    s.disegna_pagina(pittore, 1, 96);
    pittore.end();
    const QRect a = inchiostro(stampata), b = inchiostro(schermo);
    ASSERT_TRUE(a.isValid());
    EXPECT_LE(std::abs(a.left() - b.left()), 2);
    EXPECT_LE(std::abs(a.top() - b.top()), 2);
    EXPECT_LE(std::abs(a.right() - b.right()), 2);
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2);
}

TEST_F(Stampa, AzioniEPagineVuote) {
    VSPrinter s;
    EXPECT_FALSE(s.azione(5));
    EXPECT_EQ(s.numero_pagine(), 0);
    s.imposta_anteprima(true);
    s.azione(VSPrinter::NUOVO_DOCUMENTO);
    EXPECT_EQ(s.numero_pagine(), 1);
    s.scrivi("uno");
    s.azione(VSPrinter::NUOVA_PAGINA);
    s.scrivi("due");
    s.azione(VSPrinter::NUOVA_PAGINA);
    EXPECT_EQ(s.numero_pagine(), 3);
    EXPECT_TRUE(s.azione(VSPrinter::FINE_DOCUMENTO));
    // A page break as the last step leaves no blank sheet.
    EXPECT_EQ(s.numero_pagine(), 2);
    EXPECT_EQ(testi(s.pagine()[1]), QStringList{"due"});
    // A new document starts empty.
    s.azione(VSPrinter::NUOVO_DOCUMENTO);
    EXPECT_EQ(s.numero_pagine(), 1);
    EXPECT_TRUE(s.pagine()[0].righe.empty());
}

TEST_F(Stampa, IlPdfContieneLeRighePagineEMargini) {
    VSPrinter s;
    s.imposta_margine_alto("20mm");
    s.imposta_margine_sinistro("15mm");
    s.imposta_orientamento(1);
    s.inizia_documento();
    s.imposta_grassetto(true);
    s.scrivi("CONDOMINIO ROSSI");
    s.imposta_grassetto(false);
    s.scrivi("Via Roma 1          Totale     1.234,56");
    s.azione(VSPrinter::NUOVA_PAGINA);
    s.scrivi("Seconda pagina");
    const QString file = cartella.filePath("prova.pdf");
    ASSERT_TRUE(s.esporta_pdf(file));

    EXPECT_TRUE(info_pdf(file).contains(QRegularExpression(R"(Pages:\s+2\b)")))
        << info_pdf(file).toStdString();
    EXPECT_TRUE(info_pdf(file).contains(QRegularExpression(R"(Page size:\s+842 x 595)")))
        << info_pdf(file).toStdString();
    const QString p1 = testo_pdf(file, 1);
    EXPECT_TRUE(p1.contains("CONDOMINIO ROSSI"));
    EXPECT_TRUE(p1.contains("Via Roma 1")) << p1.toStdString();
    EXPECT_FALSE(p1.contains("Seconda"));
    EXPECT_TRUE(testo_pdf(file, 2).contains("Seconda pagina"));

    // The first word sits on the margins: 15 mm from the left, its line 20 mm from the top.
    QRegularExpression parola(
        R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">CONDOMINIO)re");
    auto m = parola.match(testo_pdf(file, 1, true));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), mm(15), 1.0);
    EXPECT_GE(m.captured(2).toDouble(), mm(20) - 0.5);
    EXPECT_LE(m.captured(2).toDouble(), mm(20) + 4);
    // Fixed pitch: "Totale" starts 20 characters (of 0.6 em) after the start of its line.
    QRegularExpression totale(R"re(xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="[\d.]+">Totale)re");
    auto t = totale.match(testo_pdf(file, 1, true));
    ASSERT_TRUE(t.hasMatch());
    EXPECT_NEAR(t.captured(1).toDouble(), mm(15) + 20 * 6.0, 0.5);
}

TEST_F(Stampa, IlTestoRiccoSiStampaAncheSuPiuPagine) {
    VSPrinter s;
    s.inizia_documento();
    s.imposta_grassetto(true);
    s.scrivi("Data: 05/03/2007");
    s.imposta_grassetto(false);
    QString html = "<p>Riunione <b>condominiale</b> alle <i>ore 18</i></p>";
    for (int i = 1; i <= 120; ++i)
        html += "<p>Punto " + QString::number(i) + "</p>";
    s.scrivi_testo_ricco(html);
    ASSERT_GE(s.numero_pagine(), 2);
    const QString file = cartella.filePath("agenda.pdf");
    ASSERT_TRUE(s.esporta_pdf(file));
    const QString testo = testo_pdf(file);
    EXPECT_TRUE(testo.contains("Riunione condominiale alle ore 18"));
    // Every paragraph printed once: none lost or doubled at the page break.
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(testo.count(QRegularExpression("\\bPunto " + QString::number(i) + "\\b")), 1) << i;
}

TEST_F(Stampa, SenzaAnteprimaIlDocumentoVaAllaStampante) {
    VSPrinter& s = inizia_stampa(false);
    s.scrivi("Elenco fornitori");
    EXPECT_TRUE(concludi_stampa(false));
    EXPECT_TRUE(u.modali.isEmpty());
    EXPECT_FALSE(ANTEP::istanza()->isVisible());
    const QStringList files = pdf_in_temp();
    ASSERT_EQ(files.size(), 1);
    const QString file = cartella_dati + "Temp/" + files[0];
    EXPECT_TRUE(testo_pdf(file).contains("Elenco fornitori"));
    // The user is told where the file went, and it opens in the desktop's viewer.
    EXPECT_EQ(ANTEP::istanza()->componente().ultimo_file(), file);
    EXPECT_EQ(u.aperti_esterni, QStringList{file});
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Il documento è stato scritto nel file " + QDir::toNativeSeparators(file));
    EXPECT_EQ(u.messaggi[0].stile, 64);
    EXPECT_EQ(u.messaggi[0].titolo, "Stampa");

    // The next report prints into a file of its own.
    VSPrinter& t = inizia_stampa(false);
    t.scrivi("Secondo elenco");
    concludi_stampa(false);
    EXPECT_EQ(pdf_in_temp().size(), 2);
}

// A PDF that no program of the system opens is still named to the user.
TEST_F(Stampa, UnPdfCheNessunoApreEDettoComunque) {
    struct NessunVisore : UtenteDiProva {
        bool apri_esterno(const QString& url) override {
            aperti_esterni << url;
            return false;
        }
    } v;
    VSPrinter s;
    s.inizia_documento();
    s.scrivi("riga");
    ASSERT_TRUE(s.fine_documento());
    ASSERT_EQ(v.messaggi.size(), 1u);
    EXPECT_EQ(v.messaggi[0].testo, "Il documento è stato scritto nel file " +
                                       QDir::toNativeSeparators(s.ultimo_file()) +
                                       ". Nessun programma del sistema ha potuto aprirlo.");
    EXPECT_EQ(v.messaggi[0].stile, 48);
    EXPECT_TRUE(QFile::exists(s.ultimo_file()));
}

// A run of several prints (a receipt per instalment) says once, at its end,
// every file it wrote, each opened; a run inside another is part of it; a
// run of one print says what that print says alone.
TEST_F(Stampa, UnGiroDiStampeLoDiceUnaVolta) {
    struct Visore : UtenteDiProva {
        bool apre = true;
        bool apri_esterno(const QString& url) override {
            aperti_esterni << url;
            return apre;
        }
    } v;
    const auto stampa = [](int documenti) {
        QStringList file;
        for (int i = 0; i < documenti; ++i) {
            VSPrinter s;
            s.inizia_documento();
            s.scrivi("Ricevuta " + QString::number(i + 1));
            s.fine_documento();
            file << s.ultimo_file();
        }
        return file;
    };
    const QString temp = QDir::toNativeSeparators(cartella_dati + "Temp");
    struct CasoGiro {
        const char* nome;
        int documenti;
        bool annidato, apre;
        QString testo; // %1… the files' names
        int stile;
    } casi[] = {
        {"tre", 3, false, true,
         "I 3 documenti sono stati scritti nei file %1, %2, %3 della cartella " + temp + ".", 64},
        {"dentro un altro", 2, true, true,
         "I 2 documenti sono stati scritti nei file %1, %2 della cartella " + temp + ".", 64},
        {"nessun visore", 2, false, false,
         "I 2 documenti sono stati scritti nei file %1, %2 della cartella " + temp +
             ". Nessun programma del sistema ha potuto aprirli.",
         48},
        {"uno solo", 1, false, true, "Il documento è stato scritto nel file " + temp + "/%1", 64},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        v.messaggi.clear();
        v.aperti_esterni.clear();
        v.apre = c.apre;
        QStringList file;
        {
            RaccoltaStampe giro;
            if (c.annidato) {
                RaccoltaStampe dentro;
                file = stampa(c.documenti);
            } else {
                file = stampa(c.documenti);
            }
            EXPECT_TRUE(v.messaggi.empty()) << "nothing waits for OK before the run ends";
            EXPECT_TRUE(v.aperti_esterni.isEmpty());
        }
        ASSERT_EQ(file.size(), c.documenti);
        QString atteso = c.testo;
        for (const QString& f : file) {
            EXPECT_TRUE(testo_pdf(f).contains("Ricevuta")) << f.toStdString();
            atteso = atteso.arg(QFileInfo(f).fileName());
        }
        ASSERT_EQ(v.messaggi.size(), 1u);
        EXPECT_EQ(v.messaggi[0].testo, atteso);
        EXPECT_EQ(v.messaggi[0].stile, c.stile);
        EXPECT_EQ(v.messaggi[0].titolo, "Stampa");
        EXPECT_EQ(v.aperti_esterni, file);
    }

    // A run too long for the box names its files by the first and the last,
    // and the box shows it whole.
    v.messaggi.clear();
    v.apre = true;
    QStringList lunga;
    {
        RaccoltaStampe giro;
        lunga = stampa(60);
    }
    QStringList nomi;
    for (const QString& f : lunga)
        nomi << QFileInfo(f).fileName();
    ASSERT_EQ(v.messaggi.size(), 1u);
    EXPECT_EQ(v.messaggi[0].testo, "I 60 documenti sono stati scritti nei file da " + nomi.first() + " a " +
                                       nomi.last() + " della cartella " + temp + ".");
    EXPECT_FALSE(MESSAGG::mostra_intero("I 60 documenti sono stati scritti nei file " + nomi.join(", ") + ".",
                                        64, "Stampa"));
    EXPECT_TRUE(MESSAGG::mostra_intero(v.messaggi[0].testo, 64, "Stampa"));
    EXPECT_EQ(v.aperti_esterni.mid(v.aperti_esterni.size() - 60), lunga);

    // Documents that could not be written: one word for them too, naming the file and why.
    OrologioDiProva orologio(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    cartella_dati = "/proc/velmora-inesistente/";
    v.messaggi.clear();
    {
        RaccoltaStampe giro;
        stampa(2);
    }
    ASSERT_EQ(v.messaggi.size(), 1u);
    const QString testo = v.messaggi[0].testo;
    EXPECT_TRUE(testo.startsWith("Impossibile stampare 2 documenti nel file Stampa_20250314_100000.pdf della "
                                 "cartella /proc/velmora-inesistente/Temp: "))
        << testo.toStdString();
    EXPECT_TRUE(testo.endsWith(" non esiste.")) << testo.toStdString();
    EXPECT_EQ(v.messaggi[0].stile, 16);
}

// Paper the user sets (slips, labels): the pages break on it, and the printed
// pages have that size, upright or turned.
TEST_F(Stampa, CartaPersonalizzata) {
    VSPrinter s;
    EXPECT_EQ(s.carta_mm(), QSizeF(210, 297));
    for (auto [l, a] : {std::pair{0.0, 100.0}, {100.0, -1.0}, {5001.0, 100.0}, {std::nan(""), 100.0}})
        EXPECT_FALSE(s.imposta_carta(l, a)) << l << " " << a;
    EXPECT_EQ(s.carta_mm(), QSizeF(210, 297));

    s.imposta_margine_alto("10mm");
    ASSERT_TRUE(s.imposta_carta(100, 60));
    s.inizia_documento();
    EXPECT_NEAR(s.formato_pagina().width(), mm(100), 0.01);
    EXPECT_NEAR(s.formato_pagina().height(), mm(60), 0.01);
    for (int i = 1; i <= 20; ++i)
        s.scrivi(QString("Riga %1").arg(i));
    // 60 mm less 10 at the top and 5 at the bottom: 45 mm of 10-point lines.
    const double riga = s.pagine()[0].righe[0].altezza;
    const int per_pagina = int(mm(45) / riga);
    EXPECT_EQ(int(s.pagine()[0].righe.size()), per_pagina);
    EXPECT_EQ(s.numero_pagine(), (20 + per_pagina - 1) / per_pagina);
    for (const auto& pg : s.pagine())
        for (const auto& r : pg.righe)
            EXPECT_LE(r.y + r.altezza, mm(60 - 5) + 0.01);

    const QString file = cartella.filePath("carta.pdf");
    ASSERT_TRUE(s.esporta_pdf(file));
    const QString info = info_pdf(file);
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page size:\s+283(\.\d+)? x 170(\.\d+)? pts)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QString(R"(Pages:\s+%1\b)").arg(s.numero_pagine()))));
    EXPECT_TRUE(testo_pdf(file, s.numero_pagine()).contains("Riga 20"));

    // A continuous form 20000 twips wide and 5761 high, turned by the landscape orientation.
    ASSERT_TRUE(s.imposta_carta(352.78, 101.6));
    s.imposta_orientamento(1);
    s.inizia_documento();
    s.scrivi("Modulo");
    EXPECT_NEAR(s.formato_pagina().width(), mm(101.6), 0.01);
    EXPECT_NEAR(s.formato_pagina().height(), mm(352.78), 0.01);
    ASSERT_TRUE(s.esporta_pdf(file));
    EXPECT_TRUE(info_pdf(file).contains(QRegularExpression(R"(Page size:\s+288(\.\d+)? x 1000(\.\d+)? pts)")))
        << info_pdf(file).toStdString();

    // Set before anything is written, it applies to the document just started;
    // afterwards, from the next one.
    s.imposta_orientamento(0);
    s.inizia_documento();
    ASSERT_TRUE(s.imposta_carta(210, 297));
    EXPECT_NEAR(s.formato_pagina().height(), mm(297), 0.01);
    s.scrivi("A4");
    s.imposta_carta(100, 100);
    EXPECT_NEAR(s.formato_pagina().height(), mm(297), 0.01);
    s.inizia_documento();
    EXPECT_NEAR(s.formato_pagina().height(), mm(100), 0.01);
}

// A report laid out in columns keeps each line on one line of paper: the
// size steps down by half points, and a line that would need less than 7
// points on portrait paper goes on landscape paper, whose page then holds as
// many lines as the report's page needs (no more than the portrait page held).
TEST_F(Stampa, UnaRigaAColoneEntraNellaCarta) {
    struct Caso {
        int colonne;
        int orientamento_parametri;
        int righe_pagina;
        int orientamento;
        double dimensione;
    } casi[] = {
        {91, 0, 68, 0, 10},    // fits as it is
        {96, 0, 68, 0, 9.5},   // the statement of account's heading
        {131, 0, 68, 0, 7},    // the widest that portrait paper takes at 7 points
        {132, 0, 68, 1, 7},    // landscape, 7 points to hold the report's 68 lines
        {163, 0, 68, 1, 7},    // the person list
        {163, 0, 0, 1, 8},     // a report that counts no lines: only across
        {163, 0, 200, 1, 6.5}, // as many as the portrait page held (70), not more
        {250, 1, 68, 1, 6},    // already landscape: down to the smallest size, wrapping
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.colonne);
        imposta_parametri_stampa({std::int16_t(c.orientamento_parametri), "100", 0});
        VSPrinter& s = inizia_stampa(true);
        const double portrait = s.righe_per_pagina();
        const QString riga(c.colonne, 'X');
        adatta_dimensione_a_riga(s, riga, c.righe_pagina);
        EXPECT_EQ(s.orientamento(), c.orientamento);
        EXPECT_DOUBLE_EQ(s.dimensione(), c.dimensione);
        if (c.orientamento_parametri == 0) EXPECT_LE(s.larghezza_testo(riga), s.larghezza_riga());
        if (c.orientamento == 1 && c.orientamento_parametri == 0)
            EXPECT_GE(s.righe_per_pagina(), std::min<double>(c.righe_pagina, portrait));
        s.scrivi(riga);
        EXPECT_EQ(s.pagine()[0].righe[0].dimensione, c.dimensione);
        concludi_stampa(true);
    }

    // The paper turns only while nothing is written on it.
    imposta_parametri_stampa({});
    VSPrinter& s = inizia_stampa(true);
    s.scrivi("Intestazione");
    adatta_dimensione_a_riga(s, QString(163, 'X'), 68);
    EXPECT_EQ(s.orientamento(), 0);
    EXPECT_DOUBLE_EQ(s.dimensione(), 6);
    concludi_stampa(true);

    // The widest of the lines decides, and on paper each stays whole.
    VSPrinter& d = inizia_stampa(true);
    const QStringList righe = {"Titolo", QString(150, '-'), "Nome" + QString(140, ' ') + "Fine", "corta"};
    adatta_dimensione_a_righe(d, righe, 68);
    for (const QString& r : righe)
        d.scrivi(r);
    EXPECT_EQ(d.orientamento(), 1);
    EXPECT_TRUE(righe_intere(d));
    const QString file = cartella.filePath("orizzontale.pdf");
    ASSERT_TRUE(d.esporta_pdf(file));
    EXPECT_TRUE(info_pdf(file).contains(QRegularExpression(R"(Page size:\s+842 x 595)")))
        << info_pdf(file).toStdString();
    // The check itself sees a line that wraps.
    VSPrinter a_capo;
    a_capo.inizia_documento();
    a_capo.scrivi(QString(60, 'X') + " " + QString(60, 'Y'));
    EXPECT_FALSE(righe_intere(a_capo));
    concludi_stampa(true);
}

TEST_F(Stampa, LaCartellaTempScrittaInMaiuscoloEQuellaStessa) {
    QDir(cartella_dati).mkdir("TEMP");
    EXPECT_EQ(cartella_temp(), cartella_dati + "TEMP/");
    QDir(cartella_dati).rmdir("TEMP");
    EXPECT_EQ(cartella_temp(), cartella_dati + "Temp/");
    EXPECT_TRUE(QDir(cartella_dati + "Temp").exists());
}

TEST_F(Stampa, UnaStampaNonRiuscitaLoDice) {
    cartella_dati = "/proc/velmora-inesistente/";
    VSPrinter s;
    s.inizia_documento();
    s.scrivi("riga");
    EXPECT_FALSE(s.fine_documento());
    // The file is named, and why it was not written.
    ASSERT_EQ(u.testi().size(), 1);
    EXPECT_TRUE(u.testi()[0].startsWith("Impossibile stampare il documento nel file " + cartella_dati +
                                        "Temp/Stampa_"))
        << u.testi()[0].toStdString();
    EXPECT_TRUE(u.testi()[0].endsWith(" non esiste.")) << u.testi()[0].toStdString();
}

// Prints in the same second, of this workstation or another: each name is
// taken by creating its file, so each print has a file of its own; a link in
// the way is passed over, never written through.
TEST_F(Stampa, StampeNelloStessoSecondoInFileDiversi) {
    OrologioDiProva orologio(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    const QString base = cartella_dati + "Temp/Stampa_20250314_100000";
    EXPECT_EQ(nuovo_file_pdf(), base + ".pdf");
    EXPECT_EQ(nuovo_file_pdf(), base + "_2.pdf");
    const QString scelto = cartella_dati + "scelto_altrove";
    EXPECT_EQ(in_figlio([&] {
                  QFile f(scelto);
                  return f.open(QIODevice::WriteOnly) && f.write(nuovo_file_pdf().toUtf8()) > 0 ? 0 : 1;
              }),
              0);
    QFile f(scelto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), base + "_3.pdf");
    const QString altrove = cartella_dati + "altrove.txt";
    ASSERT_TRUE(QFile::link(altrove, base + "_4.pdf"));
    EXPECT_EQ(nuovo_file_pdf(), base + "_5.pdf");
    EXPECT_FALSE(QFile::exists(altrove));
    for (const QString& n : {".pdf", "_2.pdf", "_5.pdf"})
        EXPECT_TRUE(QFileInfo(base + n).isFile()) << n.toStdString();
}

// The PDF file a printer dialog proposes, left as it is, is the file the
// print writes, however long the dialog stood open: for a document the
// program draws itself and for the print component's, whose next dialog
// proposes a name of its own moment again.
TEST_F(Stampa, IlFilePropostoDalDialogoEQuelloScritto) {
    OrologioDiProva orologio(QDateTime(QDate(2026, 12, 16), QTime(12, 50, 54)));
    struct UtenteLento : UtenteDiProva {
        QStringList mostrati;
        bool scegli_stampante(QPrinter& p, QWidget*) override {
            mostrati << p.outputFileName();
            avanza_orologio(9);
            return true;
        }
    } lento;
    QStringList scritti;
    QPrinter stampante(QPrinter::HighResolution);
    ASSERT_TRUE(scegli_stampante_programma(stampante, nullptr));
    ASSERT_TRUE(stampa_su(stampante, [&] {
        QPainter p;
        if (!p.begin(&stampante)) return false;
        p.drawText(100, 100, "Lettera");
        return p.end();
    }));
    scritti << stampante.outputFileName();
    VSPrinter s;
    s.imposta_anteprima(true);
    for (int i = 0; i < 2; ++i) {
        avanza_orologio(60);
        s.inizia_documento();
        s.scrivi("Prospetto");
        s.fine_documento();
        ASSERT_TRUE(s.dialogo_stampante(nullptr));
        ASSERT_TRUE(s.stampa_documento());
        scritti << s.ultimo_file();
    }
    const QString temp = cartella_dati + "Temp/";
    EXPECT_EQ(lento.mostrati.join(' ').toStdString(),
              (QStringList{temp + "Stampa_20261216_125054.pdf", temp + "Stampa_20261216_125203.pdf",
                           temp + "Stampa_20261216_125312.pdf"})
                  .join(' ')
                  .toStdString());
    EXPECT_EQ(scritti.join(' ').toStdString(), lento.mostrati.join(' ').toStdString());
    EXPECT_EQ(pdf_in_temp().size(), 3);
    for (const QString& f : scritti)
        EXPECT_GT(QFileInfo(f).size(), 0) << f.toStdString();
}

// A reserved file is reused only while it is there and empty: one printed
// into, or gone with its folder, gives way to a new file where Temp is now.
TEST_F(Stampa, UnFileRiservatoSparitoNonSiRiusa) {
    const QString riservato = nuovo_file_pdf();
    EXPECT_EQ(file_pdf_per_stampa(riservato), riservato);
    QTemporaryDir altra;
    ASSERT_TRUE(QDir(cartella_dati + "Temp").removeRecursively());
    cartella_dati = altra.path() + "/";
    const QString nuovo = file_pdf_per_stampa(riservato);
    EXPECT_TRUE(nuovo.startsWith(cartella_dati + "Temp/")) << nuovo.toStdString();
    EXPECT_TRUE(QFileInfo(nuovo).isFile());
}

TEST_F(Stampa, LaStampantePdfCeSempre) {
    EXPECT_TRUE(elenco_stampanti().contains(STAMPANTE_PDF));
    EXPECT_EQ(elenco_stampanti().count(STAMPANTE_PDF), 1);
    EXPECT_FALSE(stampante_predefinita().isEmpty());
}

TEST_F(Stampa, CourierNewHaIlSuoGemelloMetrico) {
    QFont f("Courier New");
    f.setPointSize(10);
    EXPECT_TRUE(QFontInfo(f).fixedPitch());
    EXPECT_TRUE(QFontInfo(f).family() == "Courier New" || QFontInfo(f).family() == "Liberation Mono")
        << QFontInfo(f).family().toStdString();
    // The start-up's check of the print font finds it by name.
    EXPECT_TRUE(caratteri_stampante().contains("Courier New"));
}

} // namespace
