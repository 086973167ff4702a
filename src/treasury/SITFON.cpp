/*
 * Shows the fund balances taken as the window opens; printing reuses those rows without working
 * them out again.
 */
#include "SITFON.h"

#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "situazioni.h"
#include "ui_SITFON.h"

REGISTRA_FINESTRA("dj9", SITFON);

SITFON::SITFON(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::SITFON>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    connect(ui->command1, &QPushButton::clicked, this, &SITFON::stampa);
    connect(ui->Command3, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    // Worked out once, as the window opens.
    ui->List1->addItems(righe_situazione_fondi());
}

SITFON::~SITFON() = default;

// Later postings to a fund reach the paper only after the window is reopened.
void SITFON::stampa() {
    stampa_situazione(righe_della_lista(ui->List1));
}
