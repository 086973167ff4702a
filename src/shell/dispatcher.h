#pragma once
// The menu bar of the main window and the dispatcher behind it: every item key
// opens its one window, created on first use, as a child of the main window or
// modally, guarded or not, as the menu table says.

#include <QString>

class QMenuBar;
class QWidget;

// Fills the bar from the menu table; items whose window is not registered
// stay on the bar, unavailable. Choosing an item calls esegui_voce_menu.
void crea_barra_menu(QMenuBar* Menu1);

// Opens the window of an item key; a key without an entry does nothing.
void esegui_voce_menu(const QString& chiave);

// How many windows of the program are visible, the main window and minimised
// child windows included, hidden ones not.
int finestre_visibili();
// True when no window but the main window is visible; otherwise beeps, warns
// and returns false.
bool finestre_chiuse();

// The open instance of an item's window, if any (tests, the tool bar).
QWidget* finestra_aperta(const QString& chiave);

// Closes every window but the main window through its own close handler
// (chiudi_finestra), hidden ones included; false, with the rest left open,
// as soon as one refuses (a document not saved, for example).
bool chiudi_tutte_le_finestre();


// Opens the window of a key without the guard: inside the main window, or
// modally (waiting for it to close). The tool bar and the exit use these.
void apri_finestra(const QString& chiave, bool modale);
// Shows a top-level window of a key modeless, not waiting for it.
void apri_finestra_modeless(const QString& chiave);
