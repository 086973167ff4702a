// Every grid of the program that takes typing, in its window opened as the
// menu opens it and with rows in it: Tab, Shift+Tab and the arrows never leave
// the current cell on a cell that takes no typing (a row's number, a locked
// column), but where the window lets it stand there (the table values' frozen
// columns), and every cell that takes typing is a Tab stop. A grid of a window
// that the table leaves out fails.

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "finestre.h"
#include "finestre_prova.h"
#include "fuoco_finestra.h"
#include "tabelle_prova.h"

namespace test_griglie_cpp {

using finestre_prova::controllo;

// A supercondominium of three buildings chosen in a registry window: its
// building list gets three rows.
void tre_edifici(QWidget* w) {
    controllo<QAbstractButton>(w, "Option2")->click();
    auto* numero = controllo<QLineEdit>(w, "text10");
    numero->setFocus(Qt::TabFocusReason);
    numero->setText("3");
    QApplication::processEvents();
    controllo(w, "text1")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The first building chosen: its units fill the grid.
void primo_edificio(QWidget* w) {
    auto* edifici = controllo<QComboBox>(w, "combo1");
    edifici->setCurrentIndex(0);
    emit edifici->activated(0);
    QApplication::processEvents();
}

// The meter item chosen: the current readings take typing.
void voce_contatore(QWidget* w) {
    auto* voce = controllo<QComboBox>(w, "combo1");
    const int i = voce->findText("Acqua fredda");
    ASSERT_GE(i, 0);
    voce->setCurrentIndex(i);
    emit voce->activated(i);
    QApplication::processEvents();
}

struct Griglia {
    const char* chiave;  // the menu key of the window
    const char* griglia; // the grid's name: its view, or the widget holding its views
    // Brings rows into the grid as the user would; nothing when it opens with them.
    void (*prepara)(QWidget*) = nullptr;
    // A cell taking no typing where the current cell may stand; none without it.
    bool (*sosta)(const QModelIndex&) = nullptr;
    // The view whose cells take typing, in a grid of two panes.
    const char* vista = nullptr;
};

const std::vector<Griglia>& griglie() {
    static const std::vector<Griglia> g = {
        {"a2", "TDBGrid1", tre_edifici},    // APRICONDO: the buildings
        {"b2", "TDBGrid1", tre_edifici},    // VARCONDO: the buildings
        {"b4", "TDBGrid1", primo_edificio}, // REGEDIF: the units
        // REGVAL and REGTED: the units' values and the buildings' weights, their
        // identifying columns frozen in a pane of their own and Tab stops too.
        {"c5", "TDBGrid1", primo_edificio, [](const QModelIndex& i) { return i.column() < 5; },
         "riquadroDestro"},
        {"c4", "TDBGrid1", nullptr, [](const QModelIndex& i) { return i.column() < 1; }, "riquadroDestro"},
        {"aj5", "TDBGrid1", voce_contatore}, // REGCONT: the readings
        {"aj6", "TDBGrid1"},                 // REGCONT5: the readings
    };
    return g;
}

bool nella_griglia(QWidget* g) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == g || g->isAncestorOf(f));
}

void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
    QApplication::processEvents();
}

bool digitabile(const QModelIndex& i) {
    return i.flags() & Qt::ItemIsEditable;
}

// The cells that take typing, in the order Tab visits them.
std::vector<QModelIndex> celle_digitabili(QTableView* g) {
    std::vector<QModelIndex> celle;
    const QAbstractItemModel* m = g->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!g->isColumnHidden(c) && digitabile(m->index(r, c))) celle.push_back(m->index(r, c));
    return celle;
}

} // namespace test_griglie_cpp

using namespace test_griglie_cpp;

// A supercondominium of two buildings of two units, with tables and items.
DatiTabelleProva due_edifici() {
    DatiTabelleProva d;
    d.condominio = supercondominio({2, 2});
    return d;
}

