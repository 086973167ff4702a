/*
 * Turns the boxes into one flag per column for stampa_ripartizione; the window stays open after
 * printing.
 */
#include "STAPREV2.h"

#include "finestra.h"
#include "finestre.h"
#include "righe_preventivo.h"
#include "ui_STAPREV2.h"

REGISTRA_FINESTRA("amf4", STAPREV2);

STAPREV2::STAPREV2(QWidget* padre) : QWidget(padre), ui(new Ui::STAPREV2) {
    ui->setupUi(this);
    prepara_finestra(this);
    // A box's position is its column number: stampa copies caselle[k] into colonne[k], so
    // reordering this list alone would switch on the wrong columns.
    caselle = {ui->descrizioneCheck,
               ui->scalaCheck,
               ui->pianoCheck,
               ui->internoCheck,
               ui->proprietarioCheck,
               ui->inquilinoCheck,
               ui->importoProprietarioCheck,
               ui->importoInquilinoCheck,
               ui->numeroRateCheck,
               ui->rataProprietarioCheck,
               ui->rataInquilinoCheck};
    Gestione g;
    // Instalments by percentages have no single instalment amount to show.
    if (leggi_gestione(g, 86) && g.rate_manuali == 1)
        for (QCheckBox* c : {ui->rataProprietarioCheck, ui->rataInquilinoCheck}) {
            // Hiding alone would not be enough, because stampa reads hidden boxes too; unchecked,
            // flags 9 and 10 stay false.
            c->setChecked(false);
            c->hide();
        }
    connect(ui->okButton, &QPushButton::clicked, this, &STAPREV2::stampa);
    connect(ui->annullaButton, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAPREV2::~STAPREV2() {
    delete ui;
}

void STAPREV2::stampa() {
    ColonneRipartizione colonne{};
    for (std::size_t k = 0; k < caselle.size(); ++k)
        colonne[k] = caselle[k]->isChecked();
    stampa_ripartizione(colonne);
}
