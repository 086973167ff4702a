/*
 * Sets up the cancelling dialog for payments in full; setupUi comes first because
 * prepara_annullamento works on the finished window.
 */
#include "ANNSCAFO3.h"

#include "finestra_annullamento.h"
#include "finestre.h"
#include "ui_ANNSCAFO3.h"

REGISTRA_FINESTRA("e11", ANNSCAFO3);

ANNSCAFO3::ANNSCAFO3(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNSCAFO3>()) {
    ui->setupUi(this);
    prepara_annullamento(this, {elenca_pagamenti, annulla_pagamento, "Cancellare il pagamento selezionato?"});
}

ANNSCAFO3::~ANNSCAFO3() = default;
