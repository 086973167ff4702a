/*
 * Loads the account balances into a list as the window opens and prints from that list, so paper
 * and screen agree.
 */
#include "SITCC.h"

#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "situazioni.h"
#include "ui_SITCC.h"

REGISTRA_FINESTRA("o9", SITCC);

SITCC::SITCC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::SITCC>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    connect(ui->command1, &QPushButton::clicked, this, &SITCC::stampa);
    connect(ui->Command3, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    // Worked out once, as the window opens.
    ui->List1->addItems(righe_situazione_conti());
}

SITCC::~SITCC() = default;

// Reads the rows back from List1; figures posted since the opening are not included.
void SITCC::stampa() {
    stampa_situazione(righe_della_lista(ui->List1));
}
