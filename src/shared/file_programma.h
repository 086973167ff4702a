#pragma once
// The program's own small files (the last condominium used "www", a year's
// backup date "…BK.DAT", the settings file "rr", the registry's copy before a
// restore): written whole or not at all.

#include <QByteArray>
#include <QString>

// One of the program's own files, written whole or not at all; false with the reason.
bool scrivi_file_programma(const QString& percorso, const QByteArray& dati, QString* motivo = nullptr);
