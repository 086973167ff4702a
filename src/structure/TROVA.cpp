#include "TROVA.h"

#include <QCompleter>
#include <QStringListModel>

#include "archivi.h"
#include "campi_persona.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "misure_finestra.h"
#include "persone.h"
#include "riga_unita.h"
#include "ui_TROVA.h"
#include "unita_persona.h"

REGISTRA_FINESTRA("h14", TROVA);

TROVA::TROVA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::TROVA>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    applica_sfondo_persone(this);
    righe_ = new QStringListModel(this);
    ui->List1->setModel(righe_);
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);

    const bool super = rec_condo.supercondominio == 1;
    ui->Label13->setText(intestazione_riga_unita(super));
    allinea_intestazione(ui->Label13, ui->List1);
    // The list keeps its width and never scrolls sideways; each row ends with
    // the unit's key, which is never shown.
    const int lista = twip_in_pixel(super ? 7215 : 4695);
    ui->List1->setFixedWidth(lista);
    ui->List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nascondi_codice_in_coda(ui->List1, 5);
    ui->Label13->resize(lista, ui->Label13->height());
    // Wide enough for the list, and for the whole choice of names beside its caption.
    setMinimumWidth(
        std::max(twip_in_pixel(super ? 7520 : 5020), ui->combo1->geometry().right() + ui->List1->x()));
    resize(minimumWidth(), height());

    riempi_scelta_persone(ui->combo1, ui->Combo100);
    chiudi_con_esc(this);
    connect(ui->combo1, &QComboBox::activated, this, &TROVA::cerca);
}

TROVA::~TROVA() = default;

void TROVA::cerca(int posizione) {
    if (posizione < 0 || ui->combo1->currentText().isEmpty()) {
        // No name (Delete cleared it): no units, as at opening.
        righe_->setStringList({});
        return;
    }
    righe_->setStringList(unita_della_persona(ui->Combo100->itemText(posizione)));
}
