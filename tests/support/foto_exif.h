#pragma once
// Photos as phones write them: a JPEG whose points are stored as the sensor
// read them, with an EXIF orientation saying how to show them.

#include <QByteArray>
#include <QImage>
#include <QSize>

// A JPEG of `memorizzata` points (as stored), white with a red quarter at
// its stored top left, carrying the EXIF orientation `orientamento` (1 to 8).
QByteArray foto_con_orientamento(int orientamento, QSize memorizzata = {48, 32});

// The same JPEG with an EXIF block saying `orientamento` put after its start.
QByteArray con_orientamento(const QByteArray& jpeg, int orientamento);

// Where the red quarter shows once the photo stands as every viewer shows
// it: 0 top left, 1 top right, 2 bottom right, 3 bottom left; and whether
// it then stands on its narrow side.
int angolo_rosso_diritto(int orientamento);
bool diritta_in_verticale(int orientamento);

// The corner (as above) of an upright picture where red is; -1 when no corner is red.
int angolo_rosso(const QImage& immagine);
