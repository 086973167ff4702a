/*
 * Sets up the percentage fields and converts between their text and fixed-point values.
 */
#include "campi.h"

#include <QLineEdit>

#include "campo_importo.h"
#include "campo_numero.h"
#include "formato.h"

void prepara_campo_percentuale(campo_importo* campo) {
    campo->imposta_decimali(2);
    campo->imposta_negativi(false);
    campo->imposta_cifre_intere(3);
    campo->imposta_massimo(Valuta::intero(100));
}

void prepara_campo_quota(QLineEdit* campo) {
    prepara_campo_numero(campo, 2, 2);
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// An empty field and a typed 0 give the same result, so a caller that must tell them apart has to
// look at the text.
Valuta valore_campo(const QLineEdit* campo) {
    return Valuta::da_testo(campo->text()).value_or(Valuta());
}

void imposta_campo(QLineEdit* campo, const Valuta& v) {
    campo->setText(formatta(v, "##0.00"));
}
