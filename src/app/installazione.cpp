#include "installazione.h"

#include <QDir>

bool crea_installazione(const QString& cartella, QString* errore) {
    if (!QDir().mkpath(cartella)) {
        if (errore) *errore = "Impossibile creare la cartella " + cartella;
        return false;
    }
    return true;
}
