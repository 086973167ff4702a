/*
 * Registers by hand the balance a supplier carries over from the previous management. The setup,
 * the supplier check and the closing steps are shared with other manual entries and work on the
 * fields gathered by campi. What is particular here is the second attempt, made when a balance is
 * already registered and the user agrees.
 */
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
#include "scadenza_manuale.h"
#include "ui_REGSCAF2.h"
#include "utente.h"

REGISTRA_FINESTRA("e14", REGSCAF2);

REGSCAF2::REGSCAF2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGSCAF2>()) {
    ui->setupUi(this);
    prepara_scadenza_manuale(campi());
    // Checked by the registration only; an untouched field becomes today.
    ui->text1->imposta_solo_oggi(true);
    connect(ui->command1, &QPushButton::clicked, this, &REGSCAF2::registra);
    // The date opens as the start of the current management, not as today.
    ui->text1->setText(aaaammgg_in_data(inizio_gestione));
    ui->text2->setText("Saldo precedente gestione");
}

REGSCAF2::~REGSCAF2() = default;

void REGSCAF2::registra() {
    const QString fornitore = fornitore_da_registrare(campi());
    if (fornitore.isEmpty()) return;
    const DatiSaldoPrecedente dati{ui->text1->testo(), ui->text2->text(), ui->text3->valore_double()};
    // The first attempt passes false, so an existing balance comes back as GiaRegistrato.
    EsitoSaldoPrecedente esito = registra_saldo_precedente_fornitore(fornitore, dati, false);
    if (esito == EsitoSaldoPrecedente::GiaRegistrato) {
        // Asked outside the action: it holds the write lock while it runs.
        utente().beep();
        if (messaggio("Risulta già registrato il saldo della precedente gestione. Registrare lo stesso?", 292,
                      "Attenzione") != 6)
            return;
        // The same data again, with true to register despite the existing balance; this outcome
        // replaces the first.
        esito = registra_saldo_precedente_fornitore(fornitore, dati, true);
    }
    concludi_scadenza_manuale(campi(), esito);
}

CampiScadenzaManuale REGSCAF2::campi() const {
    return {
        const_cast<REGSCAF2*>(this), ui->combo1, ui->Combo100, ui->text1, ui->text2, ui->text3, ui->Command2};
}
