// Every grid of the program that takes typing, in its window opened as the
// menu opens it and with rows in it: Tab, Shift+Tab and the arrows never leave
// the current cell on a cell that takes no typing (a row's number, a locked
// column), but where the window lets it stand there (the table values' frozen
// columns), and every cell that takes typing is a Tab stop; Tab's arrival, F2,
// Return and a typed key open a cell's editor as the grids' table says; a
// paste into a cell's editor puts in only what typing could. A grid of a
// window that the table leaves out fails, and so does a window that cannot
// be made.

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>

#include "Foglio.h"
#include "contesto.h"
#include "editori_griglia.h"
#include "finestre.h"
#include "finestre_prova.h"
#include "finestre_shell.h"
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

// The meter item chosen: the current readings take typing. The date, today's
// when the window opens, is one of the management year: leaving it refuses nothing.
void voce_contatore(QWidget* w) {
    controllo<QLineEdit>(w, "text1")->setText("15/03/" + inizio_gestione.left(4));
    auto* voce = controllo<QComboBox>(w, "combo1");
    const int i = voce->findText("Acqua fredda");
    ASSERT_GE(i, 0);
    voce->setCurrentIndex(i);
    emit voce->activated(i);
    QApplication::processEvents();
}

// A paste into a column's cell: `rifiutato` is refused whole, `ammesso` goes in.
struct Incollato {
    int colonna;
    QString rifiutato;
    QString ammesso;
};

struct Griglia {
    const char* chiave;  // the menu key of the window
    const char* griglia; // the grid's name: its view, or the widget holding its views
    // Brings rows into the grid as the user would; nothing when it opens with them.
    void (*prepara)(QWidget*) = nullptr;
    // A cell taking no typing where the current cell may stand; none without it.
    bool (*sosta)(const QModelIndex&) = nullptr;
    // The view whose cells take typing, in a grid of two panes.
    const char* vista = nullptr;
    // What opens the editors of its columns, and the columns opened by no key.
    Aperture aperture = APERTURA_CONVENZIONE;
    std::set<int> senza_tasti = {};
    std::vector<Incollato> incollati = {};
    // Only its first columns are walked: Tab through every cell is for grids
    // with cells that take no typing.
    int colonne = 0;
};

