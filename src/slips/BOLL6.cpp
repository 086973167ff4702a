/*
 * Prints a free template for one person. The name chosen in combo1 gives the index of the code in
 * the hidden combo100, so both lists must keep the same order. stampa passes that single code to
 * stampa_modulo_persone, with campi_modulo_anagrafica as the source of the fields.
 */
#include "BOLL6.h"

#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "ricevute.h"
#include "selezione_scadenze.h"
#include "ui_BOLL6.h"
#include "utente.h"

REGISTRA_FINESTRA("g5", BOLL6);

BOLL6::BOLL6(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::BOLL6>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->combo100->hide();
    ui->text6->imposta_modo(DataModulo::Emissione);
    ui->text6->setText(data_oggi);
    riempi_moduli(ui->Combo2);
    riempi_copie(ui->Combo3);
    QStringList nomi, codici;
    persone_per_nome(nomi, codici);
    ui->combo1->addItems(nomi);
    ui->combo100->addItems(codici);
    ui->combo1->setCurrentIndex(-1);
    connect(ui->command1, &QPushButton::clicked, this, &BOLL6::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

BOLL6::~BOLL6() = default;

void BOLL6::stampa() {
    const int i = ui->combo1->currentIndex();
    // Nothing is chosen when the window opens, and pressing the print button then does nothing.
    if (i < 0) return;
    if (rifiuta_senza_modulo(ui->Combo2, "Non è stato inserito il modulo di stampa", "")) return;
    stato_.nome_modulo = testo_scelto(ui->Combo2);
    stato_.copie = ui->Combo3->currentText();
    // Pausing is a matter for prints to many people, so it is turned off for this one.
    stato_.pausa = false;
    stato_.data_emissione = ui->text6->testo();
    utente().clessidra(true);
    stampa_modulo_persone(stato_, {ui->combo100->itemText(i)}, campi_modulo_anagrafica);
    utente().clessidra(false);
    ui->combo1->setFocus();
}
