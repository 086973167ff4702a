/*
 * Turns the text of an editable list into the code standing at the same position of a parallel
 * list.
 */
#include "campi_accredito.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

#include "finestra_struttura.h"

std::optional<QString> codice_in_elenco(const QComboBox* lista, const QComboBox* codici) {
    if (lista->currentText().isEmpty()) return QString();
    const int i = voce_scelta(lista);
    if (i < 0 || i >= codici->count()) return std::nullopt;
    return codici->itemText(i);
}
