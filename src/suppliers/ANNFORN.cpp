/*
 * Deletes a supplier chosen from a list, after checking that it is not in use and asking for
 * confirmation. The visible combo1 and the hidden Combo100 are read by the same position, so
 * carica_nomi must always refill both together.
 */
#include "ANNFORN.h"

#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "messaggi_fornitori.h"
#include "ui_ANNFORN.h"
#include "utente.h"

REGISTRA_FINESTRA("e4", ANNFORN);

ANNFORN::ANNFORN(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNFORN>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    connect(ui->command1, &QPushButton::clicked, this, &ANNFORN::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    carica_nomi();
}

ANNFORN::~ANNFORN() = default;

void ANNFORN::carica_nomi() {
    riempi_scelta_fornitori(ui->combo1, ui->Combo100);
}

void ANNFORN::elimina() {
    const int i = ui->combo1->currentIndex();
    // No choice gives index -1, and the upper bound keeps the position within the list of codes.
    if (i < 0 || i >= ui->Combo100->count()) return;
    const QString codice = ui->Combo100->itemText(i);
    // This check spares the user a pointless question; annulla_fornitore can still answer InUso
    // afterwards.
    if (fornitore_in_uso(codice)) {
        rifiuta_fornitore(this, EsitoFornitore::InUso);
        return;
    }
    if (messaggio("Cancellare il fornitore registrato?", 292, "Attenzione") != 6) return;
    const EsitoFornitore esito = annulla_fornitore(codice);
    // Not deleted (the user has been told): the choice stays.
    if (esito == EsitoFornitore::Fallito) return;
    // Named meanwhile from another workstation, or gone: the list shows the file again.
    if (esito == EsitoFornitore::InUso) rifiuta_fornitore(this, esito);
    carica_nomi();
}
