#pragma once
// How a unit shows in a list line: its description filled to 16 characters,
// staircase to 6, floor to 6, then the internal number; lists that span the
// buildings of a supercondominium put the building's name, filled to 21, in
// front. Shown in a fixed-pitch font, so the columns line up.

#include <QString>

struct Unita;
struct TestaUnita;

// A text followed by blanks up to n characters; a longer text stays whole.
QString riempi(const QString& testo, int n);

// The heading over a list of those lines, each word at its column; with the
// building column in front for lists that span the buildings.
QString intestazione_riga_unita(bool con_edificio = false);

// The unit's line, without the building column.
QString riga_unita(const Unita& u);
// The unit's line with the building's name in front.
QString riga_unita(const Unita& u, const QString& edificio);
// The unit's reference in statements and reminders: its line without the
// description (staircase filled to 6, floor to 6, then the internal number).
QString riferimento_unita(const Unita& u);
QString riferimento_unita(const TestaUnita& u);
