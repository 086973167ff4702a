/*
 * Drives the print preview window as a user would, pressing its real buttons and spinner arrows
 * found by object name, then checks the labels, the state of the printing component and the PDFs
 * left in Temp. A report starts with inizia_stampa, is written into the component it returns and
 * ends with concludi_stampa, which for a preview shows the window modally. The su_modale hook then
 * runs with the open dialog and plays the user, so it has to be set before concludi_stampa. The
 * window is one shared instance reached through ANTEP::istanza(), and tests must release it before
 * they can see a fresh one.
 */
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ANTEP.h"
#include "Spinner.h"
#include "VSPrinter.h"
#include "VistaStampa.h"
#include "contesto.h"
#include "disco_pieno.h"
#include "installazione_prova.h"
#include "nomi_riservati_prova.h"
#include "parametri_stampa.h"
#include "sfondo.h"
#include "stampa_report.h"
#include "stampanti.h"
#include "utente.h"

namespace {

// Fixture with a temporary data folder and a scripted user. The preview window and the print
// settings are global, so they are set before a test and the window is released after it.
class Anteprima : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        // The trailing slash matters: paths are built by plain concatenation, as in cartella_dati
        // + "Temp".
        cartella_dati = cartella.path() + "/";
        imposta_stampante_corrente(STAMPANTE_PDF);
        imposta_parametri_stampa({});
        righe_stampa = 65;
    }
    void TearDown() override {
        ANTEP::scarica();
        // No event loop runs between tests, so a deletion posted with deleteLater would stay
        // pending. Sending the deferred deletes here destroys the window while the scripted user
        // and the folder still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QString testo(QWidget* w, const char* nome) { return w->findChild<QLabel*>(nome)->text(); }
    static void premi(QWidget* w, const char* nome) { w->findChild<QPushButton*>(nome)->click(); }
    // The arrows are looked up inside the named spinner, because the window holds several spinners
    // whose buttons share the names "su" and "giu".
    static void freccia(QWidget* w, const char* spinner, bool su) {
        w->findChild<Spinner*>(spinner)->findChild<QToolButton*>(su ? "su" : "giu")->click();
    }
    // Drops the current window in the middle of a test, so the next istanza() builds a new one.
    // Tests of the opening settings need this, since an existing window keeps the zoom it was
    // opened with.
    static void riapri() {
        ANTEP::scarica();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A previewed document of the given number of pages, ended and ready to show.
    static ANTEP* documento(int pagine) {
        VSPrinter& s = inizia_stampa(true);
        for (int p = 1; p <= pagine; ++p) {
            // The break comes before a page, not after it, so three pages take two breaks and no
            // blank page is left at the end.
            if (p > 1) s.azione(VSPrinter::NUOVA_PAGINA);
            s.scrivi("Pagina " + QString::number(p));
        }
        s.azione(VSPrinter::FINE_DOCUMENTO);
        utente().clessidra(false);
        return ANTEP::istanza();
    }
    // A Temp folder that does not exist lists as empty, so a test can expect no PDF whether or not
    // the folder was made.
    QStringList pdf_in_temp() const { return QDir(cartella_dati + "Temp").entryList({"*.pdf"}, QDir::Files); }

    QTemporaryDir cartella;
    UtenteDiProva u;
};

TEST_F(Anteprima, ControlliEDidascalie) {
    ANTEP* a = ANTEP::istanza();
    EXPECT_EQ(a->objectName(), "ANTEP");
    EXPECT_EQ(a->windowTitle(), "Anteprima di stampa");
    EXPECT_FALSE(a->isVisible());
    // With no document yet the page label already reads "1/1", although a fresh component counts 0
    // pages.
    const std::pair<const char*, const char*> didascalie[] = {
        {"Label4", "Pagina"}, {"Label1", "1"}, {"Label5", "1/1"}, {"Label2", "Zoom"}, {"Label3", "100"}};
    for (auto [nome, atteso] : didascalie)
        EXPECT_EQ(testo(a, nome), atteso) << nome;
    const std::pair<const char*, const char*> pulsanti[] = {
        {"command1", "&Stampa"}, {"Command2", "S&tampante"}, {"command3", "&Annulla"}};
    for (auto [nome, atteso] : pulsanti)
        EXPECT_EQ(a->findChild<QPushButton*>(nome)->text(), atteso) << nome;
    for (const char* nome : {"Spin", "Spin2", "Spin3"})
        EXPECT_NE(a->findChild<Spinner*>(nome), nullptr) << nome;
    EXPECT_NE(a->findChild<VistaStampa*>("VSPrinter"), nullptr);
}

TEST_F(Anteprima, LoZoomInizialeVieneDaiParametri) {
    // The zoom parameter is text. Blanks around the number are accepted, while empty, non-numeric,
    // zero and too large values fall back to 100: "99999" is not cut down to the highest zoom.
    const std::pair<const char*, int> casi[] = {{"100", 100}, {"85", 85}, {" 150 ", 150}, {"", 100},
                                                {"abc", 100}, {"0", 100}, {"99999", 100}};
    for (auto [parametro, zoom] : casi) {
        // The parameter is read when the window is built, so the window of the previous case has
        // to go first.
        riapri();
        imposta_parametri_stampa({0, parametro, 0});
        ANTEP* a = ANTEP::istanza();
        EXPECT_EQ(a->componente().zoom(), zoom) << parametro;
        EXPECT_EQ(testo(a, "Label3"), QString::number(zoom)) << parametro;
    }
}

TEST_F(Anteprima, LoZoomSaleEScendeDiCinque) {
    ANTEP* a = ANTEP::istanza();
    auto* vista = a->findChild<VistaStampa*>("VSPrinter");
    const QSize a_cento = vista->dimensione_pagina();
    freccia(a, "Spin2", true);
    freccia(a, "Spin2", true);
    EXPECT_EQ(testo(a, "Label3"), "110");
    EXPECT_EQ(a->componente().zoom(), 110);
    // Two steps of 5 from 100 give 110, so the page must be 1.1 times as wide, within one pixel
    // for rounding.
    EXPECT_NEAR(vista->dimensione_pagina().width(), a_cento.width() * 1.1, 1);
    freccia(a, "Spin2", false);
    EXPECT_EQ(testo(a, "Label3"), "105");

    // A reopened window starts from 100 again, not from the 105 just left, so one step down gives
    // 95.
    riapri();
    a = ANTEP::istanza();
    freccia(a, "Spin2", false);
    EXPECT_EQ(testo(a, "Label3"), "95");
    // At the component's bound the zoom stays where it is.
    a->componente().imposta_zoom(VSPrinter::ZOOM_MINIMO);
    // The zoom was set on the component, not through the spinner, so this also checks that the
    // label agrees with the component after a refused step.
    freccia(a, "Spin2", false);
    EXPECT_EQ(a->componente().zoom(), VSPrinter::ZOOM_MINIMO);
    EXPECT_EQ(testo(a, "Label3"), QString::number(VSPrinter::ZOOM_MINIMO));
}

// "Spin" moves by one page, while "Spin3" jumps to the last page with its up arrow and to the
// first with its down arrow.
TEST_F(Anteprima, SpinnerDellePagine) {
    ANTEP* a = documento(3);
    VSPrinter& s = a->componente();
    EXPECT_EQ(testo(a, "Label5"), "1/3");
    EXPECT_EQ(testo(a, "Label1"), "1");
    freccia(a, "Spin", true);
    EXPECT_EQ(s.pagina_mostrata(), 2);
    EXPECT_EQ(testo(a, "Label1"), "2");
    freccia(a, "Spin3", true);
    EXPECT_EQ(s.pagina_mostrata(), 3);
    // The jump must also move the value of "Spin", or its next step would start from a page no
    // longer shown.
    EXPECT_EQ(a->findChild<Spinner*>("Spin")->valore(), 3);
    EXPECT_EQ(testo(a, "Label1"), "3");
    // Never beyond the page count.
    freccia(a, "Spin", true);
    EXPECT_EQ(s.pagina_mostrata(), 3);
    EXPECT_EQ(testo(a, "Label1"), "3");
    freccia(a, "Spin3", false);
    EXPECT_EQ(s.pagina_mostrata(), 1);
    EXPECT_EQ(a->findChild<Spinner*>("Spin")->valore(), 1);
    EXPECT_EQ(testo(a, "Label1"), "1");
    // The lower bound holds too: a step down from page 1 stays on page 1.
    freccia(a, "Spin", false);
    EXPECT_EQ(s.pagina_mostrata(), 1);
}

TEST_F(Anteprima, UltimaPaginaDiUnDocumentoDiUnaPagina) {
    ANTEP* a = documento(1);
    freccia(a, "Spin3", true);
    EXPECT_EQ(a->componente().pagina_mostrata(), 1);
    EXPECT_EQ(a->findChild<Spinner*>("Spin")->valore(), 1);
    EXPECT_EQ(testo(a, "Label5"), "1/1");
}

TEST_F(Anteprima, StampaStampaEChiude) {
    u.su_modale = [&](QDialog& d) {
        // The dialog is shown by the hook itself; without this, isVisible() would be false before
        // the click and the check after it would prove nothing.
        d.show();
        premi(&d, "command1");
        EXPECT_FALSE(d.isVisible());
        return d.result();
    };
    VSPrinter& s = inizia_stampa(true);
    s.scrivi("Estratto conto");
    concludi_stampa(true);
    EXPECT_EQ(u.modali, QStringList{"ANTEP"});
    EXPECT_EQ(pdf_in_temp().size(), 1);
    // Once the modal run is over the window itself is gone, not just hidden.
    EXPECT_FALSE(ANTEP::esiste());
}

TEST_F(Anteprima, StampanteAnnullataLasciaLAnteprimaAperta) {
    u.su_modale = [&](QDialog& d) {
        d.show();
        // Moving to page 2 first lets the later label check prove that a cancelled printer dialog
        // also keeps the page being viewed.
        freccia(&d, "Spin", true);
        premi(&d, "Command2"); // the scripted printer dialog is cancelled
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(ANTEP::esiste());
        EXPECT_EQ(testo(&d, "Label1"), "2");
        EXPECT_TRUE(pdf_in_temp().isEmpty());
        // The queued true is the answer of the next printer dialog. With the queue empty, the
        // press above was a cancel; this one confirms, prints and closes the preview.
        u.stampanti.push_back(true);
        premi(&d, "Command2");
        EXPECT_FALSE(d.isVisible());
        return d.result();
    };
    documento(2);
    concludi_stampa(true);
    ASSERT_EQ(u.modali.size(), 1);
    EXPECT_EQ(pdf_in_temp().size(), 1);
}

TEST_F(Anteprima, AnnullaEChiusuraScartanoIlDocumento) {
    // The Annulla button and closing the window itself must have the same effect: no PDF and no
    // window left.
    for (bool con_pulsante : {true, false}) {
        u.su_modale = [&](QDialog& d) {
            d.show();
            if (con_pulsante)
                premi(&d, "command3");
            else
                d.close();
            EXPECT_FALSE(d.isVisible());
            return d.result();
        };
        documento(2);
        concludi_stampa(true);
        EXPECT_FALSE(ANTEP::esiste());
        EXPECT_TRUE(pdf_in_temp().isEmpty());
        // The next report starts on a fresh window with an empty document.
        EXPECT_EQ(ANTEP::istanza()->componente().numero_pagine(), 0);
        // The check above has just created a new window, which must not carry over into the second
        // round.
        riapri();
    }
}

TEST_F(Anteprima, LaStampaDirettaLasciaLaFinestraNascostaPerIlProssimoReport) {
    // The two zooms tell a kept window from a rebuilt one: it opens at 85, and the later 120 is
    // not applied because the same hidden window serves the second report.
    imposta_parametri_stampa({0, "85", 0});
    VSPrinter& s = inizia_stampa(false);
    ANTEP* prima = ANTEP::istanza();
    s.scrivi("Situazione cassa");
    concludi_stampa(false);
    EXPECT_TRUE(u.modali.isEmpty());
    EXPECT_FALSE(s.anteprima());
    imposta_parametri_stampa({0, "120", 0});
    inizia_stampa(false);
    // Same window, no new opening steps.
    EXPECT_EQ(ANTEP::istanza(), prima);
    EXPECT_EQ(prima->componente().zoom(), 85);
    EXPECT_EQ(prima->componente().numero_pagine(), 1);
    concludi_stampa(false);
    // The second report had no text written to it and still produces its own PDF.
    EXPECT_EQ(pdf_in_temp().size(), 2);
}

// At every zoom the page is a sheet of paper: grey desk all round it, a dark
// border, white paper, and the document drawn inside it.
TEST_F(Anteprima, LaPaginaEUnFoglioDiCartaAOgniZoom) {
    ANTEP* a = documento(1);
    auto* vista = a->findChild<VistaStampa*>("VSPrinter");
    QWidget* foglio = vista->findChild<QWidget*>("foglio");
    ASSERT_NE(foglio, nullptr);
    for (int zoom : {25, 100, 200, 400}) {
        a->componente().imposta_zoom(zoom);
        const QRect carta = vista->area_pagina();
        EXPECT_EQ(carta.size(), vista->dimensione_pagina()) << zoom;
        const QImage img = foglio->grab().toImage();
        // The checks below use widget coordinates as pixel positions, which holds only if the
        // grabbed image has the widget's own size.
        ASSERT_EQ(img.size(), foglio->size()) << zoom;
        // Desk on all four sides.
        EXPECT_GE(carta.left(), 16) << zoom;
        EXPECT_GE(carta.top(), 16) << zoom;
        // QRect::right() is the last column inside the paper, hence the extra 1: in an image 100
        // wide with right() at 83, the desk is 100 - 83 - 1 = 16 pixels.
        EXPECT_GE(img.width() - carta.right() - 1, 16) << zoom;
        EXPECT_GE(img.height() - carta.bottom() - 1, 16) << zoom;
        const QColor scrivania = img.pixelColor(2, 2);
        EXPECT_LT(scrivania.lightness(), 200) << zoom;
        EXPECT_EQ(img.pixelColor(img.width() - 3, 2), scrivania) << zoom;
        EXPECT_EQ(img.pixelColor(2, img.height() - 3), scrivania) << zoom;
        // The border just outside the paper, white paper just inside it.
        const int y = carta.center().y();
        EXPECT_EQ(img.pixelColor(carta.left() - 1, y), QColor(Qt::black)) << zoom;
        EXPECT_EQ(img.pixelColor(carta.right() + 1, y).lightness(), 0) << zoom;
        EXPECT_EQ(img.pixelColor(carta.left() + 1, y), QColor(Qt::white)) << zoom;
        // Some ink of the document on the paper, none on the desk.
        bool inchiostro = false;
        // Both loops stop at the first dark pixel. The outermost paper columns are skipped, so the
        // border at the sides cannot pass for ink.
        for (int yy = carta.top(); yy <= carta.bottom() && !inchiostro; ++yy)
            for (int xx = carta.left() + 1; xx < carta.right() && !inchiostro; ++xx)
                inchiostro = img.pixelColor(xx, yy).lightness() < 128;
        EXPECT_TRUE(inchiostro) << zoom;
    }
}

TEST_F(Anteprima, IlRidimensionamentoSegueLaFinestra) {
    ANTEP* a = ANTEP::istanza();
    // Qt holds back the resize event of a hidden widget until it is shown, so the window must be
    // visible for the layout to follow.
    a->show();
    QWidget* v = a->findChild<VistaStampa*>("VSPrinter");
    const QPoint posto = v->pos();
    a->resize(900, 700);
    // The view keeps its place, and its top offset serves as the right and bottom margin as well.
    // At position (100, 10) a 900 by 700 window would give it 790 by 680.
    EXPECT_EQ(v->geometry(), QRect(posto, QSize(900 - posto.x() - posto.y(), 700 - 2 * posto.y())));
    const QSize prima = v->size();
    // Without this the window's minimum size could stop it from shrinking far enough. At the size
    // below, both computed dimensions of the view come out negative.
    a->setMinimumSize(0, 0);
    a->resize(posto.x() / 2, posto.y());
    EXPECT_EQ(v->size(), prima); // sizes not greater than 0 are not applied
    a->hide();
}

TEST_F(Anteprima, SiApreAlCentroDelloSchermo) {
    ANTEP* a = ANTEP::istanza();
    // Centred on the full screen geometry, including any area the desktop reserves, and already in
    // place before the window is shown.
    const QRect schermo = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(a->pos(), QPoint(schermo.left() + (schermo.width() - a->width()) / 2,
                               schermo.top() + (schermo.height() - a->height()) / 2));
}

TEST_F(Anteprima, SfondoDelloStile) {
    const std::pair<int, QColor> stili[] = {
        {1, QColor(215, 240, 247)}, {2, QColor(189, 211, 255)}, {3, QColor(224, 224, 224)}};
    for (auto [stile, colore] : stili) {
        riapri();
        // The cast is needed because brace initialization does not allow narrowing an int to 16
        // bits.
        imposta_parametri_stampa({0, "100", static_cast<std::int16_t>(stile)});
        ANTEP* a = ANTEP::istanza();
        EXPECT_TRUE(a->autoFillBackground()) << stile;
        EXPECT_EQ(a->palette().color(QPalette::Window), colore) << stile;
        // The brush has to carry the style's texture as well as its colour, so a plain fill of the
        // right colour would not pass.
        EXPECT_EQ(a->palette().brush(QPalette::Window).style(), Qt::TexturePattern) << stile;
    }
    riapri();
    imposta_parametri_stampa({});
    EXPECT_FALSE(ANTEP::istanza()->autoFillBackground());
    // Styles 1 to 3 set a texture; the values just outside that range give a null one.
    EXPECT_TRUE(trama_sfondo(0).isNull());
    EXPECT_TRUE(trama_sfondo(4).isNull());
}

} // namespace

