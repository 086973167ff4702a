#include "tasti_accesso.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tasti_accesso_cpp {

class FuocoAlPulsante : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        if (!b || !b->isEnabled() || b->focusPolicy() == Qt::NoFocus || b->window()->focusWidget() == b)
            return false;
        b->setFocus(Qt::ShortcutFocusReason);
        // The checks that leaving a field posts run now, before the press.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A refused field took the focus back: the press is dropped, as a
        // mouse press would be by the message box that opened meanwhile.
        return b->window()->focusWidget() != b;
    }
};

} // namespace tasti_accesso_cpp

void clic_da_tasto_di_accesso(QWidget* finestra) {
    auto* filtro = new tasti_accesso_cpp::FuocoAlPulsante(finestra);
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        b->installEventFilter(filtro);
}
