#pragma once
// What the cards of a person and of a supplier, and the windows that change
// them, do alike: a double click on a telephone number dials it, Ctrl+A in the
// name list reloads the names.

#include <functional>
#include <initializer_list>

class QComboBox;
class QLabel;
class QWidget;

// A double click on one of these labels hands its text to the dialler
// (numero_telefono, componi_numero).
void componi_al_doppio_clic(std::initializer_list<QLabel*> telefoni);
// Ctrl+A in `lista` runs `ricarica`; the key goes no further.
void ricarica_con_ctrl_a(QWidget* lista, std::function<void()> ricarica);
// The name list of a change window: the name typed is completed inline,
// whatever its case, and Ctrl+A in the list or in the text typed into it runs
// `ricarica`.
void prepara_scelta_nome(QComboBox* scelta, const std::function<void()>& ricarica);
