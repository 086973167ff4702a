/*
 * Shows the receipts in a grid with their total. The first show queues the load, which reads the
 * journal through carica_incassi and hands the rows to the model, then the total to the label. The
 * spreadsheet button runs its own function and does not use the grid's rows.
 */
#include "VISINC.h"

#include <QHeaderView>
#include <QTimer>

#include "ModelliIncassi.h"
#include "archivi.h"
#include "celle_unite.h"
#include "finestra.h"
#include "finestre.h"
#include "ui_VISINC.h"
#include "utente.h"

REGISTRA_FINESTRA("cj5", VISINC);

VISINC::VISINC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISINC>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    // Read once, so the model keeps this setting for as long as the window lives.
    const bool super = rec_condo.supercondominio == 1;
    modello_ = new ModelloIncassi(super, this);
    ui->Grid1->setModel(modello_);
    ui->Grid1->verticalHeader()->hide();
    const int larghezze[] = {1350, 4900, 1400, 3750, 1850, 680, 680, 1050, 2500};
    // The bound is the model's own column count, which must not exceed the nine widths listed
    // above.
    for (int c = 0; c < modello_->columnCount(); ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
    connect(ui->command1, &QPushButton::clicked, this, &VISINC::carica_foglio_incassi);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

VISINC::~VISINC() = default;

void VISINC::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window shows first, then fills under the hourglass.
    if (!caricata_) {
        // Set before the timer fires, so a second show event in between does not queue another
        // load.
        caricata_ = true;
        QTimer::singleShot(0, this, &VISINC::carica_griglia_incassi);
    }
}

void VISINC::carica_griglia_incassi() {
    // Repeated here for a direct call made before the first show, which then does not load again.
    caricata_ = true;
    utente().clessidra(true);
    auto incassi = carica_incassi();
    // A journal that could not be read (reported) shows no list and no total.
    modello_->imposta_righe(incassi ? std::move(incassi->righe) : std::vector<RigaIncasso>{});
    unisci_celle_uguali(ui->Grid1, 0);
    ui->Label2->setText(incassi ? importo_elenco(incassi->totale) : QString());
    utente().clessidra(false);
    if (modello_->rowCount()) ui->Grid1->setCurrentIndex(modello_->index(0, 0));
    ui->Grid1->setFocus();
}

void VISINC::carica_foglio_incassi() {
    utente().clessidra(true);
    carica_incassi_nel_foglio();
    utente().clessidra(false);
}
