#include "ingresso_campo.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

#include "campo_data.h"
#include "date.h"

namespace {
bool altra_finestra(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

class SelezioneData : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // An event sent while the field is being destroyed finds no line edit left.
        auto* campo = qobject_cast<QLineEdit*>(o);
        if (!campo) return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            if (ingresso_.entrata(static_cast<QFocusEvent*>(e))) seleziona_poi(campo);
            break;
        case QEvent::FocusOut:
            ingresso_.uscita(static_cast<QFocusEvent*>(e));
            break;
        case QEvent::MouseButtonPress:
            if (ingresso_.clic(static_cast<QMouseEvent*>(e))) seleziona_poi(campo);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void seleziona_poi(QLineEdit* campo) {
        QTimer::singleShot(0, campo, [campo] {
            if (!campo->hasFocus()) return;
            // A prefill's year stays unless typed over.
            if (campo->displayText() == maschera_anno())
                campo->setSelection(6, -6);
            else
                campo->selectAll();
        });
    }

    IngressoCampo ingresso_;
};
} // namespace

void seleziona_date_all_ingresso(QWidget* finestra) {
    for (QLineEdit* c : finestra->findChildren<QLineEdit*>())
        if (c->inputMask().startsWith("99/99/9999") && !qobject_cast<campo_data*>(c))
            c->installEventFilter(new SelezioneData(c));
}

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