const std::vector<Griglia>& griglie() {
    static const QString venti(20, 'A'), quindici(15, 'B');
    static const std::vector<Griglia> g = {
        // APRICONDO, VARCONDO: the buildings' names and unit counts.
        {"a2",
         "TDBGrid1",
         tre_edifici,
         nullptr,
         nullptr,
         APERTURA_CONVENZIONE,
         {},
         {{1, venti + "A", venti}, {2, "1a", "12"}, {2, "1234", "123"}}},
        {"b2", "TDBGrid1", tre_edifici, nullptr, nullptr, APERTURA_CONVENZIONE, {}, {{2, "-1", "1"}}},
        // REGEDIF: the units; description, owner and tenant open into their drop-downs.
        {"b4",
         "TDBGrid1",
         primo_edificio,
         nullptr,
         nullptr,
         APERTURA_CONVENZIONE,
         {},
         {{1, quindici + "B", quindici},
          {2, "SCALAB", "SCALA"},
          {4, "123456789", "12345678"},
          {6, venti + "A", venti},
          {7, "1a", "12"},
          {7, "1234", "123"}}},
        // REGVAL and REGTED: the units' values and the buildings' weights, their
        // identifying columns frozen in a pane of their own and Tab stops too.
        {"c5",
         "TDBGrid1",
         primo_edificio,
         [](const QModelIndex& i) { return i.column() < 5; },
         "riquadroDestro",
         APERTURA_CONVENZIONE,
         {},
         {{5, "1.5", "1,5"}, {5, "1,2,3", "12,3"}, {5, "1234567890", "123456789"}}},
        {"c4",
         "TDBGrid1",
         nullptr,
         [](const QModelIndex& i) { return i.column() < 1; },
         "riquadroDestro",
         APERTURA_CONVENZIONE,
         {},
         {{1, "-3", "3"}}},
        // REGCONT and REGCONT5: the readings.
        {"aj5", "TDBGrid1", voce_contatore, nullptr, nullptr, APERTURA_CONVENZIONE, {}, {{7, "12,5", "125"}}},
        {"aj6", "TDBGrid1", nullptr, nullptr, nullptr, APERTURA_CONVENZIONE, {}, {{7, "1 2", "12"}}},
        // The spreadsheet: typing and F2 open a cell, Tab and Return move on.
        {"v4", "F1Book1", nullptr, nullptr, nullptr, Apertura::Digitazione | Apertura::F2, {}, {}, 3},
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

// Every window of the program in one known state, whatever ran before in the
// same program: the shell's own windows registered, no spreadsheet window
// left by another test, and the spreadsheet made as a window of its own.
class FinestreNote {
public:
    FinestreNote() : ospita_(std::exchange(ospita_finestra_funzione, nullptr)) {
        registra_finestre_shell();
        if (Foglio* f = foglio_aperto()) delete f->contenitore();
    }
    ~FinestreNote() {
        if (Foglio* f = foglio_aperto()) delete f->contenitore();
        ospita_finestra_funzione = ospita_;
    }

    // The window of a menu key, shown as the dispatcher shows its windows,
    // function windows and dialogs alike.
    static std::unique_ptr<QWidget> mostra(const char* chiave) {
        auto it = finestre_registrate().find(chiave);
        if (it == finestre_registrate().end()) {
            ADD_FAILURE() << chiave << " is not registered";
            return nullptr;
        }
        std::unique_ptr<QWidget> w(it->second(nullptr));
        EXPECT_NE(w, nullptr) << chiave;
        if (!w) return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        fuoco_all_apertura(w.get());
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        return w;
    }

private:
    std::function<void(QWidget*)> ospita_;
};

// A supercondominium of two buildings of two units, with tables and items.
DatiTabelleProva due_edifici() {
    DatiTabelleProva d;
    d.condominio = supercondominio({2, 2});
    return d;
}

// The editor open on a cell, or null.
QWidget* editore(QTableView* g, const QModelIndex& i) {
    return g->indexWidget(i);
}

QLineEdit* campo_di(QWidget* editor) {
    if (auto* c = qobject_cast<QComboBox*>(editor)) return c->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

// Closes the editor open on the cell, its typing thrown away.
void chiudi(QTableView* g, const QModelIndex& i) {
    if (QWidget* e = editore(g, i))
        emit g->itemDelegateForIndex(i)->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace test_griglie_cpp

using namespace test_griglie_cpp;

TEST(Griglie, NessunaSostaSuCelleSenzaDigitazione) {
    UtenteDiProva u;
    TabelleProva t(due_edifici());
    FinestreNote note;
    for (const Griglia& caso : griglie()) {
        if (caso.colonne) continue;
        SCOPED_TRACE(std::string(caso.chiave) + " " + caso.griglia);
        auto w = FinestreNote::mostra(caso.chiave);
        ASSERT_NE(w, nullptr);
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

// Column by column, on a cell not being typed in: F2, Return and a typed key
// open its editor as the table says (a typed key that opens nothing leaves
// the cell and the current cell as they were); Tab from the cell before opens
// none, and Tab from the cell before being typed in opens this one's where
// the table lets typing go on. A paste into the editor takes only what typing
// could have put there.
TEST(Griglie, EditoriApertiComeDiceLaTabella) {
    TabelleProva t(due_edifici());
    UtenteDiProva& u = t.utente;
    FinestreNote note;
    for (const Griglia& caso : griglie()) {
        SCOPED_TRACE(std::string(caso.chiave) + " " + caso.griglia);
        auto w = FinestreNote::mostra(caso.chiave);
        ASSERT_NE(w, nullptr);
        if (caso.prepara) caso.prepara(w.get());
        auto* g = controllo<QTableView>(w.get(), caso.vista ? caso.vista : caso.griglia);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(griglia_in_tabella(g));
        const QAbstractItemModel* m = g->model();
        const int riga = m->rowCount() > 1 ? 1 : 0;
        const int colonne = caso.colonne ? caso.colonne : m->columnCount();
        std::set<int> provate;
        QModelIndex prima; // the cell before, in the order Tab visits them
        for (int c = 0; c < colonne; ++c) {
            const QModelIndex i = m->index(riga, c);
            if (g->isColumnHidden(c) || !digitabile(i)) continue;
            SCOPED_TRACE("column " + std::to_string(c));
            const Aperture attese = caso.senza_tasti.count(c) ? Aperture(Apertura::Nessuna) : caso.aperture;
            const Aperture a = aperture_cella(g, c);
            EXPECT_EQ(a.toInt(), attese.toInt());
            const QString dato = i.data(Qt::EditRole).toString();
            auto sulla_cella = [&] {
                g->setFocus(Qt::OtherFocusReason);
                g->setCurrentIndex(i);
                QApplication::processEvents();
                ASSERT_EQ(editore(g, i), nullptr) << "moving onto the cell opened it";
            };

            sulla_cella();
            QTest::keyClick(g, Qt::Key_F2);
            EXPECT_EQ(editore(g, i) != nullptr, bool(a & Apertura::F2)) << "F2";
            chiudi(g, i);

            sulla_cella();
            QTest::keyClick(g, Qt::Key_Return);
            EXPECT_EQ(editore(g, g->currentIndex()) != nullptr, bool(a & Apertura::Invio)) << "Return";
            chiudi(g, g->currentIndex());

            sulla_cella();
            QTest::keyClick(g, Qt::Key_1);
            QWidget* e = editore(g, i);
            EXPECT_EQ(e != nullptr, bool(a & Apertura::Digitazione)) << "a typed key";
            if (e) {
                ASSERT_NE(campo_di(e), nullptr);
                EXPECT_EQ(campo_di(e)->text(), "1");
            } else {
                EXPECT_EQ(g->currentIndex(), i);
            }
            chiudi(g, i);
            EXPECT_EQ(i.data(Qt::EditRole).toString(), dato);

            if (prima.isValid()) {
                g->setFocus(Qt::OtherFocusReason);
                g->setCurrentIndex(prima);
                tasto(Qt::Key_Tab);
                EXPECT_EQ(g->currentIndex(), i) << "Tab";
                EXPECT_EQ(editore(g, i), nullptr) << "Tab from a cell not typed in";
                chiudi(g, i);
                g->setFocus(Qt::OtherFocusReason);
                g->setCurrentIndex(prima);
                g->edit(prima);
                ASSERT_NE(editore(g, prima), nullptr);
                tasto(Qt::Key_Tab);
                EXPECT_EQ(g->currentIndex(), i) << "Tab";
                EXPECT_EQ(editore(g, i) != nullptr, bool(a & Apertura::Tab)) << "Tab from a cell typed in";
                chiudi(g, i);
                EXPECT_EQ(i.data(Qt::EditRole).toString(), dato);
            }
            prima = i;

            for (const Incollato& k : caso.incollati) {
                if (k.colonna != c) continue;
                provate.insert(c);
                for (const QString& testo : {k.rifiutato, k.ammesso}) {
                    SCOPED_TRACE(testo.toStdString());
                    const bool rifiutato = testo == k.rifiutato;
                    g->setCurrentIndex(i);
                    g->edit(i);
                    QLineEdit* campo = campo_di(editore(g, i));
                    ASSERT_NE(campo, nullptr);
                    campo->clear();
                    QApplication::clipboard()->setText(testo);
                    const int beep = u.beep_suonati;
                    campo->paste();
                    EXPECT_EQ(campo->text(), rifiutato ? QString() : testo);
                    EXPECT_EQ(u.beep_suonati, beep + (rifiutato ? 1 : 0));
                    chiudi(g, i);
                }
            }
        }
        for (const Incollato& k : caso.incollati)
            EXPECT_TRUE(provate.count(k.colonna)) << "no cell taking typing in column " << k.colonna;
        w->hide();
    }
}

// No grid that takes typing is missing from the tables, the program's and this
// test's; every window of the program is made, the shell's own too.
TEST(Griglie, OgniGrigliaDigitabileENellaTabella) {
    UtenteDiProva u;
    TabelleProva t(due_edifici());
    FinestreNote note;
    std::set<std::pair<QString, QString>> in_tabella;
    for (const Griglia& g : griglie())
        in_tabella.insert({g.chiave, g.vista ? g.vista : g.griglia});
    ASSERT_TRUE(finestre_registrate().count("v4"));
    for (const auto& [chiave, crea] : finestre_registrate()) {
        SCOPED_TRACE(chiave.toStdString());
        ASSERT_TRUE(crea);
        std::unique_ptr<QWidget> w(crea(nullptr));
        ASSERT_NE(w, nullptr) << "the window could not be made";
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        for (QTableView* g : w->findChildren<QTableView*>()) {
            if (!griglia_digitabile(g) || g->focusPolicy() == Qt::NoFocus) continue;
            // The toolkit's calendar is no grid of the program: its days take no typing.
            if (qobject_cast<QCalendarWidget*>(g->parentWidget())) continue;
            EXPECT_TRUE(in_tabella.count({chiave, g->objectName()})) << g->objectName().toStdString();
            EXPECT_TRUE(griglia_in_tabella(g)) << g->objectName().toStdString();
        }
        w->hide();
    }
}
