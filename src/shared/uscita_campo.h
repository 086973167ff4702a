#pragma once
// What leaving a field is, once for every window: the focus going to another
// control of its window, by Tab, Shift+Tab, a click, an access key (which
// moves the focus to its button first) or the window itself. Another window,
// a message box or a menu taking the focus is not leaving it, nor is its
// window closing (chiusura_finestra.h keeps those focus changes from the
// field's checks).
//
// A field's leaving check runs on every leave, its text changed or not: a
// refused text left again is refused again. (The toolkit's "editing
// finished" comes only when the text changed since it last came, so a check
// hung on it would be skipped the second time.)

#include <functional>

class QEvent;
class QObject;
class QWidget;

// Whether the event is the user leaving `campo`.
bool uscita_dal_campo(const QObject* campo, const QEvent* e);

// Runs `controllo` every time the user leaves `campo` (for an editable choice
// list, its line as well as the list itself).
void all_uscita(QWidget* campo, std::function<void()> controllo);
