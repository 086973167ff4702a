/*
 * Checks who gets an Alt+letter when a window inside a main window and the menu bar above it could
 * both answer. Each test builds the same main window, on which precedenza_tasti_finestre has been
 * called, and sends the key to a widget expected to hold the focus. The outcome is read from three
 * places: the click counter, the focused widget and, where a menu is concerned, its aboutToShow
 * signal.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "tasti_finestre.h"

namespace {

// A main window with two menus and, inside it, a window whose keys meet theirs.
struct PrincipaleProva {
    QMainWindow principale;
    QMenu* archivi;
    QMenu* condominio;
    // Declared ahead of the controls because members initialise in declaration order and each
    // control takes it as parent.
    QWidget* finestra = new QWidget;
    QLineEdit* campo = new QLineEdit(finestra);
    QLineEdit* nome = new QLineEdit(finestra);
    QPushButton* registra = new QPushButton("&Registra", finestra);
    QPushButton* inserisci = new QPushButton("&Inserisci", finestra);
    QPushButton* richiama = new QPushButton("R&ichiama", finestra);
    QTabWidget* schede = new QTabWidget(finestra);
    // One counter for all three buttons, so 0 proves that none was clicked.
    int premuto = 0;

    PrincipaleProva() {
        // Alt+R also belongs to "&Registra" in the window, while Alt+C of the next menu is used by
        // nothing there.
        archivi = principale.menuBar()->addMenu("A&rchivi");
        archivi->addAction("&Scelta condominio");
        condominio = principale.menuBar()->addMenu("&Condominio");
        condominio->addAction("&Visualizzazione");
        auto* area = new QMdiArea;
        principale.setCentralWidget(area);
        auto* etichetta = new QLabel("&Nome", finestra);
        etichetta->setBuddy(nome);
        schede->addTab(new QWidget, "&Dati");
        schede->addTab(new QWidget, "&Movimenti");
        QObject::connect(registra, &QPushButton::clicked, [this] { ++premuto; });
        QObject::connect(inserisci, &QPushButton::clicked, [this] { ++premuto; });
        QObject::connect(richiama, &QPushButton::clicked, [this] { ++premuto; });
        // addSubWindow reparents the window, so destroying the main window also deletes it and its
        // controls.
        area->addSubWindow(finestra)->show();
        precedenza_tasti_finestre(&principale);
        principale.resize(800, 600);
        principale.show();
        principale.activateWindow();
        // Without an active window focusWidget() may be null, and the tests would have nothing to
        // send their keys to.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&principale));
        campo->setFocus();
        QApplication::processEvents();
    }
};

TEST(TastiFinestre, TheWindowsAccessKeyComesBeforeTheMenuBars) {
    PrincipaleProva p;
    QSignalSpy menu(p.archivi, &QMenu::aboutToShow);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(p.premuto, 1);
    EXPECT_EQ(QApplication::focusWidget(), p.registra);
    EXPECT_EQ(menu.count(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(TastiFinestre, LabelsTabsAndSharedKeysMoveTheFocusWithoutPressing) {
    PrincipaleProva p;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), p.nome);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(p.schede->currentIndex(), 1);
    // Two buttons share Alt+I: each press moves to the next, none is pressed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), p.inserisci);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), p.richiama);
    // The third press wraps round from the last button to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), p.inserisci);
    EXPECT_EQ(p.premuto, 0);
}

TEST(TastiFinestre, AKeyTheWindowDoesNotUseStillOpensItsMenu) {
    PrincipaleProva p;
    QSignalSpy menu(p.condominio, &QMenu::aboutToShow);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(menu.count(), 1);
    EXPECT_EQ(p.premuto, 0);
    // An open menu is a popup that would take the input, so it is closed before the fixture goes.
    if (QWidget* m = QApplication::activePopupWidget()) m->close();
}

TEST(TastiFinestre, AFieldRefusingToBeLeftDropsThePress) {
    PrincipaleProva p;
    // The field's leaving check refuses and takes the focus back, as a message box would.
    struct Rifiuto : QObject {
        QLineEdit* campo;
        // The focus is given back through a queued call, once the change in progress is over;
        // returning false lets the field still handle its own FocusOut.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusOut)
                QMetaObject::invokeMethod(campo, [c = campo] { c->setFocus(); }, Qt::QueuedConnection);
            return false;
        }
    } rifiuto;
    rifiuto.campo = p.campo;
    p.campo->installEventFilter(&rifiuto);
    // The same key gives one click in the first test; here the field regains the focus and the
    // count stays 0.
    QTest::keyClick(p.campo, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(p.premuto, 0);
    EXPECT_EQ(QApplication::focusWidget(), p.campo);
    p.campo->removeEventFilter(&rifiuto);
}

} // namespace
