#pragma once
// The print runs of the slip windows, run without a window: the choices come
// as plain values, the engine state is the window's.

#include <QString>
#include <QStringList>

#include "motore_modulo.h"
#include "selezione_scadenze.h"

// The slips from dues: one per due in the ledger's unit order or, with
// `per_nominativo`, in the order of the persons' names; with `piu_scadenze`
// one per person of `persone` (codes, in list order) listing her dues, which
// needs a template holding "[50]" (otherwise its message, nothing printed,
// and false).
bool stampa_bollettini(StatoModulo& s, const SceltaScadenze& scelta, bool per_nominativo, bool piu_scadenze,
                       const QStringList& persone);

// The summary slip: one per person of `persone` with dues whose reference
// date lies from `dal` to `al` ("yyyymmdd"); the template must hold "[50]".
void stampa_riepilogo_periodo(StatoModulo& s, const QString& dal, const QString& al,
                              const QStringList& persone);

// The open dues of a person as the rows of the slip-by-name list (date,
// description, amount, location, then 30 blanks and the key): kinds below 9,
// not settled, something owed, in date order. A due whose unit is missing is
// said and listed with a blank location.
QStringList righe_scadenze_aperte(const QString& persona);

// Reads the template named in the state for a run of summary slips: false,
// after its message, when it is missing or holds no "[50]".
bool modulo_riepilogo_valido(StatoModulo& s);
