#include "DataModulo.h"

#include <QFocusEvent>
#include <QTimer>

#include "chiusura_finestra.h"
#include "date.h"
#include "ingresso_campo.h"

namespace data_modulo {
const QString MASCHERA_VUOTA = "__/__/____";
} // namespace data_modulo

DataModulo::DataModulo(QWidget* padre) : QLineEdit(padre) {
    setInputMask("99/99/9999;_");
}

bool DataModulo::vuota() const {
    const QString t = testo();
    return t.trimmed().isEmpty() || t == data_modulo::MASCHERA_VUOTA || t == maschera_anno();
}

QString DataModulo::aaaammgg() const {
    return vuota() ? QString() : data_in_aaaammgg(testo());
}

void DataModulo::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Coming back from a message or another program to the field that had the
    // focus is not entering it; being sent here once a message closes (a
    // refused date, a missing one) is.
    const bool ritorno = fuoco_da_altra_finestra(e) && fuoco_altrove_;
    fuoco_altrove_ = false;
    if (ritorno) return;
    prepara_data_all_ingresso(this, modo_ != Emissione);
}

void DataModulo::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    fuoco_altrove_ = fuoco_da_altra_finestra(e);
    if (fuoco_da_altra_finestra(e) || modo_ == Periodo) return;
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus() && finestra_in_piedi(this)) verifica();
    });
}

bool DataModulo::verifica() {
    if (modo_ == Selezione && vuota()) {
        clear();
        return true;
    }
    QString t = testo();
    const bool ok = data_valida(t);
    if (!ok) setFocus(Qt::OtherFocusReason);
    return ok;
}
