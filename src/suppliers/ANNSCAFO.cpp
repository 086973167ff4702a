/*
 * Sets up a cancellation window for a supplier's open due dates by passing prepara_annullamento
 * the listing function, the deleting function and the question.
 */
#include "ANNSCAFO.h"

#include "finestra_annullamento.h"
#include "finestre.h"
#include "ui_ANNSCAFO.h"

REGISTRA_FINESTRA("e15", ANNSCAFO);

ANNSCAFO::ANNSCAFO(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNSCAFO>()) {
    ui->setupUi(this);
    prepara_annullamento(this, {elenca_scadenze_aperte_fornitore, annulla_scadenza_fornitore, "Cancellare la scadenza selezionata?"});
}

ANNSCAFO::~ANNSCAFO() = default;
