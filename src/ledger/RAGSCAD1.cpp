#include "RAGSCAD1.h"

#include "RegolaData.h"
#include "crediti_precedenti.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "tasti_accesso.h"
#include "ui_RAGSCAD1.h"

REGISTRA_FINESTRA("h13", RAGSCAD1);

RAGSCAD1::RAGSCAD1(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::RAGSCAD1>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    clic_da_tasto_di_accesso(this);
    new RegolaData(ui->text1, RegolaData::Ingresso::MascheraSempre, true, RegolaData::Controllo::InGestione);
    // The second date is checked by "OK" alone; it may stay blank.
    new RegolaData(ui->text1BIS, RegolaData::Ingresso::Nulla, false, RegolaData::Controllo::Nessuno);
    connect(ui->command1, &QPushButton::clicked, this, &RAGSCAD1::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    ui->text1->setFocus();
}

RAGSCAD1::~RAGSCAD1() = default;

void RAGSCAD1::esegui() {
    QString messaggi = ui->Text3->toPlainText();
    const EsitoAssorbimento esito = assorbi_crediti_precedenti(
        ui->text1->displayText(), ui->text1BIS->displayText(), ui->text2->text(), messaggi,
        [this](const QString& testo) { ui->Text3->setPlainText(testo); });
    ui->Text3->setPlainText(messaggi);
    switch (esito) {
    case EsitoAssorbimento::PrimaData:
    case EsitoAssorbimento::OrdineDate:
        ui->text1->setFocus();
        break;
    case EsitoAssorbimento::SecondaData:
        ui->text1BIS->setFocus();
        break;
    case EsitoAssorbimento::Descrizione:
        ui->text2->setFocus();
        break;
    case EsitoAssorbimento::Eseguito:
        ui->Command2->setFocus();
        break;
    default:
        break;
    }
}
