#pragma once
// The journal between two dates, printed (heading block, one line per
// movement, righe_stampa - 6 movements a page) or loaded into the spreadsheet.
// Nothing here needs a window.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "giornale.h"

class F1Book;
class VSPrinter;

// Every movement dated from `dal` to `al` ("yyyymmdd", both included), in the
// order of the date index, read from the first date on. Nothing when the
// journal could not be read (reported).
std::optional<std::vector<RigaGiornale>> giornale_del_periodo(const QString& dal, const QString& al);

// The seven heading lines of every page.
QStringList intestazione_giornale();
// A movement's printed line: date, description cut to 41, "Dare" and "Avere"
// right-aligned in 14 each (blank when zero; a longer figure printed whole,
// ending in its field's column).
QString riga_giornale(const RigaGiornale& r);
// Writes the pages into a document already started.
void scrivi_giornale(VSPrinter& stampa, const std::vector<RigaGiornale>& righe);
// The print variant: preview first when asked, otherwise straight to the
// printer. False when nothing was printed (journal unreadable, print failed).
bool stampa_giornale(const QString& dal, const QString& al, bool anteprima);

// The sheet: title, headings in row 3, one row per movement from row 4.
void scrivi_giornale_foglio(F1Book& foglio, const std::vector<RigaGiornale>& righe);
// The spreadsheet variant (shown, or handed to the external program). False
// when nothing was loaded.
bool carica_giornale_foglio(const QString& dal, const QString& al);
