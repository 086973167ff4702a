#include "azione.h"

#include <QString>

#include "archivi.h"
#include "utente.h"
#include "vmx.h"

AzioneAtomica::AzioneAtomica() {
    const bool esterna = !vmx::VmxInAzione();
    // Reports left by an action that ended elsewhere are shown before the data is held again.
    if (esterna && errori_archivi_sospesi()) mostra_errori_archivi_sospesi();
    const std::int16_t stato = vmx::VmxInizioAzione();
    if (stato == vmx::VMX_OK) {
        iniziata_ = aperta_ = true;
        return;
    }
    stato_archivi = stato;
    if (!esterna) {
        // Inside another action: that one is cancelled and reports at its end.
        errore_archivi(4, 0, 0);
        return;
    }
    // Which database was held, and by whom, where the library knows: the report names them.
    if (stato == vmx::VMX_OCCUPATO && vmx::VmxUltimoOccupato().database.empty())
        messaggio("Gli archivi sono in uso da un'altra postazione: l'operazione non è stata eseguita e "
                  "nessun dato è stato registrato. Riprovare tra qualche istante.",
                  48, QString());
    else
        errore_archivi(4, 0, 0);
}

AzioneAtomica::~AzioneAtomica() {
    if (!aperta_) return;
    aperta_ = false;
    vmx::VmxAnnullaAzione();
    vmx::VmxFineAzione();
    // A rollback on an early return is the handler's choice: only reports already made are shown,
    // and a write that failed, which undid the action whether the handler looked or not.
    if (!vmx::VmxInAzione()) mostra_errori_archivi_sospesi();
}

bool AzioneAtomica::concludi() {
    if (!aperta_) return esito_;
    aperta_ = false;
    const bool fallita = vmx::VmxAzioneFallita();
    const std::int16_t stato = vmx::VmxFineAzione();
    esito_ = stato == vmx::VMX_OK && !fallita;
    if (!vmx::VmxInAzione()) fine_esterna(stato);
    return esito_;
}

void AzioneAtomica::fine_esterna(std::int16_t stato) {
    if (errori_archivi_sospesi()) {
        mostra_errori_archivi_sospesi();
    } else if (stato != vmx::VMX_OK) {
        // The commit itself failed, or a write failed that nobody reported:
        // nothing of the action remains, and the user must know.
        stato_archivi = stato;
        errore_archivi(4, 0, 0);
    }
}
