// Pictures in documents, through the word processor's window and the
// agenda: every way a picture comes in (a file opened in each format, a
// picture or an RTF file inserted, a paste) holds it at the size it shows,
// its own bytes kept, however many a letter has; a letter of forty photos
// opens, saves in every format and prints whole, each photo printed from its
// own bytes; a phone's photo stands upright everywhere; a picture larger than
// the page shows and prints fitted to it; a second document opened takes the
// place of the first before its pictures are read.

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
#include <cmath>

#include "AGENDA.h"
#include "VSPrinter.h"
#include "agenda.h"
#include "contesto.h"
#include "documenti.h"
#include "foto_exif.h"
#include "lettori_file.h"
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

// Held at the size it shows: PUNTI_PER_UNITA of it, its proportions kept,
// or its own size when that is less.
void tenuta_come_mostrata(const Mostrata& m, QSize propria) {
    const QSizeF doppia = m.mostrata * PUNTI_PER_UNITA;
    if (propria.width() <= doppia.width() + 1 && propria.height() <= doppia.height() + 1) {
        EXPECT_EQ(m.tenuta, propria);
        return;
    }
    // To the unit the shown size is rounded to, twice over.
    EXPECT_LE(m.tenuta.width(), doppia.width() + PUNTI_PER_UNITA);
    EXPECT_LE(m.tenuta.height(), doppia.height() + PUNTI_PER_UNITA);
    EXPECT_GE(std::max(m.tenuta.width() / doppia.width(), m.tenuta.height() / doppia.height()), 0.99);
    EXPECT_NEAR(double(m.tenuta.width()) / m.tenuta.height(), double(propria.width()) / propria.height(),
                0.01);
}

QByteArray jpeg(const QImage& i) {
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(i.save(&b, "JPEG", 90));
    return dati;
}

// The colour of a picture's middle.
QColor in_mezzo(const QImage& i) {
    return i.isNull() ? QColor() : i.pixelColor(i.width() / 2, i.height() / 2);
}

