#pragma once
// Where windows go and how they reach the main window. Function windows live
// inside the main window's MDI area, centred across and one eighth of the free
// height from the top; dialogs are modal and centred on the screen. Every
// window uses these helpers instead of placing itself.

#include <QString>

class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The main window's MDI area, set once by the shell at start-up (nullptr in
// tests that build a window alone).
void imposta_area_finestre(QMdiArea* area);
QMdiArea* area_finestre();

// Places a function window inside the main window (wrapping it in a
// sub-window the first time), shows it and brings it to the front. Without a
// main window (tests) the window is just shown. Returns the sub-window, if any.
QMdiSubWindow* mostra_finestra_funzione(QWidget* finestra);
// Centres a sub-window across the area, one eighth of the free height from the top.
void colloca_finestra_funzione(QMdiSubWindow* sotto);

// Centres a top-level window on the screen.
void colloca_dialogo(QWidget* dialogo);
// Centres a dialog and shows it modally through the user seam; its result.
int mostra_dialogo(QDialog& dialogo);

// The main window's parts that other subsystems write to: the status text
// (condominium and management) and the availability of a menu item by its
// key. Each is silent when the main window is absent.
void imposta_stato_condominio(const QString& testo);
void imposta_voce_menu(const QString& chiave, bool disponibile);
bool voce_menu_disponibile(const QString& chiave);
