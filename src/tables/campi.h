#pragma once
// Percentage fields: the program's amount field with two decimals, no sign
// and 0 to 100, and a plain field for the fixed share of a mixed table (two
// integer digits).

#include <QString>

#include "valuta.h"

class QLineEdit;
class campo_importo;

void prepara_campo_percentuale(campo_importo* campo);
void prepara_campo_quota(QLineEdit* campo);
// The field's value (0 when it holds no number).
Valuta valore_campo(const QLineEdit* campo);
void imposta_campo(QLineEdit* campo, const Valuta& v);