bool colore_vicino(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

using ImmaginiVere = OfficeTest;

// A letter of forty camera photos (a few on their side, as phones store a
// portrait), each after a line of text: every photo comes in (none is left
// out as a mark), held at the size it shows, not at the camera's; saved in
// every format the word processor writes, each keeps its own bytes and opens
// again whole, in order, upright; printed, every page prints, each photo
// from its own bytes at 300 points an inch, not from what the screen holds.
TEST_F(ImmaginiVere, QuarantaFotoSiTengonoSiSalvanoESiStampano) {
    constexpr int FOTO = 40;
    const QSize camera(3000, 2000);
    VXWRITE w;
    TestoDocumento* t = w.VisualWriter1();
    std::vector<QByteArray> proprie;
    std::vector<QColor> colori;
    for (int n = 0; n < FOTO; ++n) {
        QImage i(camera, QImage::Format_RGB32);
        colori.push_back(QColor::fromHsv(n * 9 % 360, 200, 220));
        i.fill(colori.back());
        // Every fifth a portrait, stored across with orientation 6.
        proprie.push_back(n % 5 == 4 ? con_orientamento(jpeg(i), 6) : jpeg(i));
        const QString f = cartella_dati + "foto" + QString::number(n) + ".jpg";
        scrivi_file(f, proprie.back());
        QTextCursor c = t->cursore();
        c.insertText("Foto " + QString::number(n + 1) + ": ", formato_testo(c.charFormat()));
        t->imposta_cursore(c);
        u.file_scelti = {f};
        w.vxwrite_inserisci_immagine();
    }
    const auto tutte_diritte = [&](const QTextDocument& d) {
        const std::vector<Mostrata> v = immagini_mostrate(d);
        ASSERT_EQ(int(v.size()), FOTO);
        std::vector<QColor> visti;
        per_ogni_immagine(d, [&](int, const QTextImageFormat& f) {
            visti.push_back(in_mezzo(immagine_documento(d, f.name())));
        });
        for (int n = 0; n < FOTO; ++n) {
            SCOPED_TRACE(n);
            const QSize propria = n % 5 == 4 ? camera.transposed() : camera;
            tenuta_come_mostrata(v[n], propria);
            EXPECT_LT(v[n].tenuta.width() * v[n].tenuta.height(), propria.width() * propria.height() / 2);
            EXPECT_TRUE(colore_vicino(visti[n], colori[n])) << visti[n].name().toStdString();
        }
        EXPECT_TRUE(immagini_mancanti(d).vuoto());
    };
    tutte_diritte(*t->documento());
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();

    for (const char* nome : {"quaranta.kdz", "quaranta.rtf", "quaranta.htm"}) {
        SCOPED_TRACE(nome);
        u.file_scelti = {cartella_dati + nome};
        ASSERT_TRUE(w.salva()) << u.testi().join('|').toStdString();
        QByteArray scritto;
        ASSERT_TRUE(leggi_file(cartella_dati + nome, GenereFile::Documento, scritto));
        const QString n(nome);
        for (const QByteArray& p : proprie) {
            // Its own bytes as they came: whole in the native file, in base64 in the page.
            if (n.endsWith(".kdz")) EXPECT_TRUE(scritto.contains(p));
            if (n.endsWith(".htm")) EXPECT_TRUE(scritto.contains(p.toBase64()));
        }
        if (n.endsWith(".rtf")) EXPECT_EQ(scritto.count("\\jpegblip"), FOTO);
        VXWRITE letta;
        QString f = cartella_dati + nome;
        letta.apri_documento(f);
        EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
        tutte_diritte(*letta.VisualWriter1()->documento());
    }

    u.stampanti = {true};
    w.findChild<QToolButton*>("CSCmdBtn4")->click();
    ASSERT_EQ(u.pdf().size(), 1);
    // Each photo once, on its page (past the point of a picture drawn, unseen, before a page).
    std::vector<ImmaginePdf> stampate = immagini_pdf(u.pdf()[0]);
    std::erase_if(stampate, [](const ImmaginePdf& i) { return i.misura == QSize(1, 1); });
    ASSERT_EQ(int(stampate.size()), FOTO);
    const std::vector<Mostrata> v = immagini_mostrate(*t->documento());
    for (int n = 0; n < FOTO; ++n) {
        SCOPED_TRACE(n);
        const double pollici = v[n].mostrata.width() / dpi_documento();
        const double attesa = std::min<double>(pollici * 300, n % 5 == 4 ? 2000 : 3000);
        EXPECT_NEAR(stampate[n].misura.width(), attesa, attesa / 100);
        EXPECT_GT(stampate[n].misura.width(), v[n].tenuta.width());
    }
    EXPECT_EQ(stampate.back().pagina, t->numero_pagine());
}

// A phone's photo, in each of EXIF's eight orientations, stands as every
// viewer shows it: inserted, pasted alone, and in every file the word
// processor writes and opens again. The native file and the page keep its
// own bytes, with the page giving its size upright; RTF, whose readers show
// a JPEG as its points are stored, carries it turned upright (orientation 1)
// and says its size upright.
TEST_F(ImmaginiVere, UnaFotoDiTelefonoStaDiritta) {
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE("orientamento " + std::to_string(o));
        const QByteArray foto = foto_con_orientamento(o);
        const QString file = cartella_dati + "telefono.jpg";
        scrivi_file(file, foto);
        const auto diritta = [&](const QTextDocument& d) {
            const std::vector<Mostrata> v = immagini_mostrate(d);
            ASSERT_EQ(v.size(), 1u);
            EXPECT_EQ(v[0].tenuta, diritta_in_verticale(o) ? QSize(32, 48) : QSize(48, 32));
            EXPECT_EQ(v[0].mostrata.height() > v[0].mostrata.width(), diritta_in_verticale(o));
            QImage i;
            per_ogni_immagine(d,
                              [&](int, const QTextImageFormat& f) { i = immagine_documento(d, f.name()); });
            EXPECT_EQ(angolo_rosso(i), angolo_rosso_diritto(o));
        };
        VXWRITE w;
        u.file_scelti = {file};
        w.vxwrite_inserisci_immagine();
        diritta(*w.VisualWriter1()->documento());
        {
            VXWRITE incollata;
            auto* m = new QMimeData;
            m->setData("image/jpeg", foto);
            QApplication::clipboard()->setMimeData(m);
            incollata.VisualWriter1()->appunti(3);
            diritta(*incollata.VisualWriter1()->documento());
        }
        for (const char* nome : {"telefono.kdz", "telefono.htm", "telefono.rtf"}) {
            SCOPED_TRACE(nome);
            const QString f = cartella_dati + nome;
            ASSERT_EQ(scrivi_file_documento(f, formato_salvataggio(f), *w.VisualWriter1()->documento(),
                                            pagina_a4()),
                      EsitoFile::Fatto);
            QByteArray scritto;
            ASSERT_TRUE(leggi_file(f, GenereFile::Documento, scritto));
            const QString n(nome);
            if (n.endsWith(".kdz")) EXPECT_TRUE(scritto.contains(foto));
            if (n.endsWith(".htm")) {
                EXPECT_TRUE(scritto.contains(foto.toBase64()));
                const QRegularExpressionMatch m =
                    QRegularExpression(R"x(width="([0-9.]+)" height="([0-9.]+)")x")
                        .match(QString::fromLatin1(scritto));
                ASSERT_TRUE(m.hasMatch());
                EXPECT_EQ(m.captured(2).toDouble() > m.captured(1).toDouble(), diritta_in_verticale(o));
            }
            if (n.endsWith(".rtf")) {
                const QRegularExpressionMatch m =
                    QRegularExpression(
                        R"(\\picw(\d+)\\pich(\d+)\\picwgoal(\d+)\\pichgoal(\d+)\s*([0-9a-f\s]+)\})")
                        .match(QString::fromLatin1(scritto));
                ASSERT_TRUE(m.hasMatch());
                EXPECT_EQ(QSize(m.captured(1).toInt(), m.captured(2).toInt()),
                          diritta_in_verticale(o) ? QSize(32, 48) : QSize(48, 32));
                EXPECT_EQ(m.captured(4).toInt() > m.captured(3).toInt(), diritta_in_verticale(o));
                // Upright as its points are stored, for a reader that does not turn it.
                QByteArray blip = QByteArray::fromHex(m.captured(5).toLatin1());
                EXPECT_EQ(orientamento_immagine(blip), 1);
                QBuffer b(&blip);
                b.open(QIODevice::ReadOnly);
                QImageReader r(&b);
                r.setAutoTransform(false);
                EXPECT_EQ(angolo_rosso(r.read()), angolo_rosso_diritto(o));
            }
            VXWRITE letta;
            QString aperto = f;
            letta.apri_documento(aperto);
            diritta(*letta.VisualWriter1()->documento());
        }
    }
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}