// The printer dialog's print to file, given names that lead to files the
// program keeps, refuses each with a message and leaves the preview open; the
// printer keeps no refused file, so the next print goes where it went before.
TEST(AnteprimaFileRiservati, LaStampaSuFileNonScriveSuUnFileDelProgramma) {
    InstallazioneProva inst;
    ASSERT_TRUE(inst.valida());
    UtenteDiProva u;
    imposta_stampante_corrente(STAMPANTE_PDF);
    imposta_parametri_stampa({});
    NomiRiservatiProva scena(".pdf");
    u.su_modale = [&](QDialog& d) -> int {
        d.show();
        for (const QString& nome : scena.tutti()) {
            // Messages are cleared for each name, so the count of exactly one below belongs to
            // this refusal alone.
            u.messaggi.clear();
            u.stampanti.push_back(true);
            // A press of the printer button needs two scripted answers: the confirmation and the
            // file name to print to.
            u.file_di_stampa.push_back(nome);
            d.findChild<QPushButton*>("Command2")->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(u.messaggi.size(), 1u) << nome.toStdString();
            // EXPECT_EQ does not stop the test, so this guard keeps the indexing valid when no
            // message came.
            if (u.messaggi.size() == 1)
                EXPECT_TRUE(u.messaggi[0].testo.startsWith("Il file " + nome_leggibile(nome) +
                                                           " non può essere scritto: "))
                    << u.messaggi[0].testo.toStdString();
        }
        u.messaggi.clear();
        // Printing with the plain print button shows where the output goes after the refusals: the
        // file opened at the end must be a "Stampa_" one in Temp.
        d.findChild<QPushButton*>("command1")->click();
        return d.result();
    };
    VSPrinter& s = inizia_stampa(true);
    s.scrivi("Estratto conto");
    concludi_stampa(true);
    ANTEP::scarica();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked after the window has been destroyed, so a write made while it is being released
    // would be noticed too.
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
    ASSERT_EQ(u.aperti_esterni.size(), 1);
    EXPECT_TRUE(u.aperti_esterni[0].startsWith(cartella_dati + "Temp/Stampa_"))
        << u.aperti_esterni[0].toStdString();
}

