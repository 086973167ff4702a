// The label window and the agenda driven through their named controls.

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

#include "AGENDA.h"
#include "ETIC.h"
#include "agenda.h"
#include "archivi.h"
#include "campo_importo.h"
#include "contesto.h"
#include "prova_office.h"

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
    struct Caso {
        const char* campo;
        const char* valore;
        const char* messaggio;
    } casi[] = {{nullptr, nullptr, "Non è stato inserita l'altezza del foglio personalizzato"},
                {"text25", "300", "Non è stato inserito il numero di colonne"},
                {"text1", "3", "Non è stato inserito il numero di righe"}};
    for (const Caso& k : casi) {
        if (k.campo) c<campo_importo>(w, k.campo)->setText(k.valore);
        c<QPushButton>(w, "command4")->click();
        ASSERT_FALSE(u.messaggi.empty());
        EXPECT_EQ(u.messaggi.back().testo, k.messaggio);
        EXPECT_EQ(u.messaggi.back().stile, 48);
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

TEST_F(FinestraAgenda, StampaLaData) {
    AGENDA w;
    c<QCalendarWidget>(w, "CSCalendar1")->setSelectedDate(QDate(2007, 3, 5));
    c<QToolButton>(w, "XPButton206")->click();
    ASSERT_EQ(u.pdf().size(), 1);
    EXPECT_TRUE(testo_pdf(u.pdf().front()).contains("Data: 05/03/2007"));
}

} // namespace test_finestre_etichette
