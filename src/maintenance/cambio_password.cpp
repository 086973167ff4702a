#include "cambio_password.h"

#include "password.h"

bool password_attuale_accettata(const QString& digitata, const QString& memorizzata) {
    if (memorizzata.isEmpty()) return true;
    if (digitata.isEmpty()) return false;
    return verifica_password(digitata, memorizzata);
}

bool salva_password(const QString& nuova) {
    const QString memorizzata = codifica_password(nuova);
    // A password that could not be hashed is not stored as none.
    if (memorizzata.isEmpty() && !nuova.trimmed().isEmpty()) return false;
    return scrivi_password_condominio(memorizzata);
}
