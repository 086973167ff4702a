#pragma once
// A button's access key (the underlined letter of "&Registra") acts as a click
// with the mouse does: the focus moves to the button first, so the field being
// left runs its leaving checks before the button's handler; when a check
// refuses (and takes the focus back) the button is not pressed.

class QWidget;

// Applies it to every button of the window (those present when called).
void clic_da_tasto_di_accesso(QWidget* finestra);
