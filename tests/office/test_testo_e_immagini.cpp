// Text and pictures in the program's documents, as users make them with
// camera photos: whatever is typed or pasted right after a picture (plain
// text, a page, a picture alone) is kept once, each character and each
// picture, in the word processor and in the agenda's note, in every format
// they are written in and read back from; a new day's note and a new document
// start in the default format; ten camera photos are saved compact (a JPEG
// as JPEG) and open again whole in every format; a file refused on opening
// leaves the document shown where it was; long work says what it is doing;
// memory that runs out ends the work, not the program.

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QImageReader>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <atomic>
#include <random>
#include <unistd.h>

#include "AGENDA.h"
#include "VSPrinter.h"
#include "agenda.h"
#include "archivi.h"
#include "contesto.h"
#include "documenti.h"
#include "foto_exif.h"
#include "png_a_righe.h"
#include "porta_lettura.h"
#include "postazione_prova.h"
#include "prova_office.h"
#include "rtf.h"

// In a child of a test, no block of memory larger than this is had (0: any
// is): the allocation fails as it does when memory runs out.
std::atomic<std::size_t> memoria_negata_oltre{0};

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps malloc its own: no allocation can be refused here.
constexpr bool memoria_negabile = false;
#else
constexpr bool memoria_negabile = true;
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* malloc(std::size_t n) noexcept {
    const std::size_t oltre = memoria_negata_oltre.load(std::memory_order_relaxed);
    return oltre && n > oltre ? nullptr : __libc_malloc(n);
}
void* realloc(void* p, std::size_t n) noexcept {
    const std::size_t oltre = memoria_negata_oltre.load(std::memory_order_relaxed);
    return oltre && n > oltre ? nullptr : __libc_realloc(p, n);
}
void* calloc(std::size_t k, std::size_t n) noexcept {
    const std::size_t oltre = memoria_negata_oltre.load(std::memory_order_relaxed);
    return oltre && k * n > oltre ? nullptr : __libc_calloc(k, n);
}
}
#endif

namespace test_testo_e_immagini {

// The document as a reader sees it: its text, each picture as the pixels
// kept of it ("[400×300]"), one line per paragraph. A character that is no
// picture's own but has a picture's format shows as "¤": a writer would
// store it as a copy of the picture.
QString in_chiaro(const QTextDocument& d) {
    QString r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (b != d.begin()) r += '\n';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            for (const QChar ch : it.fragment().text()) {
                if (ch == QChar::ObjectReplacementCharacter && f.isImageFormat()) {
                    const QImage i = immagine_documento(d, f.toImageFormat().name());
                    r += QString("[%1×%2]").arg(i.width()).arg(i.height());
                } else {
                    r += f.isImageFormat() ? QChar(0xA4) : ch;
                }
            }
        }
    }
    return r;
}

QByteArray codificata(const QImage& i, const char* formato, int qualita = -1) {
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(i.save(&b, formato, qualita));
    return dati;
}

void scrivi(const QString& f, const QByteArray& dati) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(dati), dati.size());
}

// A camera's photo: a grain that JPEG keeps (about 4 MB at 4000 × 3000, as a
// camera writes one) under a light of its own, so no two are the same.
QByteArray foto_camera(int larghezza, int altezza, int n) {
    static const QImage grana = [] {
        QImage g(512, 512, QImage::Format_RGB32);
        std::mt19937 caso(7);
        for (int y = 0; y < g.height(); ++y) {
            auto* riga = reinterpret_cast<QRgb*>(g.scanLine(y));
            for (int x = 0; x < g.width(); ++x) {
                const unsigned v = caso();
                riga[x] = qRgb(112 + (v & 31), 112 + ((v >> 5) & 31), 112 + ((v >> 10) & 31));
            }
        }
        return g;
    }();
    QImage i(larghezza, altezza, QImage::Format_RGB32);
    QPainter p(&i);
    p.fillRect(i.rect(), QBrush(grana));
    QLinearGradient luce(0, 0, larghezza, altezza);
    luce.setColorAt(0, QColor::fromHsv(n * 36 % 360, 255, 255, 90));
    luce.setColorAt(1, QColor::fromHsv((n * 36 + 180) % 360, 255, 80, 90));
    p.fillRect(i.rect(), luce);
    p.end();
    return codificata(i, "JPEG", 95);
}

