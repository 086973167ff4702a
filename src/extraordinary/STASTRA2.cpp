/*
 * Prints the lines of an extraordinary budget, with the choices of the window handed over as they
 * stand. Choosing a budget proposes its heading in text1, and the text found there at the moment
 * of printing is the one used.
 */
#include "STASTRA2.h"

#include "bilanci_straordinari.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_bilancio.h"
#include "fuoco_rifiuti.h"
#include "stampa_straordinario.h"
#include "ui_STASTRA2.h"

REGISTRA_FINESTRA("bmf3", STASTRA2);

STASTRA2::STASTRA2(QWidget* padre) : QWidget(padre), ui(new Ui::STASTRA2) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->combo2->addItems(nomi_bilanci_straordinari());
    ui->combo2->setCurrentIndex(-1);
    // Each choice writes the heading anew, so changes typed for the budget chosen before are lost.
    connect(ui->combo2, &QComboBox::activated, this, [this] {
        if (!ui->combo2->currentText().isEmpty())
            ui->text1->setText(straordinari::intestazione_straordinario(ui->combo2->currentText()));
    });
    // Preview and spreadsheet exclude each other.
    escludi_anteprima_e_foglio(ui->Check1, ui->Check3);
    connect(ui->command1, &QPushButton::clicked, this, &STASTRA2::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STASTRA2::~STASTRA2() {
    delete ui;
}

// The budget is not checked beforehand: the print function gets even an empty name, and only the
// focus is settled here afterwards.
void STASTRA2::stampa() {
    straordinari::stampa_bilancio_straordinario(ui->combo2->currentText(), ui->Option1->isChecked(),
                                                ui->Check1->isChecked(), ui->Check3->isChecked(),
                                                ui->text1->text());
    // Refused for want of a budget: the list takes the focus.
    if (ui->combo2->currentText().trimmed().isEmpty())
        fuoco_dopo_rifiuto(this, QStringLiteral("Nessun bilancio straordinario selezionato"), ui->combo2);
}
