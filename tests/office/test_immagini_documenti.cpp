// Pictures in documents within their bounds, through the word processor's
// window and the agenda: every way a picture comes in (a file opened in each
// format, a picture or an RTF file inserted, a paste) keeps each picture to
// its own bound (scaled down) and the document's pictures to theirs (the rest
// kept in place as the mark of a missing picture, and said once, naming the
// file and how many), under the hourglass and with the progress of the read;
// a picture larger than the page shows and prints fitted to it; a second
// document opened takes the place of the first before its pictures are read.

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QImageReader>
#include <QMimeData>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <QRegularExpression>

#include "AGENDA.h"
#include "VSPrinter.h"
#include "agenda.h"
#include "contesto.h"
#include "documenti.h"
#include "png_a_righe.h"
#include "porta_lettura.h"
#include "prova_office.h"

namespace {

struct Mostrata {
    QSize tenuta;    // the picture the document holds
    QSizeF mostrata; // the size it shows at
};

// The pictures a document shows, in order.
std::vector<Mostrata> immagini_mostrate(const QTextDocument& d) {
    std::vector<Mostrata> v;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QTextImageFormat i = f.toImageFormat();
            for (int k = 0; k < it.fragment().length(); ++k)
                v.push_back({immagine_documento(d, i.name()).size(), misura_mostrata(d, i)});
        }
    return v;
}

QImage figura(int larghezza, int altezza, int n) {
    QImage i(larghezza, altezza, QImage::Format_RGB32);
    i.fill(QColor::fromHsv(n * 40 % 360, 200, 200));
    return i;
}

// A camera's photo: a JPEG of 72 dpi, all of one colour.
QByteArray foto_jpeg(int larghezza, int altezza, QColor colore = QColor(20, 160, 60)) {
    QImage i(larghezza, altezza, QImage::Format_RGB32);
    i.fill(colore);
    i.setDotsPerMeterX(2835);
    i.setDotsPerMeterY(2835);
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(i.save(&b, "JPEG"));
    return dati;
}

void scrivi_file(const QString& f, const QByteArray& dati) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(dati), dati.size());
}

// The box of the points of a page of about `colore`.
QRect area_colore(const QImage& pagina, QColor colore) {
    QRect r;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            if (std::abs(c.red() - colore.red()) + std::abs(c.green() - colore.green()) +
                    std::abs(c.blue() - colore.blue()) <
                40)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

// Shown within `spazio`, filling it across, its own proportions kept.
void adattata(const Mostrata& m, QSize originale, QSizeF spazio) {
    EXPECT_LE(m.mostrata.width(), spazio.width());
    EXPECT_LE(m.mostrata.height(), spazio.height());
    EXPECT_GE(m.mostrata.width(), spazio.width() - 1);
    EXPECT_NEAR(m.mostrata.height(), m.mostrata.width() * originale.height() / originale.width(), 1.0);
}

QByteArray png(const QImage& i) {
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(i.save(&b, "PNG"));
    return dati;
}

// A letter with `n` pictures of 300 × 200, each of its own colour, shown at that size.
void lettera_con_foto(QTextDocument& d, int n) {
    QTextCursor c(&d);
    for (int i = 0; i < n; ++i) {
        c.insertText("Foto " + QString::number(i + 1) + ": ");
        QTextImageFormat f;
        f.setName(aggiungi_immagine(d, figura(300, 200, i)));
        f.setWidth(300);
        f.setHeight(200);
        c.insertImage(f);
        c.insertBlock();
    }
}

// Each picture kept at its size, and all shown at `mostrata` (when valid).
void mostra_come(const std::vector<Mostrata>& v, const std::vector<QSize>& tenute, QSizeF mostrata) {
    ASSERT_EQ(v.size(), tenute.size());
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].tenuta, tenute[i]);
        if (!mostrata.isValid()) continue;
        EXPECT_NEAR(v[i].mostrata.width(), mostrata.width(), 0.5);
        EXPECT_NEAR(v[i].mostrata.height(), mostrata.height(), 0.5);
    }
}

// Bounds a few small pictures reach: one picture keeps 50,000 pixels (a
// 300 × 200 one is kept at 273 × 182), a document 120,000 (two of them).
class ImmaginiDocumenti : public OfficeTest {
protected:
    ImmaginiDocumenti() { limiti_immagini = {50'000, 120'000}; }
    ~ImmaginiDocumenti() override { limiti_immagini = {}; }
    const QSize ridotta{273, 182};
    const QSize segno{16, 16};
};

