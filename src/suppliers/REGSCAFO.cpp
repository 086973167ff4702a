#include "REGSCAFO.h"

#include <QCompleter>

#include "date.h"
#include "finestra.h"
#include "finestra_pagamento.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "scadenze_fornitori.h"
#include "ui_REGSCAFO.h"
#include "utente.h"

REGISTRA_FINESTRA("e13", REGSCAFO);

REGSCAFO::REGSCAFO(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGSCAFO>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    prepara_importo(ui->text3, true);
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->combo1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    ui->text1->imposta_controllo_gestione(true);
    connect(ui->command1, &QPushButton::clicked, this, &REGSCAFO::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_fornitori(ui->combo1, ui->Combo100);
    ui->text1->setText(oggi());
}

REGSCAFO::~REGSCAFO() = default;

void REGSCAFO::registra() {
    if (ui->combo1->currentText().isEmpty()) return;
    if (!ui->text1->concludi_uscita() || !importi_validi({ui->text3})) return;
    if (ui->text3->valore().decimillesimi() == 0) return;
    const QString fornitore = codice_scelto(ui->combo1, ui->Combo100);
    if (fornitore.isEmpty()) {
        // A typed text that names no listed supplier is no supplier.
        rifiuta_fornitore_non_elencato(this);
        return;
    }
    const EsitoScadenza esito = registra_scadenza_fornitore(
        fornitore, {ui->text1->testo(), ui->text2->text(), ui->text3->valore_double()});
    switch (esito) {
    case EsitoScadenza::Fatto:
        ui->text2->clear();
        ui->text3->imposta_valore(0.0);
        ui->combo1->setFocus();
        return;
    case EsitoScadenza::DataRifiutata:
        ui->text1->setFocus();
        return;
    case EsitoScadenza::DescrizioneVuota:
        messaggio("Non è stata inserita la descrizione", 48, "Errore");
        ui->text2->setFocus();
        return;
    default:
        return; // nothing written; the inputs stay
    }
}
