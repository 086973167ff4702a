#include "tasti_accesso.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "chiusura_finestra.h"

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
