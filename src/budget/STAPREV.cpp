/*
 * Hands the print choices and the heading to stampa_bilancio_preventivo and stays open afterwards,
 * so another print can follow with different choices.
 */
#include "STAPREV.h"

#include <QStyle>

#include "finestra.h"
#include "finestre.h"
#include "finestre_bilancio.h"
#include "righe_preventivo.h"
#include "stampa_preventivo.h"
#include "ui_STAPREV.h"

REGISTRA_FINESTRA("amf3", STAPREV);

STAPREV::STAPREV(QWidget* padre) : QWidget(padre), ui(new Ui::STAPREV) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Image1->setPixmap(style()->standardPixmap(QStyle::SP_FileDialogDetailedView));
    Gestione g;
    // When the record cannot be read, text1 keeps what the form gave it; stampa passes on the text
    // as it stands at the click.
    if (leggi_gestione(g, 2501)) ui->text1->setText(intestazione_preventivo(g));
    escludi_anteprima_e_foglio(ui->Check1, ui->Check3);
    connect(ui->command1, &QPushButton::clicked, this, &STAPREV::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAPREV::~STAPREV() {
    delete ui;
}

void STAPREV::stampa() {
    stampa_bilancio_preventivo(ui->Option1->isChecked(), ui->Check1->isChecked(), ui->Check3->isChecked(),
                               ui->text1->text());
}
