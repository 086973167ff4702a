/*
 * Runs the detailed statement once the spreadsheet is free for a report, with the one option read
 * from Check1. The callback keeps the bar's maximum and value in step with the calculation, and
 * the window closes at the end.
 */
#include "STACONS2.h"

#include "Foglio.h"
#include "consuntivo_dettagliato.h"
#include "finestra.h"
#include "finestre.h"
#include "ui_STACONS2.h"

REGISTRA_FINESTRA("cmf2", STACONS2);

STACONS2::STACONS2(QWidget* padre) : QWidget(padre), ui(new Ui::STACONS2) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->ProgressBar1->setValue(0);
    connect(ui->command1, &QPushButton::clicked, this, &STACONS2::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STACONS2::~STACONS2() {
    delete ui;
}

void STACONS2::esegui() {
    // A sheet the user keeps: nothing runs and the window stays for another try.
    if (!foglio_libero_per_report()) return;
    ui->ProgressBar1->setValue(0);
    esegui_consuntivo_dettagliato(ui->Check1->isChecked(), [this](int valore, int massimo) {
        if (ui->ProgressBar1->maximum() != massimo) ui->ProgressBar1->setMaximum(massimo);
        // Capped because QProgressBar ignores values beyond its maximum and would stay at the
        // earlier one.
        ui->ProgressBar1->setValue(std::min(valore, massimo));
    });
    ui->ProgressBar1->setValue(ui->ProgressBar1->maximum());
    chiudi_finestra(this);
}
