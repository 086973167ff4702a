#pragma once
// Text to the single-byte code page of the files other programs read (the
// bank's collection file, the label settings).

#include <QByteArray>
#include <QString>

// Text to the single-byte code page 1252; what it cannot hold becomes "?".
QByteArray in_cp1252(const QString& testo);
