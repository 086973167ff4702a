/*
 * Edits the buildings' weights in a grid with one row heading column, filled before the grid
 * receives the model. The window closes once registra_pesi() succeeds; otherwise it stays open
 * with the typed values.
 */
#include "REGTED.h"

#include "campo_importo.h"
#include "finestra.h"
#include "finestre.h"
#include "sfondo.h"
#include "ui_REGTED.h"
#include "valori.h"

REGISTRA_FINESTRA("c4", REGTED);

REGTED::REGTED(QWidget* padre) : QWidget(padre), ui(new Ui::REGTED) {
    ui->setupUi(this);
    applica_sfondo(this);
    modello = new ModelloGriglia({"Edificio"}, this);
    prepara_griglia_pesi(*modello);
    carica_pesi(*modello, tabelle_pesi());
    ui->TDBGrid1->imposta_modello(modello, {2500});
    connect(ui->command1, &QPushButton::clicked, this, &REGTED::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGTED::~REGTED() {
    delete ui;
}

void REGTED::registra() {
    // Ends an edit in progress before the model is read for storing.
    ui->TDBGrid1->concludi_modifica();
    ui->TDBGrid1->setFocus();
    if (registra_pesi(*modello)) chiudi_finestra(this);
}
