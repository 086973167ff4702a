/*
 * Registers, checks and cancels takeovers on a unit, and moves the outgoing person's open
 * instalments to the incoming one. Registration writes only the unit and returns the outgoing
 * person's code, which rate_da_cedere then uses to find the instalments and cedi_rate to hand over
 * the chosen ones. Both apply the same test, rata_cedibile, so what is offered and what is changed
 * follow one rule. The writes go through the shared records rec_edi and rec_sd and their write
 * copies, inside an atomic action.
 */
#include "subentri.h"

#include "archivi.h"
#include "azione.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "formato.h"
#include "unita.h"
#include "utente.h"

std::int16_t ruolo_uscente(LatoSubentro lato) {
    return lato == LatoSubentro::Proprietario ? RUOLO_PROPRIETARIO : RUOLO_INQUILINO;
}

std::int16_t ruolo_entrante(LatoSubentro lato) {
    return lato == LatoSubentro::Proprietario ? RUOLO_NUOVO_PROPRIETARIO : RUOLO_NUOVO_INQUILINO;
}

// Registering a takeover leaves proprietario and inquilino as they were, so the outgoing person
// can still be read here afterwards.
QString persona_uscente(LatoSubentro lato, const Unita& u) {
    return lato == LatoSubentro::Proprietario ? u.proprietario : u.inquilino;
}

// Dates compare as "yyyymmdd" texts: with a takeover on 20240315 an instalment of 20240315
// qualifies and one of 20240314 does not. Once handed over, an entry fails this test because its
// role has changed.
bool rata_cedibile(LatoSubentro lato, const Scadenza& s, const QString& chiave_unita, const QString& uscente,
                   const QString& data_subentro) {
    return s.tipo == TIPO_RATA_PREVENTIVO && s.saldata == 0 && s.unita == chiave_unita &&
           s.persona == uscente && s.ruolo == ruolo_uscente(lato) && s.data >= data_subentro;
}

namespace {

// Reads the unit into rec_edi; reports a failure (operation 5) and gives false.
bool leggi_unita(const QString& chiave_unita) {
    if (VmxGetEsatto(h_edi, 0, chiave_unita, rec_edi) == 0) return true;
    errore_archivi(5, 8, 789);
    return false;
}

// Shared by registration (flag 1) and cancellation (flag 0 with empty date and code). The result
// is true only when the action has been concluded; a unit that cannot be read leaves it false.
bool scrivi_campi_subentro(LatoSubentro lato, const QString& chiave_unita, std::int16_t flag,
                           const QString& data, const QString& codice, QString* uscente) {
    bool fatto = false;
    apri_edi();
    {
        // The inner block ends the action's life before "edi" is closed.
        AzioneAtomica azione;
        if (azione.iniziata() && leggi_unita(chiave_unita)) {
            // Taken from the record just read inside the action, so it is the person in the very
            // record being rewritten.
            if (uscente) *uscente = persona_uscente(lato, rec_edi);
            copia_rec_edi();
            if (lato == LatoSubentro::Proprietario) {
                rec_edi_w.subentro_proprietario = flag;
                rec_edi_w.data_subentro_proprietario = data;
                rec_edi_w.nuovo_proprietario = codice;
            } else {
                rec_edi_w.subentro_inquilino = flag;
                rec_edi_w.data_subentro_inquilino = data;
                rec_edi_w.nuovo_inquilino = codice;
            }
            VmxPut(h_edi, chiave_unita, rec_edi_w, 2);
            errore_archivi(4, 8, 788);
            fatto = azione.concludi();
        }
    }
    chiudi_edi();
    return fatto;
}

} // namespace

namespace {
// An empty code is refused without opening the file. The status is cleared before returning, so a
// missing person does not look like a file error to the steps that follow.
bool persona_registrata(const QString& codice) {
    if (codice.isEmpty()) return false;
    apri_pp();
    Persona p;
    const bool trovata = stato_archivi == 0 && VmxGetEsatto(h_pp, 0, codice, p) == 0;
    stato_archivi = 0;
    chiudi_pp();
    return trovata;
}
} // namespace

std::optional<CampoSubentro> verifica_subentro(LatoSubentro lato, const QString& chiave_unita,
                                               const QString& nuovo, const QString& data_subentro) {
    auto rifiuta = [](CampoSubentro campo, const QString& testo) {
        beep();
        messaggio(testo, 48, "Errore");
        return std::optional<CampoSubentro>(campo);
    };
    if (chiave_unita.isEmpty()) return rifiuta(CampoSubentro::Unita, "Non è stata inserita l'unità");
    if (!persona_registrata(nuovo))
        return rifiuta(CampoSubentro::Persona, "Non è stato inserito il nominativo");
    // The stored form is checked first, so only a valid date is converted for the check against
    // the management period.
    if (!data_memorizzata_valida(data_subentro) || !data_in_gestione(aaaammgg_in_data(data_subentro)))
        return CampoSubentro::Data;
    Unita u;
    // Reads into a local unit. One that cannot be read passes this check and is stopped later by
    // the read in scrivi_campi_subentro.
    if (lato == LatoSubentro::Inquilino && ::leggi_unita(chiave_unita, u) && u.inquilino.isEmpty())
        return rifiuta(CampoSubentro::Unita, "Non esiste un inquilino al quale subentrare");
    return std::nullopt;
}

