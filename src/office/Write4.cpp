/*
 * Asks for a number of rows and columns and has the text editor it was given insert a table of
 * that size; cancelling leaves the document as it was.
 */
#include "Write4.h"

#include "TestoDocumento.h"
#include "finestra.h"
#include "formato_pagina.h"
#include "ui_Write4.h"

Write4::Write4(TestoDocumento* testo, QWidget* padre)
    : QDialog(padre), ui(std::make_unique<Ui::Write4>()), testo_(testo) {
    ui->setupUi(this);
    prepara_finestra(this);
    for (int i = 2; i <= 100; ++i)
        ui->combo1->addItem(QString::number(i));
    for (int i = 2; i <= 20; ++i)
        ui->combo2->addItem(QString::number(i));
    // The lists start at 2, so index 0 proposes a table of 2 rows by 2 columns.
    ui->combo1->setCurrentIndex(0);
    ui->combo2->setCurrentIndex(0);
    connect(ui->command1, &QPushButton::clicked, this, &Write4::conferma);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

Write4::~Write4() = default;

void Write4::conferma() {
    // A whole number at the start of each text; none counts as 0, which inserts nothing.
    QString righe = ui->combo1->currentText(), colonne = ui->combo2->currentText();
    testo_->inserisci_tabella(int(valore_decimale(righe)), int(valore_decimale(colonne)));
    accept();
}
