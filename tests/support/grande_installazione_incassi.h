#pragma once
// The incomes' step of the large installation (grande_installazione.h): on
// the supercondominium, credit items, the instalments of its owners and
// tenants, and a year's journal of receipts paying them (each with its
// payment entry), credits by table and individual credits, and expenses.

#include "records/records.h"

struct OpzioniGrandeInstallazione;

// Writes those records of the current condominium as the generator's steps
// do (files open, action running); false when a write fails.
bool incassi_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o);
