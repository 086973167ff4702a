#pragma once
// Opens the window of a menu key through the shell's dispatcher, for a window
// that opens another window of its own subsystem (the minutes open the word
// processor): the key keeps its one instance, whoever opened it.

#include <QString>
#include <functional>

// Installed by the main window at start-up.
void imposta_apri_voce_menu(std::function<void(const QString& chiave)> apri);
// False when no main window runs (a window tested alone): the caller opens
// the window itself.
bool apri_voce_menu(const QString& chiave);
