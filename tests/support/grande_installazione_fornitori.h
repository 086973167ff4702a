#pragma once
// The suppliers' step of the large installation (grande_installazione.h):
// the registry, the withholding-tax register over five years, and the dues and
// payments of the year and of a second management "02".

#include "records/records.h"

struct OpzioniGrandeInstallazione;

// Writes the suppliers' records of the current condominium as the generator's
// steps do (files open, action running); false when a write fails.
bool fornitori_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o);
// A second management "02" of the current condominium with its "ges" and as
// many supplier dues as the first year's, of the current condominium's
// suppliers; run after the generation, with the condominium chosen.
bool seconda_gestione_fornitori(const OpzioniGrandeInstallazione& o);
