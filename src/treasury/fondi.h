#pragma once
// The funds of the current management (file "fon", keyed by name) and their
// movements (file "mfo"): the procedures behind the fund windows. A fund's
// running balance is always the net of its movements; each procedure writes
// through one atomic action.

#include <QString>
#include <QStringList>

#include "conti.h"
#include "esito_tesoreria.h"

// Whether a fund of this name (trimmed, in any Unicode form) is registered.
bool nome_fondo_registrato(const QString& nome);

// A new fund, its name trimmed and kept in one Unicode form (GiaRegistrato when
// a fund bears it in any form), running balance 0. A carried balance that is
// no amount of the field is ImportoNonValido (told); one of more decimals than
// the currency keeps is stored as the currency takes it (importo_in_valuta).
EsitoTesoreria registra_nuovo_fondo(const QString& nome, double saldo_precedente);
// The carried balance of a fund; its running balance stays as read inside the
// action. Refused like the new fund's, and (Fallito, told) when the shown
// balance would leave the currency's range.
EsitoTesoreria varia_fondo(const QString& nome, double saldo_precedente);

// Whether a movement names exactly this fund.
bool fondo_movimentato(const QString& nome);
// Deletes a fund without movements (checked again inside the action).
EsitoTesoreria elimina_fondo(const QString& nome);

// Registers a movement on the fund: the checks of the movement window in their
// order, an "mfo" number, the movement with the duplicate-key rule and the
// fund's running balance moved by dare - avere, in one action. An empty name
// is NomeVuoto, one that is no fund's NonTrovato, refused before any number is taken.
EsitoTesoreria registra_movimento_fo(const QString& nome, const DatiMovimento& m, QString* chiave = nullptr);

// Cancels the fund movements of these keys in one action, each taking its
// amounts back from its own fund; a movement already gone is passed over.
EsitoTesoreria annulla_movimenti_fondo(const QStringList& chiavi);
