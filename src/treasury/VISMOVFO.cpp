#include "VISMOVFO.h"

#include "conti_fondi.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "formato.h"
#include "movimenti_tesoreria.h"
#include "righe_tesoreria.h"
#include "ui_VISMOVFO.h"

REGISTRA_FINESTRA("dj5", VISMOVFO);

VISMOVFO::VISMOVFO(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISMOVFO>()) {
    ui->setupUi(this);
    ui->List1->setUniformItemSizes(true);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    etichette_come_campi(this);
    connect(ui->combo1, &QComboBox::activated, this, &VISMOVFO::scegli);
    riempi_scelta_fondi(ui->combo1);
}

VISMOVFO::~VISMOVFO() = default;

void VISMOVFO::scegli() {
    ui->List1->clear();
    if (voce_scelta(ui->combo1) < 0) {
        // No fund (Delete cleared it): no movements and no figures, as at opening.
        for (QLabel* l : {ui->Label7, ui->Label8, ui->Label9, ui->Label10})
            l->clear();
        return;
    }
    Valuta precedente, dare, avere, saldo;
    QStringList righe;
    // A fund deleted meanwhile shows an empty list and zeros.
    for (const RigaMovimento& r :
         righe_fondo(ui->combo1->currentText()).value_or(std::vector<RigaMovimento>{})) {
        righe << riga_movimento(r.data, r.descrizione, r.dare, r.avere);
        // The carried balance counts in the balance, not in the totals.
        if (r.apertura) {
            precedente = r.saldo;
        } else {
            dare += r.dare;
            avere += r.avere;
        }
        saldo = r.saldo;
    }
    ui->List1->addItems(righe);
    const QString formato = formato_saldi();
    ui->Label7->setText(formatta(precedente, formato));
    ui->Label8->setText(formatta(dare, formato));
    ui->Label9->setText(formatta(avere, formato));
    ui->Label10->setText(formatta(saldo, formato));
}
