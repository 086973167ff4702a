#include "fuoco_finestra.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "chiusura_finestra.h"
#include "editori_griglia.h"
#include "ingresso_campo.h"

namespace {

// A control the focus may be put on: inside the window, shown with it and
// enabled. A tab strip (or its arrows) would swallow the first keys typed.
bool puo_prendere(QWidget* w, QWidget* finestra) {
    return w && w != finestra && finestra->isAncestorOf(w) && w->isVisibleTo(finestra) && w->isEnabled() &&
           w->focusPolicy() != Qt::NoFocus && !qobject_cast<QTabBar*>(w) &&
           !qobject_cast<QTabBar*>(w->parentWidget());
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
