/*
 * Makes a JPEG in memory from a diagonal two-colour gradient mixed with pseudo-random grain, where
 * `n` sets both the colours and the grain's seed.
 */
#include "foto_camera.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <random>
#include <vector>

namespace bench {

QByteArray foto_camera(int larghezza, int altezza, int n) {
    std::vector<quint32> grana(512 * 512);
    // A grain of its own: no two photos the same.
    std::mt19937 caso(7 + n);
    for (quint32& g : grana)
        g = caso();
    const QRgb da = QColor::fromHsv(n * 9 % 360, 255, 255).rgb(),
               a = QColor::fromHsv((n * 9 + 180) % 360, 255, 80).rgb();
    QImage i(larghezza, altezza, QImage::Format_RGB32);
    for (int y = 0; y < altezza; ++y) {
        auto* riga = reinterpret_cast<QRgb*>(i.scanLine(y));
        for (int x = 0; x < larghezza; ++x) {
            const quint32 v = grana[size_t(y % 512) * 512 + size_t(x % 512)];
            // Runs from 0 at the top left towards 255 at the bottom right, 127 at the centre;
            // 64-bit products keep large sizes from overflowing.
            const int t =
                int((qint64(x) * altezza + qint64(y) * larghezza) * 255 / (2 * qint64(larghezza) * altezza));
            const auto luce = [&](int c0, int c1) { return (c0 * (255 - t) + c1 * t) / 255; };
            // The weights add up to 255, so the result stays within a byte.
            const auto misto = [](int grano, int luce) { return (grano * 165 + luce * 90) / 255; };
            // Five separate bits per channel give a grain of 112 to 143.
            riga[x] = qRgb(misto(112 + int(v & 31), luce(qRed(da), qRed(a))),
                           misto(112 + int((v >> 5) & 31), luce(qGreen(da), qGreen(a))),
                           misto(112 + int((v >> 10) & 31), luce(qBlue(da), qBlue(a))));
        }
    }
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "JPEG", 95);
    return dati;
}

} // namespace bench
