/*
 * Builds test photos with a red quarter and an EXIF orientation spliced into the JPEG bytes, and
 * gives both the expected corner of the red and the one found in a picture.
 */
#include "foto_exif.h"

#include <QBuffer>
#include <QColor>
#include <QPainter>

QByteArray con_orientamento(const QByteArray& jpeg, int orientamento) {
    // Intel order: the TIFF header, one IFD of one entry (0x0112, SHORT, 1), no next IFD.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Sizes are passed explicitly because the bytes contain zeros, which would end a plain C
    // string.
    tiff += QByteArray("\x01\0\x12\x01\x03\0\x01\0\0\0", 10);
    tiff += char(orientamento);
    tiff += QByteArray(1 + 2 + 4, '\0');
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segmento("\xFF\xE1", 2);
    // The segment length counts its own two bytes and goes high byte first, unlike the block
    // inside: 32 bytes of content give 34.
    segmento += char((app1.size() + 2) >> 8);
    segmento += char((app1.size() + 2) & 0xFF);
    return jpeg.left(2) + segmento + app1 + jpeg.mid(2);
}

QByteArray foto_con_orientamento(int orientamento, QSize memorizzata) {
    QImage i(memorizzata, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.fillRect(QRect(0, 0, memorizzata.width() / 2, memorizzata.height() / 2), Qt::red);
    p.end();
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "JPEG", 95);
    return con_orientamento(jpeg, orientamento);
}

int angolo_rosso_diritto(int orientamento) {
    // 1 as stored, 2 mirrored, 3 turned half, 4 flipped, 5 transposed,
    // 6 turned right, 7 transposed the other way, 8 turned left.
    static const int angolo[] = {0, 0, 1, 2, 3, 0, 1, 2, 3};
    return orientamento >= 1 && orientamento <= 8 ? angolo[orientamento] : 0;
}

bool diritta_in_verticale(int orientamento) {
    return orientamento >= 5;
}

int angolo_rosso(const QImage& immagine) {
    if (immagine.isNull()) return -1;
    const int w = immagine.width(), h = immagine.height();
    // Points an eighth in from the edges keep clear of JPEG blur at the red border: 48 by 32
    // samples (6,4), (41,4), (41,27) and (6,27).
    const QPoint punti[] = {
        {w / 8, h / 8}, {w - 1 - w / 8, h / 8}, {w - 1 - w / 8, h - 1 - h / 8}, {w / 8, h - 1 - h / 8}};
    for (int k = 0; k < 4; ++k) {
        const QColor c = immagine.pixelColor(punti[k]);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return k;
    }
    return -1;
}
