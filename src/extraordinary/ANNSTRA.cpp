/*
 * Lists the extraordinary budgets and deletes the chosen one through
 * annulla_bilancio_straordinario, which asks for confirmation itself.
 */
#include "ANNSTRA.h"

#include "bilanci_straordinari.h"
#include "finestra.h"
#include "finestre.h"
#include "ui_ANNSTRA.h"

REGISTRA_FINESTRA("bmf5", ANNSTRA);

ANNSTRA::ANNSTRA(QWidget* padre) : QDialog(padre), ui(new Ui::ANNSTRA) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->combo2->addItems(nomi_bilanci_straordinari());
    ui->combo2->setCurrentIndex(-1);
    connect(ui->command1, &QPushButton::clicked, this, &ANNSTRA::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

ANNSTRA::~ANNSTRA() {
    delete ui;
}

void ANNSTRA::elimina() {
    const int i = ui->combo2->currentIndex();
    if (i < 0 || ui->combo2->currentText().isEmpty()) return;
    // A refused confirmation or a failed deletion leaves the list and the choice as they are, so
    // the user can try again.
    if (annulla_bilancio_straordinario(ui->combo2->currentText()) != EsitoAnnullamentoStraordinario::Eliminato)
        return;
    ui->combo2->removeItem(i);
    ui->combo2->setCurrentIndex(-1);
    ui->Command2->setFocus();
}
