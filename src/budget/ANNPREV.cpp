/*
 * A dialog that leaves the cancelling to annulla_generazione and closes as accepted when that
 * reports Effettuato; after any other outcome it stays open, to try again or leave with Annulla.
 */
#include "ANNPREV.h"

#include "annullamento.h"
#include "finestra.h"
#include "finestre.h"
#include "ui_ANNPREV.h"

REGISTRA_FINESTRA("amf6", ANNPREV);

ANNPREV::ANNPREV(QWidget* padre) : QDialog(padre), ui(new Ui::ANNPREV) {
    ui->setupUi(this);
    prepara_finestra(this);
    connect(ui->eliminaButton, &QPushButton::clicked, this, &ANNPREV::elimina);
    connect(ui->annullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

ANNPREV::~ANNPREV() {
    delete ui;
}

void ANNPREV::elimina() {
    if (annulla_generazione() == EsitoAnnullamentoGenerazione::Effettuato) accept();
}
