/*
 * Registers a payment on account against one due of the chosen supplier. Choosing the supplier
 * fills List1; registra then checks the amount, the date field, the selected row and the supplier,
 * in that order, before calling registra_pagamento_parziale. A refusal returns before the amount
 * is reset.
 */
#include "REGPAG2.h"

#include "finestra.h"
#include "finestra_pagamento.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "righe_tesoreria.h"
#include "ui_REGPAG2.h"

REGISTRA_FINESTRA("e10", REGPAG2);

REGPAG2::REGPAG2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGPAG2>()) {
    ui->setupUi(this);
    prepara_finestra_pagamento(this);
    // A minus sign is typed and refused on "Registra": dropped as typed, "-50"
    // would be a payment of 50.
    prepara_importo(ui->text2, true);
    connect(ui->combo1, &QComboBox::activated, this, &REGPAG2::scegli_fornitore);
    connect(ui->command1, &QPushButton::clicked, this, &REGPAG2::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGPAG2::~REGPAG2() = default;

void REGPAG2::scegli_fornitore() {
    if (ui->combo1->currentText().isEmpty()) {
        // No supplier (Delete cleared it): no dues and no description, as at opening.
        ui->List1->clear();
        ui->text4->clear();
        return;
    }
    ui->text4->setText("Pagamento acconto");
    elenca_scadenze(this);
}

void REGPAG2::registra() {
    if (ui->combo1->currentText().isEmpty()) return;
    if (!importi_validi({ui->text2})) return;
    // Checked ahead of the date and the supplier, so a refused amount is reported first.
    if (const EsitoPagamento e = controlla_importo_pagamento(ui->text2->valore_double());
        e != EsitoPagamento::Fatto) {
        rifiuta_pagamento(this, e);
        return;
    }
    if (!ui->text1->concludi_uscita()) return;
    const auto selezionate = ui->List1->selectedItems();
    // No selection gives an empty key, which is passed on: the outcome of the registration decides
    // what happens to it.
    const QString scadenza =
        selezionate.isEmpty() ? QString() : chiave_della_riga(selezionate.first()->text());
    const QString fornitore = fornitore_scelto(this);
    if (fornitore.isEmpty()) {
        rifiuta_fornitore_non_elencato(this);
        return;
    }
    const EsitoPagamento esito =
        registra_pagamento_parziale(fornitore, scadenza, ui->text2->valore_double(), dati_pagamento(this));
    if (esito != EsitoPagamento::Fatto) {
        rifiuta_pagamento(this, esito);
        // The due is no longer open, so the list is read again; the amount typed in text2 stays.
        if (esito == EsitoPagamento::ScadenzaNonAperta) scegli_fornitore();
        return;
    }
    // Reset here, apart from the shared cleaning, before the next payment.
    ui->text2->imposta_valore(0.0);
    pulisci_dopo_pagamento(this);
}
