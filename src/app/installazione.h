#pragma once
#include <QString>

// Makes a data folder with the files an installation supplies: the registry
// "condo" with its 999 blank slots, "param" with its record "1", "modulo" and
// "gg", all written as one action. False (with a reason) when the folder
// cannot be made, already holds an installation, or a file cannot be written;
// then nothing of the installation is left behind. The first condominium is
// added afterwards by the program's own creation procedure.
bool crea_installazione(const QString& cartella, QString* errore = nullptr);
