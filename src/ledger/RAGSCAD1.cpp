/*
 * Runs assorbi_crediti_precedenti on two dates and a description, and shows its messages in Text3.
 * Everything happens in esegui: the fields are read as they stand, the callback can refresh the
 * box while the work goes on, and the outcome decides which control gets the focus.
 */
#include "RAGSCAD1.h"

#include "RegolaData.h"
#include "crediti_precedenti.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "tasti_accesso.h"
#include "ui_RAGSCAD1.h"

REGISTRA_FINESTRA("h13", RAGSCAD1);

RAGSCAD1::RAGSCAD1(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::RAGSCAD1>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    // The rule becomes a child of its field and is deleted with it, so no pointer is kept.
    new RegolaData(ui->text1, RegolaData::Ingresso::MascheraSeVuota, true, RegolaData::Controllo::InGestione);
    // The second date is checked by "OK" alone; it may stay blank.
    new RegolaData(ui->text1BIS, RegolaData::Ingresso::Nulla, false, RegolaData::Controllo::Nessuno);
    connect(ui->command1, &QPushButton::clicked, this, &RAGSCAD1::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    ui->text1->setFocus();
}

RAGSCAD1::~RAGSCAD1() = default;

void RAGSCAD1::esegui() {
    // The text already in the box goes in with the call, and messaggi is written back on every
    // outcome, before the focus moves.
    QString messaggi = ui->Text3->toPlainText();
    const EsitoAssorbimento esito = assorbi_crediti_precedenti(
        ui->text1->displayText(), ui->text1BIS->displayText(), ui->text2->text(), messaggi,
        [this](const QString& testo) { ui->Text3->setPlainText(testo); });
    ui->Text3->setPlainText(messaggi);
    // The field each refusal speaks of, where the table of refusals gives no other place.
    QWidget* campo = nullptr;
    switch (esito) {
    case EsitoAssorbimento::PrimaData:
    case EsitoAssorbimento::OrdineDate:
        campo = ui->text1;
        break;
    case EsitoAssorbimento::SecondaData:
        campo = ui->text1BIS;
        break;
    case EsitoAssorbimento::Descrizione:
        campo = ui->text2;
        break;
    case EsitoAssorbimento::Eseguito:
        ui->Command2->setFocus();
        return;
    default:
        return;
    }
    fuoco_dopo_rifiuto(this, rifiuto_assorbimento(esito), campo);
}
