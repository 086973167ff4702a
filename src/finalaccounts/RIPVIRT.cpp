/*
 * Gathers an amount, an ordinary item and, in a supercondominio, a building, has the request
 * checked and hands it on for allocation. Choosing an item runs scelta_voce, which shows the
 * item's details in the labels and keeps in voce_mostrata_ which item is on show. The button runs
 * esegui, which builds the request afresh from the fields: a refusal gives a message and moves the
 * focus, otherwise the allocation runs. super_ is set once at construction and decides whether the
 * building fields take part.
 */
#include "RIPVIRT.h"

#include <QCompleter>
#include <QLineEdit>

#include "ListaRicaricata.h"
#include "campi_spesa.h"
#include "campo_importo.h"
#include "contesto.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "finestre_bilancio.h"
#include "fuoco_rifiuti.h"
#include "misure_importi.h"
#include "ripartizione_virtuale.h"
#include "ui_RIPVIRT.h"
#include "uscita_campo.h"
#include "utente.h"

REGISTRA_FINESTRA("aj9", RIPVIRT);

RIPVIRT::RIPVIRT(QWidget* padre) : QWidget(padre), ui(new Ui::RIPVIRT) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    super_ = rec_condo.supercondominio != 0;

    riempi_voci();
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    riempi_edifici(ui->combo2, ui->Combo200, CodiceEdificio::Codice);
    // No building is preselected: the user has to pick one before esegui can pass its code on.
    ui->combo2->setCurrentIndex(-1);
    if (!super_)
        for (QWidget* w : std::initializer_list<QWidget*>{ui->combo2, ui->Label9, ui->Label6, ui->Label7})
            w->hide();

    // Items registered meanwhile in another window appear when the list is opened.
    connect(ui->combo1, &ListaRicaricata::apertura, this, &RIPVIRT::riempi_voci);
    connect(ui->combo1, &QComboBox::activated, this, &RIPVIRT::scelta_voce);
    // activated fires for a choice from the list; leaving the field covers an item typed by hand.
    all_uscita(ui->combo1, [this] { scelta_voce(); });
    connect(ui->command1, &QPushButton::clicked, this, &RIPVIRT::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

RIPVIRT::~RIPVIRT() {
    delete ui;
}

void RIPVIRT::riempi_voci() {
    // The item chosen stays chosen when it is still offered.
    const QString scelta = ui->combo1->currentText();
    // clear also empties the text of the editable field, so the choice has to be saved before it.
    ui->combo1->clear();
    ui->combo1->addItems(voci_ordinarie());
    // findText gives -1 when the item is gone or the text matches none exactly, which leaves the
    // field empty.
    ui->combo1->setCurrentIndex(ui->combo1->findText(scelta, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void RIPVIRT::scelta_voce() {
    // Leaving the field again on the same item shows nothing anew.
    mostra_voce_linea(ui->combo1->currentText(), voce_mostrata_,
                      {ui->Label4, ui->Label6, ui->combo2, ui->Label9, super_});
}

void RIPVIRT::esegui() {
    RichiestaVirtuale r;
    r.importo = ui->text3->valore();
    r.voce = ui->combo1->currentText();
    const int b = voce_scelta(ui->combo2);
    // Combo200 holds the building's code at the index where combo2 shows the building. A hidden,
    // disabled or unchosen building leaves edificio as the request was created.
    if (super_ && ui->combo2->isEnabled() && b >= 0) r.edificio = ui->Combo200->itemText(b);
    if (const auto rifiuto = verifica_ripartizione_virtuale(r)) {
        mostra_rifiuto_virtuale(*rifiuto);
        // The focus goes to the field the refusal names; a refusal about neither amount nor item
        // falls to the building.
        QWidget* fuoco = rifiuto->campo == CampoLinea::Importo ? static_cast<QWidget*>(ui->text3)
                         : rifiuto->campo == CampoLinea::Voce  ? static_cast<QWidget*>(ui->combo1)
                                                               : static_cast<QWidget*>(ui->combo2);
        fuoco_dopo_rifiuto(this, rifiuto->testo, fuoco);
        return;
    }
    const QString titolo = "Ripartizione spesa: " + r.voce + "  Tabella: " + ui->Label4->text() +
                           "  Importo: " + ui->text3->text();
    esegui_ripartizione_virtuale(r, titolo);
}
