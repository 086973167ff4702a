#include "REGSCAF2.h"

#include <QCompleter>

#include "annullamenti_fornitori.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestra_pagamento.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "ui_REGSCAF2.h"
#include "utente.h"

REGISTRA_FINESTRA("e14", REGSCAF2);

REGSCAF2::REGSCAF2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGSCAF2>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    prepara_importo(ui->text3, true);
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->combo1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // Checked by the registration only; an untouched field becomes today.
    ui->text1->imposta_solo_oggi(true);
    connect(ui->command1, &QPushButton::clicked, this, &REGSCAF2::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_fornitori(ui->combo1, ui->Combo100);
    ui->text1->setText(aaaammgg_in_data(inizio_gestione));
    ui->text2->setText("Saldo precedente gestione");
}

REGSCAF2::~REGSCAF2() = default;

void REGSCAF2::registra() {
    if (ui->combo1->currentText().isEmpty()) return;
    if (!ui->text1->concludi_uscita() || !importi_validi({ui->text3})) return;
    if (ui->text3->valore().decimillesimi() == 0) return;
    const QString fornitore = codice_scelto(ui->combo1, ui->Combo100);
    if (fornitore.isEmpty()) {
        // A typed text that names no listed supplier is no supplier.
        rifiuta_fornitore_non_elencato(this);
        return;
    }
    const DatiSaldoPrecedente dati{ui->text1->testo(), ui->text2->text(), ui->text3->valore_double()};
    EsitoSaldoPrecedente esito = registra_saldo_precedente_fornitore(fornitore, dati, false);
    if (esito == EsitoSaldoPrecedente::GiaRegistrato) {
        // Asked outside the action: it holds the write lock while it runs.
        utente().beep();
        if (messaggio("Risulta già registrato il saldo della precedente gestione. Registrare lo stesso?", 292,
                      "Attenzione") != 6)
            return;
        esito = registra_saldo_precedente_fornitore(fornitore, dati, true);
    }
    switch (esito) {
    case EsitoSaldoPrecedente::Fatto:
        ui->text2->clear();
        ui->text3->imposta_valore(0.0);
        ui->combo1->setFocus();
        return;
    case EsitoSaldoPrecedente::DataRifiutata:
        ui->text1->setFocus();
        return;
    case EsitoSaldoPrecedente::DescrizioneVuota:
        messaggio("Non è stata inserita la descrizione", 48, "Errore");
        ui->text2->setFocus();
        return;
    default:
        return; // nothing written; the inputs stay
    }
}
