/*
 * Collects the instalment plan of an extraordinary budget, with up to 12 dates and either equal or
 * percentage shares, and runs the generation with it. The controls of each row sit in parallel
 * arrays, and numero() tells how many of these rows count. genera() first completes the plan made
 * from the first date, copies the counted rows into a PianoRate, has it checked and only then
 * generates. A budget already definitive is stopped earlier, when it is chosen, by disabling the
 * command.
 */
#include "GENSTRA.h"

#include "campo_data.h"
#include "campo_numero.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "generazione_straordinaria.h"
#include "prima_data_rate.h"
#include "righe_rate.h"
#include "ui_GENSTRA.h"
#include "utente.h"

REGISTRA_FINESTRA("bmf2", GENSTRA);

GENSTRA::GENSTRA(QWidget* padre) : QWidget(padre), ui(new Ui::GENSTRA) {
    ui->setupUi(this);
    // Index 0 stays null, so that an index is both the instalment's number and the number in the
    // control's name.
    for (int i = 1; i <= 12; ++i) {
        Label[i] = findChild<QLabel*>(QStringLiteral("Label_%1").arg(i));
        Rata[i] = findChild<campo_data*>(QStringLiteral("Rata_%1").arg(i));
        Perc[i] = findChild<QLineEdit*>(QStringLiteral("Perc_%1").arg(i));
        // A percentage with up to two decimals, after a comma or a point.
        prepara_campo_numero(Perc[i], 3, 2, true);
        // Dates are checked by the run, each in turn.
        Rata[i]->imposta_verifica_in_uscita(false);
    }
    prepara_finestra(this);
    ui->Text200->imposta_verifica_in_uscita(false);
    for (int i = 1; i <= 12; ++i)
        ui->combo1->addItem(QString::number(i));
    ui->Check1->setText(flag_euro == VALUTA_EURO ? QStringLiteral("Arrotonda importi ad 1 Euro")
                                                 : QStringLiteral("Arrotonda importi alle 1000 Lire"));
    ui->combo2->addItems(nomi_bilanci_straordinari());
    ui->combo2->setCurrentIndex(-1);
    ui->combo1->setCurrentIndex(0);
    // Called by hand: activated is emitted for a choice of the user, not for the index set above.
    imposta_righe();

    connect(ui->combo1, &QComboBox::activated, this, &GENSTRA::imposta_righe);
    connect(ui->Check3, &QCheckBox::clicked, this, &GENSTRA::rate_uguali);
    // The count is passed as a function because the user can change it after this object is made.
    prima_data_ = new PrimaDataRate(this, ui->Text200, campi_righe(Rata), Perc, [this] { return numero(); });
    connect(ui->combo2, &QComboBox::activated, this, &GENSTRA::scelta_bilancio);
    connect(ui->command1, &QPushButton::clicked, this, &GENSTRA::genera);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

GENSTRA::~GENSTRA() {
    delete ui;
}

int GENSTRA::numero() const {
    return ui->combo1->currentText().toInt();
}

void GENSTRA::imposta_righe() {
    // Percentages are in use only while equal instalments (Check3) are not asked for.
    imposta_righe_piano(Label, campi_righe(Rata), Perc, numero(), !ui->Check3->isChecked());
}

void GENSTRA::rate_uguali() {
    righe_uguali(Perc, ui->Check3->isChecked(), numero());
}

void GENSTRA::scelta_bilancio() {
    const auto b = leggi_bilancio_straordinario(ui->combo2->currentText());
    if (b && b->definitivo == 1) {
        beep();
        messaggio("Il bilancio straordinario è stato già generato in modo definitivo", 48, "Attenzione");
        // Stays disabled until another budget is chosen; the list itself remains usable.
        ui->command1->setEnabled(false);
        return;
    }
    // Reached also when the budget could not be read: the generation makes its own check and can
    // still refuse it.
    ui->command1->setEnabled(true);
}

void GENSTRA::genera() {
    if (ui->combo2->currentText().trimmed().isEmpty()) return;
    // "OK" clicked straight after the first date: its plan comes first.
    if (!prima_data_->concludi()) return;
    PianoRate p;
    p.numero_rate = numero();
    p.percentuali = !ui->Check3->isChecked();
    p.arrotondamento = ui->Check1->isChecked() ? 1 : 0;
    // Only the counted rows are copied: with 3 instalments entries 1 to 3 are filled and the
    // others keep the defaults of PianoRate.
    for (int i = 1; i <= p.numero_rate; ++i) {
        p.date[std::size_t(i)] = Rata[i]->displayText();
        p.percentuali_rate[std::size_t(i)] = valore_campo_numero(Perc[i]);
    }
    // Remains 0 when the refusal does not concern a date; that is how the focus goes to the first
    // percentage instead.
    int rata_errata = 0;
    if (!verifica_piano_straordinario(p, &rata_errata)) {
        // The date refused, or the percentages that do not make 100.
        (rata_errata > 0 ? Rata[rata_errata] : Perc[1])->setFocus();
        return;
    }
    const EsitoGenerazione esito =
        genera_bilancio_straordinario(ui->combo2->currentText(), p, ui->check2->isChecked());
    // With other outcomes the window stays open and the typed plan is kept.
    if (esito == EsitoGenerazione::Effettuata)
        chiudi_finestra(this);
    else if (esito == EsitoGenerazione::Rifiutata)
        ui->combo2->setFocus(); // the budget named is none, or generated for good
}
