#pragma once
// PNG files of any size for the tests of large pictures, written a row at a
// time so that the whole picture is never in memory (a 25,000 × 25,000 one of
// a few hundred kilobytes, as image programs make them).

#include <QByteArray>
#include <QColor>

enum class TipoPng { Tavolozza, Grigi, Colori };

// The left half of every row `sinistra`, the right half `destra` (a palette
// of those two, their grey, or RGB); empty when libpng fails.
QByteArray png_a_righe(int larghezza, int altezza, TipoPng tipo, QColor sinistra = Qt::red,
                       QColor destra = Qt::blue);
