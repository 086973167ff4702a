#pragma once
// What the lists of incomes and credits show: every receipt of the management
// with its payer and unit, every credit with its item and table (or the person
// credited), and the credits totalled by item for the credits report; each as
// grid rows with their total, as a sheet, or (the report) printed. Each
// function opens the files it reads and closes them before it returns, and
// reads each person, unit, item and table once however many movements name it.
// A journal that cannot be read is reported and gives no list and no total:
// never a list that stops where the failure was, shown as if complete.

#include <QString>
#include <optional>
#include <vector>

#include "rendiconto.h"
#include "valuta.h"

class F1Book;

// ------------------------------------------------------------------ receipts
struct RigaIncasso {
    QString data; // "yyyymmdd"
    QString descrizione;
    double importo = 0;
    QString nominativo; // empty when the person is gone
    // The unit's columns, all empty when the unit is gone.
    QString unita, scala, piano, interno, edificio;
};

struct ElencoIncassi {
    std::vector<RigaIncasso> righe;
    Valuta totale;
};

// The payments of instalments and the advances (movement kinds 5 and 6) whose
// "Dare" is not zero, in the order of the journal's date index. nullopt when
// the journal could not be read (reported).
std::optional<ElencoIncassi> carica_incassi();
// The list as a sheet: the title, the headings in row 3, a row per receipt
// from row 4, the total under the amounts with a medium rule above it.
void scrivi_foglio_incassi(F1Book& foglio, const ElencoIncassi& incassi);
// Reads the receipts afresh and hands them to the spreadsheet (shown, or sent
// to the external program when the parameters ask for it). False when nothing
// was loaded (the journal unreadable, or a sheet with unsaved changes kept).
bool carica_incassi_nel_foglio();

// ------------------------------------------------------------------- credits
struct RigaAccredito {
    QString data; // "yyyymmdd"
    QString descrizione;
    double importo = 0;
    QString voce;
    // The item's table name; for an individual credit "Accredito individuale "
    // and the person's name; empty for an item no longer registered.
    QString tabella;
};

struct ElencoAccrediti {
    std::vector<RigaAccredito> righe;
    Valuta totale;
};

// The credits (movement kinds 7 and 8) whose "Dare" is not zero, in the order
// of the journal's date index. nullopt when the journal could not be read.
std::optional<ElencoAccrediti> carica_accrediti();
// The list as a sheet: the title, the headings in row 3, a row per credit from
// row 4, the total under the amounts.
void scrivi_foglio_accrediti(F1Book& foglio, const ElencoAccrediti& accrediti);
bool carica_accrediti_nel_foglio();

// The amounts and totals of both lists: "###,###,###" in lire (zero blank),
// "###,##0.00" in euro.
QString importo_elenco(Valuta importo);

// ------------------------------------------------------------ credits report
// One row per item of every kind, in the order of category and name, with
// the total of the credits registered against it; nullopt when the items or
// the journal could not be read (reported). The rows feed the expense
// statement's by-item layouts, which leave out the rows without credits.
std::optional<RigheRendiconto> carica_accrediti_per_categoria();
// The report printed (the preview first when asked) or in the spreadsheet;
// false when nothing was printed or loaded.
bool stampa_accrediti(const QString& intestazione, bool anteprima);
bool foglio_accrediti(const QString& intestazione);
