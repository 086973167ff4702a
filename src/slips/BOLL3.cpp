/*
 * Prints the receipt for a reference number typed in text2. An event filter on that field drives
 * the window: entering it clears the details shown, leaving it looks the reference up and fills
 * them in again. stampa reads the number afresh from the field and does not depend on the labels.
 */
#include "BOLL3.h"

#include <QEvent>
#include <QFont>

#include "campo_numero.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "ricevute.h"
#include "ui_BOLL3.h"
#include "utente.h"

REGISTRA_FINESTRA("g3", BOLL3);

BOLL3::BOLL3(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::BOLL3>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->text6->imposta_modo(DataModulo::Emissione);
    prepara_campo_numero(ui->text2, 8);
    QFont fisso("Courier New");
    fisso.setStyleHint(QFont::TypeWriter);
    for (QLabel* l : {ui->Label3, ui->Label5, ui->Label8, ui->Label9, ui->Label12})
        l->setFont(fisso);
    ui->text6->setText(data_oggi);
    // The building is shown only when rec_condo marks a supercondominium.
    if (rec_condo.supercondominio == 0) {
        ui->Label7->hide();
        ui->Label8->hide();
    }
    riempi_moduli(ui->combo2);
    riempi_copie(ui->Combo3);
    ui->text2->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &BOLL3::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

BOLL3::~BOLL3() = default;

// The event is passed on to the base class in both cases, so the field still handles its own focus
// changes.
bool BOLL3::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == ui->text2) {
        if (evento->type() == QEvent::FocusIn) svuota();
        if (evento->type() == QEvent::FocusOut) cerca();
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Text that is not a number gives 0, the same as an empty field, and cerca and stampa both take 0
// as no reference.
qint64 BOLL3::riferimento() const {
    return ui->text2->text().toLongLong();
}

void BOLL3::svuota() {
    for (QLabel* l : {ui->Label3, ui->Label5, ui->Label8, ui->Label9, ui->Label12})
        l->clear();
}

void BOLL3::cerca() {
    if (riferimento() == 0) return;
    const RiferimentoTrovato t = cerca_riferimento(riferimento());
    if (!t.trovato) {
        // An unknown reference sends the focus back to the field; the labels were already emptied
        // on entering it.
        ui->text2->setFocus();
        return;
    }
    ui->Label3->setText(t.nominativo);
    ui->Label5->setText(t.posizione);
    ui->Label8->setText(t.edificio);
    ui->Label9->setText(t.descrizione);
    ui->Label12->setText(t.importo);
}

void BOLL3::stampa() {
    if (riferimento() == 0) return;
    if (rifiuta_senza_modulo(ui->combo2, "Non è stato inserito il modulo di stampa", "")) return;
    stato_.nome_modulo = testo_scelto(ui->combo2);
    stato_.copie = ui->Combo3->currentText();
    stato_.data_emissione = ui->text6->testo();
    utente().clessidra(true);
    const bool stampata = stampa_ricevuta(stato_, riferimento());
    utente().clessidra(false);
    // A receipt that did not print (no such template any more, a failed
    // print) keeps what was typed for another try.
    if (!stampata) return;
    svuota();
    // Zero counts as no reference, so pressing the print button again does nothing until a new
    // number is typed.
    ui->text2->setText("0");
    ui->text2->setFocus();
}
