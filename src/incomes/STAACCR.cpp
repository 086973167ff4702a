#include "STAACCR.h"

#include "elenchi_incassi.h"
#include "finestra.h"
#include "finestre.h"
#include "ui_STAACCR.h"

REGISTRA_FINESTRA("bj5", STAACCR);

STAACCR::STAACCR(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STAACCR>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->text1->setText(QStringLiteral("ACCREDITI"));
    // Preview and spreadsheet exclude each other (a tick set from code acts as a click).
    connect(ui->Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui->Check3->setChecked(false);
        ui->Check3->setEnabled(!on);
    });
    connect(ui->Check3, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui->Check1->setChecked(false);
        ui->Check1->setEnabled(!on);
    });
    connect(ui->command1, &QPushButton::clicked, this, &STAACCR::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAACCR::~STAACCR() = default;

void STAACCR::esegui() {
    // Each report shows the hourglass while it reads.
    if (ui->Check3->isChecked())
        foglio_accrediti(ui->text1->text());
    else
        stampa_accrediti(ui->text1->text(), ui->Check1->isChecked());
}
