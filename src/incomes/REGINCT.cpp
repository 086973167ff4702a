/*
 * Registers the payment of a slip's reference and then prints the paid entry's slip. The reference
 * is read first, then the template is checked, then the payment is written; printing follows a
 * successful registration and nothing else.
 */
#include "REGINCT.h"

#include "bollettini_incasso.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "fuoco_finestra.h"
#include "incassi_finestre.h"
#include "ui_REGINCT.h"

REGISTRA_FINESTRA("cj2a", REGINCT);

REGINCT::REGINCT(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGINCT>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    riferimento_ =
        new RiferimentoIncasso(this, {ui->text2, ui->text1, ui->Label3, ui->Label5, ui->Label7, ui->Label8,
                                      ui->Label9, ui->Label12, ui->Combo4, ui->Combo400});
    riempi_moduli(ui->combo2);
    riempi_copie(ui->Combo3);
    connect(ui->command1, &QPushButton::clicked, this, &REGINCT::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGINCT::~REGINCT() = default;

void REGINCT::cerca() {
    riferimento_->cerca();
}

void REGINCT::registra() {
    const auto in = riferimento_->incasso();
    if (!in) return;
    // The template is checked before anything is written.
    const QString modulo = testo_scelto(ui->combo2);
    if (!modulo_incasso_valido(modulo)) {
        metti_fuoco(ui->combo2);
        return;
    }
    const RisultatoIncasso r = registra_incasso(*in);
    // Template and copies enter stato_ just before printing, so a refused payment leaves the
    // values of the previous print there.
    if (r.esito == EsitoIncasso::Registrato) {
        stato_.nome_modulo = modulo;
        stato_.copie = ui->Combo3->currentText();
        stampa_bollettino_incasso(stato_, in->chiave, in->data);
    }
    // The outcome passed on is the registration's: the print that came before does not change it.
    riferimento_->concludi(r.esito);
}
