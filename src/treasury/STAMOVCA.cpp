/*
 * Takes a period and an output choice, then hands the period to the cash journal's spreadsheet or
 * print routine.
 */
#include "STAMOVCA.h"

#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "stampe_tesoreria.h"
#include "ui_STAMOVCA.h"

REGISTRA_FINESTRA("ej2", STAMOVCA);

STAMOVCA::STAMOVCA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STAMOVCA>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    prepara_date_stampa(ui->text1, ui->text2);
    escludi_a_vicenda(ui->Check1, ui->Check3);
    connect(ui->command1, &QPushButton::clicked, this, &STAMOVCA::conferma);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAMOVCA::~STAMOVCA() = default;

void STAMOVCA::conferma() {
    Periodo periodo;
    // A refused period ends here with the window still open, so the dates can be corrected.
    if (!periodo_stampa(ui->text1, ui->text2, periodo)) return;
    // Check3 is tested first; Check1 matters only to the printed journal.
    if (ui->Check3->isChecked())
        carica_foglio_giornale_cassa(periodo);
    else
        stampa_giornale_cassa(periodo, ui->Check1->isChecked());
}
