/*
 * Lists the journal in a grid from the date in text1, which starts at the beginning of the
 * management. Each accepted date runs carica, which replaces the model's rows and then merges
 * equal cells in the date column.
 */
#include "VISSPE.h"

#include <QHeaderView>

#include "ModelliElenco.h"
#include "celle_unite.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "giornale.h"
#include "ui_VISSPE.h"
#include "utente.h"

REGISTRA_FINESTRA("j1", VISSPE);

VISSPE::VISSPE(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISSPE>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    modello_ = new ModelloGiornale(this);
    ui->Grid1->setModel(modello_);
    ui->Grid1->verticalHeader()->hide();
    const int larghezze[] = {1350, 4900, 1400, 1400, 2600};
    for (int c = 0; c < 5; ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
    // Set before the connection below, so the initial date cannot start a load from inside the
    // constructor.
    ui->text1->setText(aaaammgg_in_data(inizio_gestione));
    connect(ui->text1, &campo_data::data_accettata, this, &VISSPE::carica);
}

VISSPE::~VISSPE() = default;

void VISSPE::carica() {
    utente().clessidra(true);
    modello_->imposta_righe(carica_giornale(ui->text1->aaaammgg()));
    unisci_celle_uguali(ui->Grid1, 0);
    utente().clessidra(false);
    // An empty journal has no first row to select.
    if (modello_->rowCount()) ui->Grid1->setCurrentIndex(modello_->index(0, 0));
    ui->Grid1->setFocus();
}
