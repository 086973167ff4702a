/*
 * Records one expense after another against a single unit. The choices narrow in order: a building
 * fills the unit list, and a unit loads into persone_ the owner and tenant found at the expense
 * date. registra gathers the fields into a Spesa and passes it with the unit and persone_ to
 * registra_spesa_individuale. The outcome decides what follows: focus on the field at fault, a
 * cleared form after a success, or the fields left as they are.
 */
#include "REGSPEIN.h"

#include <algorithm>

#include "archivi.h"
#include "campi_spesa.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "misure_importi.h"
#include "ui_REGSPEIN.h"
#include "unita.h"
#include "utente.h"
#include "voci.h"

REGISTRA_FINESTRA("aj3", REGSPEIN);

REGSPEIN::REGSPEIN(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGSPEIN>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    prepara_data_registrazione(ui->text1);

    riempi_conti(ui->Combo4);
    riempi_voci(ui->combo1, VOCE_INDIVIDUALE);
    riempi_edifici_spesa(ui->combo2);
    if (rec_condo.supercondominio != 1) {
        ui->combo2->hide();
        ui->edificioLabel->hide();
    }
    riempi_fornitori(ui->Combo3);
    // With the building list hidden nothing would ever call edificio_scelto, so the units of
    // building 1 are listed at once. Otherwise the unit list stays empty until a building is
    // chosen.
    if (rec_condo.supercondominio != 1) elenca_unita(codice_edificio(1));
    pagamento_ = new OpzioniPagamento(
        {ui->Option1, ui->Option2, ui->Option3, ui->text4, ui->descrizionePagamentoLabel, ui->Combo4,
         ui->contoLabel},
        [this] {
            // The chosen supplier's name, or the trimmed description when no supplier is selected;
            // it is read at the moment of the call, so later edits count.
            return ui->Combo3->currentIndex() >= 0 ? ui->Combo3->currentText() : ui->text2->text().trimmed();
        },
        this);

    connect(ui->combo1, &ListaRicaricata::apertura, this,
            [this] { riempi_di_nuovo(ui->combo1, [](QComboBox* l) { riempi_voci(l, VOCE_INDIVIDUALE); }); });
    connect(ui->Combo3, &ListaRicaricata::apertura, this,
            [this] { riempi_di_nuovo(ui->Combo3, riempi_fornitori); });
    // activated comes only from a choice by the user, not from setCurrentIndex, so code that
    // changes a selection must refresh the persons and percentages itself, as azzera does.
    connect(ui->combo2, &QComboBox::activated, this, &REGSPEIN::edificio_scelto);
    connect(ui->combo5, &QComboBox::activated, this, &REGSPEIN::unita_scelta);
    connect(ui->combo1, &QComboBox::activated, this, &REGSPEIN::voce_scelta);
    connect(ui->command1, &QPushButton::clicked, this, &REGSPEIN::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

// Defined here because the header only declares Ui::REGSPEIN, and unique_ptr needs the complete
// type to delete it.
REGSPEIN::~REGSPEIN() = default;

void REGSPEIN::elenca_unita(const QString& edificio) {
    ui->combo5->clear();
    // toInt gives 0 for text that is not a number, and the clamp keeps the index within 0 to 99:
    // "7" reads slot 7, "120" slot 99.
    const int n = rec_condo.unita_per_edificio[std::clamp(edificio.toInt(), 0, 99)];
    for (const auto& v : voci_unita_edificio(edificio, n))
        ui->combo5->addItem(v.testo, v.chiave);
    // Adding to an empty combo box selects its first item; dropping that selection keeps a unit
    // from looking chosen while persone_ is still empty.
    ui->combo5->setCurrentIndex(-1);
}

void REGSPEIN::edificio_scelto() {
    // The units, and a unit's persons, are the building's: no building
    // (Delete cleared it) lists none, as at opening.
    const QString edificio = chiave_scelta(ui->combo2);
    if (edificio.isEmpty())
        ui->combo5->clear();
    else
        elenca_unita(edificio);
    // registra charges whoever is in persone_, so the previous building's persons must not survive
    // the change.
    persone_ = {};
    mostra_persone();
}

void REGSPEIN::unita_scelta() {
    const QString unita = chiave_scelta(ui->combo5);
    if (unita.isEmpty()) {
        persone_ = {};
        mostra_persone();
        return;
    }
    // A date not typed yet is the one the registration will take: today.
    QString data = ui->text1->testo();
    if (data == maschera_anno() || data == QLatin1String("__/__/____")) data = oggi();
    persone_ = persone_alla_data(unita, data_in_aaaammgg(data));
    mostra_persone();
}

void REGSPEIN::mostra_persone() {
    ui->Label14->setText(persone_.nome_proprietario);
    ui->Label15->setText(persone_.nome_inquilino);
}

void REGSPEIN::voce_scelta() {
    mostra_percentuali(ui->combo1->currentIndex() >= 0 ? ui->combo1->currentText() : QString(), ui->Label4,
                       ui->Label6);
}

void REGSPEIN::registra() {
    Spesa s;
    s.data = ui->text1->testo();
    s.voce = ui->combo1->currentIndex() >= 0 ? ui->combo1->currentText() : QString();
    s.descrizione = ui->text2->text();
    s.importo = ui->text3->valore();
    s.fornitore = chiave_scelta(ui->Combo3);
    s.pagamento = pagamento_->scelta();
    s.descrizione_pagamento = ui->text4->text();
    s.conto = chiave_scelta(ui->Combo4);
    const EsitoSpesa esito = registra_spesa_individuale(s, chiave_scelta(ui->combo5), persone_);
    // The date may come back changed from the registration; the field then shows the one actually
    // used.
    if (s.data != ui->text1->testo()) ui->text1->setText(s.data);
    if (fuoco_al_campo(esito.campo, {{CampoSpesa::Data, ui->text1},
                                     {CampoSpesa::Importo, ui->text3},
                                     {CampoSpesa::Voce, ui->combo1},
                                     {CampoSpesa::Conto, ui->Combo4},
                                     {CampoSpesa::Descrizione, ui->text2},
                                     {CampoSpesa::DescrizionePagamento, ui->text4},
                                     {CampoSpesa::Unita, ui->combo5}}))
        return;
    // A failed write keeps the fields for another try.
    if (esito.registrata) azzera();
}

void REGSPEIN::azzera() {
    // The casts give the braced list one element type, which the loop needs. Only selections are
    // dropped: the date, the building and the unit items stay, ready for the next expense.
    for (QComboBox* l :
         {static_cast<QComboBox*>(ui->combo1), static_cast<QComboBox*>(ui->Combo3), ui->Combo4, ui->combo5})
        l->setCurrentIndex(-1);
    ui->text2->clear();
    ui->text3->imposta_valore(Valuta());
    ui->Label4->clear();
    ui->Label6->clear();
    persone_ = {};
    mostra_persone();
    pagamento_->azzera();
    ui->combo5->setFocus();
}
