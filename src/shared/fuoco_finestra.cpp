#include "fuoco_finestra.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "celle_senza_digitazione.h"
#include "chiusura_finestra.h"
#include "ingresso_campo.h"

namespace {

// A control the focus may be put on: inside the window, shown with it and
// enabled. A tab strip (or its arrows) would swallow the first keys typed.
bool puo_prendere(QWidget* w, QWidget* finestra) {
    return w && w != finestra && finestra->isAncestorOf(w) && w->isVisibleTo(finestra) && w->isEnabled() &&
           w->focusPolicy() != Qt::NoFocus && !qobject_cast<QTabBar*>(w) &&
           !qobject_cast<QTabBar*>(w->parentWidget());
}

// Marks a grid whose Tab runs from cell to cell and then on to the next control.
const char* const TAB_OLTRE = "velmora_tab_oltre_la_griglia";

// The first (last) cell the current cell may stand on, in the order Tab
// visits them; invalid when there is none.
QModelIndex cella_estrema(const QTableView* g, bool ultima) {
    const QAbstractItemModel* m = g->model();
    const QHeaderView* righe = g->verticalHeader();
    const QHeaderView* colonne = g->horizontalHeader();
    const int nr = righe->count(), nc = colonne->count();
    for (int vr = 0; vr < nr; ++vr) {
        const int r = righe->logicalIndex(ultima ? nr - 1 - vr : vr);
        if (g->isRowHidden(r)) continue;
        for (int vc = 0; vc < nc; ++vc) {
            const QModelIndex i =
                m->index(r, colonne->logicalIndex(ultima ? nc - 1 - vc : vc), g->rootIndex());
            if (cella_raggiungibile(g, i)) return i;
        }
    }
    return {};
}

// Whether Tab (Shift+Tab) from the current cell leaves the grid: it stands on
// the last (first) cell that can hold the focus, or there is none.
bool al_bordo(const QTableView* g, bool avanti) {
    const QAbstractItemModel* m = g->model();
    const QModelIndex i = g->currentIndex();
    if (!m || m->rowCount(g->rootIndex()) == 0 || m->columnCount(g->rootIndex()) == 0) return true;
    if (!i.isValid()) return !avanti;
    const QModelIndex estrema = cella_estrema(g, avanti);
    return !estrema.isValid() || estrema == i;
}

// Tab in a grid moves from cell to cell, passing over the cells that take no
// typing, and past the last cell (Shift+Tab before the first) on to the next
// control, so that the buttons after a grid stay reachable; also from a cell
// being typed in, whose typing is taken first. A read-only grid is left at
// once: its cells take no input. One filter of the application sees the key
// before the grid and the cell's editor, whatever editor it is; a grid that
// handles Tab all by itself hears the key of its cell's editor as its own.
class TabOltreLeGriglie : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool avanti = k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier;
        const bool indietro = k->key() == Qt::Key_Backtab;
        if (!avanti && !indietro) return false;
        QWidget* editor = nullptr;
        QTableView* g = griglia_di(static_cast<QWidget*>(o), editor);
        if (!g) return false;
        if (g->property(TAB_TRA_LE_CELLE).toBool()) {
            if (!editor) return false;
            // Moving the current cell takes the editor's typing.
            QKeyEvent tab(QEvent::KeyPress, k->key(), k->modifiers());
            QCoreApplication::sendEvent(g, &tab);
            return true;
        }
        if (!al_bordo(g, avanti)) return false;
        if (editor) {
            // The cell's typing is taken before the grid is left.
            if (QAbstractItemDelegate* d = g->itemDelegateForIndex(g->currentIndex())) {
                emit d->commitData(editor);
                emit d->closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
        }
        tab_fuori_dalla_griglia(g, avanti);
        return true;
    }

private:
    static bool seguita(const QTableView* g) {
        return g->property(TAB_OLTRE).toBool() || g->property(TAB_TRA_LE_CELLE).toBool();
    }
    // The grid that `w` is, or whose cell editor `w` is part of (`editor`
    // then names the editor itself), when its Tab is followed here.
    static QTableView* griglia_di(QWidget* w, QWidget*& editor) {
        if (auto* g = qobject_cast<QTableView*>(w)) return seguita(g) ? g : nullptr;
        for (QWidget* figlio = w; figlio && !figlio->isWindow(); figlio = figlio->parentWidget()) {
            QWidget* padre = figlio->parentWidget();
            auto* g = padre ? qobject_cast<QTableView*>(padre->parentWidget()) : nullptr;
            if (g && g->viewport() == padre) {
                if (!seguita(g)) return nullptr;
                editor = figlio;
                return g;
            }
        }
        return nullptr;
    }
};

void installa_tab_oltre_le_griglie() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new TabOltreLeGriglie(app));
}

void tab_oltre_le_griglie(QWidget* finestra) {
    for (QTableView* g : finestra->findChildren<QTableView*>()) {
        if (!g->tabKeyNavigation() || g->property(TAB_TRA_LE_CELLE).toBool()) continue;
        if (g->editTriggers() == QAbstractItemView::NoEditTriggers)
            g->setTabKeyNavigation(false);
        else
            g->setProperty(TAB_OLTRE, true);
    }
}

class FuocoAllApertura : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || o != parent()) return false;
        auto* finestra = static_cast<QWidget*>(o);
        tab_oltre_le_griglie(finestra);
        seleziona_date_all_ingresso(finestra);
        annulla_senza_fuoco(finestra);
        QWidget* scelto = finestra->focusWidget();
        if (!puo_prendere(scelto, finestra)) scelto = primo_campo(finestra);
        if (scelto) scelto->setFocus(Qt::OtherFocusReason);
        finestra->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