// The clipboard as desktop programs fill it.
QMimeData* pagina_con_immagine(const QString& file) {
    auto* m = new QMimeData;
    m->setHtml("<img src=\"" + QUrl::fromLocalFile(file).toString() + "\">");
    return m;
}
QMimeData* solo_testo(const QString& t) {
    auto* m = new QMimeData;
    m->setText(t);
    return m;
}
QMimeData* solo_immagine(const QByteArray& png) {
    auto* m = new QMimeData;
    m->setData("image/png", png);
    return m;
}

// Each editor as the user drives it: keys typed, Ctrl+V.
class Editore {
public:
    virtual ~Editore() = default;
    virtual QTextDocument& documento() = 0;
    virtual QWidget* testo() = 0;
    virtual QSizeF spazio() = 0;
    void scrivi(const QString& t) { QTest::keyClicks(testo(), t); }
    void incolla(QMimeData* m) {
        QApplication::clipboard()->setMimeData(m);
        QTest::keyClick(testo(), Qt::Key_V, Qt::ControlModifier);
    }
};

class Scrittore : public Editore {
public:
    Scrittore() {
        w.show();
        QApplication::setActiveWindow(&w);
        w.VisualWriter1()->dai_fuoco();
        QApplication::processEvents();
    }
    QTextDocument& documento() override { return *w.VisualWriter1()->documento(); }
    QWidget* testo() override { return w.VisualWriter1(); }
    QSizeF spazio() override { return w.VisualWriter1()->area_testo(); }
    VXWRITE w;
};

class Agenda : public Editore {
public:
    explicit Agenda(QDate giorno) {
        w.findChild<QCalendarWidget*>("CSCalendar1")->setSelectedDate(giorno);
        w.show();
        QApplication::setActiveWindow(&w);
        nota()->setFocus();
        QApplication::processEvents();
    }
    QTextEdit* nota() { return w.findChild<QTextEdit*>("RichTextBox1"); }
    QTextDocument& documento() override { return *nota()->document(); }
    QWidget* testo() override { return nota(); }
    QSizeF spazio() override { return VSPrinter().spazio_immagini(); }
    AGENDA w;
};

using TestoEImmagini = OfficeTest;

