#include "ingresso_campo.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <utility>

namespace {
bool altra_finestra(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}
} // namespace

bool IngressoCampo::entrata(const QFocusEvent* e) {
    const bool ritorno = altra_finestra(e) && verso_altra_finestra_;
    verso_altra_finestra_ = false;
    entrata_con_clic_ = e->reason() == Qt::MouseFocusReason;
    return !ritorno;
}

void IngressoCampo::uscita(const QFocusEvent* e) {
    verso_altra_finestra_ = altra_finestra(e);
    entrata_con_clic_ = false;
}

bool IngressoCampo::clic(const QMouseEvent* e) {
    return std::exchange(entrata_con_clic_, false) && e->button() == Qt::LeftButton;
}
