/*
 * Loads the cash book rows into the grid at opening and reads them again on a double click, which
 * brings in later postings.
 */
#include "VISMOVCA.h"

#include "GrigliaMovimenti.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "ui_VISMOVCA.h"
#include "utente.h"

REGISTRA_FINESTRA("ej1", VISMOVCA);

VISMOVCA::VISMOVCA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISMOVCA>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    connect(ui->Grid1, &QAbstractItemView::doubleClicked, this, &VISMOVCA::riempi);
    riempi();
}

VISMOVCA::~VISMOVCA() = default;

void VISMOVCA::riempi() {
    utente().clessidra(true);
    ui->Grid1->modello()->imposta_righe(righe_cassa({}, 2101));
    utente().clessidra(false);
    // With no rows index(0, 0) is invalid, which leaves no current cell.
    ui->Grid1->setCurrentIndex(ui->Grid1->model()->index(0, 0));
    ui->Grid1->setFocus();
}
