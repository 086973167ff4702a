#pragma once
// The key conventions of every window of the program, each one mechanism for
// the whole program, on for every window unless the table below says
// otherwise. One filter on the application holds them all, from the start of
// the application; no window switches one on, so a window added later cannot
// miss one:
//
// - Delete in a choice list clears the choice: no entry chosen, no text; the
//   list then tells its window as picking an entry would (its `activated`
//   signal, with -1), so what hangs on the choice follows.
// - The numeric keypad's decimal key types a comma in every field of the
//   windows the table gives it to. A number field takes it as a comma in any
//   window (campo_importo, campo_numero).
// - A button's access key acts as a click does: the focus moves to the button
//   first, so the field being left runs its checks, and a check that refuses
//   (taking the focus back) drops the press. Cancelling presses at once.
// - Return and Enter have no meaning of their own: no button is the default
//   that they press, and a text field, a choice list or a number box takes
//   neither (no check runs, no text is added to a list). Multi-line text takes
//   them as a new line, and a grid as its own.
//
// Windows of the toolkit (the file, font, colour and print dialogs) keep their
// own keys. The other conventions are held where their field is made: digits
// only by any way in (solo_cifre.h), every leaving check on every leave
// (uscita_campo.h), grid cell editors (the grid's delegate), Esc (tasto_esc.h),
// the edit menu (menu_campi.h).

#include <QString>
#include <QStringList>
#include <map>

class QComboBox;
class QKeyEvent;
class QWidget;

struct ConvenzioniFinestra {
    // The keypad's decimal key types a comma in every field of the window.
    bool virgola_tastierino = false;
    // The choice lists (by name) where Delete keeps the choice; "*" every one.
    QStringList cancella_tiene = {};
    // The controls (by name) where Return and Enter keep a meaning of their
    // own, a default button of the window included; "*" the whole window.
    QStringList invio_proprio = {};
};

// Window name (its form, the object name of the window) -> its conventions.
// Every window of the program stands in it; a window it lacks has none of
// the keypad's comma and no exception.
const std::map<QString, ConvenzioniFinestra>& tabella_convenzioni();

// The window whose conventions hold for `controllo`: the function window or
// dialog it belongs to (a window of the toolkit is none: nullptr).
QWidget* finestra_delle_convenzioni(const QWidget* controllo);

// What the table gives a control of its window.
bool virgola_del_tastierino(const QWidget* controllo);
bool cancella_svuota_la_scelta(const QComboBox* lista);
bool invio_senza_significato(const QWidget* controllo);

// The keypad's decimal key, whichever character the keyboard's layout gives it.
bool tasto_decimale_del_tastierino(const QKeyEvent* k);

// Makes the keypad's decimal key type a comma in a number field, in whatever
// window it stands (a grid's cells too, when given the grid).
void applica_virgola_tastierino(QWidget* campo);

// Clears a choice list's choice as Delete does, and tells its window.
void svuota_scelta(QComboBox* lista);

// The filter, installed once on the running application (more calls do nothing).
void installa_convenzioni();
