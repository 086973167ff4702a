#pragma once
// What the journal and expense views show: the journal of the current
// management read in date order, as text rows, and the registered expenses
// with their item, table and supplier and their total. Each function opens the
// files it reads and closes them before it returns.

#include <QString>
#include <cstdint>
#include <vector>

#include "valuta.h"

class F1Book;

// The label of a journal movement's kind; empty for a kind no window registers.
QString etichetta_tipo(std::int16_t tipo);
// An amount of the views: "###,###,###" in lire, "###,##0.00" in euro; zero is empty.
QString importo_giornale(double importo);
// The total of the expense view: as above, but 0 shows "0,00" in euro.
QString totale_spese(Valuta totale);

struct RigaGiornale {
    QString data; // "yyyymmdd"
    QString descrizione;
    double dare = 0;
    double avere = 0;
    std::int16_t tipo = 0;
};

// Every movement dated on or after `dalla_data` ("yyyymmdd"), in the order of
// the date index, to the end of the journal.
std::vector<RigaGiornale> carica_giornale(const QString& dalla_data);

struct RigaSpesa {
    QString data; // "yyyymmdd"
    QString descrizione;
    double importo = 0;
    QString voce;
    QString tabella; // the item's table, "(Spesa individuale)" for individual expenses
    QString fornitore;
};

struct ElencoSpese {
    std::vector<RigaSpesa> righe;
    Valuta totale;
};

// The expenses of the management (movement kinds below 5 with a credit amount),
// in date order, with the sum of their amounts.
ElencoSpese carica_spese();

// The list as a sheet: title, headings in row 3, one row per expense from row
// 4, the total under the amounts.
void scrivi_foglio_spese(F1Book& foglio, const ElencoSpese& spese);
// Reads the expenses afresh and hands them to the spreadsheet (shown, or sent
// to the external program when the parameters ask for it). False when the user
// kept a sheet with unsaved changes.
bool carica_spese_nel_foglio();