TEST_F(ImmaginiDocumenti, OgniFormatoApertoTieneLeImmaginiNelLimite) {
    QTextDocument d;
    lettera_con_foto(d, 4);
    // A page naming picture files of its folder, as another program writes it.
    QString pagina = "<html><body>";
    for (int i = 0; i < 4; ++i) {
        const QString f = cartella_dati + "foto" + QString::number(i) + ".png";
        ASSERT_TRUE(figura(300, 200, i).save(f, "PNG"));
        pagina += "<p>Foto: <img src=\"" + QUrl::fromLocalFile(f).toString() +
                  "\" width=\"300\" height=\"200\"></p>";
    }
    pagina += "</body></html>";
    const struct Caso {
        const char* nome;
        std::int16_t formato;
    } casi[] = {
        {"lettera.kdz", FORMATO_DOCUMENTO}, {"lettera.htm", FORMATO_HTML}, {"lettera.rtf", FORMATO_RTF}};
    QStringList file;
    for (const Caso& c : casi) {
        ASSERT_EQ(scrivi_file_documento(cartella_dati + c.nome, c.formato, d, pagina_a4()), EsitoFile::Fatto);
        file << cartella_dati + c.nome;
    }
    QFile altra(cartella_dati + "pagina.html");
    ASSERT_TRUE(altra.open(QIODevice::WriteOnly));
    altra.write(pagina.toUtf8());
    altra.close();
    file << altra.fileName();

    for (QString f : file) {
        SCOPED_TRACE(f.toStdString());
        u.messaggi.clear();
        u.avanzamenti.clear();
        VXWRITE w;
        w.apri_documento(f);
        const QTextDocument& letto = *w.VisualWriter1()->documento();
        EXPECT_EQ(percorso_documento, f);
        // Two within the bound, scaled down; the other two kept in place as the mark.
        mostra_come(immagini_mostrate(letto), {ridotta, ridotta, segno, segno}, QSizeF(300, 200));
        EXPECT_EQ(pixel_immagini(letto), 2 * 273 * 182);
        EXPECT_EQ(u.testi(), QStringList{testo_immagini_tralasciate(f, 2)});
        EXPECT_TRUE(u.testi().value(0).contains(f + " ha immagini più grandi"))
            << u.testi().value(0).toStdString();
        EXPECT_TRUE(u.testi().value(0).contains("2 immagini non sono state caricate"));
        EXPECT_EQ(u.clessidra_livello, 0);
        ASSERT_FALSE(u.avanzamenti.empty());
        EXPECT_EQ(u.avanzamenti.front().first, "Apertura di " + QFileInfo(f).fileName() + " in corso…");
        EXPECT_EQ(u.avanzamenti.back().second, -1);
    }
}

// The bound is the document's: what the user brings in once it is reached
// is refused (a picture, naming its file) or left out and said (the pictures
// of an RTF inserted, of a paste); what fits still comes in.
TEST_F(ImmaginiDocumenti, CiòCheSiAggiungeOltreIlLimiteNonEntra) {
    VXWRITE w;
    const QTextDocument& doc = *w.VisualWriter1()->documento();
    const QString foto = cartella_dati + "foto.png";
    ASSERT_TRUE(figura(300, 200, 1).save(foto, "PNG"));
    for (int i = 0; i < 3; ++i) {
        u.file_scelti = {foto};
        w.vxwrite_inserisci_immagine();
    }
    mostra_come(immagini_mostrate(doc), {ridotta, ridotta}, QSizeF(300, 200));
    EXPECT_EQ(u.clessidra_livello, 0);
    ASSERT_EQ(u.testi().size(), 1);
    EXPECT_TRUE(
        u.testi()[0].startsWith("Non è possibile inserire il file: " + foto +
                                " (è un'immagine più grande di quanto il documento può ancora tenere"))
        << u.testi()[0].toStdString();

    // An RTF with a small picture that fits and a large one that no longer does.
    QTextDocument rtf;
    QTextCursor c(&rtf);
    for (QSize s : {QSize(10, 10), QSize(300, 200)}) {
        QTextImageFormat f;
        f.setName(aggiungi_immagine(rtf, figura(s.width(), s.height(), s.width())));
        c.insertImage(f);
    }
    const QString inserito = cartella_dati + "allegato.rtf";
    ASSERT_EQ(scrivi_file_documento(inserito, FORMATO_RTF, rtf, pagina_a4()), EsitoFile::Fatto);
    u.messaggi.clear();
    u.file_scelti = {inserito};
    w.Inserisci_testo();
    mostra_come(immagini_mostrate(doc), {ridotta, ridotta, QSize(10, 10), segno}, QSizeF());
    EXPECT_EQ(u.testi(), QStringList{testo_immagini_tralasciate(inserito, 1)});
    EXPECT_EQ(u.clessidra_livello, 0);

    // A page of another program on the clipboard, with its picture inside.
    auto* m = new QMimeData;
    m->setHtml("<p>Incollata: <img src=\"data:image/png;base64," +
               QString::fromLatin1(png(figura(300, 200, 7)).toBase64()) + "\"></p>");
    QApplication::clipboard()->setMimeData(m);
    u.messaggi.clear();
    w.VisualWriter1()->appunti(3);
    EXPECT_EQ(immagini_mostrate(doc).size(), 5u);
    EXPECT_EQ(immagini_mostrate(doc).back().tenuta, segno);
    EXPECT_EQ(u.testi(), QStringList{testo_immagini_tralasciate({}, 1)});
    EXPECT_TRUE(u.testi().value(0).startsWith("Ciò che è stato incollato ha immagini più grandi"));
    EXPECT_LE(pixel_immagini(doc), limiti_immagini.documento);
}

