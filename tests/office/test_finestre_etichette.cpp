// The label window and the agenda driven through their named controls.

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "AGENDA.h"
#include "ETIC.h"
#include "WRITE5.h"
#include "agenda.h"
#include "archivi.h"
#include "campo_importo.h"
#include "contesto.h"
#include "finestre_prova.h"
#include "fornitori_prova.h"
#include "prova_office.h"
#include "rtf.h"

namespace test_finestre_etichette {

template <class T> T* c(QWidget& w, const char* nome) {
    T* t = w.findChild<T*>(nome);
    EXPECT_TRUE(t) << nome;
    return t;
}

using FinestraEtichette = OfficeTest;

TEST_F(FinestraEtichette, AperturaEControlliDiStampaInOrdine) {
    ETIC w;
    EXPECT_EQ(c<QLabel>(w, "Label2")->text(), "Courier New  10");
    EXPECT_EQ(c<QComboBox>(w, "combo1")->currentIndex(), 6);
    EXPECT_EQ(c<QComboBox>(w, "combo1")->count(), 9);
    EXPECT_FALSE(c<QTabWidget>(w, "TabPro1")->isTabEnabled(1));
    EXPECT_FALSE(c<campo_importo>(w, "text25")->isEnabled());

    // Custom height 0 and text7 0: nothing happens, the number is tested first.
    c<QRadioButton>(w, "Option11")->click();
    c<QPushButton>(w, "command4")->click();
    EXPECT_TRUE(u.messaggi.empty());
    c<campo_importo>(w, "text7")->setText("2");
    // Each refusal puts the focus on the field it names, its tab brought forward.
    w.show();
    struct Caso {
        const char* campo;
        const char* valore;
        const char* messaggio;
        const char* fuoco;
    } casi[] = {{nullptr, nullptr, "Non è stato inserita l'altezza del foglio personalizzato", "text25"},
                {"text25", "300", "Non è stato inserito il numero di colonne", "text1"},
                {"text1", "3", "Non è stato inserito il numero di righe", "text2"}};
    for (const Caso& k : casi) {
        if (k.campo) c<campo_importo>(w, k.campo)->setText(k.valore);
        c<QTabWidget>(w, "TabPro1")->setCurrentIndex(2);
        c<QPushButton>(w, "command4")->click();
        ASSERT_FALSE(u.messaggi.empty());
        EXPECT_EQ(u.messaggi.back().testo, k.messaggio);
        EXPECT_EQ(u.messaggi.back().stile, 48);
        EXPECT_EQ(c<QTabWidget>(w, "TabPro1")->currentIndex(), 0) << k.fuoco;
        ASSERT_TRUE(w.focusWidget());
        EXPECT_EQ(w.focusWidget()->objectName(), k.fuoco);
    }
    // "A4" after a custom height sets it back to 0 and disables it.
    c<QRadioButton>(w, "Option8")->click();
    EXPECT_EQ(w.layout().altezza_foglio, 0);
    EXPECT_FALSE(c<campo_importo>(w, "text25")->isEnabled());
    // "Condomini" enables the names' tab and sets one label per name.
    c<QRadioButton>(w, "Option2")->click();
    EXPECT_TRUE(c<QTabWidget>(w, "TabPro1")->isTabEnabled(1));
    EXPECT_EQ(c<QLabel>(w, "Label13")->text(), "Numero per nominativo:");
    EXPECT_EQ(w.layout().colonne, 3);
}

// The pickers of persons and of suppliers end each line with its code past
// the columns they show: with every column full the text shows whole, the code
// stays out of sight and the window keeps its width whichever list shows.
TEST_F(FinestraEtichette, ICodiciDelleRigheRestanoFuoriVista) {
    cond.scrivi_unita(
        "01001", unita_di_prova("Appartamento 123", "Scala B", "Piano 12", "Interno 10", rossi, bianchi));
    Fornitore f;
    f.nominativo = QString(30, 'F');
    f.indirizzo = QString(30, 'I');
    f.citta = QString(25, 'C');
    registra_fornitore_prova(f);
    auto area = std::make_unique<finestre_prova::AreaFinestre>();
    auto* w = new ETIC;
    QMdiSubWindow* cornice = area->mostra(w);
    ASSERT_NE(cornice, nullptr);
    c<QRadioButton>(*w, "Option2")->click(); // "Condomini"
    c<QTabWidget>(*w, "TabPro1")->setCurrentIndex(1);
    QApplication::processEvents();
    const int larga = cornice->width();
    finestre_prova::verifica_chiavi_fuori_vista(c<QListWidget>(*w, "List2"), 5);
    c<QPushButton>(*w, "command6")->click(); // by name
    QApplication::processEvents();
    finestre_prova::verifica_chiavi_fuori_vista(c<QListWidget>(*w, "List1"), 5);
    c<QRadioButton>(*w, "option12")->click(); // "Fornitori"
    c<QTabWidget>(*w, "TabPro1")->setCurrentIndex(1);
    QApplication::processEvents();
    finestre_prova::verifica_chiavi_fuori_vista(c<QListWidget>(*w, "List3"), 5);
    EXPECT_EQ(cornice->width(), larga);
    delete cornice;
    area.reset();

    // The circular letter's picker, a dialog of its own, likewise.
    VXWRITE scrittura;
    WRITE5 d(&scrittura);
    d.show();
    QApplication::processEvents();
    finestre_prova::verifica_chiavi_fuori_vista(c<QListWidget>(d, "List2"), 5);
    c<QPushButton>(d, "Command3")->click();
    QApplication::processEvents();
    finestre_prova::verifica_chiavi_fuori_vista(c<QListWidget>(d, "List1"), 5);
}

using FinestraAgenda = OfficeTest;

TEST_F(FinestraAgenda, GiorniNoteEScorrimento) {
    AGENDA w;
    auto* cal = c<QCalendarWidget>(w, "CSCalendar1");
    auto* nota = c<QTextEdit>(w, "RichTextBox1");
    auto* barra = c<QScrollBar>(w, "HPScroll");
    EXPECT_EQ(barra->minimum(), 34700);
    EXPECT_EQ(barra->maximum(), 55153);
    EXPECT_EQ(cal->firstDayOfWeek(), Qt::Sunday);

    cal->setSelectedDate(QDate(2007, 3, 5));
    EXPECT_EQ(w.giorno_corrente(), giorno_seriale(QDate(2007, 3, 5)));
    nota->setPlainText("Chiamare Rossi");
    cal->setSelectedDate(QDate(2007, 3, 6));
    EXPECT_TRUE(nota->toPlainText().isEmpty());
    // A day only looked at is not written.
    NotaAgenda n;
    EXPECT_FALSE(leggi_nota(giorno_seriale(QDate(2007, 3, 6)), nome_utente, n));
    cal->setSelectedDate(QDate(2007, 3, 5));
    EXPECT_EQ(nota->toPlainText(), "Chiamare Rossi");
    // A cleared note comes back.
    nota->clear();
    cal->setSelectedDate(QDate(2007, 3, 6));
    cal->setSelectedDate(QDate(2007, 3, 5));
    EXPECT_EQ(nota->toPlainText(), "Chiamare Rossi");

    // The scroll bar steps 30 days from its own value, not from the day chosen.
    const int prima = barra->value();
    barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(barra->value(), prima + 30);
    EXPECT_EQ(cal->selectedDate(), data_seriale(prima + 30));

    // Search: "rossi" finds "Rossi" from another day; nothing further gives "Fine ricerca".
    c<QLineEdit>(w, "text1")->setText("rossi");
    c<QToolButton>(w, "XPButton2013")->click();
    EXPECT_EQ(cal->selectedDate(), QDate(2007, 3, 5));
    EXPECT_EQ(nota->textCursor().selectedText(), "Rossi");
    c<QToolButton>(w, "XPButton2013")->click();
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().testo, "Fine ricerca");
    EXPECT_EQ(u.messaggi.back().titolo, "Agenda");
}

