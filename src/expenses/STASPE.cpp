#include "STASPE.h"

#include <QStyle>

#include "finestra.h"
#include "finestre.h"
#include "rendiconto.h"
#include "ui_STASPE.h"

REGISTRA_FINESTRA("aj8", STASPE);

STASPE::STASPE(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STASPE>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    ui->text1->setText(QStringLiteral("RENDICONTO SPESE"));
    // Preview and spreadsheet exclude each other (a tick set from code acts as a click).
    connect(ui->Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui->Check3->setChecked(false);
        ui->Check3->setEnabled(!on);
    });
    connect(ui->Check3, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui->Check1->setChecked(false);
        ui->Check1->setEnabled(!on);
    });
    // The detailed statement exists only by item and in the spreadsheet.
    connect(ui->check2, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            ui->Option1->setChecked(true);
            ui->Check3->setChecked(true);
        }
        ui->Option2->setEnabled(!on);
    });
    connect(ui->command1, &QPushButton::clicked, this, &STASPE::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STASPE::~STASPE() = default;

void STASPE::esegui() {
    const QString intestazione = ui->text1->text();
    const TipoRendiconto per_gruppo =
        ui->Option1->isChecked() ? TipoRendiconto::PerVoce : TipoRendiconto::PerTabella;
    // Each statement shows the hourglass while it reads.
    if (ui->check2->isChecked())
        rendiconto_nel_foglio(TipoRendiconto::Dettagliato, intestazione);
    else if (ui->Check3->isChecked())
        rendiconto_nel_foglio(per_gruppo, intestazione);
    else
        stampa_rendiconto(per_gruppo, intestazione, ui->Check1->isChecked());
}
