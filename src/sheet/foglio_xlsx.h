#pragma once
// Workbook files of the spreadsheet: written as XLSX (Office Open XML), read
// from XLSX and, values only, from the older binary .xls format.

#include <QString>
#include <functional>

class F1Book;

// Writes the book's sheet with its formats, sizes and print settings. The file
// is replaced only when the whole workbook was written; false (and the reason)
// when it could not be.
bool scrivi_xlsx(const F1Book& libro, const QString& percorso, QString* errore = nullptr);

// Reads the first sheet of an XLSX or .xls file (told apart by content) into
// the book, replacing its cells, sizes and print settings. On failure the book
// is left as it was. What the file would unpack to is bound before it is
// read (spacchettamento.h); a refusal says how much. `avanzamento` gets the
// per cent read now and then, 100 at the end.
bool leggi_cartella(F1Book& libro, const QString& percorso, QString* errore = nullptr,
                    const std::function<void(int)>& avanzamento = {});
