/*
 * Lists the debtors of all condominiums through the shared debtors window. The constructor sets up
 * the form before prepara searches it, calcola supplies the list, and dopo_elenco then reports the
 * condominiums that could not be read.
 */
#include "SITMOR2.h"

#include "finestre.h"
#include "ui_SITMOR2.h"
#include "utente.h"

REGISTRA_FINESTRA("h16", SITMOR2);

SITMOR2::SITMOR2(QWidget* padre) : FinestraMorosi(padre), ui(std::make_unique<Ui::SITMOR2>()) {
    ui->setupUi(this);
    prepara("Nominativo                     Condominio                                 Importo",
            voci_condomini_morosi());
}

SITMOR2::~SITMOR2() = default;

ElencoMorosi SITMOR2::calcola(const QStringList& voci, const QString& limite) {
    return elenca_morosi_generale(voci, limite);
}

// Silent when non_letti is empty; otherwise a single message names them all.
void SITMOR2::dopo_elenco(const ElencoMorosi& e) {
    // Listed as far as it could be read; the condominiums left out are named.
    if (e.non_letti.isEmpty()) return;
    beep();
    messaggio("Non è stato possibile leggere i dati dei condomìni: " + e.non_letti.join(", ") +
                  ". I loro morosi non sono compresi nell'elenco.",
              48, "Attenzione");
}
