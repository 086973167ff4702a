/*
 * Opens the shared takeover window on the tenant's side, registered under "b7".
 */
#include "SUBINQ.h"

#include "finestre.h"

REGISTRA_FINESTRA("b7", SUBINQ);

SUBINQ::SUBINQ(QWidget* parent) : SUBENTRO(LatoSubentro::Inquilino, parent) {
    setObjectName("SUBINQ");
}
