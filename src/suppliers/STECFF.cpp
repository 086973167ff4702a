/*
 * Prints one supplier's account up to a given date, on paper or as a preview. The window pairs the
 * visible list of names with the hidden Combo100 of codes, and stampa checks the supplier first
 * and the date second before it starts the print job.
 */
#include "STECFF.h"

#include <QCompleter>

#include "date.h"
#include "estratto_conto_fornitore.h"
#include "finestra.h"
#include "finestra_pagamento.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "stampa_report.h"
#include "ui_STECFF.h"
#include "utente.h"

REGISTRA_FINESTRA("e6", STECFF);

STECFF::STECFF(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STECFF>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->combo1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(ui->command1, &QPushButton::clicked, this, &STECFF::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_fornitori(ui->combo1, ui->Combo100);
    // Entering the date puts no year in it; left empty it becomes today.
    ui->text2->imposta_anno_all_ingresso(false);
    ui->text2->setText(oggi());
}

STECFF::~STECFF() = default;

void STECFF::stampa() {
    if (ui->combo1->currentText().isEmpty()) return;
    // Closes the date entry before testo is read further down; a false result ends the print here.
    if (!ui->text2->concludi_uscita()) return;
    const QString fornitore = codice_scelto(ui->combo1, ui->Combo100);
    if (fornitore.isEmpty()) {
        // A typed text that names no listed supplier would print its name over no one's records.
        rifiuta_fornitore_non_elencato(this);
        return;
    }
    QString data = ui->text2->testo();
    if (!data_valida(data)) {
        ui->text2->setFocus();
        return;
    }
    const bool anteprima = ui->Check1->isChecked();
    // The records are picked by code and the combo text serves as the name. The date is turned
    // round to year, month, day: 31/12/2024 goes in as 20241231.
    stampa_estratto_conto_fornitore(inizia_stampa(anteprima), fornitore, ui->combo1->currentText(),
                                    data_in_aaaammgg(data));
    // Takes the same flag as inizia_stampa, which is why Check1 is read once into anteprima.
    concludi_stampa(anteprima);
    ui->combo1->setFocus();
}
