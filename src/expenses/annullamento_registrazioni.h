#pragma once
// Cancelling one journal movement with what its registration wrote: by the
// movement's kind, the supplier's due and payment, the cash, bank and fund
// movements with their balances, the owner's and tenant's ledger entries (an
// income's payment entry, its instalment reopened), and last the movement.
// One atomic action: all of it lands or nothing does. A linked record already
// gone is reported and passed over; any other failure undoes the whole and
// the user is told. A registration whose supplier due or owner's charge has
// been paid since is refused until that payment is cancelled; an income whose
// instalment is gone is cancelled, and the user told.

#include <QString>
#include <vector>

#include "giornale.h"

enum class EsitoAnnullamentoRegistrazione {
    Annullata,
    NonTrovata,        // gone meanwhile (another workstation): nothing changed, nothing shown
    Rifiutata,         // a later supplier payment names its due: nothing changed, the user told
    AddebitoIncassato, // an owner's or tenant's charge it would delete is paid: nothing changed, the user
                       // told
    Fallita,           // nothing changed, the user told
};

// Cancels the movement of key `chiave`. Asks nothing: the caller has asked.
EsitoAnnullamentoRegistrazione annulla_registrazione(const QString& chiave);

// The line of the cancellation list of a movement: date, description in 41,
// "Dare" and "Avere" in 12 each (blank when zero), the kind's label, 30
// blanks and the key as the last 8 characters.
QString riga_annullamento(const RigaGiornale& r);
// The key a list line ends with.
QString chiave_riga_annullamento(const QString& riga);
