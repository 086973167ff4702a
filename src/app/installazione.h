#pragma once
#include <QString>

// Makes a data folder with the files an installation supplies. False (with a
// reason) when the folder cannot be made or already holds an installation.
bool crea_installazione(const QString& cartella, QString* errore = nullptr);
