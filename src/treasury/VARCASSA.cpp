/*
 * Edits a single stored amount: the carried cash balance is read into text1 at opening, checked
 * and written back, and registra closes the window only after a successful write.
 */
#include "VARCASSA.h"

#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "libro_cassa.h"
#include "movimenti_tesoreria.h"
#include "ui_VARCASSA.h"

REGISTRA_FINESTRA("ej3", VARCASSA);

VARCASSA::VARCASSA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VARCASSA>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    // The second argument lets the balance be negative.
    prepara_importo(ui->text1, true);
    connect(ui->command1, &QPushButton::clicked, this, &VARCASSA::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    ui->text1->imposta_valore(saldo_precedente_cassa(2346));
}

VARCASSA::~VARCASSA() = default;

void VARCASSA::registra() {
    // Stops an unacceptable entry before its value is read for writing.
    if (!importi_validi({ui->text1})) return;
    // Nothing written: the amount stays for another try.
    if (varia_saldo_cassa(ui->text1->valore_double()) != EsitoTesoreria::Fatto) return;
    chiudi_finestra(this);
}
