/*
 * Lets the user pick a condominium and copies its tables and items into the current one. The
 * constructor fills two lists in step, copia passes the chosen code on and closes the window only
 * after a successful copy, and done restores the shared record on every close.
 */
#include "COPIASPE.h"

#include "archivi.h"
#include "finestre.h"
#include "sfondo.h"
#include "ui_COPIASPE.h"
#include "utente.h"
#include "voci.h"

REGISTRA_FINESTRA("c9", COPIASPE);

COPIASPE::COPIASPE(QWidget* padre) : QDialog(padre), ui(new Ui::COPIASPE) {
    ui->setupUi(this);
    applica_sfondo(this);
    // Both lists are filled in the same order, so a position in combo1 finds its code in Combo100.
    for (const auto& c : condomini_copiabili()) {
        ui->combo1->addItem(c.descrizione);
        ui->Combo100->addItem(c.codice);
    }
    ui->combo1->setCurrentIndex(-1);
    connect(ui->command1, &QPushButton::clicked, this, &COPIASPE::copia);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

COPIASPE::~COPIASPE() {
    delete ui;
}

void COPIASPE::copia() {
    const int i = ui->combo1->currentIndex();
    if (i < 0 || ui->combo1->currentText().isEmpty()) return;
    switch (copia_tabelle_e_voci(ui->Combo100->itemText(i))) {
    case EsitoCopia::TabelleGiaRegistrate:
        beep();
        messaggio("L'operazione non può essere effettuata. Ci sono delle tabelle già registrate.", 48,
                  QString());
        return;
    case EsitoCopia::Copiata:
        accept();
        return;
    default:
        return; // nothing was copied; the error box has told the user
    }
}

void COPIASPE::done(int esito) {
    // Whichever way the window closes, the working context holds the current condominium.
    QString ci, cp;
    // accept and reject both pass through done, so this reread of rec_condo covers the copy and
    // the cancel alike.
    VmxGet(h_condo, 0, 1, codice_condominio, ci, cp, rec_condo);
    QDialog::done(esito);
}
