#pragma once
// The refusals of the supplier registry windows, shown once for all of them.

#include "fornitori.h"

class QWidget;

// Shows what an unsuccessful registration, change or deletion came to (a beep
// and the message) and puts the tab or field concerned in front. Fallito has
// been told already and shows nothing.
void rifiuta_fornitore(QWidget* finestra, EsitoFornitore esito);
