/*
 * Keeps the archive of extraordinary budgets: listing, reading, checking of lines, registration
 * and deletion. Names pass through nome_bilancio_straordinario before they serve as keys, so the
 * same text finds the same record everywhere. Registration and deletion read the record once to
 * answer the user, then again inside an AzioneAtomica, because another workstation may have
 * generated the budget in between. A definitive budget cannot be registered over, and deleting it
 * takes its instalments along in the same action.
 */
#include "bilanci_straordinari.h"

#include "archivi.h"
#include "azione.h"
#include "controlli_ingresso.h"
#include "lettura.h"
#include "utente.h"

QString nome_bilancio_straordinario(const QString& testo) {
    // Trimmed twice, since the cut can fall just after a blank: 28 characters, a blank and another
    // word are cut to 29 ending in that blank, and the key becomes the 28 characters.
    return testo.trimmed().left(LUNGHEZZA_NOME_STRAORDINARIO).trimmed();
}

QStringList nomi_bilanci_straordinari() {
    QStringList nomi;
    apri_bs();
    // A failed opening gives the same empty list as an archive without budgets.
    if (stato_archivi != 0) return nomi;
    scorri_archivio(h_bs, 1, rec_bs, [&](const BilancioStraordinario& b, const QString&) { nomi << b.nome; });
    chiudi_bs();
    stato_archivi = 0;
    return nomi;
}

std::optional<BilancioStraordinario> leggi_bilancio_straordinario(const QString& nome) {
    const QString n = nome_bilancio_straordinario(nome);
    if (n.isEmpty()) return std::nullopt;
    apri_bs();
    if (stato_archivi != 0) return std::nullopt;
    // Read into a local record, so the shared rec_bs is not changed by a lookup.
    BilancioStraordinario b;
    const bool trovato = VmxGetEsatto(h_bs, 0, n, b) == vmx::VMX_OK;
    chiudi_bs();
    // A name not found is told by the empty result alone, not by a status left for the next
    // operation.
    stato_archivi = 0;
    if (!trovato) return std::nullopt;
    return b;
}

std::vector<RigaPreventivo> righe_bilancio_straordinario(const BilancioStraordinario& b) {
    std::vector<RigaPreventivo> righe;
    for (std::size_t j = 0; j < POSTI_BILANCIO_STRAORDINARIO; ++j) {
        // A zero amount marks an unused place. Used places need not be adjacent: with amounts in 0
        // and 2 only, the result has two lines.
        if (b.importi[j] == 0) continue;
        RigaPreventivo r;
        r.voce = b.voci[j];
        r.importo = b.importi[j];
        r.edificio = b.edifici[j];
        righe.push_back(r);
    }
    return righe;
}

std::optional<RifiutoLinea> verifica_linea_straordinaria(const NuovaLinea& n, int righe) {
    // `righe` counts the lines already present: with 19 a twentieth is still accepted, with 20 the
    // new one is refused.
    if (righe >= MASSIMO_RIGHE_STRAORDINARIO) return troppe_righe(MASSIMO_RIGHE_STRAORDINARIO);
    // An extraordinary line has no description of its own: the rest is the ordinary line's check.
    NuovaLinea m = n;
    // The item stands in for the description. When the item itself is empty a dash does, so that
    // the refusal concerns the missing item and not a description the window does not have.
    m.descrizione = n.voce.isEmpty() ? QStringLiteral("-") : n.voce;
    return verifica_linea(m, righe);
}

std::optional<std::vector<LineaPreventivo>> richiama_bilancio_straordinario(const QString& nome) {
    const auto b = leggi_bilancio_straordinario(nome);
    if (!b) return std::nullopt;
    // Amounts as stored: a budget has no currency of its own to convert from.
    return linee_da_righe(righe_bilancio_straordinario(*b), false);
}

namespace bilanci_straordinari_cpp {
void messaggio_straordinario_definitivo() {
    beep();
    messaggio("Il bilancio straordinario inserito è stato generato in modo definitivo e non può essere modificato",
              48, "Errore");
}
} // namespace bilanci_straordinari_cpp

using namespace bilanci_straordinari_cpp;

