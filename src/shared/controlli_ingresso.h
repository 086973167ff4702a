#pragma once
// The checks a procedure makes on what it is asked to store, so that what a
// window's field filters (digits, decimals, sign, a masked date) holds
// without the window too.

class QString;

// Finite, within [minimo, massimo], with at most `decimali` decimals.
bool numero_ammesso(double valore, double minimo, double massimo, int decimali);

// A stored date: eight digits that make a valid date when shown. Anything
// else is refused as data_valida refuses a typed date (beep and message).
bool data_memorizzata_valida(const QString& aaaammgg);
