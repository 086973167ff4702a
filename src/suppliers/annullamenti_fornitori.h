#pragma once
// A supplier's previous-year balance entered by hand, and the cancellations
// of a supplier's dues, payments in full and partial payments. Every
// procedure that writes runs as one atomic action: all of it lands or none.

#include <QString>
#include <QStringList>

#include "records/ScadenzaFornitore.h"

// ------------------------------------------------------------ previous balance

struct DatiSaldoPrecedente {
    QString data; // "dd/mm/yyyy" as typed
    QString descrizione;
    double importo = 0; // positive: paid (dare); negative: owed (avere)
};

enum class EsitoSaldoPrecedente {
    Fatto,
    NessunFornitore,  // no supplier chosen (nothing shown)
    NessunImporto,    // an amount of 0 (nothing shown)
    DataRifiutata,    // not valid or outside the management (the date check told)
    DescrizioneVuota, // "Non è stata inserita la descrizione"
    GiaRegistrato,    // an earlier balance exists and `anche_se_registrato` was false: nothing written
    Rifiutato,        // an amount that is no amount of the field, or a supplier not registered (told)
    Fallito,          // a data-file failure: nothing written, the user has been told
};

// The record of kind SF_SALDO_PRECEDENTE under the next "sf" number. The
// search for an earlier balance of the supplier (any writer, the year-end
// carry-over included) runs inside the action that writes, so that the answer
// to the question still holds when the record lands; the question itself is
// the caller's, asked before calling again with `anche_se_registrato`.
EsitoSaldoPrecedente registra_saldo_precedente_fornitore(const QString& fornitore, const DatiSaldoPrecedente& dati,
                                                         bool anche_se_registrato, QString* chiave = nullptr);
// Whether the supplier has a record of kind SF_SALDO_PRECEDENTE (its own records only).
bool saldo_precedente_registrato(const QString& fornitore);

// ------------------------------------------------------------ lists of the cancellation windows

// Whether a record is an open due as the due cancellation lists it: unpaid,
// with something owed, or a positive previous balance.
bool scadenza_da_annullare(const ScadenzaFornitore& s);
// A payment in full of one due; a partial payment.
bool pagamento_intero(const ScadenzaFornitore& s);
bool pagamento_parziale(const ScadenzaFornitore& s);

// The rows of the lists, in the supplier's index order; each ends with the
// record's eight-digit key. Dues: date, description (41), dare and avere
// (12 each, blank at 0), 10 blanks, key. Payments: date, description (41),
// the amount (12), 10 blanks, key.
QStringList elenca_scadenze_aperte_fornitore(const QString& fornitore);
QStringList elenca_pagamenti(const QString& fornitore);
QStringList elenca_pagamenti_parziali(const QString& fornitore);
// The key at the end of a row.
QString chiave_di_riga(const QString& riga);

enum class EsitoAnnullamentoFornitore {
    Fatto,
    NonTrovato, // the record is no longer in "sf" (or is no longer of its kind): nothing changed
    Fallito,    // a data-file failure: nothing changed, the user has been told
};

// Deletes the due of `chiave`. Its partial payments stay.
EsitoAnnullamentoFornitore annulla_scadenza_fornitore(const QString& chiave);
// Deletes the payment in full of `chiave` and marks its due unpaid again
// (nothing else of the due changes); the cash, bank or fund movement stays.
EsitoAnnullamentoFornitore annulla_pagamento(const QString& chiave);
// Deletes the partial payment of `chiave` and reverses its cash and bank
// movements with their balances. A movement already gone (a payment from a
// fund has none) is reported after the action and changes nothing.
EsitoAnnullamentoFornitore annulla_pagamento_parziale(const QString& chiave);
