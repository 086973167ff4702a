/*
 * Asks for two dates and sends the journal between them either to the spreadsheet or to the
 * printer, with an optional preview. esegui checks both dates before anything is produced.
 */
#include "STAGIORN.h"

#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "stampa_giornale.h"
#include "ui_STAGIORN.h"
#include "utente.h"

REGISTRA_FINESTRA("j2", STAGIORN);

namespace stagiorn_cpp {
// Preview and spreadsheet exclude each other.
void escludi(QCheckBox* a, QCheckBox* b) {
    // Works in one direction, hence the two calls in the constructor. Ticking Check1 unticks and
    // disables Check3; unticking Check1 enables it again.
    QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
        if (on) b->setChecked(false);
        b->setEnabled(!on);
    });
}
} // namespace stagiorn_cpp

STAGIORN::STAGIORN(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STAGIORN>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    // Leaving an untouched date gives today; the dates are checked when "OK" is pressed.
    for (campo_data* c : {ui->text1, ui->text2})
        c->imposta_solo_oggi(true);
    stagiorn_cpp::escludi(ui->Check1, ui->Check3);
    stagiorn_cpp::escludi(ui->Check3, ui->Check1);
    connect(ui->command1, &QPushButton::clicked, this, &STAGIORN::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAGIORN::~STAGIORN() = default;

void STAGIORN::esegui() {
    for (campo_data* c : {ui->text1, ui->text2}) {
        c->concludi_uscita();
        QString t = c->testo();
        // The first date that fails takes the focus and ends the run, so text2 is looked at only
        // once text1 is valid.
        if (!data_valida(t)) {
            c->setFocus();
            return;
        }
    }
    if (ui->Check3->isChecked())
        carica_giornale_foglio(ui->text1->aaaammgg(), ui->text2->aaaammgg());
    else
        stampa_giornale(ui->text1->aaaammgg(), ui->text2->aaaammgg(), ui->Check1->isChecked());
}
