#pragma once
// The creation of a condominium with its first management year: above the
// registry and the management years, which it both writes.

#include <QString>

#include "archivi.h"

// Creates a condominium: its registry record at a free slot, its four files,
// and the sixteen files of management "01" with the management record, the
// cash record and the starting counters, all as one atomic action. `dati`
// holds the registry fields as typed (the name is trimmed here, the flags and
// the table number are set here); `gestione` the first management's
// description, period and plan (the rest is set here). The working context is
// left as it is. Refused, with nothing written, when verifica_condominio or
// verifica_gestione refuses the data. Failures and refusals have been shown to
// the user when it returns.
enum class EsitoCreazione { Creato, Rifiutato, RegistroPieno, DescrizioneRegistrata, Fallito };
EsitoCreazione crea_condominio(const Condominio& dati, const Gestione& gestione, QString* codice = nullptr);
