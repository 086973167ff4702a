/*
 * Takes the payment of the entry named by a slip's reference. RiferimentoIncasso reads the
 * controls, registra_incasso writes, and this window carries the result from one to the other.
 */
#include "REGINC.h"

#include "finestra.h"
#include "finestre.h"
#include "incassi_finestre.h"
#include "ui_REGINC.h"

REGISTRA_FINESTRA("cj2", REGINC);

REGINC::REGINC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGINC>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    riferimento_ =
        new RiferimentoIncasso(this, {ui->text2, ui->text1, ui->Label3, ui->Label5, ui->Label7, ui->Label8,
                                      ui->Label9, ui->Label12, ui->Combo4, ui->Combo400});
    connect(ui->command1, &QPushButton::clicked, this, &REGINC::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGINC::~REGINC() = default;

void REGINC::cerca() {
    riferimento_->cerca();
}

void REGINC::registra() {
    const auto in = riferimento_->incasso();
    if (!in) return;
    const RisultatoIncasso r = registra_incasso(*in);
    // Every outcome is handed back, a failure included, so this method needs no branch of its own
    // on it.
    riferimento_->concludi(r.esito);
}
