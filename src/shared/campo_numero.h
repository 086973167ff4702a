#pragma once
// The number fields that hold no amount (a count, a percentage, a rate, a
// size): up to `intere` digits and, where the field takes decimals, up to
// `decimali` after a comma, or after a point where the field takes a point
// as its decimal separator (`punto`). They read the same whatever the
// system's language: a point or a comma is never a thousands separator, so
// "5.5" is five and a half or is refused, never 55. A key the field cannot
// take beeps and is dropped; the keypad's decimal key types a comma; entering
// the field selects its text.

class QLineEdit;
class QString;

void prepara_campo_numero(QLineEdit* campo, int intere, int decimali = 0, bool punto = false);

// The number such a field shows, its comma or point read as the decimal
// separator; blank, and anything that is no number, is 0.
double numero_decimale(const QString& testo);
double valore_campo_numero(const QLineEdit* campo);