// A phone's photo in another program's RTF: shown in a box of its upright
// proportions it is turned upright; in a box of the proportions its points
// are stored in (its writer showed it unturned) it stays as stored, and so
// in the files saved from it.
TEST_F(ImmaginiVere, UnaFotoDiTelefonoNellRtfDiUnAltroProgramma) {
    const QByteArray foto = foto_con_orientamento(6, {480, 320});
    for (const bool nel_verso_giusto : {true, false}) {
        SCOPED_TRACE(nel_verso_giusto ? "riquadro diritto" : "riquadro come memorizzata");
        const QSize riquadro = nel_verso_giusto ? QSize(4800, 7200) : QSize(7200, 4800); // twips, at its own size
        const QString rtf = cartella_dati + "altrui.rtf";
        scrivi_file(rtf, "{\\rtf1\\ansi{\\pict\\jpegblip\\picw480\\pich320\\picwgoal" +
                             QByteArray::number(riquadro.width()) + "\\pichgoal" +
                             QByteArray::number(riquadro.height()) + "\n" + foto.toHex() + "}\\par}");
        VXWRITE w;
        QString f = rtf;
        w.apri_documento(f);
        const QString kdz = cartella_dati + "altrui.kdz";
        ASSERT_EQ(scrivi_file_documento(kdz, FORMATO_DOCUMENTO, *w.VisualWriter1()->documento(), pagina_a4()),
                  EsitoFile::Fatto);
        VXWRITE letta;
        f = kdz;
        letta.apri_documento(f);
        for (const QTextDocument* d : {w.VisualWriter1()->documento(), letta.VisualWriter1()->documento()}) {
            const std::vector<Mostrata> v = immagini_mostrate(*d);
            ASSERT_EQ(v.size(), 1u);
            EXPECT_EQ(v[0].tenuta, nel_verso_giusto ? QSize(320, 480) : QSize(480, 320));
            QImage i;
            per_ogni_immagine(*d, [&](int, const QTextImageFormat& fi) { i = immagine_documento(*d, fi.name()); });
            EXPECT_EQ(angolo_rosso(i), nel_verso_giusto ? angolo_rosso_diritto(6) : 0);
        }
    }
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}

