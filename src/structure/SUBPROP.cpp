/*
 * Opens the shared takeover window on the owner's side, registered under "b6".
 */
#include "SUBPROP.h"

#include "finestre.h"

REGISTRA_FINESTRA("b6", SUBPROP);

SUBPROP::SUBPROP(QWidget* parent) : SUBENTRO(LatoSubentro::Proprietario, parent) {
    setObjectName("SUBPROP");
}
