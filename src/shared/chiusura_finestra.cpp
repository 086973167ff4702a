#include "chiusura_finestra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace chiusura_finestra_cpp {

// The windows told to close that have not refused: a few at most, each
// dropped when it is shown again or gone.
std::vector<QPointer<QWidget>>& segnate() {
    static std::vector<QPointer<QWidget>> v;
    return v;
}

bool segnata(const QWidget* w) {
    for (const auto& p : segnate())
        if (p.data() == w) return true;
    return false;
}

void togli(const QWidget* w) {
    auto& v = segnate();
    v.erase(
        std::remove_if(v.begin(), v.end(), [w](const QPointer<QWidget>& p) { return !p || p.data() == w; }),
        v.end());
}

// The focus widget and its ancestors, each with its class as it was when the
// widget took the focus. A destructor that has begun leaves the object with
// the class of one of its bases: by then the window's `ui` may be gone.
struct Anello {
    QPointer<QObject> oggetto;
    const QMetaObject* classe;
};

std::vector<Anello>& catena() {
    static std::vector<Anello> c;
    return c;
}

void ricorda(QObject* o) {
    auto& c = catena();
    c.clear();
    for (QObject* x = o; x; x = x->parent())
        c.push_back({x, x->metaObject()});
}

bool in_distruzione(const QObject* o) {
    for (const Anello& a : catena())
        if (a.oggetto.data() == o) {
            const QMetaObject* ora = o->metaObject();
            return ora != a.classe && a.classe->inherits(ora);
        }
    return false;
}

// A window, or a function window and the frame that holds it in the main window.
bool cornice(const QWidget* w) {
    if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w)) return true;
    return qobject_cast<const QMdiSubWindow*>(w->parentWidget()) != nullptr;
}

// Hidden after it was shown: closed, or closing (Qt hides a window before it
// moves the focus out of it). A window never shown yet is not closed.
bool nascosta(const QWidget* w) {
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// A click that moved the focus off `campo` onto "Annulla", or onto the frame
// of its own window (its title bar, its close button, which give the focus
// back to the field): cancelling, or handling the window, is not leaving
// the field for another.
bool clic_senza_uscita(const QWidget* campo) {
    const QWidget* nuovo = QApplication::focusWidget();
    if (!nuovo) return false;
    if (pulsante_annulla(qobject_cast<const QAbstractButton*>(nuovo))) return true;
    return qobject_cast<const QMdiSubWindow*>(nuovo) && nuovo->isAncestorOf(campo);
}

class Guardia : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
            // The style hears a field's focus too: only the widget is kept.
            if (o->isWidgetType()) ricorda(o);
            break;
        case QEvent::FocusOut: {
            if (!o->isWidgetType()) break;
            auto* campo = static_cast<QWidget*>(o);
            // Nothing of the window hears it: neither the field's own check
            // nor a handler of a window whose `ui` may be gone.
            if (!finestra_in_piedi(campo)) return true;
            return static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason && clic_senza_uscita(campo);
        }
        case QEvent::Show:
            if (!segnate().empty() && o->isWidgetType()) togli(static_cast<QWidget*>(o));
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace chiusura_finestra_cpp

// From the start of the application, before any window. It runs inside the
// application's construction: the application is no QApplication yet.
void installa_guardia_chiusura() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new chiusura_finestra_cpp::Guardia(app));
}

bool finestra_in_piedi(const QWidget* campo) {
    using namespace chiusura_finestra_cpp;
    for (const QWidget* w = campo; w; w = w->parentWidget()) {
        if (in_distruzione(w) || segnata(w)) return false;
        if (w->isWindow()) {
            // A closing pop-up list is no window that was being typed in.
            return w->windowType() == Qt::Popup || !nascosta(w);
        }
        if (cornice(w) && nascosta(w)) return false;
    }
    return campo != nullptr;
}

void segna_chiusura(QWidget* finestra, bool in_chiusura) {
    using namespace chiusura_finestra_cpp;
    if (!finestra) return;
    togli(finestra);
    if (in_chiusura) segnate().emplace_back(finestra);
}

bool pulsante_annulla(const QAbstractButton* b) {
    return b && QString(b->text()).remove('&').trimmed() == QStringLiteral("Annulla");
}

void annulla_senza_fuoco(QWidget* finestra) {
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (pulsante_annulla(b) && (b->focusPolicy() & Qt::ClickFocus)) b->setFocusPolicy(Qt::TabFocus);
}

Q_COREAPP_STARTUP_FUNCTION(installa_guardia_chiusura)
