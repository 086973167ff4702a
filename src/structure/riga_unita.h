#pragma once
// How a unit shows in the lists of units: description, staircase and floor
// filled with blanks to fixed columns, then the internal number, for a
// fixed-pitch font. A text longer than its column is shown whole.

#include <QString>

struct Unita;

// Pads on the right to n characters; never cuts.
QString riempi(const QString& testo, int n);
// Description to 16, staircase to 6, floor to 6, internal number.
QString riga_unita(const Unita& u);
// The same with the building's name filled to 21 in front (lists that span the
// buildings of a supercondominium).
QString riga_unita_con_edificio(const QString& nome_edificio, const Unita& u);
