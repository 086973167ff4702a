/*
 * Gathers what a batch of reminder letters needs and passes it to the printing functions: a
 * cut-off date, the letter's date, twelve lines of text, two options and the addressee. The
 * constructor fills the boxes from the stored parameters and today's date, and stampa() reads them
 * back, prints and then stores the text. combo1 shows the names while Combo100 holds, at the same
 * index, the code that is passed on.
 */
#include "SOLL.h"

#include "RegolaData.h"
#include "campi_persona.h"
#include "campo_importo.h"
#include "date.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "popup.h"
#include "sollecito.h"
#include "tasti_accesso.h"
#include "ui_SOLL.h"
#include "utente.h"

REGISTRA_FINESTRA("h7", SOLL);

SOLL::SOLL(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::SOLL>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    for (int i = 0; i < 12; ++i) {
        // The boxes and the stored lines count from 1 but the array from 0: i = 0 finds Testo_1
        // and reads testo_sollecito[1]. The lookup by name needs setupUi() to have run.
        Testo[size_t(i)] = findChild<QLineEdit*>(QStringLiteral("Testo_%1").arg(i + 1));
        // An empty stored line leaves the box as the window was designed.
        const QString riga = rec_param.testo_sollecito[size_t(i + 1)];
        if (!riga.isEmpty()) Testo[size_t(i)]->setText(riga);
    }
    riempi_scelta_persone(ui->combo1, ui->Combo100);
    ui->text2->setText(oggi());
    ui->text3->setText(oggi());
    new RegolaData(ui->text2, RegolaData::Ingresso::Nulla, true, RegolaData::Controllo::Valida);
    new RegolaData(ui->text3, RegolaData::Ingresso::Nulla, false, RegolaData::Controllo::ValidaSeNumerica);

    const auto singolo = [this] {
        const bool attivo = ui->Option1->isChecked();
        if (!attivo) {
            ui->combo1->setCurrentIndex(-1);
            ui->combo1->clearEditText();
        }
        ui->combo1->setEnabled(attivo);
    };
    connect(ui->Option1, &QRadioButton::clicked, this, singolo);
    connect(ui->Option2, &QRadioButton::clicked, this, singolo);
    connect(ui->command1, &QPushButton::clicked, this, &SOLL::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

// Defined here, where ui_SOLL.h makes Ui::SOLL a complete type: the unique_ptr cannot delete the
// forward declaration the header has.
SOLL::~SOLL() = default;

void SOLL::stampa() {
    const QString limite = data_in_aaaammgg(ui->text2->displayText());
    const bool singolo = ui->Option1->isChecked();
    const int i = voce_scelta(ui->combo1);
    // A name that is not one of the list's has no code to write to.
    if (singolo && (ui->combo1->currentText().isEmpty() || i < 0)) {
        beep();
        return;
    }
    SceltaSollecito scelta;
    scelta.data_lettera = ui->text3->displayText();
    for (size_t r = 0; r < 12; ++r)
        scelta.testo[r] = Testo[r]->text();
    scelta.riferimento_unita = ui->check2->isChecked();
    scelta.anteprima = ui->Check1->isChecked();
    if (singolo)
        stampa_sollecito(ui->Combo100->itemText(i), limite, scelta);
    else
        stampa_solleciti_generale(limite, scelta);
    // Reached after either kind of printing, preview included; a run refused above leaves the
    // stored text as it was.
    salva_testo_sollecito(scelta.testo);
}
