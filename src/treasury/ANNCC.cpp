/*
 * Deletes a bank account picked by the user, provided it has no movements. The visible combo shows
 * the accounts and a hidden one holds their codes at the same positions, so the two must keep the
 * same order. A deletion closes the dialog; a refusal leaves it open for another choice.
 */
#include "ANNCC.h"

#include "conti.h"
#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "ui_ANNCC.h"

REGISTRA_FINESTRA("o8", ANNCC);

ANNCC::ANNCC(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNCC>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    connect(ui->command1, &QPushButton::clicked, this, &ANNCC::conferma);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    riempi_scelta_conti(ui->combo1, ui->Combo100);
}

ANNCC::~ANNCC() = default;

void ANNCC::conferma() {
    const int i = voce_scelta(ui->combo1);
    if (i < 0) return;
    const QString codice = ui->Combo100->itemText(i);
    // The check for movements comes first, so annulla_conto is not called for an account that has
    // some.
    const EsitoTesoreria esito =
        conto_movimentato(codice) ? EsitoTesoreria::Movimentato : annulla_conto(codice);
    switch (esito) {
    case EsitoTesoreria::Movimentato:
        rifiuta_campo(this, "Il conto corrente non può essere cancellato perchè già movimentato", ui->combo1);
        return;
    case EsitoTesoreria::Fatto:
    case EsitoTesoreria::NonTrovato: // already deleted elsewhere
        accept();
        return;
    default:
        return;
    }
}
