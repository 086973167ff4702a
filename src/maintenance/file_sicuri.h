#pragma once
// The steps of replacing files whole (a whole file is written by
// scrivi_file_programma): a hidden name beside a file, forcing to the disk,
// and a rename that replaces in one step, so that a reader (or a crash) finds
// the old file or the new one, never half.

#include <QString>

// A hidden name beside `percorso` for a file being made, unique to this process and call.
QString nome_temporaneo(const QString& percorso);
// Forces a file, or a folder's entries (renames made in it), to the disk.
bool sincronizza(const QString& percorso);
// Renames, replacing the destination if present, in one step.
bool rinomina(const QString& da, const QString& a, QString* errore = nullptr);
