/*
 * Charges a metered expense to the units at one price per consumption unit. FinestraContatori
 * supplies the item choice and the expense, and its model holds the price and the rows. The price
 * field feeds that model when an item is chosen, when the field is left with a new value and
 * before the previous readings are zeroed. Registering reads the expense and the rows back from
 * there and closes the window once they are posted.
 */
#include "REGCONT.h"

#include "FinestraContatori.h"
#include "ModelloContatori.h"
#include "campi_spesa.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "misure_importi.h"
#include "ui_REGCONT.h"
#include "uscita_campo.h"

REGISTRA_FINESTRA("aj5", REGCONT);

REGCONT::REGCONT(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGCONT>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    colloca_in_alto_a_sinistra(this);
    ui->text3->imposta_negativi(false);
    // A meter reading is a registration of the year.
    prepara_data_registrazione(ui->text1);
    contatori_ = new FinestraContatori(FinestraContatori::di(*ui), false, this);
    contatori_->carica();
    setTabOrder(ui->text3, ui->Combo3);

    connect(contatori_, &FinestraContatori::voceScelta, this, [this] {
        contatori_->modello()->imposta_prezzo(ui->text3->valore());
        ui->text3->setFocus();
    });
    all_uscita(ui->text3, [this] { prezzo_cambiato(); });
    connect(ui->command1, &QPushButton::clicked, this, &REGCONT::registra);
    connect(ui->command4, &QPushButton::clicked, contatori_, &FinestraContatori::commuta_precedente);
    connect(ui->Command3, &QPushButton::clicked, this, &REGCONT::azzera_precedenti);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    ui->text1->setText(oggi());
    ui->text1->setFocus();
}

// Defined here because unique_ptr must see the full Ui::REGCONT to delete it, and the header only
// declares that class.
REGCONT::~REGCONT() = default;

void REGCONT::prezzo_cambiato() {
    if (ui->text3->valore() == contatori_->modello()->prezzo()) return;
    contatori_->modello()->imposta_prezzo(ui->text3->valore());
}

void REGCONT::azzera_precedenti() {
    ui->TDBGrid1->setFocus();
    // An open cell edit is concluded before the model changes, so that it cannot land on rows
    // already zeroed.
    contatori_->concludi_modifica();
    contatori_->modello()->imposta_prezzo(ui->text3->valore());
    contatori_->modello()->azzera_precedenti();
}

void REGCONT::registra() {
    // A date just left and refused stops the registration before it says more.
    if (!ui->text1->concludi_uscita()) return;
    contatori_->concludi_modifica();
    SpesaContatore s = contatori_->spesa();
    const EsitoSpesa esito = registra_spesa_contatore(s, contatori_->modello()->righe());
    if (contatori_->mostra_esito(esito, s)) return;
    // Registered: the next expense starts from a window loaded afresh.
    if (esito.registrata) chiudi_finestra(this);
}
