/*
 * Shows the movements of a chosen fund and cancels the selected ones after a confirmation. The
 * fund is looked up by the name shown in the combo, so there is no second combo of codes to keep
 * in step. The list is filled by scegli, both on a choice and after a cancellation.
 */
#include "ANNMOVFO.h"

#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fondi.h"
#include "movimenti_tesoreria.h"
#include "ui_ANNMOVFO.h"
#include "utente.h"

REGISTRA_FINESTRA("dj7", ANNMOVFO);

ANNMOVFO::ANNMOVFO(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::ANNMOVFO>()) {
    ui->setupUi(this);
    ui->List1->setUniformItemSizes(true);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    connect(ui->combo1, &QComboBox::activated, this, &ANNMOVFO::scegli);
    connect(ui->command1, &QPushButton::clicked, this, &ANNMOVFO::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_fondi(ui->combo1);
}

ANNMOVFO::~ANNMOVFO() = default;

void ANNMOVFO::scegli() {
    if (voce_scelta(ui->combo1) < 0) return;
    ui->List1->clear();
    ui->List1->addItems(righe_scelta_fondo(ui->combo1->currentText()));
}

void ANNMOVFO::elimina() {
    if (messaggio("Viene annullato soltanto il movimento del fondo e non le eventuali registrazioni ad esso "
                  "collegate. Cancellare il movimento selezionato?",
                  292, "Attenzione") != 6)
        return;
    // Not cancelled (the user has been told): the list and its choice stay.
    if (annulla_movimenti_fondo(chiavi_selezionate(ui->List1)) != EsitoTesoreria::Fatto) return;
    // The combo's activated signal comes only from a choice by the user, so the list is refilled
    // by an explicit call; without it the cancelled rows would stay on show.
    scegli();
}
