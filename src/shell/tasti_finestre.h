#pragma once
// Inside the main window an access key of the window in use comes before the
// menu bar's: with the focus in a window, Alt+R presses its "&Registra"
// instead of opening "A&rchivi". Keys the window does not use still open the
// menus. One button or tab with the key: it acts as a mouse click does (the
// focus moves to the button first, so the field being left runs its checks,
// and a refusal drops the press); a label gives the focus to its field;
// several with the same key: the focus moves to the next of them.

class QMainWindow;

void precedenza_tasti_finestre(QMainWindow* principale);
