/*
 * Prints a free template for many recipients. carica puts the same people in two lists, List2 in
 * the order received and List1 by name, and only one of them is visible at a time. ordina swaps
 * the visible list, elimina_doppi works on both, and stampa prints the people selected in the
 * visible one.
 */
#include "BOLL7.h"

#include <QListWidget>

#include "contesto.h"
#include "destinatari.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "ricevute.h"
#include "selezione_lista.h"
#include "ui_BOLL7.h"
#include "utente.h"

REGISTRA_FINESTRA("g6", BOLL7);

BOLL7::BOLL7(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::BOLL7>()) {
    ui->setupUi(this);
    // One line of one font each: the list measures one row, not every row.
    for (QListWidget* l : {ui->List1, ui->List2})
        l->setUniformItemSizes(true);
    prepara_finestra(this);
    ui->text6->imposta_modo(DataModulo::Emissione);
    QFont fisso("Courier New");
    fisso.setStyleHint(QFont::TypeWriter);
    for (QWidget* w : {static_cast<QWidget*>(ui->List1), static_cast<QWidget*>(ui->List2),
                       static_cast<QWidget*>(ui->Label1)})
        w->setFont(fisso);
    nascondi_codici_destinatari({ui->List1, ui->List2});
    ui->text6->setText(data_oggi);
    riempi_moduli(ui->Combo2);
    riempi_copie(ui->Combo3);
    ui->Label1->setText(intestazione_destinatari(rec_condo.supercondominio == 1));
    ui->Option3->setChecked(true);
    // Loaded by hand because the buttons are connected to clicked, which setChecked does not emit.
    carica();
    for (QRadioButton* o : {ui->Option1, ui->Option2, ui->Option3})
        connect(o, &QRadioButton::clicked, this, &BOLL7::carica);
    connect(ui->Check2, &QCheckBox::clicked, this, [this] {
        if (!ui->Option2->isChecked()) carica();
    });
    connect(ui->Command3, &QPushButton::clicked, this, &BOLL7::ordina);
    connect(ui->Command4, &QPushButton::clicked, this, &BOLL7::elimina_doppi);
    connect(ui->command1, &QPushButton::clicked, this, &BOLL7::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

BOLL7::~BOLL7() = default;

// Both lists are rebuilt with every row selected and List2 is shown again, so a click on an option
// discards earlier selections, removed duplicates and the order by name.
void BOLL7::carica() {
    const bool inquilini = ui->Option2->isChecked();
    const GruppoDestinatari g = ui->Option1->isChecked() ? GruppoDestinatari::Proprietari
                                : inquilini              ? GruppoDestinatari::Inquilini
                                                         : GruppoDestinatari::Entrambi;
    // Co-owners do not apply to tenants alone: the box is disabled and its tick ignored, but kept
    // for when another group is chosen.
    ui->Check2->setEnabled(!inquilini);
    const QStringList righe = scegli_destinatari(g, ui->Check2->isChecked() && !inquilini);
    ui->List2->clear();
    ui->List2->addItems(righe);
    ui->List1->clear();
    ui->List1->addItems(ordina_per_nominativo(righe));
    seleziona_tutte(ui->List1);
    seleziona_tutte(ui->List2);
    ui->List1->hide();
    ui->List2->show();
}

// Nothing is sorted here, as carica has already filled List1 by name. Each list keeps its own
// selection, so rows deselected in List2 are still selected in List1.
void BOLL7::ordina() {
    ui->List2->hide();
    ui->List1->show();
}

void BOLL7::elimina_doppi() {
    // Both lists are treated, so a later ordina does not bring the duplicates back.
    for (QListWidget* l : {ui->List1, ui->List2})
        elimina_nominativi_doppi(l);
}

void BOLL7::stampa() {
    if (rifiuta_senza_modulo(ui->Combo2, "Non è stato inserito il modulo di stampa", "")) return;
    // The list shown decides; the choice made in the hidden one does not count.
    QListWidget* l = ui->List2->isHidden() ? ui->List1 : ui->List2;
    const QStringList persone = codici_selezionati(l);
    stato_.nome_modulo = testo_scelto(ui->Combo2);
    stato_.copie = ui->Combo3->currentText();
    stato_.pausa = ui->Check1->isChecked();
    stato_.data_emissione = ui->text6->testo();
    // With no one selected nothing prints, though the settings are stored and the focus moves on
    // all the same.
    if (!persone.isEmpty()) {
        utente().clessidra(true);
        stampa_modulo_persone(stato_, persone, campi_modulo_anagrafica);
        utente().clessidra(false);
    }
    ui->Command2->setFocus();
}
