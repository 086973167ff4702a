#pragma once
// The statement of one supplier's account up to a date: every record of the
// supplier in the order of its supplier-and-date index, with the balance at
// the end as owed to the supplier ("Totale a credito: ") or not.

#include <QString>

#include "valuta.h"

class VSPrinter;

// A record's printed row: the date, a blank, the description in 40, then
// "Dare" and "Avere" right-aligned in 12 each (blank at 0; a longer figure
// is printed whole, ending in its column).
QString riga_estratto_conto(const QString& data, const QString& descrizione, double dare, double avere);
// "Totale a debito: " for a balance of 0 or more, else "Totale a credito: ",
// followed by the balance without its sign.
QString totale_estratto_conto(Valuta saldo);

// Writes the statement of supplier `fornitore` shown as `nome` into a
// document already begun: the nine heading lines, one row per record dated
// up to `fino_a` ("yyyymmdd", included), an empty line and the total. A
// record dated after `fino_a` is left out and the reading goes on (a payment
// in full stands at its due's date). Returns the balance.
Valuta stampa_estratto_conto_fornitore(VSPrinter& stampa, const QString& fornitore, const QString& nome,
                                       const QString& fino_a);
