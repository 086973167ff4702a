#pragma once
// A text field that takes only what its pattern allows, by any way text comes
// in: a key, a paste (Ctrl+V, Shift+Insert, the edit menu's "Incolla"), a
// drop. Anything else is refused whole with a beep, and the field keeps what
// it held; Backspace and the editing keys still work. Digits are only "0" to
// "9": another script's digits are no digits of a code or a number.

#include <QString>

class QLineEdit;

// Digits only.
void accetta_solo_cifre(QLineEdit* campo);
// What the regular expression `schema` matches whole (or the beginning of it
// being typed).
void accetta_solo(QLineEdit* campo, const QString& schema);
