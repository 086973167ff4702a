/*
 * Registers the entries selected in a person's list. registra goes through person, date and
 * account in that order, and the first one missing ends it before anything is written; the
 * selected keys then go to registra_incassi_selezionati in a single call.
 */
#include "REGINC2.h"

#include "finestra.h"
#include "finestre.h"
#include "incassi_finestre.h"
#include "ui_REGINC2.h"

REGISTRA_FINESTRA("cj3", REGINC2);

REGINC2::REGINC2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGINC2>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    scadenze_ = new ScadenzeAperte(
        this, {ui->combo1, ui->Combo100, ui->List1, ui->Label1, ui->Label3, ui->Label7}, 3, true);
    prepara_conti_incasso(ui->Combo4, ui->Combo400);
    prepara_data_incasso(ui->text1);
    connect(ui->command1, &QPushButton::clicked, this, &REGINC2::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGINC2::~REGINC2() = default;

void REGINC2::registra() {
    const auto nominativo = scadenze_->nominativo();
    if (!nominativo) return;
    QString data;
    if (!data_incasso_valida(ui->text1, data)) return;
    const auto conto = conto_incasso(ui->Combo4, ui->Combo400);
    if (!conto) return;
    const auto e = registra_incassi_selezionati(scadenze_->chiavi_selezionate(), data, *nominativo, *conto);
    // A failure landed nothing: the selection stays for another try.
    if (!e.registrati) return;
    // The list and the account are reset here but not the date, which carries over to the next
    // registration.
    scadenze_->azzera();
    togli_scelta(ui->Combo4);
}
