#pragma once
// What Esc does in each window of the program, by the window's name (its
// form, the object name of the window): in windows that show or list data it
// closes the window; in every window where the user types, chooses or
// confirms, it does nothing, so that one key never throws typed work away.
// The window plumbing (finestra.h) applies it to every window it shows. The
// message box answers Esc itself, with its safe answer.

#include <QString>
#include <map>

// Window name -> true when Esc closes that window.
const std::map<QString, bool>& tabella_esc();

// True when Esc closes the window of that name; a name the table lacks keeps
// Esc for nothing.
bool esc_chiude(const QString& finestra);
