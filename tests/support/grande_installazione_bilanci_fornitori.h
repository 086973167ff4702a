#pragma once
// The supplier balances' step of the large installation (grande_installazione.h):
// open supplier dues of the year with partial payments spread over them, and
// suppliers of the first condominium that every other one lacks.

#include "records/records.h"

struct OpzioniGrandeInstallazione;

// Writes the step's records of the current condominium as the generator's
// steps do (files open, action running, after the suppliers' step); false
// when a write fails.
bool bilanci_fornitori_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o);