EsitoRegistroStraordinario registra_bilancio_straordinario(const QString& testo,
                                                           const std::vector<LineaPreventivo>& linee) {
    // Nothing to save: no message is shown, and the outcome alone tells it.
    if (linee.empty()) return EsitoRegistroStraordinario::Vuoto;
    const QString nome = nome_bilancio_straordinario(testo);
    if (nome.isEmpty()) {
        messaggio("Non è stata inserita la descrizione", 48, "Errore");
        return EsitoRegistroStraordinario::SenzaNome;
    }
    if (!verifica_testo(nome)) return EsitoRegistroStraordinario::Rifiutato;
    // More than 20 lines would otherwise be cut to 20 without a word.
    if (!verifica_linee(linee, MASSIMO_RIGHE_STRAORDINARIO)) return EsitoRegistroStraordinario::Rifiutato;
    const auto presente = leggi_bilancio_straordinario(nome);
    // A first check that spares the work below; the one that counts is repeated inside the action.
    if (presente && presente->definitivo == 1) {
        messaggio_straordinario_definitivo();
        return EsitoRegistroStraordinario::Definitivo;
    }
    // Every field set here: nothing of an earlier record written through the buffer comes along.
    BilancioStraordinario b;
    b.nome = nome;
    // Places beyond the last line keep their default values, so a shorter list leaves no old lines
    // in a record it replaces.
    for (std::size_t j = 0; j < linee.size() && j < std::size_t(MASSIMO_RIGHE_STRAORDINARIO); ++j) {
        b.voci[j] = linee[j].voce;
        b.importi[j] = linee[j].importo.in_double();
        b.edifici[j] = linee[j].edificio;
    }
    apri_bs();
    if (stato_archivi != 0) return EsitoRegistroStraordinario::Errore;
    bool ok = false;
    bool generato_altrove = false;
    {
        // The inner block ends the life of the action before the archive is closed.
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Read again under the write lock: another workstation may have generated it meanwhile.
            BilancioStraordinario ora;
            generato_altrove = VmxGetEsatto(h_bs, 0, nome, ora) == vmx::VMX_OK && ora.definitivo == 1;
            if (!generato_altrove) {
                rec_bs_w = b;
                VmxPut(h_bs, nome, rec_bs_w, 0);
                errore_archivi(4, 13, 2128);
            }
            // Success is what the conclusion of the action reports, not the mere fact that the
            // write was called.
            ok = azione.concludi();
        }
    }
    chiudi_bs();
    stato_archivi = 0;
    // Shown only here, after the action is over and the archive closed, so that other workstations
    // do not wait on an open message box.
    if (generato_altrove) {
        messaggio_straordinario_definitivo();
        return EsitoRegistroStraordinario::Definitivo;
    }
    return ok ? EsitoRegistroStraordinario::Registrato : EsitoRegistroStraordinario::Errore;
}

EsitoAnnullamentoStraordinario annulla_bilancio_straordinario(const QString& testo) {
    const QString nome = nome_bilancio_straordinario(testo);
    if (nome.isEmpty()) return EsitoAnnullamentoStraordinario::Mancante;
    const auto b = leggi_bilancio_straordinario(nome);
    if (!b) return EsitoAnnullamentoStraordinario::Mancante;
    // Serves only to choose the question; what is deleted depends on the flag read again later.
    const bool definitivo = b->definitivo == 1;
    const QString domanda =
        definitivo ? QStringLiteral("Il bilancio straordinario è stato generato in modo definitivo. Verranno "
                                    "cancellate anche tutte le scadenze generate. Confermare l'operazione.")
                   : QStringLiteral("Cancellare il bilancio straordinario?");
    // Any answer but 6 leaves everything untouched; no archive is held open while the question
    // waits.
    if (messaggio(domanda, 292, "Attenzione") != 6) return EsitoAnnullamentoStraordinario::Annullato;

    apri_bs();
    if (stato_archivi != 0) return EsitoAnnullamentoStraordinario::Errore;
    apri_sd();
    if (stato_archivi != 0) {
        // The first archive is already open here and has to be closed before leaving.
        chiudi_bs();
        return EsitoAnnullamentoStraordinario::Errore;
    }
    bool ok = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // The flag as it stands now: a generation elsewhere since the question wrote instalments too.
            BilancioStraordinario ora;
            // The budget may have been deleted elsewhere during the question; then neither it nor
            // any instalment is touched here.
            const bool presente = VmxGetEsatto(h_bs, 0, nome, ora) == vmx::VMX_OK;
            if (presente) {
                VmxDelete(h_bs, nome);
                errore_archivi(6, 13, 2201);
            }
            // Instalments are looked for only if the record itself went without a failure.
            if (presente && ora.definitivo == 1 && !vmx::VmxAzioneFallita()) {
                // One scan, then the deletions: the scan's cursor is not disturbed.
                std::vector<QString> chiavi;
                Scadenza s;
                const std::int16_t st = scorri_archivio(h_sd, 0, s, [&](const Scadenza& x, const QString& k) {
                    // Both conditions are needed: the archive of due dates is scanned whole, and
                    // it is the kind together with the budget's name that singles out these
                    // instalments.
                    if (x.tipo == TIPO_RATA_STRAORDINARIO && x.bilancio == nome) chiavi.push_back(k);
                });
                // "Not found" is the normal end of the scan; another status is passed on as a
                // reading error.
                if (st != vmx::VMX_NON_TROVATO) {
                    stato_archivi = st;
                    errore_archivi(5, 14, 2202);
                }
                for (const QString& k : chiavi) {
                    // After a failure the remaining deletions would be pointless, as the action
                    // can no longer succeed.
                    if (vmx::VmxAzioneFallita()) break;
                    VmxDelete(h_sd, k);
                    errore_archivi(6, 14, 2203);
                }
            }
            // Budget and instalments are concluded together, so a failure does not leave
            // instalments without their budget.
            ok = azione.concludi();
        }
    }
    chiudi_sd();
    chiudi_bs();
    return ok ? EsitoAnnullamentoStraordinario::Eliminato : EsitoAnnullamentoStraordinario::Errore;
}
