/*
 * Registers expense items one after another. On leaving the description and again on registering,
 * a description already in use is refused. controlli_ reads and checks the fields, registra_voce()
 * stores the item built from them, and the window stays open for the next one.
 */
#include "REGSPESE.h"

#include "campi.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestre.h"
#include "sfondo.h"
#include "ui_REGSPESE.h"
#include "uscita_campo.h"
#include "utente.h"

REGISTRA_FINESTRA("c6", REGSPESE);

REGSPESE::REGSPESE(QWidget* padre) : QWidget(padre), ui(new Ui::REGSPESE) {
    ui->setupUi(this);
    applica_sfondo(this);
    controlli_.collega(ui);
    ui->List1->addItems(elenco_voci());
    imposta_campo(ui->text2, Valuta::intero(100));
    all_uscita(ui->text1, [this] { lascia_descrizione(); });
    connect(ui->command1, &QPushButton::clicked, this, &REGSPESE::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGSPESE::~REGSPESE() {
    delete ui;
}

void REGSPESE::lascia_descrizione() {
    if (ui->text1->text().isEmpty()) return;
    if (voce_gia_registrata(ui->text1->text())) {
        beep();
        messaggio("Spesa già registrata", 48, QString());
        ui->text1->setFocus();
    }
}

void REGSPESE::registra() {
    // A failed check ends here with nothing stored; verifica() is handed the description field
    // along with the data.
    const DatiVoce d = controlli_.leggi(ui->text1->text());
    if (!controlli_.verifica(d, ui->text1)) return;
    const VoceSpesa v = costruisci_voce(d);
    switch (registra_voce(v)) {
    case EsitoVoce::GiaRegistrata:
        // Registered meanwhile (by another workstation): the fields stay as typed.
        beep();
        messaggio("Spesa già registrata", 48, QString());
        ui->text1->setFocus();
        return;
    case EsitoVoce::Rifiutata:
    case EsitoVoce::Errore:
        return;
    case EsitoVoce::Registrata:
        break;
    }
    // After a success the description and the two check boxes are reset; this function leaves the
    // other fields as they are, so similar items can follow quickly.
    ui->List1->addItem(v.descrizione);
    ui->text1->clear();
    ui->Check1->setChecked(false);
    ui->check2->setChecked(false);
    ui->text1->setFocus();
}
