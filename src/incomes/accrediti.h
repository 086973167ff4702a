#pragma once
// The credits of the current management: a credit allocated later by the
// table of its item (registra_accredito) and a credit of one unit split at
// once between its owner and tenant (registra_accredito_individuale). Each
// checks its input in a fixed order, showing the message of the first failing
// check, then writes the whole registration as one atomic action under the
// lock of the counter "mc": the journal movement, the cash movement on the
// side chosen, the cash balance and, for a unit, the owner's and tenant's
// credit entries, every key kept in the movement so that the registration can
// be cancelled. On a data-file failure nothing of it remains, counters
// included, and the user has been shown the data-file error box.
//
// No window is needed: the windows read their controls into Accredito and act
// on the outcome.

#include <QString>
#include <optional>

#include "addebiti.h"
#include "spese.h" // CampoSpesa: the field a refused registration points to
#include "valuta.h"


struct Accredito {
    // As typed, "dd/mm/yyyy". The bare or prefilled mask is replaced by today
    // here, and the caller's field shows that date afterwards.
    QString data;
    // The item's name, its key: an item of the registration's credit kind.
    QString voce;
    QString descrizione;
    Valuta importo; // never below zero: a negative credit would be a charge
    // In a supercondominium, the chosen building's code "01".."99"; empty for
    // none; nullopt for a typed name that names no building.
    std::optional<QString> edificio = QString();
    // The cash side: false money in (dare), true money out (avere).
    bool in_uscita = false;
};

struct EsitoAccredito {
    bool registrato = false;
    CampoSpesa campo = CampoSpesa::Nessuno;
    // The keys the records landed under; empty for a record not written.
    QString movimento;
    QString cassa;
    QString proprietario;
    QString inquilino;
};

// A credit allocated at the final accounts by its item's table (movement
// kind 7). Checks: date in the management, amount, item (a credit item read
// now: its scope, not what the window last showed, decides whether a
// building is needed), building, description.
EsitoAccredito registra_accredito(Accredito& accredito);

// A credit of one unit (movement kind 8) to the persons holding its two sides
// at the credit's date, read now. `unita` is the unit's key; nullopt for a
// typed line that names no unit. Checks: date, amount, description, unit,
// item (an individual credit item), then the persons: a side whose person is
// no longer registered refuses the credit rather than send it elsewhere.
// `accredito.edificio` is not used: the building is the unit's, in a
// supercondominium.
EsitoAccredito registra_accredito_individuale(Accredito& accredito, const std::optional<QString>& unita);
