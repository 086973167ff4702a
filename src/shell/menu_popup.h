#pragma once
// The context menus the main window builds at start-up (the edit menu, the
// spreadsheet's cell menu, the word processor's menu and its merge fields)
// and the one handler that runs their commands by item key.

#include <QString>

// Builds PopMenu1, PopMenu3, PopMenu6 and pop6a, in this order.
void crea_menu_popup();
// Runs the command of a pop-up item key; an unknown key does nothing.
void esegui_voce_popup(const QString& chiave);
