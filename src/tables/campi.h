#pragma once
// Percentage fields typed with the decimal comma and read in fixed point.

#include <QString>

#include "valuta.h"

class QLineEdit;

// Digits and a comma with two decimals at most; with `virgola_tastierino`
// the keypad's decimal key types a comma.
void prepara_campo_percentuale(QLineEdit* campo, bool virgola_tastierino);
// The field's value (0 when it holds no number).
Valuta valore_campo(const QLineEdit* campo);
void imposta_campo(QLineEdit* campo, const Valuta& v);
