#pragma once
// A button's access key (the underlined letter of "&Registra") acts as a click
// with the mouse does: the focus moves to the button first, so the field being
// left runs its leaving checks before the button's handler; when a check
// refuses (and takes the focus back) the button is not pressed. A cancel
// button ("Annulla") is pressed at once: cancelling checks nothing. The
// conventions' filter (convenzioni.h) holds every window to it, and the main
// window's key precedence (tasti_finestre.h) its function windows.

class QAbstractButton;
class QWidget;

// Moves the focus to the button as a mouse press does and runs the checks that
// leaving the field posts: false when a check refused and took the focus back,
// so the press must be dropped.
bool fuoco_prima_del_clic(QAbstractButton* b);
