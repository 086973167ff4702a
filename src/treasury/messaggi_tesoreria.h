#pragma once
// The refusals of the two movement registrations, in the words of their windows.

#include <QString>

#include "esito_tesoreria.h"

class QWidget;

// Shows the message of a refused movement (`manca` for a missing account or
// fund) with a beep and the title "Errore"; a refused date (already told)
// puts the focus back on `data`. Failures have been told already.
void rifiuta_movimento(EsitoTesoreria esito, const QString& manca, QWidget* data);
