#include "ingresso_campo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

#include "campo_data.h"
#include "date.h"
#include "utente.h"

bool fuoco_da_altra_finestra(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

namespace {

constexpr const char* CON_ANNO = "velmora_data_con_anno";
const QLatin1String MASCHERA_VUOTA("__/__/____");
const QLatin1String SENZA_GIORNO("__/__/");

bool data(const QLineEdit* campo) {
    return campo->inputMask().startsWith("99/99/9999");
}

void seleziona_ora(QLineEdit* campo) {
    if (data(campo))
        seleziona_data(campo);
    else
        campo->selectAll();
}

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
            ingresso_.tasto(campo, static_cast<QKeyEvent*>(e));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void seleziona_poi(QLineEdit* campo) {
        ingresso_.selezione_dovuta();
        QTimer::singleShot(0, this, [this, campo] {
            if (ingresso_.salda_selezione() && campo->hasFocus()) seleziona_ora(campo);
        });
    }

    IngressoCampo ingresso_;
};
} // namespace

bool prepara_data_all_ingresso(QLineEdit* campo, bool anno) {
    // Remembered for what typing over the whole date starts from.
    campo->setProperty(CON_ANNO, anno);
    const QString t = campo->displayText();
    if (!anno || !(t.trimmed().isEmpty() || t == MASCHERA_VUOTA)) return false;
    campo->setText(maschera_anno());
    campo->setCursorPosition(0);
    return true;
}

void prepara_data_alla_scrittura(QLineEdit* campo) {
    if (!data(campo) || campo->isReadOnly()) return;
    const QString t = campo->displayText();
    const bool tutta =
        campo->hasSelectedText() && campo->selectionStart() == 0 && campo->selectionLength() >= t.size();
    if (!tutta && t != MASCHERA_VUOTA) return;
    const QString vuota = campo->property(CON_ANNO).toBool() ? maschera_anno() : QString(MASCHERA_VUOTA);
    const int cursore = tutta ? 0 : campo->cursorPosition();
    if (t != vuota) campo->setText(vuota);
    // Also drops the selection, so that the year is not typed over with the day.
    campo->setCursorPosition(cursore);
}

void seleziona_data(QLineEdit* campo) {
    if (campo->displayText() == maschera_anno())
        campo->setSelection(6, -6);
    else
        campo->selectAll();
}

void seleziona_date_all_ingresso(QWidget* finestra) {
    for (QLineEdit* c : finestra->findChildren<QLineEdit*>())
        if (data(c) && !qobject_cast<campo_data*>(c)) c->installEventFilter(new SelezioneAllIngresso(c));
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
    selezione_dovuta_ = false;
}

bool IngressoCampo::clic(const QMouseEvent* e) {
    cursore_da_clic_ = true;
    return std::exchange(entrata_con_clic_, false) && e->button() == Qt::LeftButton;
}

void IngressoCampo::tasto(QLineEdit* campo, const QKeyEvent* e) {
    if (salda_selezione()) seleziona_ora(campo);
    // Only the first key after the click: digits typed past a date's last
    // place by themselves are dropped, as the mask always dropped them.
    const bool dopo_clic = std::exchange(cursore_da_clic_, false);
    if (!data(campo)) return;
    const QString t = e->text();
    const bool cifra = t.size() == 1 && t[0].isDigit();
    if (!cifra && !e->matches(QKeySequence::Paste)) return;
    // A click anywhere in a date with no day or month typed yet (the bare
    // mask, or the year the field prefills) types from the day; in a date
    // that holds them the digits go where the click fell.
    if (dopo_clic && cifra && !campo->hasSelectedText() && campo->displayText().startsWith(SENZA_GIORNO))
        campo->setCursorPosition(0);
    prepara_data_alla_scrittura(campo);
    // A digit past the last place has nowhere to go: refused aloud, so that
    // a date cut short is never taken unnoticed.
    if (cifra && !campo->isReadOnly() && !campo->hasSelectedText() &&
        campo->cursorPosition() >= campo->displayText().size())
        beep();
}
