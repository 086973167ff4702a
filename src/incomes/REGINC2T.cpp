#include "REGINC2T.h"

#include "bollettini_incasso.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "fuoco_finestra.h"
#include "incassi_finestre.h"
#include "ui_REGINC2T.h"

REGISTRA_FINESTRA("cj3a", REGINC2T);

REGINC2T::REGINC2T(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGINC2T>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    scadenze_ = new ScadenzeAperte(
        this, {ui->combo1, ui->Combo100, ui->List1, ui->Label1, ui->Label3, ui->Label7}, 3, true);
    prepara_conti_incasso(ui->Combo4, ui->Combo400);
    prepara_data_incasso(ui->text1);
    riempi_moduli(ui->Combo2);
    riempi_copie(ui->Combo3);
    connect(ui->command1, &QPushButton::clicked, this, &REGINC2T::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGINC2T::~REGINC2T() = default;

void REGINC2T::registra() {
    const auto nominativo = scadenze_->nominativo();
    if (!nominativo) return;
    QString data;
    if (!data_incasso_valida(ui->text1, data)) return;
    // The template is checked before any instalment is registered.
    const QString modulo = testo_scelto(ui->Combo2);
    if (!modulo_incasso_valido(modulo)) {
        metti_fuoco(ui->Combo2);
        return;
    }
    const auto conto = conto_incasso(ui->Combo4, ui->Combo400);
    if (!conto) return;
    stato_.nome_modulo = modulo;
    stato_.copie = ui->Combo3->currentText();
    const auto e =
        registra_incassi_con_ricevute(stato_, scadenze_->chiavi_selezionate(), data, *nominativo, *conto);
    // Each instalment is an action of its own: after a failure the ones paid
    // before it stay paid, so the list is stale unless nothing was paid.
    if (!e.registrati && e.pagati.empty()) return;
    scadenze_->azzera();
    togli_scelta(ui->Combo4);
}