// "Inizio ", a photo pasted as a page names it, then text, a page or a
// picture alone pasted right after it, then a key: every character and
// every picture once, in the editor, in the agenda's record and in every
// file format, read back character by character.
TEST_F(TestoEImmagini, CiòCheSegueUnImmagineResta) {
    const QString foto = cartella_dati + "foto.jpg";
    QImage scatto(400, 300, QImage::Format_RGB32);
    scatto.fill(QColor(20, 160, 60));
    scrivi(foto, codificata(scatto, "JPEG"));
    // Wider than any page: pasted, it shows fitted to the page.
    QImage schermata(800, 400, QImage::Format_RGB32);
    schermata.fill(QColor(200, 30, 30));
    const QByteArray png = codificata(schermata, "PNG");

    const struct Incollato {
        const char* nome;
        std::function<QMimeData*()> dati;
        QString atteso;
    } incollati[] = {
        {"testo", [] { return solo_testo("TESTOINCOLLATO1"); }, "Inizio [400×300]TESTOINCOLLATO1!"},
        {"pagina",
         [] {
             auto* m = new QMimeData;
             m->setHtml("<p>in <b>HTML</b></p>");
             m->setText("in HTML");
             return m;
         },
         "Inizio [400×300]in HTML!"},
        {"immagine", [&] { return solo_immagine(png); }, "Inizio [400×300][800×400]!"},
    };
    QDate giorno(2007, 3, 5);
    for (const bool agenda : {false, true})
        for (const Incollato& i : incollati) {
            SCOPED_TRACE(std::string(agenda ? "agenda " : "VelmoraWrite ") + i.nome);
            giorno = giorno.addDays(1); // a note of its own
            u.messaggi.clear();
            std::unique_ptr<Editore> e;
            if (agenda)
                e = std::make_unique<Agenda>(giorno);
            else
                e = std::make_unique<Scrittore>();
            e->scrivi("Inizio ");
            e->incolla(pagina_con_immagine(foto));
            e->incolla(i.dati());
            e->scrivi("!");
            EXPECT_EQ(in_chiaro(e->documento()), i.atteso);
            EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
            per_ogni_immagine(e->documento(), [&](int, const QTextImageFormat& f) {
                const QSizeF m = misura_mostrata(e->documento(), f);
                EXPECT_LE(m.width(), e->spazio().width());
            });

            std::vector<std::pair<QString, std::function<QString()>>> letture;
            if (agenda) {
                ASSERT_TRUE(static_cast<Agenda&>(*e).w.registragg());
                NotaAgenda n;
                ASSERT_TRUE(leggi_nota(giorno_seriale(giorno), nome_utente, n));
                EXPECT_EQ(n.testo.remove(QChar::ObjectReplacementCharacter),
                          QString(i.atteso).remove(QRegularExpression("\\[\\d+×\\d+\\]")));
                letture.push_back({"record", [n] {
                                       DocumentoProtetto d;
                                       EXPECT_TRUE(rtf_in_documento(rtf_con_immagini(n.testo_rtf), d));
                                       return in_chiaro(d);
                                   }});
            }
            for (const char* nome : {"lettera.kdz", "lettera.ver", "lettera.rtf", "lettera.htm"}) {
                const QString f = cartella_dati + nome;
                ASSERT_EQ(scrivi_file_documento(f, formato_salvataggio(f), e->documento(), pagina_a4()),
                          EsitoFile::Fatto);
                letture.push_back({nome, [this, f] {
                                       VXWRITE letta;
                                       QString percorso = f;
                                       letta.apri_documento(percorso);
                                       EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
                                       return in_chiaro(*letta.VisualWriter1()->documento());
                                   }});
            }
            for (const auto& [formato, leggi] : letture) {
                SCOPED_TRACE(formato.toStdString());
                EXPECT_EQ(leggi(), i.atteso);
            }
        }
}

