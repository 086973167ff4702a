#include "elenco_scadenze.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include "archivi.h"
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
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cut where the list ends, not shortened with an ellipsis over the last column.
    lista->setTextElideMode(Qt::ElideNone);
    // One character more for the margins the lines are drawn within.
    lista->setFixedWidth(lista->fontMetrics().horizontalAdvance(QString(caratteri + 1, QLatin1Char('0'))) +
                         2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width());
}
