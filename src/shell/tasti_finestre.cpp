/*
 * Filters key events for the whole application so that Alt with a letter or digit acts on the
 * sub-window holding the focus. For such a key eventFilter finds that sub-window, collects the
 * widgets whose mnemonic matches and, if there are any, claims the key in two steps: the
 * ShortcutOverride is accepted, then the KeyPress that follows runs agisci. Events it does not
 * claim go on as usual.
 */
#include "tasti_finestre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QWidget>
#include <vector>

namespace tasti_finestre_cpp {

struct Bersaglio {
    QWidget* widget;
    int scheda = -1; // the tab of a tab bar
};

class PrecedenzaTasti : public QObject {
public:
    PrecedenzaTasti(QMainWindow* principale) : QObject(principale), principale_(principale) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is ignored, so Alt with a keypad digit counts; any further modifier, as
        // in Alt+Shift+R, leaves the key alone.
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
        const int tasto = k->key();
        if (!((tasto >= Qt::Key_A && tasto <= Qt::Key_Z) || (tasto >= Qt::Key_0 && tasto <= Qt::Key_9)))
            return false;
        QMdiSubWindow* finestra = finestra_in_uso();
        if (!finestra) return false;
        const std::vector<Bersaglio> b = bersagli(finestra, QKeySequence(Qt::ALT | Qt::Key(tasto)));
        if (b.empty()) return false;
        if (e->type() == QEvent::ShortcutOverride) {
            // Taken as a plain key: the key press then comes here, not to the menu bar.
            e->accept();
            return true;
        }
        agisci(b);
        return true;
    }

private:
    // Climbs from the focused widget. Reaching a separate window first, such as a dialog, gives
    // null, and the key is left to that window.
    QMdiSubWindow* finestra_in_uso() const {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto* s = qobject_cast<QMdiSubWindow*>(w)) return s->window() == principale_ ? s : nullptr;
            if (w->isWindow()) return nullptr;
        }
        return nullptr;
    }

    // Hidden widgets are skipped, so controls on a tab page not shown cannot match. A button
    // reading "&Registra" has the mnemonic Alt+R; each matching tab is an entry of its own.
    static std::vector<Bersaglio> bersagli(QWidget* finestra, const QKeySequence& cercata) {
        std::vector<Bersaglio> r;
        for (QWidget* w : finestra->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                if (QKeySequence::mnemonic(b->text()) == cercata) r.push_back({b});
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                if (l->buddy() && l->buddy()->isEnabled() && QKeySequence::mnemonic(l->text()) == cercata)
                    r.push_back({l});
            } else if (auto* t = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < t->count(); ++i)
                    if (t->isTabEnabled(i) && QKeySequence::mnemonic(t->tabText(i)) == cercata) r.push_back({t, i});
            }
        }
        return r;
    }

    static QWidget* fuoco_di(const Bersaglio& b) {
        if (auto* l = qobject_cast<QLabel*>(b.widget)) return l->buddy();
        return b.widget;
    }

    static void agisci(const std::vector<Bersaglio>& b) {
        if (b.size() > 1) {
            // Several share the key: each press moves to the next one, pressing none.
            QWidget* attuale = QApplication::focusWidget();
            // If no target has the focus, i ends at b.size() and the first is taken. With three
            // targets and the focus on the last, (2 + 1) % 3 leads back to the first.
            size_t i = 0;
            while (i < b.size() && fuoco_di(b[i]) != attuale) ++i;
            const Bersaglio& prossimo = b[i < b.size() ? (i + 1) % b.size() : 0];
            fuoco_di(prossimo)->setFocus(Qt::ShortcutFocusReason);
            return;
        }
        const Bersaglio& u = b.front();
        if (auto* t = qobject_cast<QTabBar*>(u.widget)) {
            t->setCurrentIndex(u.scheda);
            return;
        }
        if (qobject_cast<QLabel*>(u.widget)) {
            fuoco_di(u)->setFocus(Qt::ShortcutFocusReason);
            return;
        }
        auto* p = static_cast<QAbstractButton*>(u.widget);
        if (p->focusPolicy() != Qt::NoFocus && QApplication::focusWidget() != p) {
            p->setFocus(Qt::ShortcutFocusReason);
            // The checks that leaving a field posts run now, before the press.
            QCoreApplication::sendPostedEvents();
            // User input stays queued meanwhile, so no further key or click gets in before the
            // press.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // A refused field took the focus back: the press is dropped.
            if (QApplication::focusWidget() != p) return;
        }
        p->click();
    }

    QMainWindow* principale_;
};

} // namespace tasti_finestre_cpp

void precedenza_tasti_finestre(QMainWindow* principale) {
    // Installed on the application object, which must exist already, the filter sees a key before
    // the widget it is meant for. The main window is its parent and deletes it.
    qApp->installEventFilter(new tasti_finestre_cpp::PrecedenzaTasti(principale));
}
