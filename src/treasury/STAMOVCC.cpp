/*
 * Turns the account name picked in combo1 into its code, found at the same row of the hidden
 * Combo100, and sends that account's movements for a checked period to the spreadsheet or to
 * print.
 */
#include "STAMOVCC.h"

#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "stampe_tesoreria.h"
#include "ui_STAMOVCC.h"

REGISTRA_FINESTRA("o3", STAMOVCC);

STAMOVCC::STAMOVCC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STAMOVCC>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    prepara_date_stampa(ui->text1, ui->text2);
    escludi_a_vicenda(ui->Check1, ui->Check3);
    connect(ui->command1, &QPushButton::clicked, this, &STAMOVCC::conferma);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_conti(ui->combo1, ui->Combo100);
}

STAMOVCC::~STAMOVCC() = default;

void STAMOVCC::conferma() {
    const int i = voce_scelta(ui->combo1);
    // No account chosen: nothing happens.
    if (ui->combo1->currentText().isEmpty()) return;
    // A typed name that is no listed account.
    if (i < 0) {
        rifiuta_campo(this, "Non è stato inserito nessun conto corrente", ui->combo1, "Errore");
        return;
    }
    Periodo periodo;
    if (!periodo_stampa(ui->text1, ui->text2, periodo)) return;
    // Row i fits both lists only while they stay in step; sorting or editing one alone would pick
    // another account's code.
    const QString codice = ui->Combo100->itemText(i);
    // The code identifies the account; the name, cut to 30 characters, goes along with it.
    const QString nome = ui->combo1->currentText().left(30);
    if (ui->Check3->isChecked())
        carica_foglio_movimenti(codice, nome, periodo);
    else
        stampa_movimenti_conto(codice, nome, periodo, ui->Check1->isChecked());
}
