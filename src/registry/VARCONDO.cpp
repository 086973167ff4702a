#include "VARCONDO.h"

#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "gestioni.h"
#include "principale.h"
#include "registro_condomini.h"
#include "scheda_condominio.h"
#include "ui_VARCONDO.h"
#include "utente.h"

REGISTRA_FINESTRA("b2", VARCONDO);

VARCONDO::VARCONDO(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::VARCONDO>()) {
    ui->setupUi(this);
    scheda_ = new SchedaCondominio(this);
    prepara_finestra(this);
    scheda_->mostra(rec_condo);
    new AlFocus(ui->text1, false, [this] { descrizione_lasciata(); });
    connect(ui->command1, &QPushButton::clicked, this, [this] { registra(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

VARCONDO::~VARCONDO() = default;

void VARCONDO::descrizione_lasciata() {
    const QString nome = ui->text1->text();
    if (nome.isEmpty()) return;
    // Its own name, in any letter case, is no other condominium's.
    if (nome.trimmed().compare(rec_condo.descrizione.trimmed(), Qt::CaseInsensitive) == 0) return;
    if (!descrizione_registrata(nome, codice_condominio)) return;
    beep();
    messaggio("Descrizione già registrata", 48, "Errore");
    fuoco_dopo_rifiuto(this, "Descrizione già registrata", ui->text1);
}

void VARCONDO::registra() {
    if (!scheda_->controlla(false)) return;
    switch (salva_condominio(scheda_->dati())) {
    case EsitoSalvataggio::Rifiutato:
        // Refused when another condominium took the name: the window stays on it.
        fuoco_dopo_rifiuto(this, "Descrizione già registrata", ui->text1);
        return;
    case EsitoSalvataggio::NonScritto:
        return; // nothing written, and the user has been told: what was typed stays
    case EsitoSalvataggio::Salvato:
        break;
    }
    mostra_stato_condominio(testo_stato(descrizione_gestione_corrente()));
    accept();
}
