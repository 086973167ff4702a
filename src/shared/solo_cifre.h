#pragma once
// A text field that takes digits only: any other printable key is discarded
// with a beep (Backspace and the editing keys still work).

class QLineEdit;

void accetta_solo_cifre(QLineEdit* campo);
