/*
 * Lists the cash movements and cancels the selected ones once the user confirms. With no account
 * to choose, the constructor fills the list at once, and a successful cancellation fills it again.
 * What passes from the list to the cancellation is the keys of the selected rows.
 */
#include "ANNMOVCA.h"

#include "finestra_tesoreria.h"
#include "finestre.h"
#include "libro_cassa.h"
#include "movimenti_tesoreria.h"
#include "ui_ANNMOVCA.h"
#include "utente.h"

REGISTRA_FINESTRA("ej5", ANNMOVCA);

ANNMOVCA::ANNMOVCA(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNMOVCA>()) {
    ui->setupUi(this);
    // The list measures one row and uses its size for the others, which keeps a long list quick to
    // lay out.
    ui->List1->setUniformItemSizes(true);
    prepara_tesoreria(this);
    connect(ui->command1, &QPushButton::clicked, this, &ANNMOVCA::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    riempi();
}

ANNMOVCA::~ANNMOVCA() = default;

void ANNMOVCA::riempi() {
    ui->List1->clear();
    ui->List1->addItems(righe_scelta_cassa());
}

void ANNMOVCA::elimina() {
    if (messaggio("Viene annullato solo il movimento di cassa e non le eventuali registrazioni ad esso "
                  "collegate. Cancellare il movimento selezionato?",
                  292, "Attenzione") != 6)
        return;
    // Not cancelled (the user has been told): the list and its choice stay.
    if (annulla_movimenti_cassa(chiavi_selezionate(ui->List1)) != EsitoTesoreria::Fatto) return;
    riempi();
}
