/*
 * Posts a typed amount against one selected entry of a person. registra checks person, date,
 * selection, amount, description and account in that order, stopping at the first failure, and
 * then calls registra_acconto. What is cleared afterwards depends on the outcome: nothing, the
 * list alone, or the whole input apart from the date.
 */
#include "REGINC3.h"

#include "finestra.h"
#include "finestre.h"
#include "incassi_finestre.h"
#include "misure_importi.h"
#include "ui_REGINC3.h"
#include "utente.h"

REGISTRA_FINESTRA("cj4", REGINC3);

REGINC3::REGINC3(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGINC3>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    scadenze_ = new ScadenzeAperte(this, {ui->combo1, ui->Combo100, ui->List1, ui->Label1}, 1, false);
    prepara_conti_incasso(ui->Combo4, ui->Combo400);
    prepara_data_incasso(ui->text1);
    // A negative advance would be a charge posted as a receipt.
    ui->text2->imposta_negativi(false);
    // 0 shows as every amount does: "0,00" in euro, "0" in lire.
    ui->text2->imposta_valore(Valuta());
    connect(ui->command1, &QPushButton::clicked, this, &REGINC3::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGINC3::~REGINC3() = default;

void REGINC3::registra() {
    const auto nominativo = scadenze_->nominativo();
    if (!nominativo) return;
    QString data;
    if (!data_incasso_valida(ui->text1, data)) return;
    const QStringList scelte = scadenze_->chiavi_selezionate();
    // Also guards scelte.front() below, which must not be called on an empty list.
    if (scelte.isEmpty()) {
        beep();
        messaggio("Non è stata selezionata nessuna scadenza", 48, "");
        ui->List1->setFocus();
        return;
    }
    // Strictly above zero: the 0 set by the constructor is refused when left untouched, while 0.01
    // passes.
    if (!(ui->text2->valore() > Valuta())) {
        beep();
        messaggio("Non è stato inserito l'importo", 48, "");
        ui->text2->setFocus();
        return;
    }
    if (ui->text3->text().isEmpty()) {
        beep();
        messaggio("Non è stata inserita la descrizione", 48, "");
        ui->text3->setFocus();
        return;
    }
    const auto conto = conto_incasso(ui->Combo4, ui->Combo400);
    if (!conto) return;
    const RisultatoIncasso r =
        registra_acconto(scelte.front(), data, ui->text2->valore_double(), ui->text3->text(), *conto);
    // After a failure the selection and the typed values stay, so the same advance can be tried
    // again.
    if (r.esito == EsitoIncasso::Fallito) return;
    if (r.esito != EsitoIncasso::Registrato) {
        // Settled or deleted meanwhile (the user has been told): the list as it is now.
        scadenze_->carica();
        // Amount, description and account are kept, ready for another entry picked from the
        // reloaded list.
        return;
    }
    scadenze_->azzera();
    ui->text2->imposta_valore(Valuta());
    ui->text3->clear();
    togli_scelta(ui->Combo4);
}
