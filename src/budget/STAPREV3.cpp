/*
 * Runs the allocation print by table with its progress shown in the window, then closes; when
 * foglio_libero_per_report returns false, nothing starts.
 */
#include "STAPREV3.h"

#include "Foglio.h"
#include "finestra.h"
#include "finestre.h"
#include "ripartizione_tabelle.h"
#include "ui_STAPREV3.h"

REGISTRA_FINESTRA("amf5", STAPREV3);

STAPREV3::STAPREV3(QWidget* padre) : QWidget(padre), ui(new Ui::STAPREV3) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->ProgressBar1->setValue(0);
    connect(ui->command1, &QPushButton::clicked, this, &STAPREV3::stampa);
    connect(ui->annullaButton, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAPREV3::~STAPREV3() {
    delete ui;
}

void STAPREV3::stampa() {
    // A sheet the user keeps: nothing runs and the window stays for another try.
    if (!foglio_libero_per_report()) return;
    stampa_ripartizione_tabelle(ui->saldoCheck->isChecked(), [this](int valore, int massimo) {
        // The maximum goes first: QProgressBar ignores a value outside its range, so 120 of 150
        // would be lost while the maximum was still 100.
        ui->ProgressBar1->setMaximum(massimo);
        ui->ProgressBar1->setValue(valore);
    });
    chiudi_finestra(this);
}
