/*
 * Lets the user pick a person, lists that person's entries and deletes the selected one after a
 * confirmation. The constructor fills the paired name and code lists and connects the controls;
 * elenca turns the chosen row into a code and loads the lines. elimina takes the entry's key from
 * the line's text, then calls elenca to refresh the list.
 */
#include "ANNSCAD.h"

#include "annullamento_scadenze.h"
#include "campi_persona.h"
#include "elenco_scadenze.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "scadenzario.h"
#include "tasti_accesso.h"
#include "ui_ANNSCAD.h"
#include "utente.h"

REGISTRA_FINESTRA("h10", ANNSCAD);

ANNSCAD::ANNSCAD(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNSCAD>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    // Enter has no special meaning: no button is the dialog's default.
    for (QPushButton* b : {ui->command1, ui->Command2})
        b->setAutoDefault(false);
    riempi_scelta_persone(ui->combo1, ui->combo100);
    prepara_elenco_scadenze(ui->Label1, ui->List1);
    connect(ui->combo1, &QComboBox::activated, this, &ANNSCAD::elenca);
    connect(ui->command1, &QPushButton::clicked, this, &ANNSCAD::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Ui::ANNSCAD is complete: the header only declares it, and unique_ptr needs
// the full type to destroy it.
ANNSCAD::~ANNSCAD() = default;

void ANNSCAD::elenca() {
    if (ui->combo1->currentText().isEmpty()) return;
    const int i = voce_scelta(ui->combo1);
    if (i < 0) return;
    ui->List1->clear();
    ui->List1->addItems(righe_annullamento(ui->combo100->itemText(i)));
}

void ANNSCAD::elimina() {
    QListWidgetItem* riga = ui->List1->currentItem();
    // A list can have a current line that is not selected, so both are checked before anything is
    // deleted.
    if (ui->combo1->currentText().isEmpty() || !riga || !riga->isSelected()) return;
    if (messaggio("Cancellare la scadenza selezionata?", 292, "Attenzione") != 6) return;
    // Not deleted (the user has been told): the list and its choice stay.
    if (!elimina_scadenza(chiave_di_riga(riga->text()))) return;
    elenca();
    ui->Command2->setFocus();
}
