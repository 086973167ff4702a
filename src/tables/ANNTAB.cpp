#include "ANNTAB.h"

#include "finestre.h"
#include "fuoco_finestra.h"
#include "sfondo.h"
#include "tabelle.h"
#include "ui_ANNTAB.h"
#include "utente.h"

REGISTRA_FINESTRA("c3", ANNTAB);

ANNTAB::ANNTAB(QWidget* padre) : QDialog(padre), ui(new Ui::ANNTAB) {
    ui->setupUi(this);
    applica_sfondo(this);
    connect(ui->command1, &QPushButton::clicked, this, &ANNTAB::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    carica();
}

ANNTAB::~ANNTAB() {
    delete ui;
}

void ANNTAB::carica() {
    ui->combo1->clear();
    ui->Combo100->clear();
    for (const auto& t : elenco_tabelle()) {
        ui->combo1->addItem(t.descrizione);
        ui->Combo100->addItem(t.chiave);
    }
    ui->combo1->setCurrentIndex(-1);
}

void ANNTAB::elimina() {
    const int i = ui->combo1->currentIndex();
    if (i < 0) return;
    const QString chiave = ui->Combo100->itemText(i);
    // Unless the whole item file was read, the table may be in use.
    if (uso_tabella(chiave.toInt()) != UsoTabella::Libera) {
        mostra_rifiuto(TABELLA_IN_USO);
        metti_fuoco(ui->combo1); // another table may be chosen
        return;
    }
    if (messaggio("Cancellare la tabella registrata?", 292, "Attenzione") != 6) return;
    // Not deleted (in use meanwhile, or refused, the user told): the choice stays.
    if (!elimina_tabella(chiave)) return;
    carica();
}
