#include "ABOUT.h"
#include "Parges.h"
#include "dispatcher.h"
#include "finestre.h"

void registra_finestre_shell() {
    registra_finestra("c10", [](QWidget* padre) -> QWidget* { return new Parges(padre); });
    registra_finestra("z1", [](QWidget* padre) -> QWidget* { return new ABOUT(padre); });
}
