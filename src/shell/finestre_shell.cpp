#include "ABOUT.h"
#include "Foglio.h"
#include "Parges.h"
#include "finestre.h"
#include "finestre_shell.h"

void registra_finestre_shell() {
    registra_finestra("c10", [](QWidget* padre) -> QWidget* { return new Parges(padre); });
    registra_finestra("z1", [](QWidget* padre) -> QWidget* { return new ABOUT(padre); });
    // The spreadsheet is one window, which reports may have opened already.
    registra_finestra("v4", [](QWidget*) -> QWidget* { return foglio().contenitore(); });
}
