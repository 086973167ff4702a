/*
 * Draws the program icon and the cascade picture with QPainter on transparent pixmaps, in fixed
 * grid units scaled to the size wanted, so no image file is needed.
 */
#include "icone.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

QIcon icona_programma() {
    QIcon icona;
    for (int lato : {16, 24, 32, 48, 64, 128}) {
        QPixmap p(lato, lato);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // The coordinates below are on a 64-unit grid: at side 16 the factor is 0.25 and the 42 by
        // 33 wall covers 10.5 by 8.25 pixels.
        g.scale(lato / 64.0, lato / 64.0);
        g.setPen(QPen(QColor(60, 40, 30), 2));
        g.setBrush(QColor(245, 232, 200));
        g.drawRect(QRectF(11, 28, 42, 33));
        g.setBrush(QColor(178, 34, 34));
        g.drawPolygon(QPolygonF({QPointF(3, 31), QPointF(32, 4), QPointF(61, 31)}));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(50, 100, 165));
        for (const QRectF& r : {QRectF(17, 35, 10, 9), QRectF(37, 35, 10, 9), QRectF(17, 49, 10, 9)})
            g.drawRect(r);
        g.setBrush(QColor(110, 70, 40));
        g.drawRect(QRectF(37, 47, 10, 14));
        icona.addPixmap(p);
    }
    return icona;
}

QPixmap figura_cascata(const QSize& dimensione) {
    QPixmap p(dimensione);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Here the grid is 28 units, scaled apart in width and height; the last window starts at 11
    // and ends at 27, leaving room for its outline.
    g.scale(dimensione.width() / 28.0, dimensione.height() / 28.0);
    // Three windows, each a step lower and to the right, the last in front.
    for (int i = 0; i < 3; ++i) {
        const QRectF r(1 + 5 * i, 1 + 5 * i, 16, 16);
        g.setPen(QPen(QColor(40, 40, 60), 1));
        g.setBrush(Qt::white);
        g.drawRect(r);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(40, 90, 170));
        g.drawRect(QRectF(r.x(), r.y(), r.width(), 4));
    }
    return p;
}
