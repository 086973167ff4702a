#pragma once
// Receipts: of a ledger entry found by its reference (the number a slip
// prints as "[16]"), or typed by hand for a chosen person.

#include <QString>

#include "motore_modulo.h"
#include "valuta.h"

// What the receipt-by-reference window shows of an entry.
struct RiferimentoTrovato {
    bool trovato = false;
    QString nominativo, posizione, edificio, descrizione, importo;
};
// Looks the reference up (a number; 0 is none). A person or unit that cannot
// be read is said and left blank; a reference without an entry says nothing.
RiferimentoTrovato cerca_riferimento(qint64 riferimento);

// Prints the receipt of the entry of the reference, as one slip of the
// engine, whatever the entry's kind and settled flag; true when it printed.
bool stampa_ricevuta(StatoModulo& s, qint64 riferimento);

// The values of a receipt typed by hand.
struct RicevutaManuale {
    QString persona; // five-digit code
    Valuta importo;
    QString descrizione;
};
// The code routine of a receipt typed by hand: the person's and the
// condominium's codes as a slip prints them, the unit and due codes blank in
// their widths, the typed amount and description.
int campi_modulo_manuale(StatoModulo& s, const RicevutaManuale& r);
// True when it printed.
bool stampa_ricevuta_manuale(StatoModulo& s, const RicevutaManuale& r);

// The code routine of the free forms: the person, the condominium and the
// issue date; the codes of a unit, a due and an amount print blank in their
// widths; any other code loses its "[".
int campi_modulo_anagrafica(StatoModulo& s);
