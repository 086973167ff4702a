#include "registrazione_contatore.h"

#include <cmath>

#include "ModelloGriglia.h" // VALORE_MASSIMO_CELLA: the largest value a table keeps for a unit
#include "archivi.h"
#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "utente.h"

namespace registrazione_contatore_cpp {

// Where the data-file reports of this registration point.
constexpr std::int16_t pos_mc = 8101, pos_sd = 8109, pos_sf = 8103, pos_mca = 8105, pos_mcc = 8107;
constexpr std::int16_t pos_movimento = 8112, pos_addebito = 8120, pos_rata = 8113, pos_pagamento = 8152;
constexpr std::int16_t pos_unita = 8111;

struct ControlliContatore {
    EsitoSpesa& esito;
    bool rifiuta(CampoSpesa campo, const QString& testo, bool con_beep = true) {
        if (con_beep) beep();
        messaggio(testo, 48, QStringLiteral("Errore"));
        esito.campo = campo;
        esito.rifiuto = testo;
        return false;
    }
};

// The files the registration writes, open from before its action begins (a
// database is attached only outside an action) until after it ends.
class ArchiviContatore {
public:
    explicit ArchiviContatore(bool fornitore) : fornitore_(fornitore) {
        bool ok = true;
        auto apri = [&ok](void (*f)()) {
            if (!ok) return;
            f();
            ok = stato_archivi == vmx::VMX_OK;
        };
        apri(apri_edi);
        apri(apri_mc);
        apri(apri_sd);
        if (fornitore_) apri(apri_sf);
        apri(apri_mca);
        apri(apri_cas);
        apri(apri_mcc);
        apri(apri_cc);
        aperti_ = ok;
    }
    ~ArchiviContatore() {
        chiudi_cc();
        chiudi_mcc();
        chiudi_cas();
        chiudi_mca();
        if (fornitore_) chiudi_sf();
        chiudi_sd();
        chiudi_mc();
        chiudi_edi();
        stato_archivi = vmx::VMX_OK;
    }
    bool aperti() const { return aperti_; }

private:
    bool fornitore_;
    bool aperti_ = false;
};

// The meter table of the item, 0 when the item cannot be read.
int tabella_voce(const QString& voce) {
    apri_spe();
    VoceSpesa v;
    const bool letta = VmxGetEsatto(h_spe, 0, voce, v) == vmx::VMX_OK;
    stato_archivi = vmx::VMX_OK;
    chiudi_spe();
    return letta ? v.tabella : 0;
}

// Everything the registration writes, inside the caller's action. False when
// something failed (reported; the action is cancelled).
bool scrivi(const SpesaContatore& s, const std::vector<RigaContatore>& righe, bool acqua, int tabella,
            Valuta totale, EsitoSpesa& esito) {
    const QString data = data_in_aaaammgg(s.data);
    const bool pagato = s.pagamento != Pagamento::NonPagato;
    int con_importo = 0;
    for (const auto& r : righe)
        if (importo_da_registrare(r, acqua) != Valuta()) ++con_importo;

    // The numbers of the whole run in two blocks: one counter write each.
    BloccoNumeri mc(QStringLiteral("mc"), con_importo, pos_mc);
    if (con_importo > 0 && !mc.preso()) return false;
    BloccoNumeri sd(QStringLiteral("sd"), con_importo, pos_sd);
    if (con_importo > 0 && !sd.preso()) return false;

    for (const auto& r : righe) {
        const Valuta importo = importo_da_registrare(r, acqua);
        if (importo != Valuta()) {
            const QString persona = r.persona.left(5);
            const QString addebito = sd.prossima_chiave();
            if (addebito.isEmpty()) return false;
            Movimento m;
            m.data = data;
            m.voce = s.voce;
            m.voce_data = s.voce + data;
            m.persona = persona;
            m.fornitore = s.fornitore;
            m.unita = r.unita;
            m.descrizione = s.descrizione;
            m.tipo = MOV_SPESA_INDIVIDUALE;
            m.pagato = pagato ? 1 : 0;
            m.lato = std::int16_t(r.persona.right(1).toInt());
            m.avere = importo.in_double();
            m.scadenza = addebito;
            const QString movimento = mc.inserisci(h_mc, Movimento::info.archivio, m);
            if (movimento.isEmpty()) return false;
            esito.movimenti << movimento;

            Scadenza a;
            a.data = data;
            a.persona = persona;
            a.persona_data = persona + data;
            a.unita = r.unita;
            a.unita_data = r.unita + data;
            a.descrizione = s.descrizione;
            a.tipo = TIPO_ADDEBITO_INDIVIDUALE;
            a.ruolo = m.lato;
            a.dare = importo.in_double();
            a.data_riferimento = data;
            a.movimento = movimento;
            // The movement already names this number: a charge moved elsewhere
            // would leave the journal's cancellation reaching another entry.
            if (VmxPut(h_sd, addebito, a, 1) != vmx::VMX_OK) {
                errore_archivi(4, Scadenza::info.archivio, pos_addebito);
                return false;
            }
        }
        if (!r.letta) continue;
        Unita u;
        const std::int16_t st = VmxGetEsatto(h_edi, 0, r.unita, u);
        if (st == vmx::VMX_NON_TROVATO) continue; // gone since the load: charged, left unchanged
        if (st != vmx::VMX_OK) {
            errore_archivi(5, Unita::info.archivio, pos_unita);
            return false;
        }
        u.valori_tabelle[std::size_t(tabella)] = r.attuale.value_or(0);
        if (VmxPut(h_edi, r.unita, u, 2) != vmx::VMX_OK) {
            errore_archivi(4, Unita::info.archivio, pos_unita);
            return false;
        }
    }

    if (!s.fornitore.isEmpty()) {
        // Two numbers whether or not the expense is paid.
        BloccoNumeri sf(QStringLiteral("sf"), 2, pos_sf);
        if (!sf.preso()) return false;
        ScadenzaFornitore f;
        f.data = data;
        f.fornitore = s.fornitore;
        f.fornitore_data = s.fornitore + data;
        f.descrizione = s.descrizione;
        f.avere = totale.in_double();
        f.data_pagamento = pagato ? data : QString();
        f.pagata = pagato ? 1 : 0;
        f.tipo = SF_RATA_DA_SPESA;
        if (sf.inserisci(h_sf, ScadenzaFornitore::info.archivio, f).isEmpty()) return false;
        if (pagato) {
            f.descrizione = QStringLiteral("Pagamento ") + s.descrizione;
            f.dare = totale.in_double();
            f.avere = 0;
            f.pagata = 1;
            if (sf.inserisci(h_sf, ScadenzaFornitore::info.archivio, f).isEmpty()) return false;
        }
    }

    if (pagato) {
        const bool banca = s.pagamento == Pagamento::ContoCorrente;
        const QString cassa = prossimo_numero(QStringLiteral("mca"), pos_mca);
        if (cassa.isEmpty()) return false;
        QString conto;
        if (banca && (conto = prossimo_numero(QStringLiteral("mcc"), pos_mcc)).isEmpty()) return false;
        if (!registra_cassa(s.data, s.descrizione_pagamento.trimmed(), 0, totale.in_double(),
                            banca ? s.conto : QString(), cassa, conto))
            return false;
    }
    return true;
}

} // namespace registrazione_contatore_cpp

