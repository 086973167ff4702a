#pragma once
// The check a procedure makes on a number it is asked to store, so that what
// a window's field filters (digits, decimals, sign) holds without the window.

// Finite, within [minimo, massimo], with at most `decimali` decimals.
bool numero_ammesso(double valore, double minimo, double massimo, int decimali);
