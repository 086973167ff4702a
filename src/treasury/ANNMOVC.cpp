/*
 * Shows the movements of a chosen bank account and cancels the selected ones after a confirmation.
 * Choosing an account fills the list through scegli; elimina passes the keys of the selected rows
 * on and, after a success, runs scegli again to read the list anew. The account's code comes from
 * a hidden combo, at the index chosen in the visible one.
 */
#include "ANNMOVC.h"

#include "conti.h"
#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "movimenti_tesoreria.h"
#include "ui_ANNMOVC.h"
#include "utente.h"

REGISTRA_FINESTRA("o4", ANNMOVC);

ANNMOVC::ANNMOVC(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNMOVC>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    ui->List1->setUniformItemSizes(true);
    prepara_tesoreria(this);
    connect(ui->combo1, &QComboBox::activated, this, &ANNMOVC::scegli);
    connect(ui->command1, &QPushButton::clicked, this, &ANNMOVC::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    riempi_scelta_conti(ui->combo1, ui->Combo100);
}

ANNMOVC::~ANNMOVC() = default;

void ANNMOVC::scegli() {
    const int i = voce_scelta(ui->combo1);
    // Cleared before the index is tested, so that rows of an earlier account do not stay
    // selectable when none is chosen.
    ui->List1->clear();
    // No account (Delete cleared it): no movements, as at opening.
    if (i < 0) return;
    ui->List1->addItems(righe_scelta_conto(ui->Combo100->itemText(i)));
}

void ANNMOVC::elimina() {
    if (messaggio("Cancellare il movimento selezionato?", 292, "Attenzione") != 6) return;
    // Not cancelled (the user has been told): the list and its choice stay.
    if (annulla_movimenti_conto(chiavi_selezionate(ui->List1)) != EsitoTesoreria::Fatto) return;
    scegli();
}
