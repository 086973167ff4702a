/*
 * Registers money put into or taken out of a fund, which is identified by its name in the combo.
 * The fields are checked first, then gathered into one record and passed to registra_movimento_fo.
 * A refusal keeps what was typed, while a success empties the fields and returns to the choice of
 * the fund.
 */
#include "REGMOVFO.h"

#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fondi.h"
#include "fuoco_finestra.h"
#include "messaggi_tesoreria.h"
#include "ui_REGMOVFO.h"

REGISTRA_FINESTRA("dj4", REGMOVFO);

REGMOVFO::REGMOVFO(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGMOVFO>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    prepara_importo(ui->text3, false);
    prepara_importo(ui->text4, false);
    ui->text1->imposta_controllo_gestione(true);
    // Money put in needs no "Avere": leaving "Dare" with an amount, whichever
    // way, goes straight on to the registration.
    fuoco_all_uscita(ui->text3, [this] { return ui->text3->valore() != Valuta() ? ui->command1 : nullptr; });
    connect(ui->command1, &QPushButton::clicked, this, &REGMOVFO::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_fondi(ui->combo1);
}

REGMOVFO::~REGMOVFO() = default;

void REGMOVFO::registra() {
    // The first field must conclude its own check before the amounts are looked at; if either
    // fails, nothing is registered.
    if (!ui->text1->concludi_uscita() || !importi_validi({ui->text3, ui->text4})) return;
    const QString fondo = voce_scelta(ui->combo1) < 0 ? QString() : ui->combo1->currentText();
    const DatiMovimento m{ui->text1->testo(), ui->text2->text(), ui->text3->valore_double(),
                          ui->text4->valore_double()};
    // A name outside the list is settled here as NonTrovato, so that it is not mistaken for a
    // missing choice, which travels on as an empty name.
    const EsitoTesoreria esito =
        nome_non_elencato(ui->combo1) ? EsitoTesoreria::NonTrovato : registra_movimento_fo(fondo, m);
    if (esito != EsitoTesoreria::Fatto) {
        rifiuta_movimento(esito, "Non è stato inserito nessun fondo", "Il fondo non risulta registrato",
                          {this, ui->combo1, ui->text1, ui->text2, ui->text3, ui->text4});
        return;
    }
    // Reached only after a success; the chosen fund is left as it is.
    ui->text2->clear();
    ui->text3->imposta_valore(Valuta());
    ui->text4->imposta_valore(Valuta());
    ui->text1->clear();
    ui->combo1->setFocus();
}
