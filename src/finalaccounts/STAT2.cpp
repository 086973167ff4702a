/*
 * Hands the bar and both buttons to collega_statistica, with utilizzo_preventivo as the function
 * that does the work.
 */
#include "STAT2.h"

#include "finestra.h"
#include "finestra_statistica.h"
#include "finestre.h"
#include "ui_STAT2.h"

REGISTRA_FINESTRA("gj2", STAT2);

STAT2::STAT2(QWidget* padre) : QWidget(padre), ui(new Ui::STAT2) {
    ui->setupUi(this);
    prepara_finestra(this);
    collega_statistica(this, ui->ProgressBar1, ui->command1, ui->Command2, &utilizzo_preventivo);
}

STAT2::~STAT2() {
    delete ui;
}
