#pragma once
// The program's own pictures: its icon, which every window shows in its title
// bar, and the tool bar pictures that no standard icon gives at full size.

#include <QIcon>
#include <QSize>

// A house, the program's icon at the usual sizes.
QIcon icona_programma();

// Windows in cascade, filling a picture of the size given.
QPixmap figura_cascata(const QSize& dimensione);
