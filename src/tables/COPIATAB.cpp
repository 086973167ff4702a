/*
 * Asks for a source and a destination table and leaves their positions in two globals for the
 * caller. The positions follow the order of the list given to the constructor.
 */
#include "COPIATAB.h"

#include "finestra.h"
#include "sfondo.h"
#include "ui_COPIATAB.h"
#include "utente.h"

std::int16_t numero_colonne = 0;
std::int32_t copia_colonna_da = 0;
std::int32_t copia_colonna_a = 0;

COPIATAB::COPIATAB(const QStringList& tabelle, QWidget* padre) : QDialog(padre), ui(new Ui::COPIATAB) {
    ui->setupUi(this);
    applica_sfondo(this);
    chiudi_con_esc(this);
    ui->combo1->addItems(tabelle);
    ui->combo2->addItems(tabelle);
    // With no preselection the text stays empty, which is how conferma recognises a missing
    // choice.
    ui->combo1->setCurrentIndex(-1);
    ui->combo2->setCurrentIndex(-1);
    connect(ui->command1, &QPushButton::clicked, this, &COPIATAB::conferma);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

COPIATAB::~COPIATAB() {
    delete ui;
}

void COPIATAB::conferma() {
    if (ui->combo1->currentText().isEmpty() || ui->combo2->currentText().isEmpty()) {
        beep();
        messaggio("Non è stata selezionata la tabella", 48, QString());
        (ui->combo1->currentText().isEmpty() ? ui->combo1 : ui->combo2)->setFocus();
        return;
    }
    // Cancel never gets here, so the globals then keep whatever they held before the window
    // opened.
    copia_colonna_da = ui->combo1->currentIndex();
    copia_colonna_a = ui->combo2->currentIndex();
    accept();
}
