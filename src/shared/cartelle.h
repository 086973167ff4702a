#pragma once
#include <QString>

// A folder of the data folder by name, whatever the case it was created in
// ("Temp" and "TEMP" are one folder), created when missing; ends with "/".
QString sottocartella_dati(const QString& nome);

// The data folder's Temp folder.
QString cartella_temp();

// Whether a path names, after "..", links and letter case, a file of the data
// folder that the program or the record library keeps: the data files and
// their journals, the library's "vmx.db…" and "vmx.lck", "www", "rr", the
// backup dates "…BK.DAT", the restore's hidden names, the program itself. A
// file the user names for the program to write (a bank file) must be none of them.
bool file_dei_dati(const QString& percorso);
