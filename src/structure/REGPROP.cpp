#include "REGPROP.h"

#include <QEvent>

#include "archivi.h"
#include "campi_persona.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "persone.h"
#include "ui_REGPROP.h"

REGISTRA_FINESTRA("h1", REGPROP);

REGPROP::REGPROP(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGPROP>()) {
    ui->setupUi(this);
    prepara_campi_persona(this);
    indirizzo_condominio();
    ui->text1->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &REGPROP::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGPROP::~REGPROP() = default;

// A person living in the building needs no address typed.
void REGPROP::indirizzo_condominio() {
    ui->text2->setText(rec_condo.indirizzo);
    ui->text3->setText(rec_condo.citta);
    ui->text4->setText(rec_condo.provincia);
    ui->text5->setText(rec_condo.cap);
}

bool REGPROP::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->text1 && e->type() == QEvent::FocusOut) uscita_nome();
    return QWidget::eventFilter(o, e);
}

void REGPROP::uscita_nome() {
    if (ui->text1->text().isEmpty() || !nominativo_registrato(ui->text1->text())) return;
    messaggio_persona_rifiutata(EsitoPersona::GiaRegistrato);
    ui->text1->setFocus();
}

void REGPROP::registra() {
    const EsitoPersona esito = registra_persona(persona_dai_campi(this));
    switch (esito) {
    case EsitoPersona::NomeVuoto:
    case EsitoPersona::GiaRegistrato:
        // A name taken brings the name back in view; a missing one leaves the focus where it was.
        fuoco_dopo_rifiuto(this, messaggio_persona_rifiutata(esito), ui->text1);
        return;
    case EsitoPersona::Fatto:
        svuota_campi_persona(this);
        indirizzo_condominio();
        mostra_anagrafica(this);
        ui->text1->setFocus();
        return;
    default:
        // Nothing was registered and the user has seen why: the typing stays for another try.
        return;
    }
}
