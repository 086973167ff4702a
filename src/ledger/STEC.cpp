/*
 * Lets the user pick whose statement of account to print, a person's or one side of a unit's, and
 * up to which date. stato_scelta() keeps just the controls of the chosen kind enabled, and
 * stampa() follows the same radio buttons to pick the printing function. Combo100 and Combo200 run
 * parallel to the visible lists and give the code or key at the chosen index.
 */
#include "STEC.h"

#include <QButtonGroup>

#include "RegolaData.h"
#include "campi_persona.h"
#include "date.h"
#include "estratto_conto.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "scadenzario.h"
#include "scheda_unita.h"
#include "tasti_accesso.h"
#include "ui_STEC.h"

REGISTRA_FINESTRA("h6", STEC);

STEC::STEC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STEC>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    // Radio buttons under one parent exclude each other by default, so without two groups choosing
    // Option3 would switch off Option1 or Option2.
    auto* scelta = new QButtonGroup(this);
    scelta->addButton(ui->Option1);
    scelta->addButton(ui->Option2);
    auto* lato = new QButtonGroup(this);
    lato->addButton(ui->Option3);
    lato->addButton(ui->Option4);
    // The two groups share the window: each gets its choice once both exist.
    ui->Option1->setChecked(true);
    ui->Option3->setChecked(true);

    const bool super = rec_condo.supercondominio == 1;
    ui->Label13->setText(didascalia_unita());
    ui->combo2->setFixedWidth(twip_in_pixel(super ? 7215 : 4695));
    riempi_scelta_unita(ui->combo2, ui->Combo200);
    riempi_scelta_persone(ui->combo1, ui->Combo100);
    // Called by hand because setChecked() does not emit clicked, and after the lists are filled so
    // that the box not in use ends up with no selection.
    stato_scelta();
    ui->text2->setText(oggi());
    new RegolaData(ui->text2, RegolaData::Ingresso::Nulla, true, RegolaData::Controllo::Valida);

    connect(ui->Option1, &QRadioButton::clicked, this, &STEC::stato_scelta);
    connect(ui->Option2, &QRadioButton::clicked, this, &STEC::stato_scelta);
    connect(ui->command1, &QPushButton::clicked, this, &STEC::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STEC::~STEC() = default;

void STEC::stato_scelta() {
    const bool persona = ui->Option1->isChecked();
    ui->combo1->setEnabled(persona);
    ui->Label1->setEnabled(persona);
    ui->combo2->setEnabled(!persona);
    ui->Label13->setEnabled(!persona);
    ui->Option3->setEnabled(!persona);
    ui->Option4->setEnabled(!persona);
    // Both steps are needed in an editable box: one drops the selected entry, the other whatever
    // text was typed.
    QComboBox* esclusa = persona ? ui->combo2 : ui->combo1;
    esclusa->setCurrentIndex(-1);
    esclusa->clearEditText();
}

void STEC::stampa() {
    const QString limite = data_in_aaaammgg(ui->text2->displayText());
    const bool anteprima = ui->Check1->isChecked();
    if (ui->Option1->isChecked()) {
        if (ui->combo1->currentText().isEmpty()) return;
        const int i = voce_scelta(ui->combo1);
        // Typed text that matches no entry has no index, hence no code to look up, so nothing is
        // printed.
        if (i < 0) return;
        stampa_estratto_nominativo(ui->Combo100->itemText(i), ui->combo1->currentText(), limite, anteprima);
        ui->combo1->setFocus();
        return;
    }
    if (ui->combo2->currentText().isEmpty()) return;
    const int i = voce_scelta(ui->combo2);
    if (i < 0) return;
    const QString chiave = ui->Combo200->itemText(i), testo = ui->combo2->currentText();
    // Option3 stands for the owner's side and the other button of its group for the tenant's; the
    // key and texts are the same for both.
    if (ui->Option3->isChecked())
        stampa_estratto_proprietario(chiave, ui->Label13->text(), testo, limite, anteprima);
    else
        stampa_estratto_inquilino(chiave, ui->Label13->text(), testo, limite, anteprima);
    ui->combo2->setFocus();
}