// Digits typed on the calendar open no day box of the calendar's own: the
// first Esc closes the window.
TEST_F(FinestraAgenda, EscChiudeAncheDopoCifreSulCalendario) {
    auto* w = new AGENDA;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::setActiveWindow(w);
    auto* giorni = c<QCalendarWidget>(*w, "CSCalendar1")->findChild<QAbstractItemView*>();
    ASSERT_NE(giorni, nullptr);
    giorni->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(giorni, "15");
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST_F(FinestraAgenda, StampaLaData) {
    AGENDA w;
    c<QCalendarWidget>(w, "CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    c<QToolButton>(w, "XPButton206")->click();
    ASSERT_EQ(u.pdf().size(), 1);
    EXPECT_TRUE(testo_pdf(u.pdf().front()).contains("Data: 05/03/2007"));
}

// The note prints with every paragraph's own alignment, font and colour, the
// first as the others: a centred line stands in the middle of the page's text
// (10 mm from the paper's edges on either side), a right-aligned one at its right.
TEST_F(FinestraAgenda, OgniParagrafoSiStampaConIlSuoAllineamento) {
    const double centro = (10 + 200) / 2.0 * 72 / 25.4, destra = 200 * 72 / 25.4;
    // Where a line's words stand on the printed page: their left and right edges, in points.
    const auto riga = [](const QString& bbox, const QString& prima, const QString& ultima) {
        const QRegularExpression parola(
            R"re(xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)<)re");
        double sinistra = -1, fine = -1;
        for (auto it = parola.globalMatch(bbox); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(3) == prima && sinistra < 0) sinistra = m.captured(1).toDouble();
            if (m.captured(3) == ultima && sinistra >= 0 && fine < 0) fine = m.captured(2).toDouble();
        }
        return std::make_pair(sinistra, fine);
    };
    const struct Caso {
        const char* nome;
        QString html;
    } casi[] = {
        {"un paragrafo centrato", "<p align=\"center\">Assemblea condominiale</p>"},
        {"due paragrafi centrati",
         "<p align=\"center\">Assemblea condominiale</p><p align=\"center\">Seconda convocazione</p>"},
        {"il primo con carattere e colore suoi",
         "<p align=\"center\"><span style=\"font-size:20pt; color:#ff0000\">Assemblea condominiale</span></p>"
         "<p align=\"right\">Seconda convocazione</p>"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        u.aperti_esterni.clear();
        AGENDA w;
        c<QCalendarWidget>(w, "CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
        c<QTextEdit>(w, "RichTextBox1")->setHtml(caso.html);
        c<QToolButton>(w, "XPButton206")->click();
        ASSERT_EQ(u.pdf().size(), 1);
        const QString bbox = testo_pdf(u.pdf().front(), 1, true);
        const auto [sinistra, fine] = riga(bbox, "Assemblea", "condominiale");
        ASSERT_GT(sinistra, 0) << bbox.toStdString();
        EXPECT_NEAR((sinistra + fine) / 2, centro, 2);
        if (!caso.html.contains("Seconda")) continue;
        const auto [s2, f2] = riga(bbox, "Seconda", "convocazione");
        if (caso.html.contains("right"))
            EXPECT_NEAR(f2, destra, 2);
        else
            EXPECT_NEAR((s2 + f2) / 2, centro, 2);
    }
    // The first paragraph's own size and colour: its words in red, taller than the second's.
    const QImage pagina = immagine_pdf(u.pdf().front(), 1, 72);
    int rossi = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            rossi += pagina.pixelColor(x, y).red() > 200 && pagina.pixelColor(x, y).green() < 80;
    EXPECT_GT(rossi, 100);
}

// A note of many lines, as it comes back from the file, prints each line once
// over as many pages as the lines fill, from the first page on, whether its
// lines are paragraphs or line breaks of one paragraph: none drawn again at a
// page's top or bottom.
TEST_F(FinestraAgenda, UnaNotaLungaStampaOgniRigaUnaVolta) {
    const auto riga = [](int i) { return QString("Riga %1 della nota").arg(i, 3, 10, QChar('0')); };
    QStringList righe;
    for (int i = 1; i <= 180; ++i)
        righe << riga(i);
    std::vector<int> pagine;
    for (const QChar a_capo : {QChar('\n'), QChar(QChar::LineSeparator)}) {
        SCOPED_TRACE(int(a_capo.unicode()));
        u.aperti_esterni.clear();
        AGENDA w;
        auto* cal = c<QCalendarWidget>(w, "CSCalendar1");
        auto* nota = c<QTextEdit>(w, "RichTextBox1");
        cal->setSelectedDate(QDate(2007, 3, 5));
        nota->setPlainText(righe.join(a_capo));
        cal->setSelectedDate(QDate(2007, 3, 6));
        cal->setSelectedDate(QDate(2007, 3, 5));
        ASSERT_EQ(nota->document()->blockCount(), a_capo == '\n' ? 180 : 1);
        c<QToolButton>(w, "XPButton206")->click();
        ASSERT_EQ(u.pdf().size(), 1);
        const QString pdf = u.pdf().front();
        const QString testo = testo_pdf(pdf);
        for (int i = 1; i <= 180; ++i)
            EXPECT_EQ(testo.count(riga(i)), 1) << riga(i).toStdString();
        EXPECT_TRUE(testo_pdf(pdf, 1).contains(riga(1)));
        pagine.push_back(QRegularExpression("Pages: +(\\d+)").match(info_pdf(pdf)).captured(1).toInt());
        // A full page ends 10 mm above the paper's edge, as far as its text
        // stands from the top and the sides.
        double fondo = 0;
        const QRegularExpression parola(R"re(yMax="([\d.]+)")re");
        for (auto it = parola.globalMatch(testo_pdf(pdf, 1, true)); it.hasNext();)
            fondo = std::max(fondo, it.next().captured(1).toDouble());
        const double carta = 297 * 72 / 25.4, margine = 10 * 72 / 25.4;
        EXPECT_LE(fondo, carta - margine);
        EXPECT_GT(fondo, carta - margine - 30);
    }
    EXPECT_EQ(pagine[0], pagine[1]);
    EXPECT_GE(pagine[0], 2);
}

// A note of many lines opens at its beginning, the caret before its first
// character, whatever place the day before was scrolled to.
TEST_F(FinestraAgenda, UnaNotaSiApreDalSuoInizio) {
    AGENDA w;
    w.resize(600, 300);
    w.show();
    QApplication::processEvents();
    auto* cal = c<QCalendarWidget>(w, "CSCalendar1");
    auto* nota = c<QTextEdit>(w, "RichTextBox1");
    QStringList righe;
    for (int i = 1; i <= 200; ++i)
        righe << "Riga " + QString::number(i);
    for (const QDate giorno : {QDate(2007, 3, 5), QDate(2007, 3, 6)}) {
        cal->setSelectedDate(giorno);
        nota->setPlainText(righe.join('\n'));
        nota->moveCursor(QTextCursor::End);
    }
    cal->setSelectedDate(QDate(2007, 3, 5));
    QApplication::processEvents();
    EXPECT_EQ(nota->textCursor().position(), 0);
    EXPECT_GT(nota->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(nota->verticalScrollBar()->value(), 0);
}

// A note found before the calendar's first day (day part 0) is shown read-only
// and never written under the day shown; a hit before the scroll bar's range
// keeps the calendar on the hit, and what is typed goes under that day.
TEST_F(FinestraAgenda, RisultatiFuoriDalCalendarioEDallaBarra) {
    AGENDA w;
    auto* cal = c<QCalendarWidget>(w, "CSCalendar1");
    auto* nota = c<QTextEdit>(w, "RichTextBox1");
    NotaAgenda n;
    n.testo = "antico Rossi";
    n.testo_rtf = "{\\rtf1 antico Rossi}";
    ASSERT_EQ(scrivi_nota(0, nome_utente, n), 0);
    n.testo = "anni novanta";
    n.testo_rtf = "{\\rtf1 anni novanta}";
    const int d1990 = giorno_seriale(QDate(1990, 6, 1));
    ASSERT_EQ(scrivi_nota(d1990, nome_utente, n), 0);

    cal->setSelectedDate(QDate(1980, 1, 1));
    c<QLineEdit>(w, "text1")->setText("antico");
    c<QToolButton>(w, "XPButton2013")->click();
    EXPECT_EQ(cal->selectedDate(), QDate(1980, 1, 1));
    EXPECT_EQ(nota->toPlainText(), "antico Rossi");
    EXPECT_TRUE(nota->isReadOnly());
    nota->setPlainText("cambiata");
    w.registragg();
    EXPECT_FALSE(leggi_nota(giorno_seriale(QDate(1980, 1, 1)), nome_utente, n));
    ASSERT_TRUE(leggi_nota(0, nome_utente, n));
    EXPECT_EQ(n.testo, "antico Rossi");

    c<QLineEdit>(w, "text1")->setText("novanta");
    c<QToolButton>(w, "XPButton2012")->click();
    EXPECT_EQ(cal->selectedDate(), QDate(1990, 6, 1));
    EXPECT_EQ(w.giorno_corrente(), d1990);
    EXPECT_FALSE(nota->isReadOnly());
    EXPECT_EQ(c<QScrollBar>(w, "HPScroll")->value(), 34700);
    nota->setPlainText("anni novanta, rivista");
    ASSERT_TRUE(w.registragg());
    ASSERT_TRUE(leggi_nota(d1990, nome_utente, n));
    EXPECT_EQ(n.testo, "anni novanta, rivista");
    EXPECT_TRUE(n.testo_rtf.startsWith("{\\rtf")) << n.testo_rtf.toStdString();
    EXPECT_FALSE(leggi_nota(34700, nome_utente, n));
}

// A note only looked at is never written back: closing the window leaves the
// newer text another workstation wrote meanwhile.
TEST_F(FinestraAgenda, UnaNotaSoloGuardataNonSiRiscrive) {
    const int giorno = giorno_seriale(QDate(2007, 3, 5));
    auto w = std::make_unique<AGENDA>();
    NotaAgenda n;
    n.testo = "prima";
    n.testo_rtf = "{\\rtf1 prima}";
    ASSERT_EQ(scrivi_nota(giorno, nome_utente, n), 0);
    c<QCalendarWidget>(*w, "CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    EXPECT_EQ(c<QTextEdit>(*w, "RichTextBox1")->toPlainText(), "prima");
    n.testo = "dopo, altrove";
    n.testo_rtf = "{\\rtf1 dopo, altrove}";
    ASSERT_EQ(scrivi_nota(giorno, nome_utente, n), 0);
    w->close();
    w.reset();
    apri_gg();
    ASSERT_TRUE(leggi_nota(giorno, nome_utente, n));
    EXPECT_EQ(n.testo, "dopo, altrove");
    chiudi_gg();
}

// "Font e colore" applies the dialog's values on OK only: a cancel leaves a
// selection of mixed formatting as it was.
TEST_F(FinestraAgenda, FontEColoreSoloConOK) {
    AGENDA w;
    auto* nota = c<QTextEdit>(w, "RichTextBox1");
    c<QCalendarWidget>(w, "CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    nota->setHtml("<b>grassetto</b> normale");
    nota->selectAll();
    auto scegli = [](int esito) {
        return [esito](QDialog& d) {
            auto* f = d.findChild<QFontDialog*>();
            EXPECT_TRUE(f);
            if (f) f->setCurrentFont(QFont("Liberation Serif", 20));
            return esito;
        };
    };
    auto grassetti = [&] {
        QTextCursor k(nota->document());
        k.setPosition(2);
        const bool primo = k.charFormat().fontWeight() == QFont::Bold;
        k.setPosition(14);
        return std::make_pair(primo, k.charFormat().fontWeight() == QFont::Bold);
    };
    u.su_modale = scegli(QDialog::Rejected);
    c<QToolButton>(w, "XPButton203")->click();
    EXPECT_EQ(u.modali.last(), "CommonDialog1");
    EXPECT_EQ(grassetti(), std::make_pair(true, false));
    QTextCursor k(nota->document());
    k.setPosition(14);
    EXPECT_NE(k.charFormat().font().pointSize(), 20);
    u.su_modale = scegli(QDialog::Accepted);
    c<QToolButton>(w, "XPButton203")->click();
    k.setPosition(14);
    EXPECT_EQ(k.charFormat().font().pointSize(), 20);
    EXPECT_EQ(k.charFormat().font().family(), "Liberation Serif");
}

// "Font e colore" changes what the user chose in the dialog, character by
// character, and nothing else: the style the dialog brings with a family
// (its first, when the family lacks the one shown) is not chosen, and a word
// of another style or colour keeps its own.
TEST_F(FinestraAgenda, FontEColoreCambiaSoloCioCheSiSceglie) {
    // The row of the dialog's lists that reads `voce` made current, as a click makes it.
    const auto clic = [](QFontDialog* f, const QString& voce) {
        for (QListView* l : f->findChildren<QListView*>())
            for (int r = 0; r < l->model()->rowCount(); ++r)
                if (l->model()->index(r, 0).data().toString() == voce) {
                    l->setCurrentIndex(l->model()->index(r, 0));
                    return true;
                }
        return false;
    };
    const QColor rosso(255, 0, 0), blu(0, 0, 255);
    const struct Caso {
        const char* nome;
        std::function<bool(QDialog&)> scelta;
        const char* famiglia;
        double dimensione;
        bool grassetto;    // every word
        bool corsivo_due;  // "due", in italics
        bool sottolineato; // every word
        QColor colore_tre; // "tre", in red; the others black
    } casi[] = {
        // One change of the dialog, as a click on a family gives it.
        {"famiglia e dimensione",
         [](QDialog& d) {
             d.findChild<QFontDialog*>()->setCurrentFont(QFont("Liberation Serif", 14, QFont::Bold, true));
             return true;
         },
         "Liberation Serif", 14, false, true, false, rosso},
        {"uno stile", [&](QDialog& d) { return clic(d.findChild<QFontDialog*>(), "Bold"); },
         "Liberation Sans", 10, true, false, false, rosso},
        {"sottolineato",
         [](QDialog& d) {
             for (QCheckBox* b : d.findChildren<QCheckBox*>())
                 if (!b->isChecked() && b->text().remove('&') == QFontDialog::tr("Underline").remove('&'))
                     b->click();
             return d.findChild<QFontDialog*>()->currentFont().underline();
         },
         "Liberation Sans", 10, false, true, true, rosso},
        {"colore",
         [](QDialog& d) {
             d.findChild<QPushButton*>("coloreButton")->click();
             return true;
         },
         "Liberation Sans", 10, false, true, false, blu},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        AGENDA w;
        auto* nota = c<QTextEdit>(w, "RichTextBox1");
        c<QCalendarWidget>(w, "CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
        nota->setHtml("<span style=\"font-family:'Liberation Sans'; font-size:10pt\">uno <i>due</i> "
                      "<span style=\"color:#ff0000\">tre</span></span>");
        nota->selectAll();
        bool scelto = false;
        u.su_modale = [&](QDialog& d) {
            if (auto* colori = qobject_cast<QColorDialog*>(&d)) {
                colori->setCurrentColor(blu);
                return int(QDialog::Accepted);
            }
            auto* f = d.findChild<QFontDialog*>();
            EXPECT_TRUE(f && f->currentFont().family() == "Liberation Sans" &&
                        f->currentFont().pointSize() == 10);
            scelto = f && caso.scelta(d);
            return int(scelto ? QDialog::Accepted : QDialog::Rejected);
        };
        c<QToolButton>(w, "XPButton203")->click();
        ASSERT_TRUE(scelto);
        // On screen and as written to the file, read back.
        ASSERT_TRUE(w.registragg());
        NotaAgenda n;
        ASSERT_TRUE(leggi_nota(giorno_seriale(QDate(2007, 3, 5)), nome_utente, n));
        QTextDocument letta;
        ASSERT_TRUE(rtf_in_documento(n.testo_rtf.toLatin1(), letta));
        for (QTextDocument* d : {nota->document(), &letta})
            for (int pos : {2, 6, 10}) { // in "uno", "due", "tre"
                QTextCursor k(d);
                k.setPosition(pos);
                const QFont f = k.charFormat().font();
                EXPECT_EQ(f.family(), caso.famiglia) << pos;
                EXPECT_EQ(f.pointSizeF(), caso.dimensione) << pos;
                EXPECT_EQ(f.bold(), caso.grassetto) << pos;
                EXPECT_EQ(f.italic(), pos == 6 && caso.corsivo_due) << pos;
                EXPECT_EQ(f.underline(), caso.sottolineato) << pos;
                const QColor colore = k.charFormat().foreground().color();
                const QColor atteso =
                    pos == 10 || caso.colore_tre == blu ? caso.colore_tre : QColor(Qt::black);
                EXPECT_EQ(colore.name().toStdString(), atteso.name().toStdString()) << pos;
            }
    }
}

// A family whose first style is slanted ("DejaVu Sans": "Oblique" before
// "Book"), chosen with a click while the note's upright text is selected:
// the dialog shows the family's upright style, and what it shows is applied.
TEST_F(FinestraAgenda, FontEColoreApplicaLoStileCheMostra) {
    QString famiglia;
    for (const QString& f : QFontDatabase::families()) {
        const QStringList stili = QFontDatabase::styles(f);
        if (stili.size() > 1 && QFontDatabase::italic(f, stili.first()) &&
            std::any_of(stili.begin(), stili.end(), [&](const QString& s) {
                return !QFontDatabase::italic(f, s) && QFontDatabase::weight(f, s) == QFont::Normal;
            })) {
            famiglia = f;
            break;
        }
    }
    if (famiglia.isEmpty()) GTEST_SKIP() << "no family whose first style is slanted";
    AGENDA w;
    auto* nota = c<QTextEdit>(w, "RichTextBox1");
    c<QCalendarWidget>(w, "CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    nota->setHtml("<span style=\"font-family:'Liberation Sans'; font-size:10pt\">uno due</span>");
    nota->selectAll();
    QFont mostrato;
    QString stile;
    u.su_modale = [&](QDialog& d) {
        auto* f = d.findChild<QFontDialog*>();
        for (QListView* l : f->findChildren<QListView*>())
            for (int r = 0; r < l->model()->rowCount(); ++r)
                if (l->model()->index(r, 0).data().toString() == famiglia)
                    l->setCurrentIndex(l->model()->index(r, 0));
        mostrato = f->currentFont();
        for (QListView* l : f->findChildren<QListView*>())
            if (l->model()->rowCount() > 0 &&
                QFontDatabase::styles(famiglia).contains(l->currentIndex().data().toString()))
                stile = l->currentIndex().data().toString();
        return int(QDialog::Accepted);
    };
    c<QToolButton>(w, "XPButton203")->click();
    ASSERT_EQ(mostrato.family(), famiglia);
    EXPECT_FALSE(stile.isEmpty());
    EXPECT_FALSE(QFontDatabase::italic(famiglia, stile)) << stile.toStdString();
    EXPECT_FALSE(mostrato.italic());
    QTextCursor k(nota->document());
    k.setPosition(2);
    const QFont applicato = k.charFormat().font();
    EXPECT_EQ(applicato.family(), famiglia);
    EXPECT_EQ(applicato.italic(), mostrato.italic());
    EXPECT_EQ(applicato.weight(), mostrato.weight());
}

// A message box as a real modal one treats the focus: it takes it from the
// window while it stands and gives it back to the control that had it.
class UtenteBoxConFuoco : public UtenteOffice {
public:
    int messaggio(const QString& testo, int stile, const QString& titolo) override {
        QWidget* finestra = QApplication::activeWindow();
        QWidget* prima = QApplication::focusWidget();
        QDialog box;
        auto* pulsante = new QPushButton("OK", &box);
        box.show();
        QApplication::setActiveWindow(&box);
        pulsante->setFocus();
        QApplication::processEvents();
        const int r = UtenteOffice::messaggio(testo, stile, titolo);
        box.hide();
        if (finestra) QApplication::setActiveWindow(finestra);
        if (prima) prima->setFocus();
        QApplication::processEvents();
        return r;
    }
};

// Without gg no write of the note lands. The failure is said once, with the
// error boxes of one failed write, at the first write that follows a pause
// of the typing (a box under the fingers would take the keys), though each
// box takes the focus from the note and gives it back; the note keeps every
// key typed, and later writes, a change of format and leaving the note for
// another field say nothing more. Closing asks whether to let the note go:
// "NO" keeps the window with the note, "SI" closes it.
TEST_F(FinestraAgenda, UnaScritturaFallitaSiMostraUnaVoltaPerModifica) {
    ASSERT_TRUE(QFile::remove(cartella_dati + "gg.ISD"));
    UtenteBoxConFuoco box;
    auto* w = new AGENDA;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    const QStringList apertura = box.testi();
    ASSERT_EQ(apertura.size(), 2) << apertura.join('|').toStdString();
    EXPECT_TRUE(apertura[1].endsWith("Posizione:  1291")) << apertura[1].toStdString();
    w->show();
    QApplication::setActiveWindow(w);
    auto* nota = c<QTextEdit>(*w, "RichTextBox1");
    nota->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), nota);

    const QString scrittura = QString("Errore:  13") + QChar(13) + "Operazione: registrazione dati" +
                              QChar(13) + "Archivio: agenda" + QChar(13) + "Posizione:  1289";
    const std::string una_scrittura = QStringList{"ERRORE DOS", scrittura}.join('|').toStdString();
    auto mostrati = [&box] { return box.testi().join('|').toStdString(); };
    box.messaggi.clear();
    QTest::keyClicks(nota, "a");
    EXPECT_FALSE(w->registragg()); // keys typed since the last write: not said yet
    EXPECT_EQ(mostrati(), "");
    EXPECT_FALSE(w->registragg()); // a pause: said
    EXPECT_EQ(mostrati(), una_scrittura);
    EXPECT_EQ(QApplication::focusWidget(), nota);
    box.messaggi.clear();
    QTest::keyClicks(nota, "b");
    EXPECT_FALSE(w->registragg());
    EXPECT_FALSE(w->registragg());
    EXPECT_EQ(nota->toPlainText(), "ab");
    c<QToolButton>(*w, "XPButton202")->click();
    EXPECT_FALSE(w->registragg());
    auto* ricerca = c<QLineEdit>(*w, "text1");
    ricerca->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), ricerca);
    EXPECT_EQ(mostrati(), "");
    EXPECT_TRUE(w->da_registrare());

    const QString domanda = "La nota del " + QDate::currentDate().toString("dd/MM/yyyy") +
                            " non è stata registrata: l'archivio dell'agenda non è aperto. Lasciarla "
                            "senza registrarla?";
    box.risposte = {7};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(box.testi(), QStringList{domanda});
    EXPECT_EQ(box.messaggi.back().stile, 292);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(nota->toPlainText(), "ab");
    box.messaggi.clear();
    box.risposte = {6};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(box.testi(), QStringList{domanda});
    delete w;
}

} // namespace test_finestre_etichette
