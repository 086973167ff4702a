/*
 * Fills the shared StatoModulo with the records a slip needs and prints its template copy by copy.
 * The slip of a due starts from its key and reads person and unit from it, while a manual receipt
 * takes amount and description from its caller and reads only the person. Both end in
 * stampa_copie. registra_incassi_con_ricevute joins the two halves: it registers a due first and
 * prints only if that succeeded, so no receipt exists for an unpaid due.
 */
#include "bollettini_incasso.h"

#include <algorithm>

#include "VSPrinter.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "moduli.h"
#include "ricevute.h"
#include "stampanti.h"
#include "utente.h"

namespace bollettini_incasso_cpp {

// Reads a record the slip needs; one that cannot be read is reported and
// left blank. True when it was read.
template <class R> bool leggi_o_vuoto(vmx::Handle h, const QString& chiave, R& rec, std::int16_t archivio) {
    rec = R{};
    if (VmxGetEsatto(h, 0, chiave, rec) == vmx::VMX_OK) return true;
    // Cleared again, so that nothing a failed read may have put in the record reaches the slip.
    rec = R{};
    // A failure that left the shared status at OK is turned into "not found", so that the report
    // below has an error to show.
    if (stato_archivi == vmx::VMX_OK) stato_archivi = vmx::VMX_NON_TROVATO;
    errore_archivi(5, archivio, archivio == 7 ? 7801 : 7802);
    return false;
}

// Every copy of one slip, each followed by a new page, as one document: the
// income slips have no pause between copies.
void stampa_copie(StatoModulo& s, const RoutineCampi& routine) {
    // Text that is no number gives 0 and a negative is raised to 0: "3 " prints three copies, ""
    // or "-2" none.
    const int copie = std::max(0, s.copie.trimmed().toInt());
    for (int c = 0; c < copie; ++c) {
        // Opened by the first copy only; the later ones find the document open and add their pages
        // to it.
        if (!s.stampa().documento_aperto()) s.stampa().inizia_documento();
        // The cap keeps a template that declares more rows than RIGHE_MODULO within that limit.
        for (int r = 1; r <= std::min<int>(s.modulo.righe, RIGHE_MODULO); ++r)
            componi_riga_modulo(s, r, routine);
        s.stampa().nuova_pagina();
    }
    s.fine_documento();
}

} // namespace bollettini_incasso_cpp

bool modulo_incasso_valido(const QString& nome) {
    if (nome.isEmpty()) {
        beep();
        messaggio(QStringLiteral("Non è stato inserito il modulo di stampa"), 48, QString());
        return false;
    }
    // Read only to learn whether the name is registered; its content is dropped on return.
    Modulo m;
    if (!leggi_modulo(nome, m)) {
        beep();
        messaggio(QStringLiteral("Il modulo di stampa non risulta registrato"), 48, QString());
        return false;
    }
    return true;
}

void stampa_bollettino_incasso(StatoModulo& s, const QString& chiave, const QString& data) {
    using namespace bollettini_incasso_cpp;
    utente().clessidra(true);
    if (prepara_stampante_modulo(s)) {
        s.pausa = false;
        s.data_emissione = data;
        s.chiave_corrente = chiave;
        ArchivioAperto sd(h_sd, apri_sd, chiudi_sd);
        ArchivioAperto pp(h_pp, apri_pp, chiudi_pp);
        ArchivioAperto edi(h_edi, apri_edi, chiudi_edi);
        s.scadenza = Scadenza{};
        // The due is the one record the slip cannot do without, since the keys of person and unit
        // come from it: on failure nothing prints.
        if (VmxGetEsatto(h_sd, 0, chiave, s.scadenza) != vmx::VMX_OK) {
            if (stato_archivi == vmx::VMX_OK) stato_archivi = vmx::VMX_NON_TROVATO;
            errore_archivi(5, 14, 8200);
        } else {
            leggi_o_vuoto(h_pp, s.scadenza.persona, s.persona, 7);
            s.unita_letta = leggi_o_vuoto(h_edi, s.scadenza.unita, s.unita, 8);
            stampa_copie(s, campi_modulo);
        }
    }
    utente().clessidra(false);
}

void stampa_ricevuta_incasso(StatoModulo& s, const QString& persona, double importo,
                             const QString& descrizione, const QString& data) {
    using namespace bollettini_incasso_cpp;
    utente().clessidra(true);
    if (prepara_stampante_modulo(s)) {
        s.pausa = false;
        {
            // The block closes the persons' file before printing starts; s.persona keeps the
            // record read.
            ArchivioAperto pp(h_pp, apri_pp, chiudi_pp);
            leggi_o_vuoto(h_pp, persona, s.persona, 7);
        }
        const RicevutaManuale r{persona, Valuta::da_double(importo), descrizione};
        stampa_copie(s, [&r, &data](StatoModulo& st) {
            // Field "20" is answered here with the date passed in, and the other codes go on to
            // campi_modulo_manuale.
            if (st.codice_campo == QLatin1String("20")) {
                accoda_testo(st, data_emissione_stampata(data), 10);
                return 10;
            }
            return campi_modulo_manuale(st, r);
        });
    }
    utente().clessidra(false);
}

EsitoIncassiSelezionati registra_incassi_con_ricevute(StatoModulo& s, const QStringList& chiavi,
                                                      const QString& data, const QString& nominativo,
                                                      const QString& conto) {
    // A receipt per instalment: the files they were printed into are said once, at the end.
    RaccoltaStampe raccolta;
    EsitoIncassiSelezionati e;
    // Only a failed payment turns this false: skipped dues, or an empty list, leave it true.
    e.registrati = true;
    for (const QString& k : chiavi) {
        Incasso in;
        in.chiave = k;
        in.data = data;
        in.descrizione = descrizione_incasso_manuale(nominativo);
        in.conto = conto;
        // Its own action: committed before its receipt prints.
        RisultatoIncasso r = registra_incasso(in, false);
        if (r.esito == EsitoIncasso::Fallito) {
            e.registrati = false;
            break;
        }
        if (r.esito != EsitoIncasso::Registrato) {
            e.saltati.push_back({k, r.esito});
            continue;
        }
        // Printed before the result is moved into the list, because the move may empty the texts
        // the receipt takes from it.
        stampa_ricevuta_incasso(s, r.dovuta.persona, r.importo, r.dovuta.descrizione, data);
        e.pagati.push_back(std::move(r));
    }
    // Reached after a failure too, so dues skipped before the stop are still named.
    avvisa_incassi_saltati(e.saltati);
    return e;
}
