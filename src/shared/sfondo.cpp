/*
 * Turns a style number into a colour, the colour into a 96 by 96 grained tile, and the tile into
 * the Window brush of a widget's palette. An invalid colour marks a style with no background, and
 * each step stops on it. The number comes from the caller or from rec_param.
 */
#include "sfondo.h"

#include "archivi.h"

#include <QPainter>
#include <QPalette>
#include <QRandomGenerator>
#include <QWidget>

QColor colore_sfondo(int stile) {
    switch (stile) {
    case 1:
        return QColor(215, 240, 247);
    case 2:
        return QColor(189, 211, 255);
    case 3:
        return QColor(224, 224, 224);
    default:
        return {};
    }
}

QPixmap trama_sfondo(int stile) {
    const QColor base = colore_sfondo(stile);
    if (!base.isValid()) return {};
    // A fine paper grain over the colour; a fixed seed keeps it the same at every start.
    QImage tile(96, 96, QImage::Format_RGB32);
    tile.fill(base);
    QRandomGenerator caso(7 + stile);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) {
            // The upper bound is excluded, so d runs from -6 to 6. One d for all three channels
            // varies the brightness and not the tint; style 2 needs the clamp, its blue being 255
            // already.
            const int d = caso.bounded(-6, 7);
            tile.setPixelColor(x, y,
                               QColor(std::clamp(base.red() + d, 0, 255),
                                      std::clamp(base.green() + d, 0, 255),
                                      std::clamp(base.blue() + d, 0, 255)));
        }
    return QPixmap::fromImage(tile);
}

void applica_sfondo(QWidget* finestra, int stile) {
    const QColor colore = colore_sfondo(stile);
    if (!finestra || !colore.isValid()) return;
    QPalette p = finestra->palette();
    QBrush pennello(colore);
    pennello.setTexture(trama_sfondo(stile));
    p.setBrush(QPalette::Window, pennello);
    finestra->setPalette(p);
    finestra->setAutoFillBackground(true);
}

QColor colore_vb(std::int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Red goes in the lowest byte: style 1's colour (215, 240, 247) becomes 0x00F7F0D7. Alpha is
// dropped.
std::int32_t vb_colore(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

int stile_sfondo_parametri() {
    return rec_param.stile_sfondo;
}

void applica_sfondo(QWidget* finestra) {
    applica_sfondo(finestra, stile_sfondo_parametri());
}
