/*
 * Copies the workbook's print settings into the widgets and writes them back only on confirmation,
 * so cancelling leaves the workbook untouched.
 */
#include "FOGLIO2.h"

#include "F1Book.h"
#include "FoglioVista.h"
#include "ui_FOGLIO2.h"

FOGLIO2::FOGLIO2(F1Book& libro, QWidget* parent) : QDialog(parent), ui(new Ui::FOGLIO2), libro_(libro) {
    ui->setupUi(this);
    ui->text1->setText(libro.intestazione);
    ui->text2->setText(libro.pie_pagina);
    (libro.orizzontale ? ui->Option7 : ui->Option8)->setChecked(true);
    ui->Check1->setChecked(libro.griglia_stampata);
    prepara_campo_foglio(ui->text1);
    prepara_campo_foglio(ui->text2);
    connect(ui->command1, &QPushButton::clicked, this, &FOGLIO2::ok);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

FOGLIO2::~FOGLIO2() = default;

void FOGLIO2::ok() {
    libro_.intestazione = ui->text1->text();
    libro_.pie_pagina = ui->text2->text();
    // With neither button checked, the orientation keeps its value.
    if (ui->Option7->isChecked()) libro_.orizzontale = true;
    if (ui->Option8->isChecked()) libro_.orizzontale = false;
    libro_.griglia_stampata = ui->Check1->isChecked();
    // The settings are plain fields whose assignment emits nothing, so this one signal, sent after
    // them all, tells the views.
    libro_.proprieta_cambiate();
    accept();
}
