/*
 * Writes the MAV collection file for a chosen set of instalments and, on request, prints its list.
 * conferma validates the input, builds a SceltaScadenze, and lets seleziona_rate_mav collect the
 * matching dues in stato_; these are then sorted and written. As in the slip window,
 * abilita_genere keeps only the controls of the chosen kind enabled.
 */
#include "MAV.h"

#include "cartelle.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "fuoco_rifiuti.h"
#include "mav.h"
#include "ui_MAV.h"
#include "utente.h"

REGISTRA_FINESTRA("g7", MAV);

MAV::MAV(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::MAV>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    gruppo_opzioni(this, {ui->option1, ui->option2, ui->option4});
    gruppo_opzioni(this, {ui->Option5, ui->Option6});
    gruppo_opzioni(this, {ui->option7, ui->option8});
    gruppo_opzioni(this, {ui->option9, ui->option10});
    // The kind buttons share frames with the date choices: the defaults are set once they are grouped.
    for (QRadioButton* o : {ui->option1, ui->Option6, ui->option8, ui->option10})
        o->setChecked(true);
    riempi_bilanci(ui->combo1);
    // The signals are connected only below, so the first state of the controls is set by hand.
    abilita_genere();
    for (QRadioButton* o : {ui->option1, ui->option2, ui->option4})
        connect(o, &QRadioButton::toggled, this, &MAV::abilita_genere);
    connect(ui->command1, &QPushButton::clicked, this, &MAV::conferma);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

MAV::~MAV() = default;

// It reads the buttons afresh on each call, so running twice per change of kind, for the button
// going off and the one going on, gives the same result.
void MAV::abilita_genere() {
    const auto abilita = [](std::initializer_list<QWidget*> w, bool si) {
        for (QWidget* x : w)
            x->setEnabled(si);
    };
    abilita({ui->Option5, ui->Option6, ui->text1}, ui->option1->isChecked());
    abilita({ui->combo1, ui->option7, ui->option8, ui->text2}, ui->option2->isChecked());
    abilita({ui->option9, ui->option10, ui->text5}, ui->option4->isChecked());
}

void MAV::conferma() {
    // The message, and the focus on the field it names.
    const auto errore = [this](const char* testo, QWidget* campo) {
        beep();
        messaggio(testo, 48, "Errore");
        fuoco_dopo_rifiuto(this, testo, campo);
    };
    const bool o1 = ui->option1->isChecked(), o2 = ui->option2->isChecked(), o4 = ui->option4->isChecked();
    // A date is required only for the chosen kind and only with its by-date button on: with
    // option1 and Option5 checked, text1 may stay blank.
    QWidget* data_vuota = o1 && ui->Option6->isChecked() && ui->text1->vuota()    ? ui->text1
                          : o2 && ui->option8->isChecked() && ui->text2->vuota()  ? ui->text2
                          : o4 && ui->option10->isChecked() && ui->text5->vuota() ? ui->text5
                                                                                  : nullptr;
    if (data_vuota) return errore("Non è stata inserita la data", data_vuota);
    if (o2 && ui->combo1->currentText().isEmpty())
        return errore("Non è stato inserito il bilancio straordinario", ui->combo1);
    if (ui->text100->text().isEmpty()) return errore("Non è stato inserito il nome del file", ui->text100);
    // Tested before any dues are collected, so a path that cannot be written stops the work early
    // and leaves stato_ as it was.
    if (!file_scrivibile(ui->text100->text())) {
        ui->text100->setFocus();
        return;
    }
    SceltaScadenze scelta;
    if (o1) {
        scelta.genere = GenereScadenze::Preventivo;
        scelta.tutte_le_rate = ui->Option5->isChecked();
        scelta.data = ui->text1->aaaammgg();
    } else if (o2) {
        scelta.genere = GenereScadenze::Straordinario;
        scelta.tutte_le_rate = ui->option7->isChecked();
        scelta.data = ui->text2->aaaammgg();
        scelta.bilancio = ui->combo1->currentText();
    } else {
        // option4 is the one kind left here, as the buttons of the group exclude one another.
        scelta.genere = GenereScadenze::SaldoPrecedente;
        scelta.tutte_le_rate = ui->option9->isChecked();
        scelta.data = ui->text5->aaaammgg();
    }
    DatiMav dati{ui->text100->text(), ui->text4->text(), ui->text55->text(), ui->text6->text(),
                 ui->text7->text()};
    utente().clessidra(true);
    // The order matters: the selection fills stato_, the sort arranges it, and the file takes the
    // dues in that arrangement.
    seleziona_rate_mav(stato_, scelta);
    ordina_scadenze(stato_);
    bool scritto = false;
    // The dues reported as written come back as the result, and scritto tells whether the file
    // itself was produced. The list below is printed from that result and not from the whole
    // selection.
    const auto scritte = scrivi_file_mav(dati, stato_.scadenze_selezionate, &scritto);
    utente().clessidra(false);
    // A list describing no file, or an older one, would mislead the bank.
    if (scritto && ui->Check1->isChecked()) stampa_distinta_mav(scritte);
    ui->Command2->setFocus();
}
