#include "campi.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "campo_importo.h"
#include "formato.h"

void prepara_campo_percentuale(campo_importo* campo) {
    campo->imposta_decimali(2);
    campo->imposta_negativi(false);
    campo->imposta_cifre_intere(3);
    campo->imposta_massimo(Valuta::intero(100));
}

void prepara_campo_quota(QLineEdit* campo) {
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(\d{0,2}(,\d{0,2})?)"), campo));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

Valuta valore_campo(const QLineEdit* campo) {
    return Valuta::da_testo(campo->text()).value_or(Valuta());
}

void imposta_campo(QLineEdit* campo, const Valuta& v) {
    campo->setText(formatta(v, "##0.00"));
}
