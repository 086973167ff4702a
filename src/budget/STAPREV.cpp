#include "STAPREV.h"

#include <QStyle>

#include "finestra.h"
#include "finestre.h"
#include "righe_preventivo.h"
#include "stampa_preventivo.h"
#include "ui_STAPREV.h"

REGISTRA_FINESTRA("amf3", STAPREV);

STAPREV::STAPREV(QWidget* padre) : QWidget(padre), ui(new Ui::STAPREV) {
    ui->setupUi(this);
    prepara_finestra(this, {ui->text1});
    ui->Image1->setPixmap(style()->standardPixmap(QStyle::SP_FileDialogDetailedView));
    Gestione g;
    if (leggi_gestione(g, 2501)) ui->text1->setText(intestazione_preventivo(g));
    // At most one of preview and spreadsheet.
    connect(ui->Check1, &QCheckBox::clicked, this, [this](bool spuntata) {
        if (spuntata) ui->Check3->setChecked(false);
        ui->Check3->setEnabled(!spuntata);
    });
    connect(ui->Check3, &QCheckBox::clicked, this, [this](bool spuntata) {
        if (spuntata) ui->Check1->setChecked(false);
        ui->Check1->setEnabled(!spuntata);
    });
    connect(ui->command1, &QPushButton::clicked, this, &STAPREV::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAPREV::~STAPREV() {
    delete ui;
}

void STAPREV::stampa() {
    stampa_bilancio_preventivo(ui->Option1->isChecked(), ui->Check1->isChecked(), ui->Check3->isChecked(),
                               ui->text1->text());
}
