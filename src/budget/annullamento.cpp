/*
 * Undoes a definitive generation of the ordinary budget. Two checks and two questions come first
 * and write nothing. One atomic action then removes the matching entries from the ledger behind
 * h_sd and sets preventivo_definitivo back to 0 in the management record. The two changes stand or
 * fall together: ok becomes true only through concludi, and each step first asks VmxAzioneFallita
 * whether an earlier one failed.
 */
#include "annullamento.h"

#include <QStringList>

#include "archivi.h"
#include "azione.h"
#include "lettura.h"
#include "righe_preventivo.h"
#include "utente.h"

EsitoAnnullamentoGenerazione annulla_generazione() {
    if (!preventivo_registrato()) {
        beep();
        messaggio("Bilancio preventivo non registrato", 48, QString());
        return EsitoAnnullamentoGenerazione::Rifiutato;
    }
    Gestione g;
    if (!leggi_gestione(g, 1201)) return EsitoAnnullamentoGenerazione::Errore;
    if (g.preventivo_definitivo == 0) {
        beep();
        messaggio(
            "Il bilancio preventivo non è stato generato in maniera definitiva e non necessita di essere "
            "annullato",
            64, "Attenzione");
        return EsitoAnnullamentoGenerazione::Rifiutato;
    }
    if (messaggio("Eliminare il bilancio preventivo?", 292, "Attenzione") != 6)
        return EsitoAnnullamentoGenerazione::Annullato;
    if (messaggio("Riconfermare la cancellazione?", 292, "Attenzione") != 6)
        return EsitoAnnullamentoGenerazione::Annullato;

    const bool aperti = apri_tutti({&apri_sd, &apri_ges});
    bool ok = false;
    if (aperti) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Keys are gathered during the scan and deleted after it, so the scan does not walk
            // over entries that are being removed.
            QStringList chiavi;
            const std::int16_t fine =
                scorri_archivio(h_sd, 0, rec_sd, [&](const Scadenza& s, const QString& k) {
                    if (s.tipo == TIPO_RATA_PREVENTIVO) chiavi << k;
                });
            // A ledger not read to its end would leave instalments behind a cleared flag.
            if (fine != vmx::VMX_NON_TROVATO) {
                stato_archivi = fine;
                errore_archivi(5, 14, 1202);
            }
            for (const QString& k : chiavi) {
                if (vmx::VmxAzioneFallita()) break;
                VmxDelete(h_sd, k);
                errore_archivi(6, 14, 1203);
            }
            if (!vmx::VmxAzioneFallita()) {
                // Read afresh inside the action: g dates from before the two questions, and the
                // put below writes back the whole record, so an old copy could overwrite fields
                // changed since.
                VmxGetEsatto(h_ges, 0, QStringLiteral("1"), rec_ges);
                errore_archivi(5, 5, 1204);
            }
            if (!vmx::VmxAzioneFallita()) {
                rec_ges_w = rec_ges;
                rec_ges_w.preventivo_definitivo = 0;
                VmxPut(h_ges, QStringLiteral("1"), rec_ges_w, 2);
                errore_archivi(4, 5, 1205);
            }
            ok = azione.concludi();
        }
    }
    // apri_tutti calls both openers even when one fails, so both are closed on every path from
    // here.
    chiudi_ges();
    chiudi_sd();
    if (!ok) return EsitoAnnullamentoGenerazione::Errore;
    messaggio("Operazione effettuata", 64, QString());
    return EsitoAnnullamentoGenerazione::Effettuato;
}
