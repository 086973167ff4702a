/*
 * Prints one summary slip per person for the dues of a period. The constructor loads the codes of
 * all persons, in name order, into the hidden Combo4, and stampa checks the two dates and the
 * template before passing the period and the codes to stampa_riepilogo_periodo.
 */
#include "BOLL8.h"

#include "bollettini.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "fuoco_finestra.h"
#include "selezione_scadenze.h"
#include "ui_BOLL8.h"
#include "utente.h"

REGISTRA_FINESTRA("g2a", BOLL8);

BOLL8::BOLL8(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::BOLL8>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Combo4->hide();
    ui->text1->imposta_modo(DataModulo::Periodo);
    ui->text2->imposta_modo(DataModulo::Periodo);
    QFont fisso("Courier New");
    fisso.setStyleHint(QFont::TypeWriter);
    for (QWidget* w : {static_cast<QWidget*>(ui->text1), static_cast<QWidget*>(ui->text2),
                       static_cast<QWidget*>(ui->combo2), static_cast<QWidget*>(ui->Combo3),
                       static_cast<QWidget*>(ui->text6)})
        w->setFont(fisso);
    ui->text6->setText(data_oggi);
    riempi_moduli(ui->combo2);
    riempi_copie(ui->Combo3);
    ui->Combo4->addItems(codici_persone_per_nome());
    connect(ui->command1, &QPushButton::clicked, this, &BOLL8::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

BOLL8::~BOLL8() = default;

void BOLL8::stampa() {
    // Fields in Periodo mode are not checked on leaving them, so both are checked here, the first
    // invalid one getting the focus. A blank date is refused too if data_valida does not accept
    // it.
    for (DataModulo* d : {ui->text1, ui->text2}) {
        QString t = d->testo();
        if (!data_valida(t)) return metti_fuoco(d);
    }
    if (rifiuta_senza_modulo(ui->combo2, "Non è stato scelto il modulo", "Errore")) return;
    // The name is stored before the check below, which reads the template from stato_.
    stato_.nome_modulo = testo_scelto(ui->combo2);
    if (!modulo_riepilogo_valido(stato_)) return metti_fuoco(ui->combo2);
    stato_.copie = ui->Combo3->currentText();
    stato_.pausa = ui->Check1->isChecked();
    stato_.data_emissione = ui->text6->testo();
    QStringList persone;
    for (int i = 0; i < ui->Combo4->count(); ++i)
        persone << ui->Combo4->itemText(i);
    // The fields show day, month and year; the print takes both ends as yyyymmdd.
    stampa_riepilogo_periodo(stato_, data_in_aaaammgg(ui->text1->testo()),
                             data_in_aaaammgg(ui->text2->testo()), persone);
}
