/*
 * Registers deposits and withdrawals on a bank account chosen from a combo, whose code is read
 * from a hidden combo at the same index. The radio button decides which of the two amounts can be
 * typed and what the movement is called. The registration gathers the fields, turns the outcome
 * into a reset or a refusal, and leaves the window open for the next movement.
 */
#include "REGMOVCC.h"

#include "conti.h"
#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "messaggi_tesoreria.h"
#include "ui_REGMOVCC.h"

REGISTRA_FINESTRA("o1", REGMOVCC);

REGMOVCC::REGMOVCC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGMOVCC>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    prepara_importo(ui->text3, false);
    prepara_importo(ui->text4, false);
    ui->text1->imposta_controllo_gestione(true);
    connect(ui->Option1, &QRadioButton::toggled, this, &REGMOVCC::tipo_movimento);
    connect(ui->command1, &QPushButton::clicked, this, &REGMOVCC::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_conti(ui->combo1, ui->Combo100);
    // The toggled signal comes only on a change, so the kind set when the form opens must be
    // applied once by hand.
    tipo_movimento();
}

REGMOVCC::~REGMOVCC() = default;

// The kind enables its own amount and names the movement; the other amount stays as typed.
void REGMOVCC::tipo_movimento() {
    const bool versamento = ui->Option1->isChecked();
    ui->text3->setEnabled(versamento);
    ui->dareLabel->setEnabled(versamento);
    ui->text4->setEnabled(!versamento);
    ui->avereLabel->setEnabled(!versamento);
    // This replaces any description typed so far, so the kind has to be chosen before the text is
    // edited.
    ui->text2->setText(versamento ? "Versamento" : "Prelevamento");
}

void REGMOVCC::registra() {
    if (!ui->text1->concludi_uscita() || !importi_validi({ui->text3, ui->text4})) return;
    const int i = voce_scelta(ui->combo1);
    const QString codice = i < 0 ? QString() : ui->Combo100->itemText(i);
    const DatiMovimento m{ui->text1->testo(), ui->text2->text(), ui->text3->valore_double(),
                          ui->text4->valore_double()};
    // A name that is not in the list gives NonTrovato without any attempt to register; otherwise
    // an index of -1 reaches registra_movimento_cc as an empty code.
    const EsitoTesoreria esito =
        nome_non_elencato(ui->combo1) ? EsitoTesoreria::NonTrovato : registra_movimento_cc(codice, m);
    if (esito == EsitoTesoreria::Fatto) {
        // Only the amounts are reset: account, kind and description stay for a further movement of
        // the same sort.
        ui->text3->imposta_valore(Valuta());
        ui->text4->imposta_valore(Valuta());
        ui->combo1->setFocus();
        return;
    }
    rifiuta_movimento(esito, "Non è stato inserito nessun conto corrente",
                      "Il conto corrente non risulta registrato",
                      {this, ui->combo1, ui->text1, ui->text2, ui->text3, ui->text4});
}
