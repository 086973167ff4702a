#include "campo_numero.h"

#include <QLineEdit>
#include <cmath>

#include "campo_importo.h"
#include "ingresso_campo.h"
#include "solo_cifre.h"
#include "utente.h"

void prepara_campo_numero(QLineEdit* campo, int intere, int decimali, bool punto) {
    // A pattern, not a locale's number validator: those take the system's
    // thousands separator ("5.5" in Italian, "5,5" elsewhere) and the field
    // would then read as 0 or 55 what the user saw as five and a half.
    QString schema = QStringLiteral("[0-9]{0,%1}").arg(intere);
    if (decimali > 0) schema += QStringLiteral("(%1[0-9]{0,%2})?").arg(punto ? "[,.]" : ",").arg(decimali);
    accetta_solo(campo, schema);
    applica_virgola_tastierino(campo);
    // Typing replaces what the field holds, however it was entered.
    seleziona_all_ingresso(campo);
}

double numero_decimale(const QString& testo) {
    bool ok = false;
    const double v = QString(testo).trimmed().replace(',', '.').toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

double valore_campo_numero(const QLineEdit* campo) {
    return numero_decimale(campo->text());
}
