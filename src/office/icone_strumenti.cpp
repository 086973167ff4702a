/*
 * Draws small tool pictures with a painter on a transparent square. icona_strumento prepares the
 * pixmap, disegna sets the common pen and font and picks the picture by number, and helpers draw
 * the shapes that several pictures share. The helpers use whatever pen and brush the painter holds
 * at that moment, so the order of calls inside a case matters, and later shapes cover earlier
 * ones. Each picture gets a new painter, so no setting carries over to the next.
 */
#include "icone_strumenti.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace icone_strumenti {

// Side of the square in pixels; the coordinates below are fixed numbers that assume 20, so
// changing this alone does not scale the pictures.
constexpr int LATO = 20;

// A sheet with its top right corner cut off by 4 pixels. drawPath also fills with the current
// brush, over the white, so callers come with no brush or a white one.
void foglio(QPainter& p, QRectF r) {
    QPainterPath f;
    f.moveTo(r.left(), r.top());
    f.lineTo(r.right() - 4, r.top());
    f.lineTo(r.right(), r.top() + 4);
    f.lineTo(r.right(), r.bottom());
    f.lineTo(r.left(), r.bottom());
    f.closeSubpath();
    p.fillPath(f, Qt::white);
    p.drawPath(f);
}

void righe(QPainter& p, QRectF r, int n) {
    for (int i = 0; i < n; ++i) {
        const double y = r.top() + 4 + i * 3;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

// The two arrows mirror each other about x = 10 (16 becomes 4, 5 becomes 15), so a change to one
// needs the same change in the other. The curve is an open path: a brush set beforehand would fill
// it.
void freccia_curva(QPainter& p, bool indietro) {
    QPainterPath a;
    if (indietro) {
        a.moveTo(16, 15);
        a.cubicTo(16, 6, 8, 5, 5, 9);
        p.drawPath(a);
        p.drawLine(QPointF(5, 9), QPointF(4, 4));
        p.drawLine(QPointF(5, 9), QPointF(10, 9));
    } else {
        a.moveTo(4, 15);
        a.cubicTo(4, 6, 12, 5, 15, 9);
        p.drawPath(a);
        p.drawLine(QPointF(15, 9), QPointF(16, 4));
        p.drawLine(QPointF(15, 9), QPointF(10, 9));
    }
}

void griglia(QPainter& p, bool spessa) {
    p.fillRect(QRectF(3, 4, 14, 12), Qt::white);
    // Lines at y 4, 10, 16 and x 3, 10, 17 make two rows of two cells.
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(3, 4 + i * 6), QPointF(17, 4 + i * 6));
        p.drawLine(QPointF(3 + i * 7, 4), QPointF(3 + i * 7, 16));
    }
    if (spessa) {
        // The thick pen stays set on return, so the frame comes last.
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(QRectF(3, 4, 14, 12));
    }
}

void disegna(QPainter& p, int n) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 1.2));
    QFont f("Arial");
    // Size in pixels, not points, so the letters fit the square at any screen resolution.
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    // A number without a case draws nothing, and the icon stays transparent.
    switch (n) {
    case 1: // new
        foglio(p, QRectF(4, 2, 12, 16));
        break;
    case 2: // open
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2, 6, 16, 11));
        p.drawRect(QRectF(2, 4, 7, 2));
        break;
    case 3: // save
        p.setBrush(QColor(70, 100, 170));
        p.drawRect(QRectF(3, 3, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 8, 5));
        p.drawRect(QRectF(5, 11, 10, 6));
        break;
    case 4: // print
        foglio(p, QRectF(6, 2, 8, 7));
        p.setBrush(QColor(180, 180, 180));
        // The body starts at y 8 and covers the foot of the sheet, which ends at 9, so the paper
        // seems to come out of it.
        p.drawRect(QRectF(2, 8, 16, 7));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 13, 10, 5));
        break;
    case 5: // preview
        foglio(p, QRectF(3, 2, 11, 15));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(9, 9, 6, 6));
        p.setPen(QPen(QColor(30, 30, 30), 2));
        p.drawLine(QPointF(14, 14), QPointF(18, 18));
        break;
    case 6: // cut
        p.drawEllipse(QRectF(3, 12, 5, 5));
        p.drawEllipse(QRectF(12, 12, 5, 5));
        p.drawLine(QPointF(7, 12), QPointF(14, 2));
        p.drawLine(QPointF(13, 12), QPointF(6, 2));
        break;
    case 7: // copy
        foglio(p, QRectF(2, 2, 10, 12));
        // The white fill of the second sheet hides the corner of the first where they overlap.
        foglio(p, QRectF(8, 6, 10, 12));
        break;
    case 8: // paste
        p.setBrush(QColor(200, 160, 100));
        p.drawRect(QRectF(3, 4, 12, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 6, 4));
        foglio(p, QRectF(9, 8, 9, 10));
        break;
    case 9: // undo
        p.setPen(QPen(QColor(30, 60, 150), 2));
        freccia_curva(p, true);
        break;
    case 10: // redo
        p.setPen(QPen(QColor(30, 60, 150), 2));
        freccia_curva(p, false);
        break;
    case 11: // text colour
        // The text box ends at y 15, where the red bar begins.
        p.drawText(QRectF(0, 0, LATO, 15), Qt::AlignCenter, "A");
        p.fillRect(QRectF(3, 15, 14, 4), Qt::red);
        break;
    case 12: // background colour
        p.fillRect(QRectF(2, 3, 16, 14), QColor(255, 240, 80));
        p.drawText(QRectF(0, 0, LATO, LATO), Qt::AlignCenter, "A");
        break;
    case 13: // control characters
        p.drawText(QRectF(0, 0, LATO, LATO), Qt::AlignCenter, QString(QChar(0x00B6)));
        break;
    case 14: // data into the fields
        p.setBrush(QColor(90, 150, 90));
        p.drawEllipse(QRectF(6, 2, 8, 8));
        p.drawRoundedRect(QRectF(3, 10, 14, 8), 3, 3);
        break;
    case 15: // table
        griglia(p, false);
        break;
    case 16: // table borders
        griglia(p, true);
        break;
    }
}

} // namespace icone_strumenti

QIcon icona_strumento(int n) {
    QPixmap pm(icone_strumenti::LATO, icone_strumenti::LATO);
    // A new pixmap has undefined contents until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    icone_strumenti::disegna(p, n);
    // Drawing ends before the icon takes the pixmap, so the picture is complete.
    p.end();
    return QIcon(pm);
}
