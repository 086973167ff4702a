#pragma once
// The background styles that the parameters choose for every window: 0 none,
// 1 to 3 a texture over the style's colour.

#include <QColor>
#include <QPixmap>

#include <cstdint>

class QWidget;

// Colours kept in the parameters as 0x00BBGGRR numbers.
QColor colore_vb(std::int32_t c);
std::int32_t vb_colore(const QColor& c);

// The style's colour; invalid for style 0 or an unknown style.
QColor colore_sfondo(int stile);
// The style's texture tile, generated here; null for style 0 or an unknown style.
QPixmap trama_sfondo(int stile);
// Gives the window the style's texture and colour; style 0 leaves it as it is.
void applica_sfondo(QWidget* finestra, int stile);
// The same with the style the parameters choose.
void applica_sfondo(QWidget* finestra);
int stile_sfondo_parametri();
