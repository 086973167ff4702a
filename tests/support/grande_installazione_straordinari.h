#pragma once
// The extraordinary budgets' step of the large installation
// (grande_installazione.h): a budget of the year with its items, and tenants'
// takeovers besides the owners' ones.

#include "records/records.h"

struct OpzioniGrandeInstallazione;

// Writes the current condominium's records as the generator's steps do (files
// open, action running); false when a write fails.
bool straordinari_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o);
