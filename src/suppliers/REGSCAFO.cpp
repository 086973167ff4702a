/*
 * Registers supplier dues entered by hand. registra takes the supplier from the shared check,
 * passes date, description and amount to registra_scadenza_fornitore, and leaves the outcome to
 * concludi_scadenza_manuale.
 */
#include "REGSCAFO.h"

#include <QCompleter>

#include "date.h"
#include "finestra.h"
#include "finestra_pagamento.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "scadenza_manuale.h"
#include "scadenze_fornitori.h"
#include "ui_REGSCAFO.h"
#include "utente.h"

REGISTRA_FINESTRA("e13", REGSCAFO);

REGSCAFO::REGSCAFO(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGSCAFO>()) {
    ui->setupUi(this);
    prepara_scadenza_manuale(campi());
    ui->text1->imposta_controllo_gestione(true);
    // A due's date opens as today and takes no year on entry: an emptied field stays empty.
    ui->text1->imposta_anno_all_ingresso(false);
    connect(ui->command1, &QPushButton::clicked, this, &REGSCAFO::registra);
    ui->text1->setText(oggi());
}

REGSCAFO::~REGSCAFO() = default;

void REGSCAFO::registra() {
    const QString fornitore = fornitore_da_registrare(campi());
    // An empty code means no supplier to register for, so the fields are not even read.
    if (fornitore.isEmpty()) return;
    const EsitoScadenza esito = registra_scadenza_fornitore(
        fornitore, {ui->text1->testo(), ui->text2->text(), ui->text3->valore_double()});
    concludi_scadenza_manuale(campi(), esito);
}

CampiScadenzaManuale REGSCAFO::campi() const {
    // Filled by position, so the order must follow the members of the struct. The const_cast is
    // there because the shared functions take the window as modifiable while this method is const.
    return {
        const_cast<REGSCAFO*>(this), ui->combo1, ui->Combo100, ui->text1, ui->text2, ui->text3, ui->Command2};
}
