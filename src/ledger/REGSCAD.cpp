/*
 * Binds the previous-balance form to the shared entry window; setupUi must precede prepara's
 * search by name.
 */
#include "REGSCAD.h"

#include "finestre.h"
#include "ui_REGSCAD.h"

REGISTRA_FINESTRA("h8", REGSCAD);

REGSCAD::REGSCAD(QWidget* padre)
    : FinestraScadenzaManuale(GenereScadenza::SaldoPrecedente, padre), ui(std::make_unique<Ui::REGSCAD>()) {
    ui->setupUi(this);
    prepara();
}

REGSCAD::~REGSCAD() = default;
