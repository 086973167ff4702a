/*
 * Fills the grid with the movements of the account chosen in combo1, whose code stands at the same
 * row of the hidden Combo100.
 */
#include "VISMOVCC.h"

#include "GrigliaMovimenti.h"
#include "conti_fondi.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "ui_VISMOVCC.h"
#include "utente.h"

REGISTRA_FINESTRA("o2", VISMOVCC);

VISMOVCC::VISMOVCC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISMOVCC>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    connect(ui->combo1, &QComboBox::activated, this, &VISMOVCC::scegli);
    riempi_scelta_conti(ui->combo1, ui->Combo100);
}

VISMOVCC::~VISMOVCC() = default;

void VISMOVCC::scegli() {
    const int i = voce_scelta(ui->combo1);
    if (i < 0) {
        // No account chosen (Delete cleared it): no movements, as at opening.
        ui->Grid1->modello()->imposta_righe({});
        return;
    }
    utente().clessidra(true);
    // An account deleted meanwhile shows an empty grid.
    auto righe = righe_conto(ui->Combo100->itemText(i), {});
    // The rows are moved out of righe, which must not be read afterwards.
    ui->Grid1->modello()->imposta_righe(righe ? std::move(*righe) : std::vector<RigaMovimento>{});
    utente().clessidra(false);
    // Starts at the first movement; with an empty grid the index is invalid and no cell is
    // current.
    ui->Grid1->setCurrentIndex(ui->Grid1->model()->index(0, 0));
    ui->Grid1->setFocus();
}
