#include "solo_cifre.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "utente.h"

void accetta_solo(QLineEdit* campo, const QString& schema) {
    // A validator, not a key filter: the field's every insert passes it.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(schema), campo));
    QObject::connect(campo, &QLineEdit::inputRejected, campo, [] { beep(); });
}

void accetta_solo_cifre(QLineEdit* campo) {
    accetta_solo(campo, QStringLiteral("[0-9]*"));
}
