/*
 * Lists the open entries of one person that may be cancelled, and deletes an entry by its key. The
 * key passed into each line is what elimina_scadenza() takes back. Each function opens and closes
 * the archives it uses.
 */
#include "annullamento_scadenze.h"

#include "azione.h"
#include "scadenzario.h"
#include "utente.h"

QStringList righe_annullamento(const QString& persona) {
    QStringList righe;
    if (persona.isEmpty()) return righe;
    apri_sd();
    apri_edi();
    UnitaLette unita;
    scorri_persona(h_sd, persona, [&](const Scadenza& s, const QString& chiave) {
        const bool credito_manuale = s.tipo == TIPO_SCADENZA_MANUALE ||
                                     s.tipo == TIPO_SALDO_PREC_PROPRIETARIO ||
                                     s.tipo == TIPO_SALDO_PREC_INQUILINO;
        const bool riga_dare = s.dare != 0, riga_avere = s.avere != 0 && credito_manuale;
        // An entry with both amounts gives two lines with one key: kind 7 with debit 100 and
        // credit 30 yields 100 and -30, and deleting by either removes the whole entry. The bound
        // of 9 also leaves out absorbed credits, which are kinds 17 and 18.
        if (s.tipo < 9 && s.saldata == 0 && (riga_dare || riga_avere)) {
            const TestaUnita* u = unita_della_riga(unita, s.unita);
            if (riga_dare) righe << riga_elenco_scadenze(s, u, Valuta::da_double(s.dare), chiave);
            if (riga_avere) righe << riga_elenco_scadenze(s, u, -Valuta::da_double(s.avere), chiave);
        }
        return true;
    });
    chiudi_edi();
    chiudi_sd();
    return righe;
}

bool elimina_scadenza(const QString& chiave) {
    apri_sd();
    if (stato_archivi != vmx::VMX_OK) return false;
    bool eliminata = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            Scadenza s;
            if (VmxGetEsatto(h_sd, 0, chiave, s) == vmx::VMX_OK) {
                VmxDelete(h_sd, chiave);
                errore_archivi(6, 14, 8301);
                eliminata = stato_archivi == vmx::VMX_OK && azione.concludi();
            } else if (stato_archivi == vmx::VMX_NON_TROVATO) {
                // An entry already gone is the result the caller wanted, so it counts as success
                // with nothing to conclude.
                eliminata = true;
            } else {
                errore_archivi(5, 14, 8301);
            }
        }
    }
    chiudi_sd();
    return eliminata;
}