TEST(Griglie, NessunaSostaSuCelleSenzaDigitazione) {
    UtenteDiProva u;
    TabelleProva t(due_edifici());
    for (const Griglia& caso : griglie()) {
        SCOPED_TRACE(std::string(caso.chiave) + " " + caso.griglia);
        std::unique_ptr<QWidget> w(finestre_registrate().at(caso.chiave)(nullptr));
        // Shown as the dispatcher shows its windows, function windows and dialogs alike.
        fuoco_all_apertura(w.get());
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        if (caso.prepara) caso.prepara(w.get());
        QWidget* griglia = controllo(w.get(), caso.griglia);
        auto* g = controllo<QTableView>(w.get(), caso.vista ? caso.vista : caso.griglia);
        ASSERT_TRUE(griglia && g);
        const auto celle = celle_digitabili(g);
        ASSERT_GE(celle.size(), 2u);
        // Enough keys to cross every cell of the grid, and one more to leave it.
        const std::size_t passi = std::size_t(g->model()->rowCount() * g->model()->columnCount() + 1);
        auto ferma_bene = [&](const char* come) {
            const QModelIndex i = g->currentIndex();
            EXPECT_TRUE(digitabile(i) || (caso.sosta && caso.sosta(i)))
                << come << " " << i.row() << "," << i.column();
        };

        // Tab from the first cell that takes typing to past the last one.
        g->setFocus(Qt::TabFocusReason);
        g->setCurrentIndex(celle.front());
        std::set<std::pair<int, int>> visitate;
        for (std::size_t passo = 0; passo < passi && nella_griglia(griglia); ++passo) {
            ferma_bene("Tab");
            visitate.insert({g->currentIndex().row(), g->currentIndex().column()});
            tasto(Qt::Key_Tab);
        }
        EXPECT_FALSE(nella_griglia(griglia));
        for (const QModelIndex& i : celle)
            EXPECT_TRUE(visitate.count({i.row(), i.column()}))
                << "Tab skips " << i.row() << "," << i.column();

        // Shift+Tab back from the last one to before the first.
        g->setFocus(Qt::BacktabFocusReason);
        g->setCurrentIndex(celle.back());
        for (std::size_t passo = 0; passo < passi && nella_griglia(griglia); ++passo) {
            ferma_bene("Shift+Tab");
            tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        }
        EXPECT_FALSE(nella_griglia(griglia));

        // The arrows, around the grid from its first cell that takes typing.
        g->setFocus(Qt::TabFocusReason);
        g->setCurrentIndex(celle.front());
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down,
                          Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up}) {
            // An editor open on the cell keeps Left and Right: the grid hears them from itself.
            if (QApplication::focusWidget() != g) g->setFocus(Qt::OtherFocusReason);
            tasto(k);
            ferma_bene("arrow");
        }
        w->hide();
    }
}

// No grid that takes typing is missing from the table above.
TEST(Griglie, OgniGrigliaDigitabileENellaTabella) {
    UtenteDiProva u;
    TabelleProva t(due_edifici());
    std::set<std::pair<QString, QString>> in_tabella;
    for (const Griglia& g : griglie())
        in_tabella.insert({g.chiave, g.vista ? g.vista : g.griglia});
    for (const auto& [chiave, crea] : finestre_registrate()) {
        if (!crea) continue;
        std::unique_ptr<QWidget> w(crea(nullptr));
        if (!w) continue;
        for (QTableView* g : w->findChildren<QTableView*>()) {
            if (g->editTriggers() == QAbstractItemView::NoEditTriggers || g->focusPolicy() == Qt::NoFocus)
                continue;
            // The toolkit's calendar is no grid of the program: its days take no typing.
            if (qobject_cast<QCalendarWidget*>(g->parentWidget())) continue;
            EXPECT_TRUE(in_tabella.count({chiave, g->objectName()}))
                << chiave.toStdString() << " " << g->objectName().toStdString();
        }
        w->hide();
    }
}
