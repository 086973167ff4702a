/*
 * Opens message boxes, presses their buttons or keys, and checks the answer, the focus and the
 * layout. Text, style and title go in through globals and the answer comes back in
 * messaggio_risposta, so a test opens a box with apri, acts on it with premi or a click, and then
 * reads that global. The next apri overwrites the answer, so it has to be read before another box
 * opens. messaggio_esc_annulla is also shared but apri leaves it alone, so a test that sets it
 * must set it back. The width rules are checked through MESSAGG::misure and mostra_intero, with no
 * box opened by the test.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>
#include <memory>

#include "MESSAGG.h"
#include "utente.h"

namespace {

// The globals are filled before the box is built. show() returns at once, so the test keeps
// control, and the caller owns the box: it is destroyed when the returned pointer goes out of
// scope.
std::unique_ptr<MESSAGG> apri(const QString& testo, int stile, const QString& titolo = "Titolo") {
    messaggio_testo = testo;
    messaggio_stile = stile;
    messaggio_titolo = titolo;
    // -1 is no button's answer, so a box that failed to write its own result would show up in the
    // checks.
    messaggio_risposta = -1;
    auto box = std::make_unique<MESSAGG>();
    box->show();
    // QApplication::focusWidget() is null unless a window of the program is active, and the tests
    // send their keys to it.
    box->activateWindow();
    QApplication::processEvents();
    return box;
}

// Finds hidden buttons too, which the visibility checks rely on. An unknown name gives null, and
// the callers dereference the result unchecked.
QPushButton* pulsante(MESSAGG& box, const char* nome) {
    return box.findChild<QPushButton*>(nome);
}

// sendEvent delivers at once, and a key the widget ignores goes on to its parents, so the box can
// handle Esc sent to a button. The release still has a valid target after the press closes the
// box, because the test's pointer keeps the box alive.
void premi(QWidget* w, int tasto) {
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier);
    QApplication::sendEvent(w, &su);
    QApplication::processEvents();
}

// The two lists are separated by spaces and follow the order command1, Command2, Command3, because
// the test joins what it finds in that order and compares whole strings.
struct CasoStile {
    int stile;
    const char* pulsanti;   // visible buttons, by name
    const char* didascalie; // their captions
    const char* iniziale;   // the button with the focus, which Enter presses
    const char* icona;
    const char* esc; // what Esc presses
};

TEST(MESSAGG, OgniStileConISuoiPulsanti) {
    // 36 and 292 differ only in the button that starts with the focus. For 292 that is Command3,
    // so Enter gives 7, the clicks give 6 and then 7, and Esc gives 7.
    const CasoStile casi[] = {
        {16, "command1", "OK", "command1", "Image4", "command1"},
        {48, "command1", "OK", "command1", "Image1", "command1"},
        {64, "command1", "OK", "command1", "Image2", "command1"},
        {4, "Command2 Command3", "SI NO", "Command2", "Image3", "Command3"},
        {36, "Command2 Command3", "SI NO", "Command2", "Image3", "Command3"},
        {292, "Command2 Command3", "SI NO", "Command3", "Image3", "Command3"},
        {308, "Command2 Command3", "SI NO", "Command3", "Image1", "Command3"},
        {65, "Command2 Command3", "OK Annulla", "Command2", "Image1", "Command3"},
        {49, "command1", "OK", "command1", "Image1", "command1"},
        {0, "command1", "OK", "command1", "Image1", "command1"},
        {1, "command1", "OK", "command1", "Image1", "command1"},
    };
    // The answer belongs to the button, not to its caption: the OK of style 65 is Command2 and
    // gives 6, while the OK of command1 gives 1.
    const std::map<QString, int> risultato = {{"command1", 1}, {"Command2", 6}, {"Command3", 7}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stile);
        auto box = apri("Messaggio di prova", c.stile);
        QStringList visibili, didascalie;
        for (const char* n : {"command1", "Command2", "Command3"})
            if (pulsante(*box, n)->isVisible()) {
                visibili << n;
                didascalie << pulsante(*box, n)->text();
            }
        EXPECT_EQ(visibili.join(' '), c.pulsanti);
        EXPECT_EQ(didascalie.join(' '), c.didascalie);
        EXPECT_EQ(QApplication::focusWidget(), pulsante(*box, c.iniziale));
        EXPECT_TRUE(pulsante(*box, c.iniziale)->isDefault());
        for (const char* n : {"Image1", "Image2", "Image3", "Image4"})
            EXPECT_EQ(box->findChild<QLabel*>(n)->isVisible(), QString(n) == c.icona) << n;

        // Enter at once presses the button that has the focus.
        premi(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(messaggio_risposta, risultato.at(c.iniziale));
        EXPECT_FALSE(box->isVisible());

        // An answer closes its box, so each click needs a newly opened one.
        for (const QString& n : visibili) {
            auto b = apri("Messaggio di prova", c.stile);
            pulsante(*b, n.toLatin1())->click();
            EXPECT_EQ(messaggio_risposta, risultato.at(n)) << n.toStdString();
            EXPECT_FALSE(b->isVisible());
        }

        auto e = apri("Messaggio di prova", c.stile);
        premi(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(messaggio_risposta, risultato.at(c.esc));
    }
}

// A question that can be withdrawn: Esc closes it with no answer; its
// buttons and Enter answer as ever, and the next box's Esc is the usual one.
TEST(MESSAGG, EscDiUnaDomandaAnnullabileNonRisponde) {
    messaggio_esc_annulla = true;
    auto box = apri("Vuoi salvare?", 36);
    premi(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(messaggio_risposta, 0);
    EXPECT_FALSE(box->isVisible());
    auto si = apri("Vuoi salvare?", 36);
    premi(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(messaggio_risposta, 6);
    auto no = apri("Vuoi salvare?", 36);
    pulsante(*no, "Command3")->click();
    EXPECT_EQ(messaggio_risposta, 7);
    // Without this the flag would stay set for the boxes opened later, here and in other tests.
    messaggio_esc_annulla = false;
    auto solita = apri("Vuoi salvare?", 36);
    premi(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(messaggio_risposta, 7);
}

// domanda_annullabile asks through the seam, marked as such, and leaves the
// next question an ordinary one.
TEST(MESSAGG, DomandaAnnullabileDalTramite) {
    UtenteDiProva u;
    // One answer is scripted, for the first question; the second is expected to get 6 without one.
    u.risposte = {0};
    EXPECT_EQ(domanda_annullabile("Vuoi salvare?", 36, "VelmoraWrite"), 0);
    EXPECT_EQ(messaggio("Cancellare?", 292, "Attenzione"), 6);
    // An ASSERT, since the lines below index both messages.
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_TRUE(u.messaggi[0].esc_annulla);
    EXPECT_FALSE(u.messaggi[1].esc_annulla);
    EXPECT_FALSE(messaggio_esc_annulla);
}

TEST(MESSAGG, Stile65NonRispondeMaiUno) {
    auto box = apri("Confermi?", 65);
    pulsante(*box, "Command2")->click();
    EXPECT_EQ(messaggio_risposta, 6);
}

// Closing the window differs from Esc, which for these styles gives 1, 7 and 7.
TEST(MESSAGG, ChiusoSenzaPulsanteRispondeZero) {
    for (int stile : {48, 4, 65}) {
        auto box = apri("Domanda", stile);
        box->close();
        EXPECT_EQ(messaggio_risposta, 0) << stile;
    }
}

// The hidden command1 is passed over by Tab, and Enter then follows the focus to Command2 instead
// of staying with the button that had it at opening.
TEST(MESSAGG, IlTabPassaDaNoASi) {
    auto box = apri("Cancellare?", 292);
    ASSERT_EQ(QApplication::focusWidget(), pulsante(*box, "Command3"));
    premi(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pulsante(*box, "Command2"));
    premi(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(messaggio_risposta, 6);
}

TEST(MESSAGG, TitoloVuotoEDiSoliSpazi) {
    EXPECT_EQ(apri("x", 48, "")->windowTitle(), QApplication::applicationName());
    // Keeps the check above from passing by comparing two empty strings.
    EXPECT_FALSE(QApplication::applicationName().isEmpty());
    // Only an empty title is replaced; spaces are kept as given.
    EXPECT_EQ(apri("x", 48, "   ")->windowTitle(), "   ");
    EXPECT_EQ(apri("x", 48, "Errore")->windowTitle(), "Errore");
}

TEST(MESSAGG, QuattroLarghezze) {
    // Rows come in pairs at the two ends of a range, so 2799 and 2800 show that a limit belongs to
    // the wider range. Below 6750 the box stays at 4785, and crossing 2800 changes only the
    // label's width, position and centring. The distance from si to no is 1335 in all rows.
    struct {
        int w, box, label, alto, ok, si, no;
        bool centrato;
    } casi[] = {
        {0, 4785, 4780, 480, 1665, 1050, 2385, true},
        {2799, 4785, 4780, 480, 1665, 1050, 2385, true},
        {2800, 4785, 3375, 480, 1665, 1050, 2385, false},
        {6749, 4785, 3375, 480, 1665, 1050, 2385, false},
        {6750, 6795, 5295, 300, 2670, 2062, 3397, false},
        {17999, 6795, 5295, 300, 2670, 2062, 3397, false},
        {18000, 9015, 7575, 360, 3780, 3172, 4507, false},
        {26999, 9015, 7575, 360, 3780, 3172, 4507, false},
        {27000, 11235, 9855, 240, 4890, 4282, 5617, false},
        {90000, 11235, 9855, 240, 4890, 4282, 5617, false},
    };
    for (const auto& c : casi) {
        auto m = MESSAGG::misure(c.w);
        EXPECT_EQ(m.larghezza_box, c.box) << c.w;
        EXPECT_EQ(m.label_larghezza, c.label) << c.w;
        EXPECT_EQ(m.label_alto, c.alto) << c.w;
        EXPECT_EQ(m.label_sinistra, c.centrato ? 1 : 960) << c.w;
        EXPECT_EQ(m.ok_sinistra, c.ok) << c.w;
        EXPECT_EQ(m.si_sinistra, c.si) << c.w;
        EXPECT_EQ(m.no_sinistra, c.no) << c.w;
        EXPECT_EQ(m.centrato, c.centrato) << c.w;
    }
}

TEST(MESSAGG, IlTestoDecideLaLarghezzaELAllineamento) {
    auto corto = apri("OK", 48);
    auto* l1 = corto->findChild<QLabel*>("Label1");
    EXPECT_LT(corto->larghezza_testo(), 2800);
    EXPECT_TRUE(l1->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(corto->findChild<QLabel*>("Label2")->text(), "OK");
    EXPECT_FALSE(corto->findChild<QLabel*>("Label2")->isVisible());

    auto medio = apri("La data inserita non è compresa nel periodo di gestione del condominio", 48);
    EXPECT_GE(medio->larghezza_testo(), 2800);
    EXPECT_FALSE(medio->findChild<QLabel*>("Label1")->alignment() & Qt::AlignHCenter);
    // Asks more than the 2800 above: by the table of misure, a text under 6750 would leave the box
    // as wide as the short one.
    EXPECT_GT(medio->width(), corto->width());
    EXPECT_EQ(medio->findChild<QLabel*>("Label1")->text(),
              "La data inserita non è compresa nel periodo di gestione del condominio");

    auto lungo = apri(QString(400, 'm'), 48);
    EXPECT_GT(lungo->width(), medio->width());
    EXPECT_EQ(lungo->height(), corto->height()); // the height never changes
}

TEST(MESSAGG, SuonaERimetteIlPuntatoreNormale) {
    // Must exist before the box opens, because the beep it counts sounds at the opening.
    UtenteDiProva u;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto box = apri("Fatto", 64);
    // Null means that no override cursor is left at all.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_EQ(messaggio_risposta, 0) << "reset when the box opens";
}

} // namespace

TEST(MESSAGG, IlTitoloSiVedeIntero) {
    // A short text under a long title: the box takes the width the title needs
    // (its text in the bold title font, and the title bar's icon and buttons).
    const QString titolo = "Errore durante operazione sugli archivi";
    auto box = apri("Stato 23", 48, titolo);
    // Bold text is usually wider, so measuring in the plain font could accept a box that cuts its
    // title.
    QFont grassetto = QApplication::font("QMdiSubWindowTitleBar");
    grassetto.setBold(true);
    // Four times the bar's height: with a bar of 24 pixels, 96 are added to the title's text.
    const int pulsanti = 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_GE(box->width(), QFontMetrics(grassetto).horizontalAdvance(titolo) + pulsanti);
    auto* ok = box->findChild<QPushButton*>("command1");
    EXPECT_LE(ok->geometry().right(), box->width());
    // A short title keeps the text's own width.
    EXPECT_EQ(apri("Stato 23", 48, "Errore")->width(), apri("Stato 23", 48, "")->width());
}

TEST(MESSAGG, UnNomeLungoInPrimaRigaNonTagliaIlTesto) {
    // A long file name wraps the first line; the paragraph after it, of
    // every length up to the widest box, is still shown whole: the box
    // takes the next width rather than cut the last words.
    const QString prima = "Registrazione rifiutata: /tmp/una-cartella-dei-dati-di-ufficio/dati/param2.ISD\r";
    const QString parola = "registrazione ";
    int provati = 0;
    // resto starts at 41 characters and grows by 14, up to 349, which makes 23 passes.
    for (QString resto = "Gli archivi li scrive solo l'utente anna."; resto.size() < 360; resto += parola) {
        const QString testo = prima + resto + " Nulla è stato registrato.";
        EXPECT_TRUE(MESSAGG::mostra_intero(testo, 48, "Errore durante operazione sugli archivi"))
            << resto.size();
        ++provati;
    }
    // Fails if the loop's limits are changed so that few or no texts get tried.
    EXPECT_GT(provati, 20);
}
