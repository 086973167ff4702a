#pragma once
// Where the keyboard focus goes when a window opens and when a modal window
// closes. Keys typed at once must land in a field: a window opens with the
// focus in the control it chose while loading or else in the first field of
// its tab order, never on a hidden control, a tab strip or nothing; after a
// modal window the focus goes back where it was, or to the main window.

#include <functional>

class QWidget;

// The first control of the window's tab order that Tab could reach: shown,
// enabled, taking the focus by Tab, and not a tab strip (the fields of the
// page shown come first). nullptr when there is none.
QWidget* primo_campo(QWidget* finestra);

// When the window is first shown, the focus goes to the control it chose
// while loading, provided that control is shown and can take the focus,
// otherwise to primo_campo. Call before showing it. Its grids then let Tab
// on to the next control (tab_oltre_le_griglie, editori_griglia.h); its
// masked date fields select their text on entry (seleziona_date_all_ingresso).
void fuoco_all_apertura(QWidget* finestra);

// The window a control belongs to: the function window in its frame, or the
// top-level window.
QWidget* finestra_di(QWidget* controllo);

// Where leaving `campo` sends the focus, by whatever way the user leaves it:
// Tab, Shift+Tab, Return, a click on another control of its window, an access
// key. `verso` runs what leaving the field does and names the control that
// takes the focus then, or nullptr for wherever the user sent it (Return then
// keeps no meaning of its own); a refusal takes the focus back itself once
// the focus has settled, as every refusal does, and answers nullptr. The
// control the user was going to is not entered (it hears nothing) and the
// click that was going to it is dropped. A click on "Annulla", a window
// closing, another window, a message box or a menu taking the focus are not
// leaving the field.
void fuoco_all_uscita(QWidget* campo, std::function<QWidget*()> verso);

// Puts the focus on a field named by a message, bringing forward the tab
// pages it stands on: a field on a page behind would leave the focus nowhere.
void metti_fuoco(QWidget* campo);

// After a modal window: the focus back on `prima` (the control that had it
// before the modal window opened) when it is still shown, otherwise on the
// main window `principale` (its active window's field, or the main window
// itself). Either window is brought to the front.
void fuoco_dopo_modale(QWidget* prima, QWidget* principale);
