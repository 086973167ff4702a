/*
 * Binds the manual-due form to the shared entry window; prepara finds the controls only after
 * setupUi.
 */
#include "REGSCAD2.h"

#include "finestre.h"
#include "ui_REGSCAD2.h"

REGISTRA_FINESTRA("h9", REGSCAD2);

REGSCAD2::REGSCAD2(QWidget* padre)
    : FinestraScadenzaManuale(GenereScadenza::Manuale, padre), ui(std::make_unique<Ui::REGSCAD2>()) {
    ui->setupUi(this);
    prepara();
}

REGSCAD2::~REGSCAD2() = default;
