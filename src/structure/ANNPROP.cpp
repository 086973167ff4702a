/*
 * Lets the user pick a person and deletes the record after a confirmation. The visible combo1
 * holds the names and the hidden Combo100 the codes at the same positions, so the chosen index
 * leads to the code. elimina checks for use, asks, deletes and then reloads both lists.
 */
#include "ANNPROP.h"

#include "campi_persona.h"
#include "finestre.h"
#include "fuoco_finestra.h"
#include "persone.h"
#include "ui_ANNPROP.h"
#include "utente.h"

REGISTRA_FINESTRA("h4", ANNPROP);

ANNPROP::ANNPROP(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNPROP>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    applica_sfondo_persone(this);
    connect(ui->command1, &QPushButton::clicked, this, &ANNPROP::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    carica_nomi();
}

ANNPROP::~ANNPROP() = default;

void ANNPROP::carica_nomi() {
    riempi_scelta_persone(ui->combo1, ui->Combo100);
}

void ANNPROP::elimina() {
    const int i = ui->combo1->currentIndex();
    if (i < 0 || ui->combo1->currentText().isEmpty()) return;
    const QString codice = ui->Combo100->itemText(i);
    // Tested before the question so that nobody confirms a deletion that would be refused;
    // annulla_persona can still answer InUso afterwards.
    if (persona_in_uso(codice)) {
        beep();
        messaggio("Il nominativo selezionato non si può eliminare", 48, "Attenzione");
        metti_fuoco(ui->combo1); // another person may be chosen
        return;
    }
    // Any answer other than 6 leaves the person registered.
    if (messaggio("Cancellare il nominativo registrato?", 292, "Attenzione") != 6) return;
    switch (annulla_persona(codice)) {
    case EsitoPersona::Fatto:
        // Reloading drops the name and its code together, which keeps the two combos in step.
        carica_nomi();
        return;
    case EsitoPersona::InUso:
        // Named meanwhile from another workstation.
        beep();
        messaggio("Il nominativo selezionato non si può eliminare", 48, "Attenzione");
        return;
    default:
        return; // not deleted, and the user has been told: the choice stays
    }
}
