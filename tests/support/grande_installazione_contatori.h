#pragma once
// The metered-consumption step of the large installation
// (grande_installazione.h): a meter table after the allocation tables, the
// individual item charged by it and every unit's last reading of that meter.

#include "records/records.h"

struct OpzioniGrandeInstallazione;

// The item's name.
extern const char* const VOCE_CONTATORE_GRANDE_INSTALLAZIONE;

// Writes the meter table, its item and the readings of the current
// condominium as the generator's steps do (files open, action running); false
// when a write fails. Nothing without OpzioniGrandeInstallazione::contatori.
bool contatori_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o);
