/*
 * Hands the shared cancelling setup its three parts: the list of partial payments, the action
 * cancelling one, and the question.
 */
#include "ANNSCAFO2.h"

#include "finestra_annullamento.h"
#include "finestre.h"
#include "ui_ANNSCAFO2.h"

REGISTRA_FINESTRA("e12", ANNSCAFO2);

ANNSCAFO2::ANNSCAFO2(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNSCAFO2>()) {
    ui->setupUi(this);
    prepara_annullamento(this, {elenca_pagamenti_parziali, annulla_pagamento_parziale, "Cancellare il pagamento selezionato?"});
}

ANNSCAFO2::~ANNSCAFO2() = default;