// With the program's own bounds: a photo larger than one picture keeps is
// inserted scaled down to it, shows fitted to the page's text area, and is
// saved and read back so, its pixels as kept, without a word.
using ImmaginiVere = OfficeTest;

TEST_F(ImmaginiVere, UnaFotoGrandeSiRiduceESiMostraNellaPagina) {
    const QString foto = cartella_dati + "foto.png";
    ASSERT_TRUE(figura(4000, 2500, 3).save(foto, "PNG")); // 10 million pixels, at 96 dpi
    VXWRITE w;
    u.file_scelti = {foto};
    w.vxwrite_inserisci_immagine();
    const QSize tenuta(3577, 2236);
    const QSizeF area = w.VisualWriter1()->area_testo();
    auto una = [](const QTextDocument& d) {
        const std::vector<Mostrata> v = immagini_mostrate(d);
        EXPECT_EQ(v.size(), 1u);
        return v.empty() ? Mostrata{} : v[0];
    };
    const Mostrata inserita = una(*w.VisualWriter1()->documento());
    EXPECT_EQ(inserita.tenuta, tenuta);
    adattata(inserita, {4000, 2500}, area);
    for (const char* nome : {"foto.kdz", "foto.rtf", "foto.htm"}) {
        SCOPED_TRACE(nome);
        QString f = cartella_dati + nome;
        ASSERT_EQ(
            scrivi_file_documento(f, formato_salvataggio(f), *w.VisualWriter1()->documento(), pagina_a4()),
            EsitoFile::Fatto);
        VXWRITE letta;
        letta.apri_documento(f);
        const Mostrata m = una(*letta.VisualWriter1()->documento());
        EXPECT_EQ(m.tenuta, tenuta);
        EXPECT_NEAR(m.mostrata.width(), inserita.mostrata.width(), 0.5);
        EXPECT_NEAR(m.mostrata.height(), inserita.mostrata.height(), 0.5);
    }
    // A narrower page fits it again; a picture that fits keeps its own size.
    PaginaDocumento a5 = pagina_a4();
    a5.larghezza = 8418;
    a5.altezza = 11906;
    w.VisualWriter1()->imposta_pagina(a5);
    adattata(una(*w.VisualWriter1()->documento()), {4000, 2500}, w.VisualWriter1()->area_testo());
    EXPECT_TRUE(u.messaggi.empty());
}

