#pragma once
// The summary final-accounts statement: for every unit its line and one row
// per owner and tenant (and outgoing person after a takeover) with the
// previous balance, the expenses, the payments, the credits and the balance,
// then the totals; into the spreadsheet or on paper.

#include <QString>

#include "ripartizione_consuntivo.h"

class F1Book;
class VSPrinter;

// The heading the window starts with: "Bilancio consuntivo dal dd/mm/yyyy al dd/mm/yyyy".
QString intestazione_consuntivo(const Gestione& g);

// Fills an empty sheet: title, headings (per building in a supercondominium),
// the unit blocks, the totals row, the currency's number format, fitted
// columns, A1 active.
void foglio_consuntivo(F1Book& foglio, const DatiConsuntivo& d, const QString& intestazione, bool subentro);

// Writes the statement into a document already started (inizia_stampa): the
// 98-column rows, a new page with the heading again after a unit block that
// takes the count past righe_stampa, and the totals. The document is not ended here.
void stampa_consuntivo(VSPrinter& stampa, const DatiConsuntivo& d, const QString& intestazione, bool subentro);

// The run of "OK" in the statement window: the allocation, then the sheet
// (`foglio`) or the print (through the preview with `anteprima`).
void esegui_stampa_consuntivo(bool subentro, const QString& intestazione, bool anteprima, bool foglio,
                              const AvanzamentoConsuntivo& avanzamento = {}, int massimo = 100);
