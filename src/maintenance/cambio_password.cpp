#include "cambio_password.h"

#include "archivi.h"
#include "azione.h"
#include "password.h"

bool password_attuale_accettata(const QString& digitata, const QString& memorizzata) {
    if (memorizzata.isEmpty()) return true;
    if (digitata.isEmpty()) return false;
    return verifica_password(digitata, memorizzata);
}

bool salva_password(const QString& nuova) {
    const QString memorizzata = codifica_password(nuova);
    bool fatto = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            QString ik, pk;
            VmxGet(h_condo, 0, 1, codice_condominio, ik, pk, rec_condo);
            errore_archivi(5, 3, 1309);
            if (stato_archivi == 0) {
                rec_condo.password = memorizzata;
                copia_rec_condo();
                VmxPut(h_condo, codice_condominio, rec_condo_w, 2);
                errore_archivi(4, 3, 772);
                fatto = stato_archivi == 0 && azione.concludi();
            }
        }
    }
    // The working record is the slot as stored, whatever happened.
    QString ik, pk;
    VmxGet(h_condo, 0, 1, codice_condominio, ik, pk, rec_condo);
    return fatto;
}
