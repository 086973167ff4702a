#include "tasti_accesso.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "chiusura_finestra.h"

namespace tasti_accesso_cpp {

class FuocoAlPulsante : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        if (!b || !b->isEnabled()) return false;
        // A refused field took the focus back: the press is dropped, as a
        // mouse press would be by the message box that opened meanwhile.
        return !fuoco_prima_del_clic(b);
    }
};

} // namespace tasti_accesso_cpp

bool fuoco_prima_del_clic(QAbstractButton* b) {
    // Cancelling leaves no field: nothing typed is checked on the way out.
    if (pulsante_annulla(b)) return true;
    if (b->focusPolicy() == Qt::NoFocus || b->window()->focusWidget() == b) return true;
    b->setFocus(Qt::ShortcutFocusReason);
    // The checks that leaving a field posts run now, before the press.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return b->window()->focusWidget() == b;
}

void clic_da_tasto_di_accesso(QWidget* finestra) {
    auto* filtro = new tasti_accesso_cpp::FuocoAlPulsante(finestra);
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        b->installEventFilter(filtro);
}
