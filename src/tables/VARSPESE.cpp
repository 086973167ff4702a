#include "VARSPESE.h"

#include "campi.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_finestra.h"
#include "sfondo.h"
#include "ui_VARSPESE.h"
#include "utente.h"

REGISTRA_FINESTRA("c7", VARSPESE);

VARSPESE::VARSPESE(QWidget* padre) : QWidget(padre), ui(new Ui::VARSPESE) {
    ui->setupUi(this);
    applica_sfondo(this);
    controlli_.collega(ui);
    carica_voci();
    connect(ui->Combo3, &QComboBox::activated, this, &VARSPESE::scegli_voce);
    connect(ui->command1, &QPushButton::clicked, this, &VARSPESE::registra);
    connect(ui->Command3, &QPushButton::clicked, this, &VARSPESE::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

VARSPESE::~VARSPESE() {
    delete ui;
}

void VARSPESE::carica_voci() {
    ui->Combo3->clear();
    ui->Combo3->addItems(elenco_voci());
    ui->Combo3->setCurrentIndex(-1);
}

void VARSPESE::scegli_voce() {
    // No item (Delete cleared it): no item's data, as at opening.
    if (ui->Combo3->currentText().isEmpty()) {
        controlli_.svuota();
        return;
    }
    if (const auto v = leggi_voce(ui->Combo3->currentText())) controlli_.mostra(*v);
}

void VARSPESE::registra() {
    const DatiVoce d = controlli_.leggi(ui->Combo3->currentText());
    if (!controlli_.verifica(d, ui->Combo3)) return;
    VoceSpesa v = costruisci_voce(d);
    v.descrizione = ui->Combo3->currentText(); // the key as listed, never renamed
    v.categoria_descrizione = v.categoria.leftJustified(30, ' ', true) + v.descrizione;
    if (modifica_voce(v) != EsitoVoce::Registrata) return;
    ui->combo1->setCurrentIndex(-1);
    ui->Combo3->setCurrentIndex(-1);
    ui->combo2->setCurrentIndex(-1);
    ui->Check1->setChecked(false);
    ui->check2->setChecked(false);
    imposta_campo(ui->text2, Valuta());
    imposta_campo(ui->text3, Valuta());
    ui->Combo3->setFocus();
}

void VARSPESE::elimina() {
    const QString voce = ui->Combo3->currentText();
    if (voce.isEmpty()) return;
    // Budgets and every year's journal name items too: only an item nothing names may go.
    if (uso_voce(voce) != UsoVoce::Libera) {
        messaggio(VOCE_IN_USO, 48, QString());
        metti_fuoco(ui->Combo3); // another item may be chosen
        return;
    }
    if (messaggio("Cancellare la voce di spesa registrata?", 292, "Attenzione") != 6) return;
    // Not deleted, and the user has been told: the item stays shown.
    if (!elimina_voce(voce)) return;
    ui->combo1->setCurrentIndex(-1);
    ui->Check1->setChecked(false);
    imposta_campo(ui->text2, Valuta());
    imposta_campo(ui->text3, Valuta());
    carica_voci();
}
