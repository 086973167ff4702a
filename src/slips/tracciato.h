#pragma once
// The alignment grid printed on a pre-printed form, so that the user can read
// off the row and column of each box before typing a template.

#include <QStringList>

// The grid's lines for `righe` rows, each cut to `colonne` characters: a line
// of the tens of every tenth column, then pairs of lines numbered from 02 (the
// units digit of every column; a "0" in every tenth column). From line 100 the
// number takes three characters and the rest of the line moves one column on.
QStringList righe_tracciato(int righe, int colonne);