// The disk fills up while the preview prints into a file the user named in
// the printer dialog: the older file stays whole, the failure names it, and
// the preview stays open.
TEST(AnteprimaDiscoPieno, LaStampaSuFileLasciaInteroIlFileDiPrima) {
    InstallazioneProva inst;
    ASSERT_TRUE(inst.valida());
    UtenteDiProva u;
    imposta_stampante_corrente(STAMPANTE_PDF);
    imposta_parametri_stampa({});
    const QString pdf = cartella_dati + "estratto.pdf";
    {
        // The inner scope closes the file, so its text is on disk before the print tries to
        // replace it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("il file di prima\n");
    }
    QStringList testi;
    u.su_modale = [&](QDialog& d) -> int {
        d.show();
        testi = con_disco_pieno(u, [&] {
            u.stampanti = {true};
            u.file_di_stampa = {pdf};
            d.findChild<QPushButton*>("Command2")->click();
            // Adds a marker to the same list of messages as the failure, so one comparison proves
            // both that the preview was still open and that this came after the failure message. A
            // closed preview would leave the list one entry short.
            if (d.isVisible()) messaggio("aperta", 64, "");
        });
        // The failed print leaves the dialog open, so the hook dismisses it itself and
        // concludi_stampa can finish without another print.
        d.reject();
        return d.result();
    };
    VSPrinter& s = inizia_stampa(true);
    s.scrivi("Estratto conto");
    concludi_stampa(true);
    ANTEP::scarica();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testi, (QStringList{"Impossibile stampare il documento nel file " + pdf +
                                      ": il file supera la dimensione massima consentita.",
                                  "aperta"}));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "il file di prima\n");
    EXPECT_TRUE(u.aperti_esterni.isEmpty());
}