EsitoSpesa registra_spesa_contatore(SpesaContatore& s, const std::vector<RigaContatore>& righe,
                                    const OpzioniRegistrazioneContatore& opzioni) {
    using namespace registrazione_contatore_cpp;
    EsitoSpesa esito;
    ControlliContatore c{esito};
    // Numbers first: an amount out of range would pass for a negative one.
    for (const auto& r : righe) {
        if (!importo_ammesso(importo_da_registrare(r, opzioni.acqua).in_double())) {
            c.rifiuta(CampoSpesa::Importo, IMPORTO_NON_VALIDO);
            return esito;
        }
        // A reading is stored as the unit's value in the meter table, as the tables keep their values.
        const double lettura = r.attuale.value_or(0);
        if (r.letta && !(std::isfinite(lettura) && lettura >= 0 && lettura < VALORE_MASSIMO_CELLA)) {
            c.rifiuta(CampoSpesa::Importo,
                      QStringLiteral("La lettura dell'unità immobiliare %1 non è valida").arg(r.unita));
            return esito;
        }
    }
    for (const auto& r : righe)
        if (importo_da_registrare(r, opzioni.acqua) < Valuta()) {
            c.rifiuta(CampoSpesa::Importo, "Non possono essere registrati importi negativi");
            return esito;
        }
    // A reading mistyped below the previous one would be billed at the minimum and stored.
    if (opzioni.acqua)
        for (const auto& r : righe)
            if (r.importo.value_or(Valuta()) < Valuta()) {
                c.rifiuta(CampoSpesa::Importo, "Non possono essere registrati consumi negativi");
                return esito;
            }
    Valuta totale;
    for (const auto& r : righe)
        totale += importo_da_registrare(r, opzioni.acqua);
    // The total goes to the supplier, the cash and the bank: an amount a record keeps.
    if (!totale.registrabile()) {
        c.rifiuta(CampoSpesa::Importo, "Il totale degli importi supera il limite ammesso");
        return esito;
    }
    if (opzioni.acqua && opzioni.salva_tariffa) {
        opzioni.salva_tariffa();
        // One who reads only has just been told so by the tariff's save: the
        // registration would be refused for the same reason.
        if (dati_in_sola_lettura()) return esito;
    }
    if (totale == Valuta()) return esito;

    if (s.data == maschera_anno() || s.data == QLatin1String("__/__/____")) s.data = oggi();
    QString copia = s.data;
    if (!data_valida(copia) || !data_in_gestione(copia)) {
        esito.campo = CampoSpesa::Data;
        return esito;
    }
    if (s.pagamento == Pagamento::ContoCorrente && s.conto.isEmpty()) {
        c.rifiuta(CampoSpesa::Conto, "Non è stato inserito il conto corrente");
        return esito;
    }
    if (s.pagamento == Pagamento::ContoCorrente && !verifica_conto(s.conto)) {
        esito.campo = CampoSpesa::Conto;
        return esito;
    }
    if (s.descrizione.isEmpty()) {
        c.rifiuta(CampoSpesa::Descrizione, "Non è stata inserita la descrizione");
        return esito;
    }
    if (s.pagamento != Pagamento::NonPagato && s.descrizione_pagamento.isEmpty()) {
        c.rifiuta(CampoSpesa::DescrizionePagamento, "Non è stata inserita la descrizione del pagamento");
        return esito;
    }
    if (!testo_ammesso(s.descrizione)) {
        c.rifiuta(CampoSpesa::Descrizione, TESTO_NON_VALIDO);
        return esito;
    }
    if (!testo_ammesso(s.descrizione_pagamento)) {
        c.rifiuta(CampoSpesa::DescrizionePagamento, TESTO_NON_VALIDO);
        return esito;
    }
    // Only a meter item of the list: any other text has no meter table to store the readings in.
    if (s.voce.isEmpty() || !voci_contatore().contains(s.voce)) {
        c.rifiuta(CampoSpesa::Voce, "Non è stata inserita la voce di spesa", false);
        return esito;
    }
    if (!s.fornitore.isEmpty() && !verifica_fornitore(s.fornitore)) {
        esito.campo = CampoSpesa::Fornitore;
        return esito;
    }
    if (opzioni.acqua &&
        messaggio(QStringLiteral("Confermare l'operazione?"), 292, QStringLiteral("Attenzione")) != 6)
        return esito;

    utente().clessidra(true);
    const int tabella = tabella_voce(s.voce);
    {
        ArchiviContatore archivi(!s.fornitore.isEmpty());
        if (archivi.aperti()) {
            AzioneAtomica azione;
            if (azione.iniziata() && scrivi(s, righe, opzioni.acqua, tabella, totale, esito) &&
                azione.concludi())
                esito.registrata = true;
        }
    }
    utente().clessidra(false);
    if (!esito.registrata) esito.movimenti.clear();
    return esito;
}
