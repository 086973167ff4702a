#pragma once
// Where windows go, how they are prepared, shown and closed, and how they reach
// the main window. Function windows live inside the main window's MDI area,
// centred across and one eighth of the free height from the top (or at its top
// left corner when they ask for it); dialogs are modal and centred on the
// screen. Every window uses these helpers instead of placing, showing or
// closing itself.

#include <QString>
#include <initializer_list>

class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The main window's MDI area, set once by the shell at start-up (nullptr in
// tests that build a window alone).
void imposta_area_finestre(QMdiArea* area);
QMdiArea* area_finestre();

// What a window does when it loads: the parameters' background. (The edit
// menu of its fields is the table's, menu_campi.h.)
void prepara_finestra(QWidget* finestra);

// Places a function window inside the main window (wrapping it in a
// sub-window the first time), shows it and brings it to the front. Closing
// it, by any means, ends the window and its sub-window together; Esc does
// what the Esc table gives it (chiudi_con_esc). It opens with the focus in
// its first field (fuoco_all_apertura).
// Without a main window (tests) the window is just shown. Returns the
// sub-window, if any.
QMdiSubWindow* mostra_finestra_funzione(QWidget* finestra);
// Centres a sub-window across the area, one eighth of the free height from the top.
void colloca_finestra_funzione(QMdiSubWindow* sotto);
// Places a function window at the top left corner of the main window, now
// when it is already there, otherwise when it is first shown.
void colloca_in_alto_a_sinistra(QWidget* finestra);

// Centres a top-level window on the screen.
void colloca_dialogo(QWidget* dialogo);
// Centres a dialog and shows it modally through the user seam; its result.
// It opens with the focus in its first field; when it closes, the focus goes
// back where it was, or to the main window. Esc does what the Esc table gives
// it, not the dialog's own cancel.
int mostra_dialogo(QDialog& dialogo);
// The same for any window: a plain widget is held by a dialog of its own.
int mostra_dialogo(QWidget* finestra);

// The one way of closing a window, for its buttons, its Esc and the exit: a
// function window with the sub-window that holds it, a dialog or any other
// window as the window it is part of. The window's own close handler runs
// and may refuse; true when the window closed.
bool chiudi_finestra(QWidget* finestra);
// Esc anywhere in the window, once its fields have let it pass, closes it
// through chiudi_finestra where the Esc table (tasto_esc.h) says so, by the
// window's object name; elsewhere it does nothing and what was typed stays.
void chiudi_con_esc(QWidget* finestra);

// Screen pixels of a length in twips (1440 to the inch, at the screen's
// logical resolution; 96 dots per inch when there is no screen).
int twip_in_pixel(int twip);

// The main window's parts that other subsystems write to: the status text
// (condominium and management) and the availability of a menu item by its
// key. Each is silent when the main window is absent.
void imposta_stato_condominio(const QString& testo);
void imposta_voce_menu(const QString& chiave, bool disponibile);
bool voce_menu_disponibile(const QString& chiave);
