/*
 * Binds the current-year debtors form to the shared window: setupUi creates the controls that
 * prepara looks for, and calcola supplies the list.
 */
#include "SITMOR.h"

#include "finestre.h"
#include "ui_SITMOR.h"
#include "utente.h"

REGISTRA_FINESTRA("h10a", SITMOR);

SITMOR::SITMOR(QWidget* padre) : FinestraMorosi(padre), ui(std::make_unique<Ui::SITMOR>()) {
    ui->setupUi(this);
    prepara("Nominativo                        Importo", voci_persone_morosi());
}

SITMOR::~SITMOR() = default;

ElencoMorosi SITMOR::calcola(const QStringList& voci, const QString& limite) {
    return elenca_morosi(voci, limite);
}