// The control the focus was going to when leaving a field sent it elsewhere:
// it never had the focus, so it hears nothing of losing it.
class Muto : public QObject {
public:
    explicit Muto(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~Muto() override {
        if (w_) w_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::FocusOut || e->type() == QEvent::FocusAboutToChange;
    }

private:
    QPointer<QWidget> w_;
};

// The click that was taking the focus to another control, on its way to it
// once the focus has moved: dropped, press and release, so that it neither
// opens a list nor places a cursor where the focus is not.
class ClicSpento : public QObject {
public:
    ClicSpento() : QObject(qApp) {
        qApp->installEventFilter(this);
        // A focus moved as a click moves it, with no click behind it.
        QTimer::singleShot(0, this, [this] {
            if (!premuto_) deleteLater();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!premuto_) {
                premuto_ = true;
                return true;
            }
            // A press of its own: the release of the dropped one went elsewhere.
            fine();
            return false;
        case QEvent::MouseButtonRelease:
            if (!premuto_) return false;
            fine();
            return true;
        default:
            return false;
        }
    }

private:
    void fine() {
        qApp->removeEventFilter(this);
        deleteLater();
    }
    bool premuto_ = false;
};

class UscitaVerso : public QObject {
public:
    UscitaVerso(QWidget* campo, std::function<QWidget*()> verso) : QObject(campo), verso_(std::move(verso)) {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* campo = static_cast<QWidget*>(parent());
        if (o != campo) return false;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (!invio || (k->modifiers() & ~Qt::KeypadModifier)) return false;
            QWidget* dove = verso_();
            if (!dove || dove == campo) return false;
            dove->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (e->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason perche = static_cast<QFocusEvent*>(e)->reason();
        if (perche != Qt::TabFocusReason && perche != Qt::BacktabFocusReason &&
            perche != Qt::MouseFocusReason && perche != Qt::ShortcutFocusReason)
            return false;
        // The focus already names the control it is going to.
        QWidget* nuovo = QApplication::focusWidget();
        if (!nuovo || nuovo == campo || finestra_di(nuovo) != finestra_di(campo)) return false;
        QWidget* dove = verso_();
        if (!dove || dove == nuovo || dove == campo) return false;
        {
            Muto muto(nuovo);
            dove->setFocus(Qt::TabFocusReason);
        }
        if (perche == Qt::MouseFocusReason) new ClicSpento;
        return false;
    }

private:
    std::function<QWidget*()> verso_;
};

} // namespace

QWidget* finestra_di(QWidget* controllo) {
    QWidget* w = controllo;
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

void fuoco_all_uscita(QWidget* campo, std::function<QWidget*()> verso) {
    if (campo) new UscitaVerso(campo, std::move(verso));
}

Q_COREAPP_STARTUP_FUNCTION(installa_tab_oltre_le_griglie)

void tab_fuori_dalla_griglia(QAbstractItemView* griglia, bool avanti) {
    // Qt's own Tab, without the moves between cells.
    const bool tra_celle = griglia->tabKeyNavigation();
    griglia->setTabKeyNavigation(false);
    QKeyEvent tab(QEvent::KeyPress, avanti ? Qt::Key_Tab : Qt::Key_Backtab,
                  avanti ? Qt::NoModifier : Qt::ShiftModifier);
    // Straight to the grid, past the filters that brought the key here.
    static_cast<QObject*>(griglia)->event(&tab);
    griglia->setTabKeyNavigation(tra_celle);
}

QWidget* primo_campo(QWidget* finestra) {
    if (!finestra) return nullptr;
    // The chain runs through the whole top-level window: only the window's own controls count.
    for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain()) {
        if (!puo_prendere(w, finestra) || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        // A control whose focus goes elsewhere stands in the chain through that one.
        if (w->focusProxy()) continue;
        return w;
    }
    return nullptr;
}

void fuoco_all_apertura(QWidget* finestra) {
    if (!finestra) return;
    for (QObject* c : finestra->children())
        if (dynamic_cast<FuocoAllApertura*>(c)) return;
    finestra->installEventFilter(new FuocoAllApertura(finestra));
}

void metti_fuoco(QWidget* campo) {
    if (!campo) return;
    for (QWidget* w = campo; w && !w->isWindow(); w = w->parentWidget())
        if (auto* pagine = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* schede = qobject_cast<QTabWidget*>(pagine->parentWidget())) schede->setCurrentWidget(w);
    campo->setFocus(Qt::OtherFocusReason);
}

void fuoco_dopo_modale(QWidget* prima, QWidget* principale) {
    if (prima && prima->isVisible() && prima->isEnabled()) {
        prima->activateWindow();
        prima->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    if (!principale || !principale->isVisible()) return;
    principale->activateWindow();
    QWidget* campo = nullptr;
    if (auto* area = principale->findChild<QMdiArea*>())
        if (QMdiSubWindow* attiva = area->activeSubWindow(); attiva && attiva->widget()) {
            QWidget* w = attiva->widget();
            campo = puo_prendere(w->focusWidget(), w) ? w->focusWidget() : primo_campo(w);
        }
    if (campo)
        campo->setFocus(Qt::ActiveWindowFocusReason);
    else
        principale->setFocus(Qt::ActiveWindowFocusReason);
}
