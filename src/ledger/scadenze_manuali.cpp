/*
 * Offers the persons of a unit to whom a due, a credit or a previous balance can be put down, then
 * checks the typed data and writes it to the ledger as one entry. Rows 0 to 3 tie the two steps
 * together: the look-up fills them, and the entry's role is read back from the chosen row.
 * Registration runs its checks first, composes the entry in the shared rec_sd_w and inserts it
 * last. File outcomes travel through return values and the shared stato_archivi.
 */
#include "scadenze_manuali.h"

#include "azione.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "scadenzario.h"
#include "utente.h"

namespace scadenze_manuali_cpp {

void errore(const QString& testo) {
    beep();
    messaggio(testo, 48, "Errore");
}

// A person's name by code in the open "pp"; empty (and the message) when she is gone.
bool cerca_persona(const QString& codice, QString& nome) {
    Persona p;
    if (VmxGetEsatto(h_pp, 0, codice, p) == vmx::VMX_OK) {
        nome = p.nominativo;
        return true;
    }
    // Puts the shared status back to OK, so one missing person does not look like a file failure
    // to later code.
    stato_archivi = vmx::VMX_OK;
    errore("Il nominativo non risulta più registrato");
    return false;
}

} // namespace scadenze_manuali_cpp

using namespace scadenze_manuali_cpp;

PersoneOfferte persone_offerte(const QString& chiave_unita, GenereScadenza genere) {
    PersoneOfferte o;
    apri_edi();
    apri_pp();
    Unita u;
    if (VmxGetEsatto(h_edi, 0, chiave_unita, u) == vmx::VMX_OK) {
        stato_archivi = vmx::VMX_OK;
        // Name and code are set together, so a row has both or neither. An empty code is skipped
        // without a message; only a code that is not found gives one.
        const auto offri = [&](int riga, const QString& codice) {
            if (codice.isEmpty()) return;
            QString nome;
            if (!cerca_persona(codice, nome)) return;
            o.nomi[size_t(riga)] = nome;
            o.codici[size_t(riga)] = codice;
        };
        if (genere == GenereScadenza::SaldoPrecedente) {
            offri(0, u.proprietario);
            offri(1, u.inquilino);
        } else {
            // The order of the look-ups, which only orders their messages.
            const bool sub_p = u.subentro_proprietario == 1, sub_i = u.subentro_inquilino == 1;
            // With a takeover of the owner alone, the tenant goes to row 1, the new owner to row 0
            // and the old owner to row 2; row 3 stays empty.
            if (!sub_p) offri(0, u.proprietario);
            if (!sub_i) offri(1, u.inquilino);
            if (sub_p) offri(0, u.nuovo_proprietario);
            if (sub_i) offri(1, u.nuovo_inquilino);
            if (sub_p) offri(2, u.proprietario);
            if (sub_i) offri(3, u.inquilino);
        }
    }
    chiudi_pp();
    chiudi_edi();
    return o;
}

Scadenza componi_scadenza_manuale(const DatiScadenzaManuale& d) {
    Scadenza s;
    s.data = data_in_aaaammgg(d.data);
    s.persona = d.persona;
    // Needs s.data already converted: 05/03/2024 gives the person's code followed by 20240305, so
    // one person's entries sort by date.
    s.persona_data = s.persona + s.data;
    s.unita = d.unita;
    s.unita_data = s.unita + s.data;
    s.descrizione = d.descrizione;
    // Odd rows are tenants, current or outgoing: row 3 of a manual due gets RUOLO_INQUILINO just
    // as row 1 does.
    const bool inquilino = d.riga == 1 || d.riga == 3;
    if (d.genere == GenereScadenza::SaldoPrecedente)
        s.tipo = inquilino ? TIPO_SALDO_PREC_INQUILINO : TIPO_SALDO_PREC_PROPRIETARIO;
    else
        s.tipo = TIPO_SCADENZA_MANUALE;
    s.ruolo = inquilino ? RUOLO_INQUILINO : RUOLO_PROPRIETARIO;
    // The sign picks the side and neither side is ever negative: -50 gives dare 0 and avere 50.
    s.dare = d.importo > 0 ? d.importo : 0;
    s.avere = d.importo < 0 ? -d.importo : 0;
    s.data_riferimento = s.data;
    return s;
}

