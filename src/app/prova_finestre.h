#pragma once
// The program checking itself, for the test over the real binary: started
// with --prova-finestre on a data folder (offscreen, no one at the keyboard),
// it runs its own start-up, choosing the condominium the choice offers, then
// opens the window of every item of its menu bar through the item, as a user
// would, and closes it again through the one way of closing a window. One
// line per item goes to standard output:
//   key <TAB> window <TAB> registered 0/1 <TAB> available 0/1 <TAB> outcome <TAB> messages
//   <TAB> focus <TAB> unreached <TAB> esc 0/1
// focus: the control that has the keyboard focus as the window opens ("-"
// none, "schede" a tab strip, "fuori:" one outside the window); unreached:
// the buttons that Tab, pressed from there round the window, never reaches
// (a date field that wants a date is given today's); esc: 1 when Esc then
// closes the window.
// outcome: "aperta" (opened and closed, nothing left), "solo-messaggi" (no
// window stayed, messages said why), "non-aperta", "cornice" (a frame or
// window stayed after closing), "assente" (no window in this program). An item that is registered but unavailable on this condominium
// (the supercondominium split) is opened directly, so every window is tried.

#include <QString>
#include <optional>

// The whole run; the exit status is 1 when a window did not open or close.
int prova_finestre(const std::optional<QString>& dati);
