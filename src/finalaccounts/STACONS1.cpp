/*
 * Prepares the heading text and the options of the statement, then passes them to
 * esegui_stampa_consuntivo together with a callback that moves the bar. The bar is set to zero
 * before and after a run, so the window is ready for the next one.
 */
#include "STACONS1.h"

#include <QApplication>

#include "finestra.h"
#include "finestre.h"
#include "finestre_bilancio.h"
#include "righe_preventivo.h"
#include "stampa_consuntivo.h"
#include "ui_STACONS1.h"

REGISTRA_FINESTRA("cmf1", STACONS1);

STACONS1::STACONS1(QWidget* padre) : QWidget(padre), ui(new Ui::STACONS1) {
    ui->setupUi(this);
    prepara_finestra(this);
    Gestione g;
    // When the management record cannot be read, text1 keeps the text set by the form.
    if (leggi_gestione(g, 8902)) ui->text1->setText(intestazione_consuntivo(g));
    ui->ProgressBar1->setValue(0);
    escludi_anteprima_e_foglio(ui->Check10, ui->Check3);
    connect(ui->command1, &QPushButton::clicked, this, &STACONS1::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STACONS1::~STACONS1() {
    delete ui;
}

void STACONS1::esegui() {
    ui->ProgressBar1->setValue(0);
    esegui_stampa_consuntivo(
        ui->Check1->isChecked(), ui->text1->text(), ui->Check10->isChecked(), ui->Check3->isChecked(),
        [this](int valore, int massimo) {
            if (ui->ProgressBar1->maximum() != massimo) ui->ProgressBar1->setMaximum(massimo);
            // QProgressBar ignores a value above its maximum, so 120 of 100 is shown as 100.
            ui->ProgressBar1->setValue(std::min(valore, massimo));
        },
        ui->ProgressBar1->maximum());
    ui->ProgressBar1->setValue(0);
}
