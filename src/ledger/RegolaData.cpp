#include "RegolaData.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include "chiusura_finestra.h"
#include "date.h"
#include "ingresso_campo.h"

RegolaData::RegolaData(QLineEdit* campo, Ingresso ingresso, bool oggi_se_vuota, Controllo controllo)
    : QObject(campo), campo_(campo), ingresso_(ingresso), oggi_se_vuota_(oggi_se_vuota),
      controllo_(controllo) {
    if (campo_->inputMask().isEmpty()) campo_->setInputMask("99/99/9999;_");
    campo_->installEventFilter(this);
}

const QString& RegolaData::maschera_vuota() {
    static const QString m = QStringLiteral("__/__/____");
    return m;
}

bool RegolaData::vuota(const QString& testo) {
    return testo == maschera_vuota() || testo == maschera_anno();
}

bool RegolaData::eventFilter(QObject* o, QEvent* e) {
    if (o != campo_) return false;
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
    // Switching to another program, a menu or a message box is neither entering nor leaving.
    if (fuoco_da_altra_finestra(static_cast<QFocusEvent*>(e))) return false;
    if (e->type() == QEvent::FocusIn) {
        // Where typing starts, wherever a click landed, is settled by the
        // entry's selection and the first key (ingresso_campo.h), never late.
        prepara_data_all_ingresso(campo_, ingresso_ == Ingresso::MascheraSeVuota);
        return false;
    }
    if (richiamo_) return false;
    // Checked once the focus has settled: a message box never opens halfway through a focus change.
    QTimer::singleShot(0, this, [this] {
        if (!campo_->hasFocus() && finestra_in_piedi(campo_)) verifica();
    });
    return false;
}

bool RegolaData::verifica() {
    QString t = campo_->displayText();
    if (oggi_se_vuota_ && vuota(t)) {
        t = oggi();
        campo_->setText(t);
    }
    bool ok = true;
    switch (controllo_) {
    case Controllo::Nessuno:
        break;
    case Controllo::Valida:
        ok = data_valida(t);
        break;
    case Controllo::InGestione:
        ok = data_valida(t) && data_in_gestione(t);
        break;
    case Controllo::ValidaSeNumerica: {
        // The number the text begins with: a blank or zero date is printed as it stands.
        int cifre = 0;
        while (cifre < t.size() && t[cifre].isDigit())
            ++cifre;
        if (t.left(cifre).toInt() != 0) ok = data_valida(t);
    } break;
    }
    if (!ok) {
        richiamo_ = true;
        campo_->setFocus(Qt::OtherFocusReason);
        richiamo_ = false;
        return false;
    }
    emit accettata();
    return true;
}
