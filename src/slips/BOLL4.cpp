/*
 * Prints a receipt from data typed by hand, without looking up any reference. stampa gathers
 * person, amount and description into a RicevutaManuale and the print settings into stato_, then
 * empties the typed fields only if the receipt printed. Names in combo1 and codes in the hidden
 * combo100 share the same index, so they must be filled together and stay in the same order.
 */
#include "BOLL4.h"

#include "campo_importo.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "misure_importi.h"
#include "ricevute.h"
#include "selezione_scadenze.h"
#include "ui_BOLL4.h"
#include "utente.h"

REGISTRA_FINESTRA("g4", BOLL4);

BOLL4::BOLL4(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::BOLL4>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    ui->combo100->hide();
    ui->text6->imposta_modo(DataModulo::Emissione);
    QFont fisso("Courier New");
    fisso.setStyleHint(QFont::TypeWriter);
    for (QWidget* w : {static_cast<QWidget*>(ui->combo1), static_cast<QWidget*>(ui->text1),
                       static_cast<QWidget*>(ui->text2), static_cast<QWidget*>(ui->text6)})
        w->setFont(fisso);
    ui->text6->setText(data_oggi);
    ui->text2->imposta_negativi(false);
    riempi_moduli(ui->combo2);
    riempi_copie(ui->Combo3);
    QStringList nomi, codici;
    persone_per_nome(nomi, codici);
    ui->combo1->addItems(nomi);
    ui->combo100->addItems(codici);
    ui->combo1->setCurrentIndex(-1);
    connect(ui->command1, &QPushButton::clicked, this, &BOLL4::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

BOLL4::~BOLL4() = default;

void BOLL4::stampa() {
    RicevutaManuale r;
    r.importo = ui->text2->valore();
    // A zero amount or no chosen person ends the print without a message; only a missing template
    // is reported.
    if (r.importo == Valuta()) return;
    const int i = ui->combo1->currentIndex();
    if (i < 0) return;
    if (rifiuta_senza_modulo(ui->combo2, "Non è stato inserito il modulo di stampa", "")) return;
    r.persona = ui->combo100->itemText(i);
    r.descrizione = ui->text1->text();
    stato_.nome_modulo = testo_scelto(ui->combo2);
    stato_.copie = ui->Combo3->currentText();
    stato_.data_emissione = ui->text6->testo();
    utente().clessidra(true);
    const bool stampata = stampa_ricevuta_manuale(stato_, r);
    utente().clessidra(false);
    // What was typed stays for another try until a receipt prints.
    if (!stampata) return;
    // The person stays chosen for a further receipt, while the zero amount keeps a second press
    // from printing the same one again.
    ui->text1->clear();
    ui->text2->imposta_valore(Valuta());
    ui->combo1->setFocus();
}
