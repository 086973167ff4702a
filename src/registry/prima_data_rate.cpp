/*
 * Watches the first-date field and fills the instalment rows when the focus leaves it. The work is
 * put off to the next turn of the event loop, with in_sospeso_ marking the debt; either the timer
 * or concludi settles it through pianifica, whichever comes first.
 */
#include "prima_data_rate.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include "campo_data.h"
#include "chiusura_finestra.h"
#include "fuoco_rifiuti.h"
#include "ingresso_campo.h"
#include "piano_date_rate.h"

PrimaDataRate::PrimaDataRate(QWidget* finestra, campo_data* prima, const CampiRighe& date,
                             const CampiRighe& percentuali, std::function<int()> numero)
    : QObject(finestra), finestra_(finestra), prima_(prima), date_(date), percentuali_(percentuali),
      numero_(std::move(numero)) {
    prima_->installEventFilter(this);
}

bool PrimaDataRate::eventFilter(QObject* o, QEvent* e) {
    if (o == prima_ && e->type() == QEvent::FocusOut) {
        if (!fuoco_da_altra_finestra(static_cast<QFocusEvent*>(e))) {
            in_sospeso_ = true;
            QTimer::singleShot(0, this, [this] {
                // The plan may have been made by concludi meanwhile, or the focus may be back on
                // the field; in the second case the debt stays for the next leaving.
                if (in_sospeso_ && !prima_->hasFocus() && finestra_in_piedi(prima_)) pianifica();
            });
        }
    }
    return QObject::eventFilter(o, e);
}

bool PrimaDataRate::pianifica() {
    // Cleared before planning, so a timer still queued does not plan a second time.
    in_sospeso_ = false;
    if (!pianifica_righe(prima_->testo(), date_, percentuali_, true, &piano_date_mensile, numero_())) {
        fuoco_dopo_rifiuto(finestra_, QStringLiteral("La data inserita non è valida"), prima_);
        return false;
    }
    // A row entered meanwhile holds its new date selected, as entering it would have left it.
    for (int i = 1; i <= 12; ++i)
        if (date_[std::size_t(i)]->hasFocus()) seleziona_data(date_[std::size_t(i)]);
    return true;
}

bool PrimaDataRate::concludi() {
    return !in_sospeso_ || pianifica();
}
