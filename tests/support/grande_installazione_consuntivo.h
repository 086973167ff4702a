#pragma once
// The final accounts' step of the large installation (grande_installazione.h):
// a year's journal on the supercondominium naming its units and persons.

#include "records/records.h"

struct OpzioniGrandeInstallazione;

// Writes the journal of the current condominium as the generator's steps do
// (files open, action running): items of its own, then the movements after
// the counter "mc"; false when a write fails.
bool consuntivo_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o);
