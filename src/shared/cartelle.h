#pragma once
#include <QString>

// A folder of the data folder by name, whatever the case it was created in
// ("Temp" and "TEMP" are one folder), created when missing; ends with "/".
QString sottocartella_dati(const QString& nome);

// The data folder's Temp folder.
QString cartella_temp();
