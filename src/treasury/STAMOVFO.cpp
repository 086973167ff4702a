/*
 * Sends the movements of one listed fund to the spreadsheet or to print, with no period to fill in
 * and the name itself as the fund's key.
 */
#include "STAMOVFO.h"

#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "stampe_tesoreria.h"
#include "ui_STAMOVFO.h"

REGISTRA_FINESTRA("dj6", STAMOVFO);

STAMOVFO::STAMOVFO(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STAMOVFO>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    escludi_a_vicenda(ui->Check1, ui->Check3);
    connect(ui->command1, &QPushButton::clicked, this, &STAMOVFO::conferma);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_fondi(ui->combo1);
}

STAMOVFO::~STAMOVFO() = default;

void STAMOVFO::conferma() {
    const QString nome = ui->combo1->currentText();
    // Tested before the list lookup, so an empty box is passed over silently while an unknown name
    // gets a message.
    if (nome.isEmpty()) return;
    // A typed name that is no listed fund.
    if (voce_scelta(ui->combo1) < 0) {
        rifiuta_campo(this, "Non è stato inserito nessun fondo", ui->combo1, "Errore");
        return;
    }
    // Check1 is read only on the print branch.
    if (ui->Check3->isChecked())
        carica_foglio_movimenti_fondo(nome);
    else
        stampa_movimenti_fondo(nome, ui->Check1->isChecked());
}