// A note holding a photo, the caret after it in bold italic of 20 points:
// the next day's empty note starts in the default format, so what is pasted
// and typed there is that text, stored as text and found by the search,
// with no mark of a missing picture. A new document of the word processor
// likewise.
TEST_F(TestoEImmagini, UnNuovoGiornoEUnNuovoTestoPartonoDalFormatoPredefinito) {
    const QString foto = cartella_dati + "foto.png";
    QImage scatto(300, 200, QImage::Format_RGB32);
    scatto.fill(Qt::darkGreen);
    ASSERT_TRUE(scatto.save(foto, "PNG"));
    QTextCharFormat marcato;
    marcato.setFontWeight(QFont::Bold);
    marcato.setFontItalic(true);
    marcato.setFontPointSize(20);
    const auto predefinito = [](const QTextDocument& d, int pos) {
        QTextCursor c(const_cast<QTextDocument*>(&d));
        c.setPosition(pos + 1);
        const QTextCharFormat f = c.charFormat();
        EXPECT_NE(f.fontWeight(), QFont::Bold);
        EXPECT_FALSE(f.fontItalic());
        EXPECT_FALSE(f.hasProperty(QTextFormat::FontPointSize));
        EXPECT_FALSE(formato_di_immagine(f));
    };

    Agenda a(QDate(2007, 3, 5));
    a.scrivi("Sopralluogo ");
    a.incolla(pagina_con_immagine(foto));
    a.nota()->mergeCurrentCharFormat(marcato);
    a.w.findChild<QCalendarWidget*>("CSCalendar1")->setSelectedDate(QDate(2007, 3, 6));
    a.incolla(solo_testo("ABC"));
    a.scrivi("D");
    EXPECT_EQ(in_chiaro(a.documento()), "ABCD");
    predefinito(a.documento(), 0);
    ASSERT_TRUE(a.w.registragg());
    NotaAgenda n;
    ASSERT_TRUE(leggi_nota(giorno_seriale(QDate(2007, 3, 6)), nome_utente, n));
    EXPECT_EQ(n.testo, "ABCD");
    EXPECT_FALSE(n.testo_rtf.contains("\\pict"));
    // Shown again, the day's note is what was stored.
    a.w.findChild<QCalendarWidget*>("CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    a.w.findChild<QCalendarWidget*>("CSCalendar1")->setSelectedDate(QDate(2007, 3, 6));
    EXPECT_EQ(in_chiaro(a.documento()), "ABCD");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    const EsitoRicercaAgenda trovata =
        cerca_agenda(giorno_seriale(QDate(2007, 3, 1)), nome_utente, "abcd", true);
    EXPECT_EQ(trovata.giorno, giorno_seriale(QDate(2007, 3, 6)));
    // The day of the photo shown again, saying so while its photo is read:
    // what is pasted at its end is text too.
    u.avanzamenti.clear();
    a.w.findChild<QCalendarWidget*>("CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    ASSERT_FALSE(u.avanzamenti.empty());
    EXPECT_EQ(u.avanzamenti.front(), std::make_pair(QString("Lettura della nota in corso…"), 0));
    EXPECT_EQ(u.avanzamenti.back().second, -1);
    a.nota()->moveCursor(QTextCursor::End);
    a.incolla(solo_testo("fine"));
    EXPECT_EQ(in_chiaro(a.documento()), "Sopralluogo [300×200]fine");
    ASSERT_TRUE(a.w.registragg());
    ASSERT_TRUE(leggi_nota(giorno_seriale(QDate(2007, 3, 5)), nome_utente, n));
    EXPECT_EQ(n.testo_rtf.count("\\pict"), 1);

    Scrittore s;
    s.incolla(pagina_con_immagine(foto));
    s.w.VisualWriter1()->unisci_formato(marcato);
    u.risposte = {7}; // not saved
    s.w.findChild<QToolButton*>("CSCmdBtn1")->click();
    s.w.VisualWriter1()->dai_fuoco();
    s.scrivi("ABC");
    EXPECT_EQ(in_chiaro(s.documento()), "ABC");
    predefinito(s.documento(), 0);
}

// Ten camera photos, across and upright, in a letter: each kept as its own
// JPEG in every format the word processor writes, each file within what it
// opens again, and each opened whole: the ten photos, the text between them.
TEST_F(TestoEImmagini, DieciFotoSiSalvanoESiRiapronoInOgniFormato) {
    VXWRITE w;
    TestoDocumento* t = w.VisualWriter1();
    qint64 jpeg = 0;
    for (int n = 0; n < 10; ++n) {
        const QString f = cartella_dati + "foto" + QString::number(n) + ".jpg";
        const QByteArray dati = n % 2 ? foto_camera(3000, 4000, n) : foto_camera(4000, 3000, n);
        jpeg += dati.size();
        scrivi(f, dati);
        QTextCursor c = t->cursore();
        c.insertText("Foto " + QString::number(n + 1) + ": ", formato_testo(c.charFormat()));
        t->imposta_cursore(c);
        u.file_scelti = {f};
        w.vxwrite_inserisci_immagine();
    }
    EXPECT_GT(jpeg, qint64(32) << 20); // past the old bound, written as RTF's hexadecimal
    const QString atteso = in_chiaro(*t->documento());
    ASSERT_EQ(numero_immagini(*t->documento()), 10);
    // Each held at the size it shows on the page, not at the camera's.
    const QSize across = misura_tenuta({4000, 3000}, t->area_testo());
    ASSERT_EQ(atteso.count(QString("[%1×%2]").arg(across.width()).arg(across.height())), 5)
        << atteso.toStdString();
    EXPECT_LT(across.width(), 1300);

    struct Formato {
        const char* nome;
        double per_byte;   // file bytes for each byte of the photos, at most
        const char* segno; // how the file names a JPEG
    } formati[] = {{"dieci.kdz", 1.01, nullptr},
                   {"dieci.ver", 1.01, nullptr},
                   {"dieci.rtf", 2.05, "\\jpegblip"},
                   {"dieci.htm", 1.35, "data:image/jpeg;base64,"}};
    QByteArray nativo;
    for (const Formato& f : formati) {
        SCOPED_TRACE(f.nome);
        u.messaggi.clear();
        u.file_scelti = {cartella_dati + f.nome};
        ASSERT_TRUE(w.salva()) << u.testi().join('|').toStdString();
        const QString scritto = percorso_documento;
        QByteArray dati;
        ASSERT_TRUE(leggi_file(scritto, GenereFile::Documento, dati));
        EXPECT_LE(dati.size(), qint64(jpeg * f.per_byte) + 65536);
        if (f.segno) {
            EXPECT_EQ(dati.count(f.segno), 10);
        }
        // A minute is the same native file, in the minutes' folder: read once.
        if (scritto.endsWith(".ver")) {
            EXPECT_EQ(dati, nativo);
            continue;
        }
        if (scritto.endsWith(".kdz")) nativo = dati;
        u.messaggi.clear();
        VXWRITE letta;
        QString percorso = scritto;
        letta.apri_documento(percorso);
        EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
        // Held again for the size each shows at, which the file gives to the unit.
        static const QRegularExpression tenuta("\\[\\d+×\\d+\\]");
        EXPECT_EQ(in_chiaro(*letta.VisualWriter1()->documento()).replace(tenuta, "[foto]"),
                  QString(atteso).replace(tenuta, "[foto]"));
    }
}

// A picture on the clipboard as programs put it there: alone (an image
// viewer, a screenshot), or beside a page that is only that picture named
// on the net (a browser): the picture is pasted; beside a page with text,
// the page is.
TEST_F(TestoEImmagini, UnaFotoDagliAppuntiComeLaMettonoIProgrammi) {
    QImage blu(40, 10, QImage::Format_RGB32);
    blu.fill(Qt::blue);
    const QByteArray png = codificata(blu, "PNG");
    const struct Caso {
        const char* nome;
        const char* pagina; // beside the picture; none when it is alone
        QString atteso;
    } casi[] = {
        {"sola", nullptr, "[40×10]"},
        {"dal browser",
         "<html><head><meta charset=\"utf-8\"><title>x</title></head><body>"
         "<img src=\"https://esempio.invalid/foto.png\" alt=\"foto\"></body></html>",
         "[40×10]"},
        {"in una pagina con testo", "<p>Vedi <b>sotto</b></p>", "Vedi sotto"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Scrittore s;
        QMimeData* m = solo_immagine(png);
        if (c.pagina) m->setHtml(c.pagina);
        s.incolla(m);
        EXPECT_EQ(in_chiaro(s.documento()), c.atteso);
    }
}

// A letter opened from a page finds its pictures beside the page; a picture
// inserted or pasted into it afterwards is the document's own, not a file
// of that name beside the page.
TEST_F(TestoEImmagini, UnaPaginaApertaTieneLeImmaginiCheLeSiAggiungono) {
    const QString pagina = cartella_dati + "pagina.htm";
    scrivi(pagina, "<html><body><p>Lettera</p></body></html>");
    QImage rossa(30, 20, QImage::Format_RGB32);
    rossa.fill(Qt::red);
    const QString foto = cartella_dati + "foto.png";
    ASSERT_TRUE(rossa.save(foto, "PNG"));
    QImage blu(40, 10, QImage::Format_RGB32);
    blu.fill(Qt::blue);
    Scrittore s;
    QString f = pagina;
    s.w.apri_documento(f);
    QTextCursor c = s.w.VisualWriter1()->cursore();
    c.movePosition(QTextCursor::End);
    s.w.VisualWriter1()->imposta_cursore(c);
    u.file_scelti = {foto};
    s.w.vxwrite_inserisci_immagine();
    s.incolla(solo_immagine(codificata(blu, "PNG")));
    EXPECT_EQ(in_chiaro(s.documento()), "Lettera[30×20][40×10]");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}

// A file refused on opening leaves the document shown where it was: its
// window's title, and the name "Salva" proposes.
TEST_F(TestoEImmagini, UnFileRifiutatoLasciaIlDocumentoMostrato) {
    const QString enorme = cartella_dati + "enorme.rtf";
    {
        QFile f(enorme);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(MISURA_MASSIMA_DOCUMENTO + 1));
    }
    const QString rifiuto = "Impossibile caricare il file: " + enorme + " (è più grande di 1,0 GB)";
    // A new document, then one opened from a file.
    VXWRITE w;
    u.file_scelti = {enorme};
    w.CSCmdBtn2_Click();
    EXPECT_EQ(u.testi(), QStringList{rifiuto});
    EXPECT_EQ(w.windowTitle(), "VelmoraWrite");
    w.CSCmdBtn3_Click();
    EXPECT_EQ(u.proposti.back(), cartella_dati);

    const QString lettera = cartella_dati + "lettera.kdz";
    QTextDocument d;
    d.setPlainText("Gentile condomino");
    ASSERT_EQ(scrivi_file_documento(lettera, FORMATO_DOCUMENTO, d, pagina_a4()), EsitoFile::Fatto);
    u.file_scelti = {lettera};
    w.CSCmdBtn2_Click();
    u.messaggi.clear();
    u.file_scelti = {enorme};
    w.CSCmdBtn2_Click();
    EXPECT_EQ(u.testi(), QStringList{rifiuto});
    EXPECT_EQ(w.windowTitle(), "VelmoraWrite (" + lettera + ")");
    EXPECT_EQ(w.VisualWriter1()->documento()->toPlainText(), "Gentile condomino");
    w.CSCmdBtn3_Click();
    EXPECT_EQ(u.proposti.back(), cartella_dati + "lettera");
}

// A picture alone on the clipboard whose decoding takes long (a PNG Qt will
// not decode whole, read a row at a time) says what the paste is doing while
// it lasts, in both editors, and comes in fitted to the page.
TEST_F(TestoEImmagini, UnIncollaLungoDiceCosaFa) {
    // Qt's bound lowered, so that this PNG goes the way one of 25,000 × 25,000 does.
    const int limite_qt = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const QByteArray grande = png_a_righe(12000, 8000, TipoPng::Tavolozza);
    for (const bool agenda : {false, true}) {
        SCOPED_TRACE(agenda ? "agenda" : "VelmoraWrite");
        std::unique_ptr<Editore> e;
        if (agenda)
            e = std::make_unique<Agenda>(QDate(2007, 3, 5));
        else
            e = std::make_unique<Scrittore>();
        u.avanzamenti.clear();
        e->incolla(solo_immagine(grande));
        const QSize tenuta = misura_tenuta({12000, 8000}, e->spazio());
        EXPECT_EQ(in_chiaro(e->documento()), QString("[%1×%2]").arg(tenuta.width()).arg(tenuta.height()));
        ASSERT_GE(u.avanzamenti.size(), 2u);
        EXPECT_EQ(u.avanzamenti.front(), std::make_pair(QString("Incollamento in corso…"), 0));
        EXPECT_EQ(u.avanzamenti.back().second, -1);
        EXPECT_EQ(u.clessidra_livello, 0);
        per_ogni_immagine(e->documento(), [&](int, const QTextImageFormat& f) {
            EXPECT_LE(misura_mostrata(e->documento(), f).width(), e->spazio().width());
        });
    }
    QImageReader::setAllocationLimit(limite_qt);

    // One Qt decodes itself, scaled, inside its own reader: the paste says what it does all the same.
    u.avanzamenti.clear();
    Scrittore s;
    s.incolla(solo_immagine(png_a_righe(10000, 8000, TipoPng::Colori)));
    EXPECT_EQ(numero_immagini(s.documento()), 1);
    ASSERT_GE(u.avanzamenti.size(), 2u);
    EXPECT_EQ(u.avanzamenti.front(), std::make_pair(QString("Incollamento in corso…"), 0));
    EXPECT_EQ(u.avanzamenti.back().second, -1);
}

// Every kind of picture the program shows comes in alone from the
// clipboard (a WebP, as browsers copy one); one that cannot be read is said
// in one box, and nothing is pasted.
TEST_F(TestoEImmagini, OgniGenereDImmagineSIncolla) {
    QImage verde(40, 10, QImage::Format_RGB32);
    verde.fill(Qt::green);
    const struct Caso {
        const char* tipo;
        QByteArray dati;
        QString atteso;
        QStringList detto;
    } casi[] = {
        {"image/webp", codificata(verde, "WEBP"), "[40×10]", {}},
        {"image/tiff", codificata(verde, "TIFF"), "[40×10]", {}},
        {"image/webp",
         "RIFF\x10\0\0\0WEBPVP8 rotta",
         "",
         {"L'immagine negli appunti non si può incollare: i suoi dati non sono un'immagine."}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        ASSERT_FALSE(c.dati.isEmpty());
        u.messaggi.clear();
        Scrittore s;
        auto* m = new QMimeData;
        m->setData(c.tipo, c.dati);
        s.incolla(m);
        EXPECT_EQ(in_chiaro(s.documento()), c.atteso);
        EXPECT_EQ(u.testi(), c.detto);
    }
}

// A picture copied alone goes to the clipboard as a picture too, as image
// programs and chats take one: "image/png" of its own points and, for a
// photo, its JPEG, both upright; the text of a copy keeps a space where a
// picture stood between two words.
TEST_F(TestoEImmagini, UnImmagineCopiataLaPrendonoGliAltriProgrammi) {
    const QByteArray foto = foto_con_orientamento(6, {480, 320});
    const QString f = cartella_dati + "telefono.jpg";
    scrivi(f, foto);
    VXWRITE w;
    TestoDocumento* t = w.VisualWriter1();
    QTextCursor c = t->cursore();
    c.insertText("prima");
    t->imposta_cursore(c);
    u.file_scelti = {f};
    w.vxwrite_inserisci_immagine();
    c = t->cursore();
    c.insertText("dopo", formato_testo(c.charFormat()));
    t->imposta_cursore(c);

    t->seleziona(5, 1);
    t->appunti(2);
    const QMimeData* m = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(m->hasFormat("image/png"));
    ASSERT_TRUE(m->hasFormat("image/jpeg"));
    EXPECT_TRUE(m->hasHtml());
    const QImage png = QImage::fromData(m->data("image/png"), "PNG");
    EXPECT_EQ(png.size(), QSize(320, 480));
    EXPECT_EQ(angolo_rosso(png), angolo_rosso_diritto(6));
    QByteArray jpeg = m->data("image/jpeg");
    EXPECT_EQ(orientamento_immagine(jpeg), 1);
    QBuffer b(&jpeg);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    r.setAutoTransform(false);
    EXPECT_EQ(angolo_rosso(r.read()), angolo_rosso_diritto(6));

    t->seleziona(0, 10);
    t->appunti(2);
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), "prima dopo");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat("image/png"));
}

