#include "VISACCR.h"

#include <QHeaderView>
#include <QTimer>

#include "ModelliIncassi.h"
#include "celle_unite.h"
#include "finestra.h"
#include "finestre.h"
#include "ui_VISACCR.h"
#include "utente.h"

REGISTRA_FINESTRA("bj4", VISACCR);

VISACCR::VISACCR(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISACCR>()) {
    ui->setupUi(this);
    // The credits list keeps the plain window colour: no background texture.
    chiudi_con_esc(this);
    modello_ = new ModelloAccrediti(this);
    ui->Grid1->setModel(modello_);
    ui->Grid1->verticalHeader()->hide();
    const int larghezze[] = {1350, 4900, 1400, 3750, 3750};
    for (int c = 0; c < 5; ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
    connect(ui->command1, &QPushButton::clicked, this, &VISACCR::carica_accrediti_foglio);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

VISACCR::~VISACCR() = default;

void VISACCR::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window shows first, then fills under the hourglass.
    if (!caricata_) {
        caricata_ = true;
        QTimer::singleShot(0, this, &VISACCR::carica_griglia_accrediti);
    }
}

void VISACCR::carica_griglia_accrediti() {
    caricata_ = true;
    utente().clessidra(true);
    auto accrediti = carica_accrediti();
    // A journal that could not be read (reported) shows no list and no total.
    modello_->imposta_righe(accrediti ? std::move(accrediti->righe) : std::vector<RigaAccredito>{});
    unisci_celle_uguali(ui->Grid1, 0);
    ui->Label2->setText(accrediti ? importo_elenco(accrediti->totale) : QString());
    utente().clessidra(false);
    if (modello_->rowCount()) ui->Grid1->setCurrentIndex(modello_->index(0, 0));
    ui->Grid1->setFocus();
}

void VISACCR::carica_accrediti_foglio() {
    utente().clessidra(true);
    carica_accrediti_nel_foglio();
    utente().clessidra(false);
}
