/*
 * Tells its listeners before the base class opens the popup, so a refill made by a directly
 * connected slot is already in the list shown.
 */
#include "ListaRicaricata.h"

ListaRicaricata::ListaRicaricata(QWidget* padre) : QComboBox(padre) {
    setEditable(false);
}

void ListaRicaricata::showPopup() {
    emit apertura();
    QComboBox::showPopup();
}
