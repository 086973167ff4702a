/*
 * Computes the withholding tax from text2, text3 and the rate in text4, and registers it. Leaving
 * one of those three fields recomputes the tax in text5 and the amount paid in text7, and registra
 * does so again before its checks. The supplier's name is in combo1 and its code comes from the
 * hidden Combo100. After a success the date and the rate stay for the next registration.
 */
#include "REGRA.h"

#include <QCompleter>

#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestra_pagamento.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "ritenute.h"
#include "ui_REGRA.h"

REGISTRA_FINESTRA("fj1", REGRA);

REGRA::REGRA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGRA>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    for (campo_importo* c : {ui->text2, ui->text3, ui->text5, ui->text7}) {
        prepara_importo(c, false);
        c->imposta_valore(0.0);
    }
    prepara_importo(ui->text4, false);
    // Two digits before the decimal point and two after, so 99.99 is the largest rate that fits;
    // it opens at 20.
    ui->text4->imposta_decimali(2);
    ui->text4->imposta_cifre_intere(2);
    ui->text4->imposta_valore(20.0);
    // The two results are shown, not typed: they take no focus and have the colour of a button.
    for (campo_importo* c : {ui->text5, ui->text7}) {
        c->setFocusPolicy(Qt::NoFocus);
        QPalette p = c->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        c->setPalette(p);
    }
    for (campo_importo* c : {ui->text2, ui->text3, ui->text4})
        c->installEventFilter(this);
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->combo1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(ui->command1, &QPushButton::clicked, this, &REGRA::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_fornitori(ui->combo1, ui->Combo100);
    // The registration's date opens as today and takes no year on entry.
    ui->text1->imposta_anno_all_ingresso(false);
    ui->text1->setText(oggi());
}

REGRA::~REGRA() = default;

bool REGRA::eventFilter(QObject* o, QEvent* e) {
    // After the field's own handling, which shows the amount typed in its format.
    const bool res = QWidget::eventFilter(o, e);
    if ((o == ui->text2 || o == ui->text3 || o == ui->text4) && uscita_dal_campo(o, e)) arrotonda_ritenuta();
    return res;
}

void REGRA::arrotonda_ritenuta() {
    // The rate stays below 100.
    if (ui->text4->valore() >= Valuta::intero(100)) ui->text4->imposta_valore(99.99);
    // The leading :: is needed: inside the class the plain name is this method, which takes no
    // arguments.
    const CalcoloRitenuta c = ::arrotonda_ritenuta(ui->text2->valore_double(), ui->text3->valore_double(),
                                                   ui->text4->valore_double(), flag_euro);
    ui->text5->imposta_valore(c.ritenuta);
    ui->text7->imposta_valore(c.corrisposto);
}

void REGRA::registra() {
    if (!importi_validi({ui->text2, ui->text3, ui->text4})) return;
    // Computed again so that the zero tests below do not depend on a field having been left after
    // the last change.
    arrotonda_ritenuta();
    // Without a supplier, a tax or an amount paid there is nothing to register, and no message is
    // shown.
    if (ui->combo1->currentText().isEmpty() || ui->text7->valore() == Valuta() ||
        ui->text5->valore() == Valuta())
        return;
    if (!ui->text1->concludi_uscita()) return;
    const QString fornitore = codice_scelto(ui->combo1, ui->Combo100);
    if (fornitore.isEmpty()) {
        rifiuta_fornitore_non_elencato(this);
        return;
    }
    // The inputs are passed, not the results shown in text5 and text7.
    const DatiRitenuta d{ui->text1->testo(), ui->text2->valore_double(), ui->text3->valore_double(),
                         ui->text4->valore_double(), ui->text6->text()};
    switch (registra_ritenuta(fornitore, d)) {
    case EsitoRitenuta::Fatto:
        // Both calls are needed: the first drops the chosen entry, the second any text typed in
        // the combo.
        ui->combo1->setCurrentIndex(-1);
        ui->combo1->setEditText(QString());
        for (campo_importo* c : {ui->text2, ui->text3, ui->text5, ui->text7})
            c->imposta_valore(0.0);
        ui->text6->clear();
        ui->combo1->setFocus();
        return;
    // The one refusal that moves the cursor, back to the date; the other inputs stay as they are.
    case EsitoRitenuta::DataRifiutata:
        ui->text1->setFocus();
        return;
    default:
        return; // nothing registered: the inputs stay for another try
    }
}
