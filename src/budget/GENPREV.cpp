/*
 * Passes the states of its two boxes to genera_preventivo and closes on Effettuata; any other
 * outcome keeps the window open with its choices.
 */
#include "GENPREV.h"

#include "finestra.h"
#include "finestre.h"
#include "generazione.h"
#include "righe_preventivo.h"
#include "ui_GENPREV.h"

REGISTRA_FINESTRA("amf2", GENPREV);

GENPREV::GENPREV(QWidget* padre) : QWidget(padre), ui(new Ui::GENPREV) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Check1->setText(flag_euro == VALUTA_EURO ? QStringLiteral("Arrotonda importi ad 1 Euro")
                                                 : QStringLiteral("Arrotonda importi alle 1000 Lire"));
    // A budget already definitive brings a message while the window is still being built, before
    // it shows; the window opens all the same, and nothing is disabled here.
    Gestione g;
    if (leggi_gestione(g, 86) && g.preventivo_definitivo == 1)
        messaggio_preventivo_definitivo(64, "Attenzione");
    connect(ui->okButton, &QPushButton::clicked, this, &GENPREV::genera);
    connect(ui->annullaButton, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

GENPREV::~GENPREV() {
    delete ui;
}

void GENPREV::genera() {
    if (genera_preventivo(ui->Check1->isChecked(), ui->check2->isChecked()) == EsitoGenerazione::Effettuata)
        chiudi_finestra(this);
}
