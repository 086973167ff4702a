#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "finestra.h"
#include "utente.h"

namespace test_scelta_completata_cpp {

// A window prepared as every window is, shown and active: an editable list of
// suppliers completing as one types, a drop-down list of names, and a field.
struct Finestra {
    // Before the window: its lists may still signal while it is destroyed.
    std::vector<int> scelte_fornitori, scelte_nomi; // every `activated`, in order
    QWidget w;
    QComboBox* fornitori;
    QComboBox* nomi;
    QLineEdit* altro;
    Finestra() {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(fornitori = new QComboBox);
        l->addWidget(nomi = new QComboBox);
        l->addWidget(altro = new QLineEdit);
        fornitori->setEditable(true);
        fornitori->setInsertPolicy(QComboBox::NoInsert);
        fornitori->completer()->setCompletionMode(QCompleter::InlineCompletion);
        fornitori->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        fornitori->addItems({"ACQUA SPA", "EDILE SNC", "IDRAULICA SRL", "IDRO BETA", "ZETA"});
        fornitori->setCurrentIndex(-1);
        nomi->addItems({"BIANCHI ANNA", "ROSSI ANNA", "ROSSI GIANNI", "ROSSI MARIO", "ROSSINI LUCA"});
        nomi->setCurrentIndex(-1);
        QObject::connect(fornitori, &QComboBox::activated, [this](int i) { scelte_fornitori.push_back(i); });
        QObject::connect(nomi, &QComboBox::activated, [this](int i) { scelte_nomi.push_back(i); });
        prepara_finestra(&w);
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    void entra(QWidget* c) {
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

class SceltaCompletata : public ::testing::Test {
protected:
    // A slow machine's keys still make one search.
    SceltaCompletata() : intervallo_(QApplication::keyboardInputInterval()) {
        QApplication::setKeyboardInputInterval(5000);
    }
    ~SceltaCompletata() override { QApplication::setKeyboardInputInterval(intervallo_); }
    UtenteDiProva u;
    int intervallo_;
};

// What is typed makes the entry it completes to the current one, in the
// entry's spelling; the arrow keys move on from that entry.
TEST_F(SceltaCompletata, IlCompletamentoSceglieLaVoceEDaLiSiMuovonoLeFrecce) {
    struct Caso {
        const char* scelta_prima; // the entry current before typing ("" none)
        const char* digitato;
        const char* completato;
        Qt::Key tasto;
        const char* dopo_il_tasto;
    } casi[] = {
        {"", "IDRA", "IDRAULICA SRL", Qt::Key_Down, "IDRO BETA"},
        {"", "idra", "IDRAULICA SRL", Qt::Key_Down, "IDRO BETA"},
        {"ACQUA SPA", "ze", "ZETA", Qt::Key_Up, "IDRO BETA"},
        {"ZETA", "EDILE SNC", "EDILE SNC", Qt::Key_Down, "IDRAULICA SRL"},
        {"", "IDRO", "IDRO BETA", Qt::Key_Up, "IDRAULICA SRL"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        Finestra f;
        f.fornitori->setCurrentIndex(f.fornitori->findText(c.scelta_prima));
        f.entra(f.fornitori);
        f.fornitori->lineEdit()->selectAll();
        QTest::keyClicks(f.fornitori, c.digitato);
        EXPECT_EQ(f.fornitori->currentText(), c.completato);
        EXPECT_EQ(f.fornitori->currentIndex(), f.fornitori->findText(c.completato));
        QTest::keyClick(f.fornitori, c.tasto);
        EXPECT_EQ(f.fornitori->currentText(), c.dopo_il_tasto);
        EXPECT_EQ(f.fornitori->currentIndex(), f.fornitori->findText(c.dopo_il_tasto));
    }
}

// The completed tail stays selected: typing on replaces it and completes again.
TEST_F(SceltaCompletata, SiContinuaADigitareSopraIlCompletamento) {
    Finestra f;
    f.entra(f.fornitori);
    QTest::keyClicks(f.fornitori, "id");
    EXPECT_EQ(f.fornitori->currentText(), "IDRAULICA SRL");
    EXPECT_EQ(f.fornitori->lineEdit()->selectedText(), "RAULICA SRL");
    QTest::keyClicks(f.fornitori, "ro");
    EXPECT_EQ(f.fornitori->currentText(), "IDRO BETA");
    EXPECT_EQ(f.fornitori->currentIndex(), 3);
    EXPECT_EQ(f.fornitori->lineEdit()->selectedText(), " BETA");
}

// The window hears of a typed choice once, when the list is left, as it would
// of a choice from the list; leaving without typing tells nothing.
TEST_F(SceltaCompletata, LasciandoLaListaLaSceltaEDettaUnaVolta) {
    for (const bool con_invio : {false, true}) {
        SCOPED_TRACE(con_invio ? "Invio" : "Tab");
        Finestra f;
        f.entra(f.fornitori);
        QTest::keyClicks(f.fornitori, "EDI");
        EXPECT_TRUE(f.scelte_fornitori.empty());
        if (con_invio) QTest::keyClick(f.fornitori, Qt::Key_Return);
        f.entra(f.altro);
        EXPECT_EQ(f.scelte_fornitori, std::vector<int>{1});
        f.entra(f.fornitori);
        f.entra(f.altro);
        EXPECT_EQ(f.scelte_fornitori, std::vector<int>{1});
    }
}

// In a drop-down list a blank goes on with the name being typed; a blank
// typed first still opens the list.
TEST_F(SceltaCompletata, UnoSpazioProsegueLaRicercaNellElenco) {
    Finestra f;
    f.entra(f.nomi);
    QTest::keyClicks(f.nomi, "ROSSI MARIO");
    EXPECT_EQ(f.nomi->currentText(), "ROSSI MARIO");
    ASSERT_FALSE(f.scelte_nomi.empty());
    EXPECT_EQ(f.scelte_nomi.back(), 3);
    EXPECT_FALSE(f.nomi->view()->isVisible());

    Finestra g;
    g.entra(g.nomi);
    QTest::keyClick(g.nomi, Qt::Key_Space);
    EXPECT_TRUE(g.nomi->view()->isVisible());
    g.nomi->hidePopup();
}

} // namespace test_scelta_completata_cpp
