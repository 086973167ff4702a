/*
 * Lists the expenses with their total in a grid, filled once after the window first shows. carica
 * passes the rows to the model before merging equal cells in column 0, since the merge works on
 * what the grid holds. The spreadsheet button runs a separate load that takes nothing from the
 * grid.
 */
#include "VISSPES.h"

#include <QHeaderView>
#include <QTimer>

#include "ModelliElenco.h"
#include "celle_unite.h"
#include "finestra.h"
#include "finestre.h"
#include "giornale.h"
#include "ui_VISSPES.h"
#include "utente.h"

REGISTRA_FINESTRA("aj7", VISSPES);

VISSPES::VISSPES(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISSPES>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    modello_ = new ModelloSpese(this);
    ui->Grid1->setModel(modello_);
    ui->Grid1->verticalHeader()->hide();
    const int larghezze[] = {1350, 4900, 1400, 3750, 3750, 3750};
    // The columns exist only once the model is set, so the widths come after setModel.
    for (int c = 0; c < 6; ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
    connect(ui->command1, &QPushButton::clicked, this, &VISSPES::carica_nel_foglio);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

VISSPES::~VISSPES() = default;

void VISSPES::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window shows first, then fills under the hourglass.
    if (!caricata_) {
        caricata_ = true;
        QTimer::singleShot(0, this, &VISSPES::carica);
    }
}

void VISSPES::carica() {
    // Also set here, so a direct call before the first showing spares the automatic load.
    caricata_ = true;
    utente().clessidra(true);
    ElencoSpese spese = carica_spese();
    // Only the rows are moved out; spese.totale is still intact for the label below.
    modello_->imposta_righe(std::move(spese.righe));
    unisci_celle_uguali(ui->Grid1, 0);
    ui->Label2->setText(totale_spese(spese.totale));
    utente().clessidra(false);
    if (modello_->rowCount()) ui->Grid1->setCurrentIndex(modello_->index(0, 0));
    ui->Grid1->setFocus();
}

void VISSPES::carica_nel_foglio() {
    utente().clessidra(true);
    carica_spese_nel_foglio();
    utente().clessidra(false);
}
