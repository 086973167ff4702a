#include "elenco_scadenze.h"

#include <QLabel>
#include <QListWidget>

#include "archivi.h"
#include "misure_finestra.h"
#include "scadenzario.h"

namespace {
// Date, description, amount and location of a line, each with its blank.
constexpr int COLONNE = 84;
// The registry takes building names of at most 15 characters.
constexpr int NOME_EDIFICIO = 15;
} // namespace

void prepara_elenco_scadenze(QLabel* intestazione, QListWidget* lista) {
    intestazione->setText(intestazione_elenco_scadenze());
    const int caratteri = COLONNE + (rec_condo.supercondominio == 1 ? NOME_EDIFICIO : 0);
    // One character more for the margins the lines are drawn within.
    mostra_righe_senza_chiave(lista, caratteri + 1);
}
