/*
 * Turns the unit records of the condominium into the rows of the two consumption windows and
 * settles whom each row charges. Loading fills only the identity of the unit and the person;
 * choosing a meter item then brings in the previous readings, and removing it empties the figures
 * again. The functions that read archives open and close them themselves and reset the shared
 * stato_archivi before closing.
 */
#include "righe_contatore.h"

#include <algorithm>

#include "archivi.h"
#include "lettura.h"
#include "nomi_persone.h"
#include "nominativi.h"
#include "unita.h"

// A takeover flag of 1 selects the incoming code even when it is empty, so an empty
// nuovo_inquilino passes the charge to the owner. Tenant 00042 gives "000422", which the users of
// the row split again with left(5) and right(1).
QString persona_addebitata(const Unita& u) {
    const QString inquilino = u.subentro_inquilino == 1 ? u.nuovo_inquilino : u.inquilino;
    if (!inquilino.isEmpty()) return inquilino + QLatin1Char('2');
    const QString proprietario = u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario;
    return proprietario + QLatin1Char('1');
}

RigaContatore riga_contatore(const Unita& u, const QString& chiave, int edificio) {
    RigaContatore r;
    r.edificio = rec_condo.nomi_edifici[std::size_t(std::clamp(edificio, 0, 99))];
    r.descrizione = u.descrizione;
    r.scala = u.scala;
    r.piano = u.piano;
    r.interno = u.interno;
    r.unita = chiave;
    r.persona = persona_addebitata(u);
    return r;
}

QStringList voci_contatore() {
    QStringList voci;
    apri_spe();
    // Kept aside because apri_tab reports through the same stato_archivi.
    const bool spe = stato_archivi == vmx::VMX_OK;
    apri_tab();
    if (spe && stato_archivi == vmx::VMX_OK)
        scorri_archivio(h_spe, 1, rec_spe, [&voci](const VoceSpesa& v, const QString&) {
            if (v.tipo != VOCE_INDIVIDUALE) return;
            Tabella t;
            // Table keys are zero-padded to three digits: table 7 is looked up as "007".
            const QString chiave = QStringLiteral("%1").arg(v.tabella, 3, 10, QChar('0'));
            if (VmxGetEsatto(h_tab, 0, chiave, t) == vmx::VMX_OK && t.tipo == TABELLA_CONTATORE)
                voci << v.descrizione;
        });
    stato_archivi = vmx::VMX_OK;
    chiudi_tab();
    chiudi_spe();
    return voci;
}

std::vector<RigaContatore> carica_righe_contatore() {
    std::vector<RigaContatore> righe;
    apri_edi();
    apri_pp();
    // One pass over the units, the tenant's name looked up while it still
    // reads; for many units every name is read first, in one pass.
    NomiPersone nomi;
    if (molte_unita(h_edi)) nomi.leggi_tutti();
    // What a row shows and whom it charges.
    static const std::uint64_t campi = records::campi_scelti<Unita>(
        {"descrizione", "scala", "piano", "interno", "proprietario", "inquilino", "subentro_proprietario",
         "subentro_inquilino", "nuovo_proprietario", "nuovo_inquilino"});
    // The scan is asked only for the fields in campi, so a field newly used by riga_contatore or
    // persona_addebitata must be added to that list too.
    scorri_unita_condominio(
        [&](const Unita& u, const QString& chiave, int b) {
            RigaContatore r = riga_contatore(u, chiave, b);
            r.locatario = nomi.nome(r.persona.left(5));
            righe.push_back(std::move(r));
        },
        campi);
    stato_archivi = vmx::VMX_OK;
    chiudi_pp();
    chiudi_edi();
    return righe;
}

void scegli_voce_contatore(std::vector<RigaContatore>& righe, int tabella) {
    const std::size_t slot = std::size_t(std::clamp(tabella, 0, 900));
    apri_edi();
    for (auto& r : righe) {
        Unita u;
        r.precedente = VmxGetEsatto(h_edi, 0, r.unita, u) == vmx::VMX_OK ? u.valori_tabelle[slot] : 0.0;
        r.attuale = 0.0;
        r.letta = false;
        // The water amounts are left alone here: a filled importo_consumo is how
        // calcola_tariffa_acqua recognises a row priced before and brings its charges back to 0.
        r.importo = Valuta();
    }
    stato_archivi = vmx::VMX_OK;
    chiudi_edi();
}

void togli_voce_contatore(std::vector<RigaContatore>& righe) {
    for (auto& r : righe) {
        r.precedente.reset();
        r.attuale.reset();
        r.letta = false;
        for (std::optional<Valuta>* v : {&r.importo, &r.importo_consumo, &r.quota_fissa, &r.accessorie_1,
                                         &r.accessorie_2, &r.subtotale, &r.iva, &r.totale})
            v->reset();
    }
}

// A current reading of 0 counts as not read: with a previous reading of 120 the amount is 0, not
// 120 units below zero. A reading of 110 does give a negative amount, which the registration
// refuses.
Valuta importo_contatore(const RigaContatore& r, Valuta prezzo) {
    if (r.attuale.value_or(0) == 0) return Valuta();
    return prezzo.per(r.consumo());
}

Valuta importo_da_registrare(const RigaContatore& r, bool acqua) {
    return (acqua ? r.totale : r.importo).value_or(Valuta());
}