EsitoSubentro registra_subentro(LatoSubentro lato, const QString& chiave_unita, const QString& nuovo,
                                const QString& data_subentro, QString& uscente) {
    uscente.clear();
    // A returned field means refusal; an empty optional lets the registration go on.
    if (verifica_subentro(lato, chiave_unita, nuovo, data_subentro)) return EsitoSubentro::Rifiutato;
    QString letto;
    const bool fatto = scrivi_campi_subentro(lato, chiave_unita, 1, data_subentro, nuovo, &letto);
    // The caller's uscente stays empty unless the takeover was really written.
    if (fatto) uscente = letto;
    return fatto ? EsitoSubentro::Registrato : EsitoSubentro::NonScritto;
}

bool cancella_subentro(LatoSubentro lato, const QString& chiave_unita) {
    return scrivi_campi_subentro(lato, chiave_unita, 0, QString(), QString(), nullptr);
}

std::vector<RataOfferta> rate_da_cedere(LatoSubentro lato, const QString& chiave_unita,
                                        const QString& uscente, const QString& data_subentro) {
    std::vector<RataOfferta> rate;
    // Without an outgoing person there is nothing to offer, and an empty code would otherwise
    // match entries that name nobody.
    if (uscente.isEmpty()) return rate;
    apri_sd();
    // The unit's entries from the takeover date on, through the unit-and-date
    // index: the same rows, in the same date order, as a scan of the whole ledger.
    QString ik, pk;
    Scadenza s;
    // Starting from unit key plus date skips the earlier entries; the loop ends at the first key
    // of another unit.
    std::int16_t st = VmxGet(h_sd, 5, 0, chiave_unita + data_subentro, ik, pk, s);
    while (st == 0 && ik.startsWith(chiave_unita)) {
        if (rata_cedibile(lato, s, chiave_unita, uscente, data_subentro)) rate.push_back({pk, s});
        st = VmxGet(h_sd, 5, 2, QString(), ik, pk, s);
    }
    stato_archivi = 0;
    chiudi_sd();
    return rate;
}

QString riga_rata(const RataOfferta& r) {
    const QString importo = formatta(r.rata.dare, flag_euro == VALUTA_EURO ? QStringLiteral("####,##0.00")
                                                                           : QStringLiteral("###,###,###"));
    // With a 10-character date and an amount that fits its column, the key follows 27 characters
    // (10 + 12 + 5).
    return aaaammgg_in_data(r.rata.data) + allinea_destra(importo, 12) + QString(5, ' ') + r.chiave;
}

EsitoCessione cedi_rate(LatoSubentro lato, const QString& chiave_unita, const QString& uscente,
                        const QString& data_subentro, const QString& nuovo, const QStringList& chiavi) {
    EsitoCessione esito;
    // Choosing no instalment counts as success, and "sd" is not opened.
    if (chiavi.isEmpty()) {
        esito.registrato = true;
        return esito;
    }
    if (!persona_registrata(nuovo)) {
        beep();
        messaggio("Il nominativo inserito non risulta registrato", 48, "Errore");
        return esito;
    }
    apri_sd();
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            for (const QString& chiave : chiavi) {
                // An entry that is gone or no longer qualifies is noted in cambiate and the loop
                // goes on. The status is cleared so that this miss does not trip the write check
                // below.
                if (VmxGetEsatto(h_sd, 0, chiave, rec_sd) != 0 ||
                    !rata_cedibile(lato, rec_sd, chiave_unita, uscente, data_subentro)) {
                    stato_archivi = 0;
                    esito.cambiate << chiave;
                    continue;
                }
                copia_rec_sd();
                rec_sd_w.persona = nuovo;
                // persona_data joins the person's code and the date, so it has to change together
                // with persona or the two would disagree.
                rec_sd_w.persona_data = nuovo + rec_sd_w.data;
                rec_sd_w.ruolo = ruolo_entrante(lato);
                VmxPut(h_sd, chiave, rec_sd_w, 2);
                errore_archivi(4, 14, 1149);
                // A failed write stops the loop, leaving the remaining entries untried.
                if (stato_archivi != 0) break;
                ++esito.cedute;
            }
            esito.registrato = azione.concludi();
            // Entries were counted while the action was still open; if it does not conclude, none
            // of them was handed over.
            if (!esito.registrato) esito.cedute = 0;
        }
    }
    chiudi_sd();
    return esito;
}
