#pragma once
// A window that is closing (Esc, "Annulla", its close button, or closing
// itself) checks no field and shows nothing more, and nothing reaches its
// handlers once its destruction has begun. One filter on the application
// holds every window to it: the focus leaving a field of a window that is
// closing, closed or being destroyed (or a field being destroyed) reaches
// neither the field's own leaving check nor any handler of the window. A
// check that waits for the focus to settle asks finestra_in_piedi before it
// speaks. Cancel buttons take no focus on a click, so that pressing one does
// not leave, and check, the field being typed in; Tab and their letter still
// reach them. A click that takes the focus to "Annulla" all the same, or to
// the frame of the field's own window (its title bar, its close button), is
// not leaving the field either.

class QAbstractButton;
class QWidget;

// False when the window of `campo` (the function window holding it, the
// frame around that, or its top-level window) is closing, closed or being
// destroyed, or `campo` itself is being destroyed.
bool finestra_in_piedi(const QWidget* campo);

// Marks a window (or a function window's frame) as closing, or as standing
// again: chiudi_finestra marks it before asking it to close and clears the
// mark when it refuses. Showing the window again clears it too.
void segna_chiusura(QWidget* finestra, bool in_chiusura);

// A button that cancels its window: its caption is "Annulla".
bool pulsante_annulla(const QAbstractButton* b);
// The window's cancel buttons keep the focus where it is when clicked.
void annulla_senza_fuoco(QWidget* finestra);
