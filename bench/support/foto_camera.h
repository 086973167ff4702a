#pragma once
// A camera's photo for the benchmarks of documents with pictures.

#include <QByteArray>

namespace bench {
// A JPEG of `larghezza` × `altezza` as a camera gives one: grain a JPEG keeps
// (about 4 MB at 4,000 × 3,000) under a light of its own (`n` picks it). Made
// point by point: a child process that has forked from the application may
// not paint.
QByteArray foto_camera(int larghezza, int altezza, int n);
} // namespace bench
