#pragma once
// Cancelling single entries of the dues ledger: the person's open debits and
// the open manual credits and balances, one line each, and the deletion of
// the entry a line names.

#include <QString>
#include <QStringList>

// The lines of the person's entries that may be cancelled, in date order: an
// unsettled entry of kind 1 to 8 with a debit gives a line with its debit; one
// of kind 5, 7 or 8 with a credit gives a line with the credit, negative. An
// entry whose unit is missing: beep and "Non è stato trovato il riferimento
// all'unità immobiliare", and its line shows no location. Opens and closes
// "sd" and "edi".
QStringList righe_annullamento(const QString& persona);

// Deletes the entry with that key, as one action, when it can still be read.
// True when the entry is no longer in the file (deleted, or gone meanwhile:
// nothing said); false when the deletion failed (reported: operation 6,
// archive 14). Opens and closes "sd".
bool elimina_scadenza(const QString& chiave);
