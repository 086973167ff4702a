#pragma once
// A phone's photo is often stored on its side, with an EXIF orientation
// saying how to show it. Readers that do not look at the orientation (word
// processors reading RTF) would show it so: for them the photo is written
// upright, its points turned without being decoded again (nothing of it is
// lost but, where its blocks do not fit the edge, a sliver narrower than 16
// points), its other markers (date, camera) kept and its orientation 1.

#include <QByteArray>

// The JPEG `jpeg`, whose EXIF orientation is `orientamento` (2 to 8),
// upright with orientation 1; empty when it cannot be turned so.
QByteArray jpeg_diritto(const QByteArray& jpeg, int orientamento);

// Sets the EXIF orientation a JPEG carries to 1 in place; false when it carries none.
bool togli_orientamento(QByteArray& jpeg);