// A photo larger than the page is inserted held at the size it shows,
// fitted to the page's text area, and is saved and read back so, without a word.
TEST_F(ImmaginiVere, UnaFotoGrandeSiRiduceESiMostraNellaPagina) {
    const QString foto = cartella_dati + "foto.png";
    ASSERT_TRUE(figura(4000, 2500, 3).save(foto, "PNG")); // 10 million pixels, at 96 dpi
    VXWRITE w;
    u.file_scelti = {foto};
    w.vxwrite_inserisci_immagine();
    const QSizeF area = w.VisualWriter1()->area_testo();
    auto una = [](const QTextDocument& d) {
        const std::vector<Mostrata> v = immagini_mostrate(d);
        EXPECT_EQ(v.size(), 1u);
        return v.empty() ? Mostrata{} : v[0];
    };
    const Mostrata inserita = una(*w.VisualWriter1()->documento());
    tenuta_come_mostrata(inserita, {4000, 2500});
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
        tenuta_come_mostrata(m, {4000, 2500});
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
// text area, their proportions kept, held at the size they show;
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
        bool leggibile;
        bool adatta; // larger than the page: fitted to it
    } misure[] = {
        {"piccola", png_a_righe(300, 200, TipoPng::Colori), "pngblip", 0, {300, 200}, true, false},
        {"foto 4000 × 3000", foto_jpeg(4000, 3000), "jpegblip", 0, {4000, 3000}, true, true},
        // Qt's bound lowered, so that a palette PNG of 5000 × 2000 meets it as one of 25,000 × 25,000 does.
        {"tavolozza oltre Qt",
         png_a_righe(5000, 2000, TipoPng::Tavolozza),
         "pngblip",
         1,
         {5000, 2000},
         true,
         true},
        {"troncata", intera.left(intera.indexOf("IDAT") + 8), "pngblip", 0, {2000, 1500}, false, false},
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
        const bool leggibile = m.leggibile;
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
                if (leggibile)
                    tenuta_come_mostrata(i, m.originale);
                else
                    EXPECT_EQ(i.tenuta, QSize(16, 16));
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
            tenuta_come_mostrata(k[0], m.originale);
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
    std::vector<int> visti; // the pictures on screen at each step
    guarda.su_avanzamento = [&] { visti.push_back(numero_immagini(*w.VisualWriter1()->documento())); };
    {
        QString f = secondo;
        w.apri_documento(f);
    }
    ASSERT_EQ(visti.size(), 3u);
    for (const int v : visti)
        EXPECT_EQ(v, 0);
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

// The agenda's note takes every picture of a paste, as the word processor
// does, each fitted to the page the note prints on, and stores them all.
TEST_F(ImmaginiVere, LAgendaTieneOgniImmagineIncollata) {
    AGENDA w;
    w.findChild<QCalendarWidget*>("CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    auto* nota = w.findChild<QTextEdit*>("RichTextBox1");
    QString html = "<p>Foto:";
    for (int i = 0; i < 6; ++i)
        html += "<img src=\"data:image/jpeg;base64," + QString::fromLatin1(foto_jpeg(3000, 2000).toBase64()) +
                "\">";
    auto* m = new QMimeData;
    m->setHtml(html + "</p>");
    QApplication::clipboard()->setMimeData(m);
    nota->setFocus();
    nota->paste();
    const std::vector<Mostrata> v = immagini_mostrate(*nota->document());
    ASSERT_EQ(v.size(), 6u);
    for (const Mostrata& i : v)
        adattata(i, {3000, 2000}, VSPrinter().spazio_immagini());
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    ASSERT_TRUE(w.registragg());
    NotaAgenda n;
    ASSERT_TRUE(leggi_nota(giorno_seriale(QDate(2007, 3, 5)), nome_utente, n));
    EXPECT_EQ(n.testo_rtf.count("\\pict"), 6);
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
