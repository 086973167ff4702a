#pragma once
// What the registry's windows change outside themselves: the main window's
// status text, the supercondominium split's menu item, and the immediate end
// of the program when the choice or the password prompt is closed.

#include <QString>
#include <functional>

void mostra_stato_condominio(const QString& testo);
void abilita_ripartizione_supercondominio(bool disponibile);

// Ends the program at once, without the exit path. Tests replace it.
extern std::function<void()> termina_programma;