// Memory that runs out while pasting, or while saving, ends that work with
// one box, not the program (in a child where no block larger than a few
// megabytes can be had).
TEST_F(TestoEImmagini, LaMemoriaCheFinisceNonChiudeIlProgramma) {
    if (!memoria_negabile) GTEST_SKIP() << "memory cannot be refused under the address sanitizer";
    const auto nega_oltre = [](std::size_t byte) { memoria_negata_oltre.store(byte); };
    EXPECT_EQ(in_figlio([&] {
                  VXWRITE w;
                  // Lines as a Windows program copies them: taken without their "\r".
                  const QString riga = QString(98, QChar('x')) + "\r\n";
                  QApplication::clipboard()->setMimeData(solo_testo(riga.repeated(200'000)));
                  nega_oltre(8 << 20);
                  w.VisualWriter1()->appunti(3);
                  return u.testi() ==
                                 QStringList{"Memoria insufficiente: ciò che è negli appunti non è stato "
                                             "incollato per intero."}
                             ? 0
                             : 3;
              }),
              0);
    const QString file = cartella_dati + "grande.rtf";
    EXPECT_EQ(in_figlio([&] {
                  VXWRITE w;
                  QTextCursor c(w.VisualWriter1()->documento());
                  // Lines of a letter: its RTF takes some megabytes.
                  c.insertText((QString(99, QChar('x')) + '\n').repeated(40'000));
                  nega_oltre(2 << 20);
                  u.file_scelti = {file};
                  if (w.salva()) return 3;
                  return u.testi() == QStringList{"Memoria insufficiente: il file " + file +
                                                  " non è stato salvato."} &&
                                 !QFileInfo::exists(file)
                             ? 0
                             : 4;
              }),
              0);
}

} // namespace test_testo_e_immagini
