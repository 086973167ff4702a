/*
 * Shows the cash situation as lines of text and prints them. The lines are calculated on opening
 * and again on request, and the printout takes them from the list, so it holds what is on show and
 * not a fresh calculation.
 */
#include "SITCASSA.h"

#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "situazioni.h"
#include "ui_SITCASSA.h"
#include "utente.h"

REGISTRA_FINESTRA("ej4", SITCASSA);

SITCASSA::SITCASSA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::SITCASSA>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    connect(ui->command1, &QPushButton::clicked, this, &SITCASSA::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, &SITCASSA::calcola_situazione_cassa);
    connect(ui->Command3, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    calcola_situazione_cassa();
}

SITCASSA::~SITCASSA() = default;

void SITCASSA::calcola_situazione_cassa() {
    ui->List1->clear();
    utente().clessidra(true);
    // The leading :: selects the free function; without it the name would mean this member.
    ui->List1->addItems(::calcola_situazione_cassa());
    utente().clessidra(false);
}

void SITCASSA::stampa() {
    stampa_situazione(righe_della_lista(ui->List1));
}
