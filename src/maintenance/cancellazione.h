#pragma once
// Deleting a management year of a condominium other than the current one,
// and, with its last year, the condominium's own files and its registry slot.
// The year's files, the condominium's files and the slot's release are one
// atomic action: all of it lands or nothing does. The databases it deletes are
// taken only when no other workstation has them open.

#include <QString>
#include <QStringList>

// Whether deleting this year leaves the condominium without any year: no
// year database 01 to 99 but this one exists, readable or not.
bool ultima_gestione(const QString& condominio, const QString& gestione);

enum class EsitoCancellazione { Cancellata, InUso, Fallita };

// Deletes the year (and under the last-year rule the condominium's files and
// the slot: every field of the slot's own record cleared but the name of the
// slot's state, the password emptied). Shows its own messages on failure.
EsitoCancellazione cancella_gestione(const QString& condominio, const QString& gestione);