// Every kind of document that holds pictures against pictures of every size:
// one that fits shows at its own size (100%); a camera's photo larger than
// the page, and a PNG Qt would not decode whole, show fitted to the page's
// text area, their proportions kept, their pixels within a picture's bound;
// one that cannot be read shows as a mark, said once, naming it, counting
// every mark shown (a page naming one file three times shows three).
TEST_F(ImmaginiVere, OgniDocumentoTieneLeImmaginiNellaPagina) {
    const int limite_qt = QImageReader::allocationLimit();
    const QByteArray intera = immagine_di_prova("PNG", 2000, 1500);
    const struct Misura {
        const char* nome;
        QByteArray dati;
        const char* blip; // as an RTF names its kind
        int limite_qt;    // MB Qt lets one picture take while the case runs; 0 for its own
        QSize originale;  // its own pixels
        QSize tenuta;     // what the document keeps of it; none when it cannot be read
        bool adatta;      // larger than the page: fitted to it
    } misure[] = {
        {"piccola", png_a_righe(300, 200, TipoPng::Colori), "pngblip", 0, {300, 200}, {300, 200}, false},
        {"foto 4000 × 3000", foto_jpeg(4000, 3000), "jpegblip", 0, {4000, 3000}, {3265, 2449}, true},
        // Qt's bound lowered, so that a palette PNG of 5000 × 2000 meets it as one of 25,000 × 25,000 does.
        {"tavolozza oltre Qt",
         png_a_righe(5000, 2000, TipoPng::Tavolozza),
         "pngblip",
         1,
         {5000, 2000},
         {4472, 1788},
         true},
        {"troncata", intera.left(intera.indexOf("IDAT") + 8), "pngblip", 0, {2000, 1500}, {}, false},
    };
    const QString motivo = "è un'immagine di 2.000 × 1.500 punti che non si riesce a decodificare";
    for (const Misura& m : misure) {
        SCOPED_TRACE(m.nome);
        if (m.limite_qt > 0) QImageReader::setAllocationLimit(m.limite_qt);
        const QString immagine =
            cartella_dati + "immagine." + (QByteArray(m.blip) == "jpegblip" ? "jpg" : "png");
        scrivi_file(immagine, m.dati);
        const QString rtf = cartella_dati + "lettera.rtf", htm = cartella_dati + "pagina.htm";
        scrivi_file(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard Foto: {\\pict\\" +
                             QByteArray(m.blip) + "\\picw" + QByteArray::number(m.originale.width()) +
                             "\\pich" + QByteArray::number(m.originale.height()) + "\n" + m.dati.toHex() +
                             "}\\par}");
        // Named by its address, and by its name beside the page, as a saved page names it.
        const QString img = "<img src=\"" + QUrl::fromLocalFile(immagine).toString() + "\">",
                      accanto = "<img src=\"" + QFileInfo(immagine).fileName() + "\">";
        scrivi_file(
            htm,
            ("<html><body><p>" + img + "</p><p>" + accanto + " " + accanto + "</p></body></html>").toUtf8());
        const bool leggibile = m.tenuta.isValid();
        const struct Documento {
            const char* nome;
            std::function<void(VXWRITE&)> apri;
            QString file;
            int immagini; // how many it shows
            QString detto;
        } documenti[] = {
            {"inserita",
             [&](VXWRITE& w) {
                 u.file_scelti = {immagine};
                 w.vxwrite_inserisci_immagine();
             },
             immagine, leggibile ? 1 : 0,
             leggibile ? QString() : "Non è possibile inserire il file: " + immagine + " (" + motivo + ")"},
            {"RTF",
             [&](VXWRITE& w) {
                 QString f = rtf;
                 w.apri_documento(f);
             },
             rtf, 1,
             leggibile ? QString()
                       : "Nel documento " + rtf +
                             " un'immagine non si può leggere e al suo posto compare il segno di un'immagine "
                             "mancante: l'immagine n. 1 (" +
                             motivo +
                             "). Salvando il documento con lo stesso nome, quell'immagine andrebbe persa."},
            {"HTML che la nomina tre volte",
             [&](VXWRITE& w) {
                 QString f = htm;
                 w.apri_documento(f);
             },
             htm, 3,
             leggibile
                 ? QString()
                 : "Nel documento " + htm +
                       " 3 immagini non si possono leggere e al loro posto compare il segno di un'immagine "
                       "mancante: il file " +
                       immagine + " (" + motivo +
                       "), 3 volte. Salvando il documento con lo stesso nome, quelle immagini andrebbero "
                       "perse."},
        };
        for (const Documento& d : documenti) {
            SCOPED_TRACE(d.nome);
            u.messaggi.clear();
            VXWRITE w;
            d.apri(w);
            const std::vector<Mostrata> v = immagini_mostrate(*w.VisualWriter1()->documento());
            ASSERT_EQ(int(v.size()), d.immagini);
            for (const Mostrata& i : v) {
                EXPECT_EQ(i.tenuta, leggibile ? m.tenuta : QSize(16, 16));
                if (m.adatta)
                    adattata(i, m.originale, w.VisualWriter1()->area_testo());
                else if (leggibile) // at its own size, to a rounding of its resolution
                    EXPECT_NEAR(i.mostrata.width(), m.originale.width(), 0.5);
            }
            EXPECT_EQ(u.testi(), d.detto.isEmpty() ? QStringList() : QStringList{d.detto});
            if (!leggibile || QString(d.nome) != "RTF") continue;
            // Saved as the word processor's own file and read back: the same pictures, shown the same.
            const QString kdz = cartella_dati + "lettera.kdz";
            ASSERT_EQ(
                scrivi_file_documento(kdz, FORMATO_DOCUMENTO, *w.VisualWriter1()->documento(), pagina_a4()),
                EsitoFile::Fatto);
            VXWRITE letta;
            {
                QString f = kdz;
                letta.apri_documento(f);
            }
            const std::vector<Mostrata> k = immagini_mostrate(*letta.VisualWriter1()->documento());
            ASSERT_EQ(k.size(), 1u);
            EXPECT_EQ(k[0].tenuta, m.tenuta);
            EXPECT_EQ(k[0].mostrata, v[0].mostrata);
        }
        QImageReader::setAllocationLimit(limite_qt);
    }
}

// A photo larger than the page prints whole on one page, across the text area.
TEST_F(ImmaginiVere, UnaFotoGrandeSiStampaInteraInUnaPagina) {
    const QString foto = cartella_dati + "foto.jpg";
    scrivi_file(foto, foto_jpeg(4000, 3000));
    VXWRITE w;
    u.file_scelti = {foto};
    w.vxwrite_inserisci_immagine();
    u.stampanti = {true};
    w.findChild<QToolButton*>("CSCmdBtn4")->click();
    ASSERT_EQ(u.pdf().size(), 1);
    EXPECT_TRUE(info_pdf(u.pdf()[0]).contains(QRegularExpression("Pages:\\s+1\\n")))
        << info_pdf(u.pdf()[0]).toStdString();
    // At 36 dpi: the A4 page 298 points across, margins of an inch (36 points).
    const QRect stampata = area_colore(immagine_pdf(u.pdf()[0], 1, 36), QColor(20, 160, 60));
    EXPECT_NEAR(stampata.left(), 36, 2);
    EXPECT_NEAR(stampata.right(), 298 - 36, 3);
    EXPECT_NEAR(stampata.height(), stampata.width() * 3 / 4, 3);
}

// Saving a document of large pictures shows its progress, as reading does.
TEST_F(ImmaginiVere, SalvareMostraIlProgresso) {
    VXWRITE w;
    lettera_con_foto(*w.VisualWriter1()->documento(), 3);
    for (const char* nome : {"foto.kdz", "foto.rtf", "foto.htm"}) {
        SCOPED_TRACE(nome);
        u.avanzamenti.clear();
        u.file_scelti = {cartella_dati + nome};
        ASSERT_TRUE(w.salva());
        ASSERT_GE(u.avanzamenti.size(), 4u);
        EXPECT_EQ(u.avanzamenti.front(), std::make_pair(QString("Salvataggio di ") + nome + " in corso…", 0));
        EXPECT_EQ(u.avanzamenti[2].second, 66);
        EXPECT_EQ(u.avanzamenti.back().second, -1);
        EXPECT_EQ(u.clessidra_livello, 0);
    }
}

// The user, told of the progress of a read, sees the document on screen at that moment.
struct UtenteCheGuarda : UtenteOffice {
    std::function<void()> su_avanzamento;
    void avanzamento(const QString& testo, int per_cento) override {
        UtenteOffice::avanzamento(testo, per_cento);
        if (per_cento >= 0 && su_avanzamento) su_avanzamento();
    }
};

// Opening a second document of pictures over the first lets the first go,
// pictures and all, before the second's pictures are decoded: the program
// holds one document's pictures at a time. A file found not to be a document
// before that leaves the first on screen whole.
TEST_F(ImmaginiVere, UnSecondoDocumentoPrendeIlPostoDelPrimoPrimaDiLeggereLeImmagini) {
    UtenteCheGuarda guarda;
    VXWRITE w;
    lettera_con_foto(*w.VisualWriter1()->documento(), 3);
    const QString primo = cartella_dati + "primo.rtf", secondo = cartella_dati + "secondo.rtf";
    ASSERT_EQ(scrivi_file_documento(primo, FORMATO_RTF, *w.VisualWriter1()->documento(), pagina_a4()),
              EsitoFile::Fatto);
    ASSERT_EQ(scrivi_file_documento(secondo, FORMATO_RTF, *w.VisualWriter1()->documento(), pagina_a4()),
              EsitoFile::Fatto);
    {
        QString f = primo;
        w.apri_documento(f);
    }
    ASSERT_EQ(numero_immagini(*w.VisualWriter1()->documento()), 3);
    std::vector<std::pair<int, qint64>> visti; // the pictures on screen, and their pixels, at each step
    guarda.su_avanzamento = [&] {
        visti.push_back({numero_immagini(*w.VisualWriter1()->documento()),
                         pixel_immagini(*w.VisualWriter1()->documento())});
    };
    {
        QString f = secondo;
        w.apri_documento(f);
    }
    ASSERT_EQ(visti.size(), 3u);
    for (const auto& v : visti)
        EXPECT_EQ(v, std::make_pair(0, qint64(0)));
    EXPECT_EQ(percorso_documento, secondo);
    EXPECT_EQ(numero_immagini(*w.VisualWriter1()->documento()), 3);

    // Not a document: found before anything is let go.
    const QString rotto = cartella_dati + "rotto.kdz";
    scrivi_file(rotto, QByteArray("\x17\0\0\0", 4) + QByteArray(26, '\0') + "VWDOC\0");
    visti.clear();
    {
        QString f = rotto;
        w.apri_documento(f);
    }
    EXPECT_TRUE(visti.empty());
    EXPECT_EQ(percorso_documento, secondo);
    EXPECT_EQ(numero_immagini(*w.VisualWriter1()->documento()), 3);
    ASSERT_FALSE(guarda.testi().isEmpty());
    EXPECT_TRUE(guarda.testi().back().startsWith("Impossibile caricare il file: " + rotto));
    imposta_utente(&u);
}

// The agenda's note: a paste says what it left out, as the word processor's
// does, and its pictures are fitted to the page the note prints on.
TEST_F(ImmaginiDocumenti, LAgendaDiceCiòCheLIncollaLasciaFuori) {
    AGENDA w;
    w.findChild<QCalendarWidget*>("CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    auto* nota = w.findChild<QTextEdit*>("RichTextBox1");
    QString html = "<p>Foto:";
    for (int i = 0; i < 4; ++i)
        html += "<img src=\"data:image/png;base64," +
                QString::fromLatin1(png(figura(300, 200, i)).toBase64()) + "\">";
    auto* m = new QMimeData;
    m->setHtml(html + "</p>");
    QApplication::clipboard()->setMimeData(m);
    nota->setFocus();
    nota->paste();
    mostra_come(immagini_mostrate(*nota->document()), {ridotta, ridotta, segno, segno}, QSizeF());
    EXPECT_EQ(u.testi(), QStringList{testo_immagini_tralasciate({}, 2)});
    ASSERT_TRUE(w.registragg());
    NotaAgenda n;
    ASSERT_TRUE(leggi_nota(giorno_seriale(QDate(2007, 3, 5)), nome_utente, n));
    EXPECT_TRUE(n.testo_rtf.contains("\\pict"));
}

TEST_F(ImmaginiVere, LeFotoDellAgendaStannoNellaPaginaStampata) {
    AGENDA w;
    w.findChild<QCalendarWidget*>("CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    auto* nota = w.findChild<QTextEdit*>("RichTextBox1");
    auto* m = new QMimeData;
    m->setHtml("<p align=\"center\">Sopralluogo</p><p><img src=\"data:image/jpeg;base64," +
               QString::fromLatin1(foto_jpeg(4000, 3000).toBase64()) + "\"></p>");
    QApplication::clipboard()->setMimeData(m);
    nota->setFocus();
    nota->paste();
    // Written, and read back when the day is shown again, as a note of another day is.
    auto* calendario = w.findChild<QCalendarWidget*>("CSCalendar1");
    calendario->setSelectedDate(QDate(2007, 3, 6));
    calendario->setSelectedDate(QDate(2007, 3, 5));
    const std::vector<Mostrata> v = immagini_mostrate(*nota->document());
    ASSERT_EQ(v.size(), 1u);
    adattata(v[0], {4000, 3000}, VSPrinter().spazio_immagini());
    EXPECT_TRUE(u.messaggi.empty());
    w.findChild<QToolButton*>("XPButton206")->click();
    ASSERT_EQ(u.pdf().size(), 1);
    // The photo itself, not the mark of a missing one, within the page's text (10 mm to 5 mm from the edges).
    const QRect stampata = area_colore(immagine_pdf(u.pdf()[0], 1, 36), QColor(20, 160, 60));
    EXPECT_GE(stampata.left(), 13);
    EXPECT_LE(stampata.right(), 298 - 6);
    EXPECT_GT(stampata.width(), 250);
}

} // namespace
