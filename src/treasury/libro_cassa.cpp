/*
 * Changes the carried cash balance and cancels cash movements, each in one atomic action that is
 * concluded only if every step before it succeeded. The balances live in the single record "1",
 * read again inside the action before it is rewritten.
 */
#include "libro_cassa.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "conti.h"
#include "controlli_ingresso.h"

EsitoTesoreria varia_saldo_cassa(double saldo_precedente) {
    if (!verifica_importo(saldo_precedente)) return EsitoTesoreria::ImportoNonValido;
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas);
    if (!cas.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    // The running balance written back is the one read now, never a buffer's leftover.
    if (VmxGetEsatto(h_cas, 0, QStringLiteral("1"), rec_cas) != vmx::VMX_OK) {
        errore_archivi(5, 17, 2347);
        return EsitoTesoreria::Fallito;
    }
    if (!saldi_in_scala(Valuta::da_double(rec_cas.saldo), Valuta::da_double(saldo_precedente),
                        nome_saldo_cassa()))
        return EsitoTesoreria::Fallito;
    // Only the carried balance changes. With a running balance of 40, moving the carried one from
    // 100 to 150 takes the shown balance from 140 to 190.
    rec_cas_w.saldo = rec_cas.saldo;
    rec_cas_w.saldo_precedente = importo_in_valuta(saldo_precedente);
    rec_cas_w.riserva_1 = 0;
    VmxPut(h_cas, QStringLiteral("1"), rec_cas_w, 0);
    errore_archivi(4, 17, 2347);
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}

EsitoTesoreria annulla_movimenti_cassa(const QStringList& chiavi) {
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas);
    ArchivioAperto mca(h_mca, apri_mca, chiudi_mca);
    if (!cas.ok() || !mca.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    // The first failure leaves the action unconcluded, so the movements already handled in this
    // loop are not cancelled either.
    for (const QString& chiave : chiavi)
        if (!storna_movimento_cassa(chiave, {8502, 8503, 8504})) return EsitoTesoreria::Fallito;
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}
