/*
 * Collects what the unit card shows: the choice list of units, one unit with the persons it names,
 * and the ledger entries split into an owner's and a tenant's statement. Each public function
 * opens the data files it needs and closes them before returning, handing back plain values. They
 * also reset the shared stato_archivi after reads that may fail, so an expected miss is not taken
 * for a file error later.
 */
#include "scheda_unita.h"

#include <algorithm>

#include "archivi.h"
#include "comproprietari.h"
#include "date.h"
#include "formato.h"
#include "riga_unita.h"
#include "unita.h"

std::vector<VoceUnita> elenco_unita_condominio() {
    std::vector<VoceUnita> voci;
    const bool super = rec_condo.supercondominio == 1;
    apri_edi();
    // What a unit's line shows.
    static const std::uint64_t campi = records::campi_scelti<Unita>({"descrizione", "scala", "piano", "interno"});
    // Only the fields named in campi are asked of the scan, so a field newly shown in the line
    // must be added there too.
    scorri_unita_condominio(
        [&](const Unita& u, const QString& chiave, int b) {
            voci.push_back(
                {super ? riga_unita(u, rec_condo.nomi_edifici[std::size_t(b)]) : riga_unita(u), chiave});
        },
        campi);
    chiudi_edi();
    return voci;
}

namespace {

// Needs "pp" already open. A person who cannot be read leaves p empty and the status cleared, so
// the caller decides whether to count it.
bool leggi_persona(const QString& codice, PersonaScheda& p) {
    Persona letta;
    if (VmxGetEsatto(h_pp, 0, codice, letta) == 0) {
        p = {letta.nominativo, letta.telefono, letta.telefono2};
        return true;
    }
    stato_archivi = 0;
    p = {};
    return false;
}

} // namespace

SchedaUnita leggi_scheda_unita(const QString& chiave) {
    SchedaUnita s;
    apri_edi();
    apri_pp();
    s.letta = VmxGetEsatto(h_edi, 0, chiave, s.unita) == 0;
    stato_archivi = 0;
    if (s.letta) {
        const Unita& u = s.unita;
        // The owner is looked up even when the code is empty, so a unit without one counts as not
        // found; the other persons are looked up only when named.
        if (!leggi_persona(u.proprietario, s.proprietario)) ++s.non_trovati;
        if (!u.inquilino.isEmpty() && !leggi_persona(u.inquilino, s.inquilino)) ++s.non_trovati;
        if (u.subentro_proprietario == 1 && !u.nuovo_proprietario.isEmpty()) {
            if (!leggi_persona(u.nuovo_proprietario, s.nuovo_proprietario)) ++s.non_trovati;
            s.data_subentro_proprietario = aaaammgg_in_data(u.data_subentro_proprietario);
        }
        if (u.subentro_inquilino == 1 && !u.nuovo_inquilino.isEmpty()) {
            if (!leggi_persona(u.nuovo_inquilino, s.nuovo_inquilino)) ++s.non_trovati;
            s.data_subentro_inquilino = aaaammgg_in_data(u.data_subentro_inquilino);
        }
        // Co-owners are numbered from 1. One who cannot be read is left out of the list and does
        // not add to non_trovati.
        for (int n = 1; n <= MAX_COMPROPRIETARI; ++n) {
            const QString& codice = u.comproprietari[n];
            if (codice.isEmpty()) continue;
            PersonaScheda p;
            if (leggi_persona(codice, p)) s.comproprietari << riga_comproprietario_letta(p.nome, codice);
        }
    }
    chiudi_edi();
    chiudi_pp();
    return s;
}


void estratti_conto(const QString& chiave, bool con_inquilino, const QString& oggi, EstrattoUnita& proprietario,
                    EstrattoUnita& inquilino) {
    proprietario = {};
    inquilino = {};
    apri_sd();
    QString ik, pk;
    Scadenza s;
    std::int16_t st = VmxGet(h_sd, 5, 0, chiave, ik, pk, s);
    // The index runs on into other units' entries, so the key prefix ends the scan.
    while (st == 0 && ik.startsWith(chiave)) {
        EstrattoUnita* e = nullptr;
        if (s.tipo < 9 && s.data <= oggi) {
            if (s.ruolo == RUOLO_PROPRIETARIO || s.ruolo == RUOLO_NUOVO_PROPRIETARIO)
                e = &proprietario;
            else if (s.ruolo == RUOLO_INQUILINO || s.ruolo == RUOLO_NUOVO_INQUILINO)
                e = con_inquilino ? &inquilino : &proprietario;
        }
        if (e) {
            e->righe.push_back(
                {aaaammgg_in_data(s.data), s.descrizione, testo_importo_estratto(s.dare, flag_euro), testo_importo_estratto(s.avere, flag_euro)});
            // Each amount becomes a Valuta before it is summed. The total is dare less avere: 100
            // and then 30 leave 70, and a negative total means more avere than dare.
            e->totale += Valuta::da_double(s.dare);
            e->totale -= Valuta::da_double(s.avere);
        }
        st = VmxGet(h_sd, 5, 2, QString(), ik, pk, s);
    }
    stato_archivi = 0;
    chiudi_sd();
}

