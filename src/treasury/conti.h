#pragma once
// The register of bank accounts of the current management (file "cc") and the
// deposits and withdrawals made on them (file "mcc"): the procedures behind the
// account windows. An account is always addressed by its code; its name is
// what the lists show. Each procedure opens the files it needs unless they are
// open, and writes through one atomic action.

#include <QString>
#include <QStringList>

#include "esito_tesoreria.h"
#include "records/ContoCorrente.h"
#include "valuta.h"

// Whether an account other than `escluso` is registered under exactly this
// name, leading and trailing blanks removed.
bool nome_conto_registrato(const QString& nome, const QString& escluso = {});

// A new account under the next "conto" code, with running balance 0, the name
// stored trimmed and checked again under the counter's lock. Of `dati` the
// ten shown fields and `saldo_precedente` are taken; a carried balance that is
// no amount of the field is ImportoNonValido (told), one of more decimals than
// the currency keeps is stored as the currency takes it (importo_in_valuta).
EsitoTesoreria registra_conto(const ContoCorrente& dati, QString* codice = nullptr);

// Rewrites the account of `codice` with the shown fields and carried balance
// of `dati`; the running balance stays as read inside the action, so postings
// made meanwhile are kept. A name changed to another account's is refused, so
// is a carried balance that is no amount of the field or that would take the
// shown balance out of the currency's range (told; Fallito).
EsitoTesoreria varia_conto(const QString& codice, const ContoCorrente& dati);

// Whether a bank movement names the account.
bool conto_movimentato(const QString& codice);
// Deletes an account without movements (checked again inside the action).
EsitoTesoreria annulla_conto(const QString& codice);

// A deposit (dare) or withdrawal (avere) typed in the bank-movement window.
struct DatiMovimento {
    QString data; // as typed, "dd/mm/yyyy"
    QString descrizione;
    double dare = 0;
    double avere = 0;
};
// The checks of a movement in their order, the date's last (its messages are
// shown by the date checks themselves). Fatto when the movement may be written.
EsitoTesoreria controlla_movimento(const DatiMovimento& m);
// An amount as it is stored, a movement's or a carried balance: the currency's
// value, so that 1e-300 beside an amount is a plain 0 and 12,345678 is 12,3457.
inline double importo_in_valuta(double importo) {
    return Valuta::da_double(importo).in_double();
}

// Registers a deposit or withdrawal on the account of `codice`: the checks, an
// "mcc" number, the movement added with the duplicate-key rule and the
// account's running balance moved by dare - avere, all in one action. An empty
// code is NomeVuoto, an unknown one NonTrovato, refused before any number is taken.
EsitoTesoreria registra_movimento_cc(const QString& codice, const DatiMovimento& m, QString* chiave = nullptr);

// Cancels the bank movements of these keys in one action, each restoring its
// own account's running balance and nothing else; a movement already gone is
// passed over.
EsitoTesoreria annulla_movimenti_conto(const QStringList& chiavi);