bool saldo_precedente_registrato(const QString& chiave_unita, std::int16_t tipo) {
    QString ci, cp;
    Scadenza s;
    VmxGet(h_sd, 4, 0, chiave_unita, ci, cp, s);
    // The unit's entries are adjacent in this index, so the first entry of another unit ends the
    // search.
    while (stato_archivi == vmx::VMX_OK && s.unita == chiave_unita) {
        if (s.tipo == tipo) return true;
        VmxGet(h_sd, 4, 2, QString(), ci, cp, s);
    }
    return false;
}

EsitoScadenzaManuale registra_scadenza_manuale(const DatiScadenzaManuale& d, QString* chiave) {
    // The checked copy, not d.data, goes into the entry, so both work on the same text.
    QString data = d.data;
    if (!data_valida(data) || !data_in_gestione(data)) return EsitoScadenzaManuale::Data;
    if (!importo_ammesso(d.importo)) {
        errore(IMPORTO_NON_VALIDO);
        return EsitoScadenzaManuale::Importo;
    }
    if (importo_nullo(d.importo)) {
        errore("Non è stato inserito l'importo");
        return EsitoScadenzaManuale::Importo;
    }
    if (d.descrizione.isEmpty()) {
        errore("Non è stata inserita la descrizione");
        return EsitoScadenzaManuale::Descrizione;
    }
    if (!verifica_testo(d.descrizione)) return EsitoScadenzaManuale::Descrizione;
    // The unit and the person must still be registered: an entry naming
    // neither would be invisible to every report.
    apri_edi();
    Unita u;
    const bool unita_presente = VmxGetEsatto(h_edi, 0, d.unita, u) == vmx::VMX_OK;
    // Closed before the outcome is tested, so the file is not held open while a message is shown.
    chiudi_edi();
    if (!unita_presente) {
        errore("Non è stato inserito l'immobile");
        return EsitoScadenzaManuale::Unita;
    }
    apri_pp();
    Persona p;
    const bool persona_presente = VmxGetEsatto(h_pp, 0, d.persona, p) == vmx::VMX_OK;
    chiudi_pp();
    if (!persona_presente) {
        errore("Il nominativo non risulta più registrato");
        return EsitoScadenzaManuale::Persona;
    }

    DatiScadenzaManuale dati = d;
    dati.data = data;
    rec_sd_w = componi_scadenza_manuale(dati);

    apri_sd();
    if (stato_archivi != vmx::VMX_OK) return EsitoScadenzaManuale::Fallita;
    if (d.genere == GenereScadenza::SaldoPrecedente) {
        // Matched by kind, so an owner's balance raises no question when the tenant's is
        // registered.
        const bool presente = saldo_precedente_registrato(d.unita, rec_sd_w.tipo);
        if (presente) {
            // Asked with the file open but no read in progress: the seam releases reads first.
            beep();
            if (messaggio("Risulta già registrato il saldo della precedente gestione. Registrare lo stesso?",
                          292, "Attenzione") != 6) {
                chiudi_sd();
                return EsitoScadenzaManuale::NonConfermata;
            }
        }
    }

    // Stays empty if any step below fails, which is the one sign of failure tested after the file
    // is closed.
    QString k;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            const QString numero = prossimo_numero("sd", 8109);
            if (!numero.isEmpty()) k = inserisci_con_riprova(h_sd, 14, numero, rec_sd_w, "sd", 8120);
            // A key whose action did not conclude is dropped, so the caller never receives it.
            if (!k.isEmpty() && !azione.concludi()) k.clear();
        }
    }
    chiudi_sd();
    if (k.isEmpty()) return EsitoScadenzaManuale::Fallita;
    if (chiave) *chiave = k;
    return EsitoScadenzaManuale::Registrata;
}
