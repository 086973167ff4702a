/*
 * Takes one expense at a time and hands it to registra_spesa. The choice lists are filled at the
 * start, and the item and supplier lists again each time they are opened; choosing an item updates
 * the labels and the building list. Registering gathers the fields into a Spesa, and its outcome
 * decides what follows: focus on the field at fault, fields kept, or fields emptied for the next
 * expense.
 */
#include "REGSPE.h"

#include "archivi.h"
#include "campi_spesa.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "misure_importi.h"
#include "ui_REGSPE.h"
#include "utente.h"
#include "voci.h"

REGISTRA_FINESTRA("aj2", REGSPE);

REGSPE::REGSPE(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGSPE>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    prepara_data_registrazione(ui->text1);

    riempi_conti(ui->Combo4);
    riempi_voci(ui->combo1, VOCE_ORDINARIA);
    riempi_edifici_spesa(ui->combo2);
    // The building and allocation fields are only hidden, so the code below can go on reading and
    // clearing them in either case.
    if (rec_condo.supercondominio != 1) {
        for (QWidget* w : {static_cast<QWidget*>(ui->combo2), static_cast<QWidget*>(ui->edificioLabel),
                           static_cast<QWidget*>(ui->Label6), static_cast<QWidget*>(ui->ripartizioneLabel)})
            w->hide();
    }
    riempi_fornitori(ui->Combo3);
    pagamento_ = new OpzioniPagamento(
        {ui->Option1, ui->Option2, ui->Option3, ui->text4, ui->descrizionePagamentoLabel, ui->Combo4,
         ui->contoLabel},
        [this] {
            // Worked out at each call, from the fields as they are then: the supplier chosen, or
            // else the trimmed description. With no supplier and " Luce " typed it gives "Luce".
            return ui->Combo3->currentIndex() >= 0 ? ui->Combo3->currentText() : ui->text2->text().trimmed();
        },
        this);

    connect(ui->combo1, &ListaRicaricata::apertura, this,
            [this] { riempi_di_nuovo(ui->combo1, [](QComboBox* l) { riempi_voci(l, VOCE_ORDINARIA); }); });
    connect(ui->Combo3, &ListaRicaricata::apertura, this,
            [this] { riempi_di_nuovo(ui->Combo3, riempi_fornitori); });
    connect(ui->combo1, &QComboBox::activated, this, &REGSPE::voce_scelta);
    connect(ui->command1, &QPushButton::clicked, this, &REGSPE::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGSPE::~REGSPE() = default;

// Connected to activated, which Qt emits for a user's choice only: setting the index from code
// does not come through here.
void REGSPE::voce_scelta() {
    mostra_voce_scelta(ui->combo1->currentIndex() < 0 ? QString() : ui->combo1->currentText(), ui->Label4,
                       ui->Label6, ui->combo2, ui->edificioLabel);
}

void REGSPE::registra() {
    Spesa s;
    s.data = ui->text1->testo();
    s.voce = ui->combo1->currentIndex() >= 0 ? ui->combo1->currentText() : QString();
    s.descrizione = ui->text2->text();
    s.importo = ui->text3->valore();
    s.fornitore = chiave_scelta(ui->Combo3);
    s.edificio = chiave_scelta(ui->combo2);
    // The label's text is the state here: a building is required when Label6 shows the text for
    // AMBITO_EDIFICIO, so changing that wording in one place alone would break the test.
    s.edificio_richiesto = ui->Label6->text() == testo_ripartizione(AMBITO_EDIFICIO);
    s.pagamento = pagamento_->scelta();
    s.descrizione_pagamento = ui->text4->text();
    s.conto = chiave_scelta(ui->Combo4);
    const EsitoSpesa esito = registra_spesa(s);
    // s.data was read from this field, so a difference means the registration changed it; the
    // field then shows the date as changed.
    if (s.data != ui->text1->testo()) ui->text1->setText(s.data);
    // When a field takes the focus the run ends here, with the entries left as typed.
    if (fuoco_al_campo(esito.campo, {{CampoSpesa::Data, ui->text1},
                                     {CampoSpesa::Importo, ui->text3},
                                     {CampoSpesa::Voce, ui->combo1},
                                     {CampoSpesa::Conto, ui->Combo4},
                                     {CampoSpesa::Edificio, ui->combo2},
                                     {CampoSpesa::Descrizione, ui->text2},
                                     {CampoSpesa::DescrizionePagamento, ui->text4}}))
        return;
    // A failed write keeps the fields for another try.
    if (esito.registrata) azzera();
}

// The date stays, ready for the next expense. Emptying the lists from code does not emit
// activated, so the labels and the building list that follow the item are reset here by hand.
void REGSPE::azzera() {
    for (QComboBox* l :
         {static_cast<QComboBox*>(ui->combo1), ui->combo2, static_cast<QComboBox*>(ui->Combo3), ui->Combo4})
        l->setCurrentIndex(-1);
    ui->text2->clear();
    ui->text3->imposta_valore(Valuta());
    ui->Label4->clear();
    ui->Label6->clear();
    if (rec_condo.supercondominio == 1) {
        ui->combo2->setEnabled(false);
        ui->edificioLabel->setEnabled(false);
    }
    pagamento_->azzera();
    ui->combo1->setFocus();
}
