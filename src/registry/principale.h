#pragma once
// What the registry's windows use of the main window: the status text, the
// supercondominium split's menu item, and the immediate end of the program
// when the choice or the password prompt is closed. Preparing, showing and
// closing a window are the shared window helpers'.

#include <QString>
#include <functional>

#include "finestra.h"

void mostra_stato_condominio(const QString& testo);
void abilita_ripartizione_supercondominio(bool disponibile);

// Ends the program at once, without the exit path. Tests replace it.
extern std::function<void()> termina_programma;
