/*
 * Hands the bar and both buttons to collega_statistica, with statistica_spese as the function that
 * does the work.
 */
#include "STAT1.h"

#include "finestra.h"
#include "finestra_statistica.h"
#include "finestre.h"
#include "ui_STAT1.h"

REGISTRA_FINESTRA("gj1", STAT1);

STAT1::STAT1(QWidget* padre) : QWidget(padre), ui(new Ui::STAT1) {
    ui->setupUi(this);
    prepara_finestra(this);
    collega_statistica(this, ui->ProgressBar1, ui->command1, ui->Command2, &statistica_spese);
}

STAT1::~STAT1() {
    delete ui;
}
