/*
 * Prints the yearly withholding certificates for one chosen supplier or for all those listed. The
 * visible combo shows the names while the hidden Combo100 holds the codes, and stampa gathers the
 * codes from them, adds the year, five note lines and the Check1 flag, and calls
 * stampa_certificati.
 */
#include "STARA2.h"

#include <QCompleter>

#include "archivi.h"
#include "date.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "rapporti_ritenute.h"
#include "solo_cifre.h"
#include "ui_STARA2.h"
#include "utente.h"

REGISTRA_FINESTRA("fj4", STARA2);

STARA2::STARA2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STARA2>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    accetta_solo_cifre(ui->text1);
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->combo1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    riempi_scelta_fornitori(ui->combo1, ui->Combo100);
    ui->text1->setText(QString::number(data_di_oggi().year()));
    // toggled fires when Option1 goes off as well as on, so this one connection covers both
    // directions.
    connect(ui->Option1, &QRadioButton::toggled, this, &STARA2::tipo_scelta);
    connect(ui->command1, &QPushButton::clicked, this, &STARA2::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STARA2::~STARA2() = default;

void STARA2::tipo_scelta() {
    const bool singolo = ui->Option1->isChecked();
    // Going over to all suppliers also wipes the name, so that no disabled choice stays on show.
    if (!singolo) {
        ui->combo1->setCurrentIndex(-1);
        ui->combo1->setEditText(QString());
    }
    ui->combo1->setEnabled(singolo);
    ui->fornitoreLabel->setEnabled(singolo);
}

void STARA2::stampa() {
    // toInt gives 0 for an empty field too, so this stops both a missing year and a typed 0.
    if (ui->text1->text().toInt() == 0) return;
    QStringList codici;
    if (ui->Option1->isChecked()) {
        if (ui->combo1->currentText().isEmpty()) return;
        const QString codice = codice_scelto(ui->combo1, ui->Combo100);
        if (codice.isEmpty()) {
            rifiuta("Non è stato selezionato nessun fornitore", "Errore");
            return;
        }
        codici << codice;
    } else {
        // Combo100 items are bare codes, so each is taken whole.
        for (int i = 0; i < ui->Combo100->count(); ++i)
            codici << ui->Combo100->itemText(i);
    }
    const QStringList note = {ui->text2_1->text(), ui->text2_2->text(), ui->text2_3->text(),
                              ui->text2_4->text(), ui->text2_5->text()};
    stampa_certificati(codici, ui->text1->text().trimmed(), note, ui->Check1->isChecked());
}
