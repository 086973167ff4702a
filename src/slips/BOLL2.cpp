/*
 * Prints the slip of a single open due. Choosing a name runs elenca, which lists that person's
 * open dues, and stampa takes the key out of the selected row and passes it on through stato_.
 * combo1 and the hidden combo100 are parallel lists: the code of the person shown at index i is
 * item i of combo100, so neither may be sorted or changed alone.
 */
#include "BOLL2.h"

#include "bollettini.h"
#include "contesto.h"
#include "elenco_scadenze.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "scadenzario.h"
#include "selezione_scadenze.h"
#include "ui_BOLL2.h"
#include "utente.h"

REGISTRA_FINESTRA("g2", BOLL2);

BOLL2::BOLL2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::BOLL2>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->combo100->hide();
    QFont fisso("Courier New");
    fisso.setStyleHint(QFont::TypeWriter);
    for (QWidget* w : {static_cast<QWidget*>(ui->combo1), static_cast<QWidget*>(ui->List1),
                       static_cast<QWidget*>(ui->Label1), static_cast<QWidget*>(ui->text6)})
        w->setFont(fisso);
    QStringList nomi, codici;
    persone_per_nome(nomi, codici);
    ui->combo1->addItems(nomi);
    ui->combo100->addItems(codici);
    // No one is chosen at first, which is why elenca and stampa both test for a negative index.
    ui->combo1->setCurrentIndex(-1);
    // Each row ends with its due's key, kept past the columns the list shows.
    prepara_elenco_scadenze(ui->Label1, ui->List1);
    ui->text6->setText(data_oggi);
    riempi_moduli(ui->combo2);
    riempi_copie(ui->Combo3);
    connect(ui->combo1, &QComboBox::activated, this, &BOLL2::elenca);
    connect(ui->command1, &QPushButton::clicked, this, &BOLL2::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

BOLL2::~BOLL2() = default;

void BOLL2::elenca() {
    const int i = ui->combo1->currentIndex();
    if (i < 0) return;
    ui->List1->clear();
    ui->List1->addItems(righe_scadenze_aperte(ui->combo100->itemText(i)));
}

void BOLL2::stampa() {
    if (ui->combo1->currentIndex() < 0) return;
    QListWidgetItem* riga = ui->List1->currentItem();
    // In Qt a list can have a current item that is not selected, so both are tested before a due
    // is taken as chosen.
    if (!riga || !riga->isSelected()) {
        beep();
        messaggio("Non è stata selezionata nessuna scadenza", 48, "");
        ui->List1->setFocus();
        return;
    }
    if (rifiuta_senza_modulo(ui->combo2, "Non è stato inserito il modulo di stampa", "")) return;
    stato_.nome_modulo = testo_scelto(ui->combo2);
    stato_.copie = ui->Combo3->currentText();
    stato_.pausa = false;
    stato_.data_emissione = ui->text6->testo();
    // stato_ lives as long as the window, so the due of the previous print is dropped before the
    // new key goes in.
    stato_.svuota_selezione();
    stato_.scadenze_selezionate.push_back(chiave_di_riga(riga->text()));
    utente().clessidra(true);
    stampa_modulo(stato_, 8200);
    utente().clessidra(false);
}
