#pragma once
// The cash balance record "1" (file "cas") and the corrections of the cash
// book (file "mca") that the cash windows make.

#include <QStringList>

#include "esito_tesoreria.h"

// The carried cash balance replaced by `saldo_precedente`; the running balance
// stays as read inside the action, so every running balance of the book moves
// by the difference. A record that cannot be read is reported and nothing is
// written; so is a balance that is no amount of the field (ImportoNonValido)
// or that would take the shown balance out of the currency's range (Fallito).
// The balance is stored as the currency takes it (importo_in_valuta).
EsitoTesoreria varia_saldo_cassa(double saldo_precedente);

// Deletes the cash movements of these keys in one action, each taking its
// amounts back from the cash balance alone; a movement already gone is
// reported and passed over.
EsitoTesoreria annulla_movimenti_cassa(const QStringList& chiavi);
