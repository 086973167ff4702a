#pragma once
// Files written whole or not at all: written under a hidden temporary name in
// the same folder, forced to the disk, then renamed over the destination, so
// that a reader (or a crash) finds the old file or the new one, never half.

#include <QString>

// Writes `n` bytes as the file `percorso`.
bool scrivi_file_sicuro(const QString& percorso, const char* dati, qint64 n, QString* errore = nullptr);
// Copies a file byte by byte to `destinazione`.
bool copia_file_sicura(const QString& origine, const QString& destinazione, QString* errore = nullptr);
// A hidden name beside `percorso` for a file being made, unique to this process and call.
QString nome_temporaneo(const QString& percorso);
// Forces a file, or a folder's entries (renames made in it), to the disk.
bool sincronizza(const QString& percorso);
// Renames, replacing the destination if present, in one step.
bool rinomina(const QString& da, const QString& a, QString* errore = nullptr);
