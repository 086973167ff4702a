#include "ingresso_campo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

#include "campo_data.h"
#include "date.h"

bool fuoco_da_altra_finestra(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

namespace {

// Selects a field's text on entering it, once the field's own handlers have
// placed the cursor: a masked date as seleziona_data does, any other field whole.
class SelezioneAllIngresso : public QObject {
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
        case QEvent::KeyPress:
            if (data(campo)) ingresso_.tasto(campo, static_cast<QKeyEvent*>(e));
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool data(const QLineEdit* campo) { return campo->inputMask().startsWith("99/99/9999"); }
    static void seleziona_poi(QLineEdit* campo) {
        QTimer::singleShot(0, campo, [campo] {
            if (!campo->hasFocus()) return;
            if (data(campo))
                seleziona_data(campo);
            else
                campo->selectAll();
        });
    }

    IngressoCampo ingresso_;
};
} // namespace

bool prepara_data_all_ingresso(QLineEdit* campo, bool anno) {
    const QString t = campo->displayText();
    if (!anno || !(t.trimmed().isEmpty() || t == QLatin1String("__/__/____"))) return false;
    campo->setText(maschera_anno());
    campo->setCursorPosition(0);
    return true;
}

void seleziona_data(QLineEdit* campo) {
    if (campo->displayText() == maschera_anno())
        campo->setSelection(6, -6);
    else
        campo->selectAll();
}

void seleziona_date_all_ingresso(QWidget* finestra) {
    for (QLineEdit* c : finestra->findChildren<QLineEdit*>())
        if (c->inputMask().startsWith("99/99/9999") && !qobject_cast<campo_data*>(c))
            c->installEventFilter(new SelezioneAllIngresso(c));
}

void seleziona_all_ingresso(QLineEdit* campo) {
    campo->installEventFilter(new SelezioneAllIngresso(campo));
}

bool IngressoCampo::entrata(const QFocusEvent* e) {
    const bool ritorno = fuoco_da_altra_finestra(e) && verso_altra_finestra_;
    verso_altra_finestra_ = false;
    entrata_con_clic_ = e->reason() == Qt::MouseFocusReason;
    cursore_da_clic_ = false;
    return !ritorno;
}

void IngressoCampo::uscita(const QFocusEvent* e) {
    verso_altra_finestra_ = fuoco_da_altra_finestra(e);
    entrata_con_clic_ = false;
    cursore_da_clic_ = false;
}

bool IngressoCampo::clic(const QMouseEvent* e) {
    cursore_da_clic_ = true;
    return std::exchange(entrata_con_clic_, false) && e->button() == Qt::LeftButton;
}

void IngressoCampo::tasto(QLineEdit* campo, const QKeyEvent* e) {
    // Only the first key after the click: digits typed past a date's last
    // place by themselves are dropped, as the mask always dropped them.
    if (!std::exchange(cursore_da_clic_, false)) return;
    const QString t = e->text();
    if (t.size() != 1 || !t[0].isDigit() || campo->hasSelectedText()) return;
    const QString mostrato = campo->displayText();
    if (campo->cursorPosition() < mostrato.size()) return;
    campo->setCursorPosition(std::max<qsizetype>(0, mostrato.indexOf('_')));
}
