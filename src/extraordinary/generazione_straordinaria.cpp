/*
 * Allocates the lines of one extraordinary budget over the units and, in a definitive run, writes
 * the instalments too. The generation and the allocation for the print take the same path: the
 * lines are checked first, then inside one action the tables and units are loaded, the old shares
 * cleared, the lines allocated and the units written. The generation also reads the budget again
 * inside the action and stores its plan. What it finds wrong there is kept in flags and told only
 * after the archives are closed. All of it works through the global archive handles and
 * stato_archivi, so the archives must be open before the helpers run.
 */
#include "generazione_straordinaria.h"

#include <map>

#include "archivi.h"
#include "azione.h"
#include "date.h"
#include "piano_date_rate.h"
#include "utente.h"

namespace generazione_straordinaria_cpp {
// The defects of the lines against the items of the open "spe" and the tables
// and weights already loaded in `r`.
std::vector<DifettoRigaStraordinaria> difetti(const BilancioStraordinario& b, const Ripartizione& r) {
    std::vector<DifettoRigaStraordinaria> v;
    // Only items that exist are remembered, with whether their table does. Two lines of one item
    // without a table cost one read but give two defects, one per slot.
    std::map<QString, bool> tabella_presente; // by item, read once
    for (int j = 0; j < POSTI_BILANCIO_STRAORDINARIO; ++j) {
        const std::size_t k = std::size_t(j);
        // A slot without an amount is never a defect, even if its item has been deleted, because
        // it has nothing to allocate.
        if (b.importi[k] == 0) continue;
        const QString& voce = b.voci[k];
        auto it = tabella_presente.find(voce);
        if (it == tabella_presente.end()) {
            VoceSpesa s;
            if (VmxGetEsatto(h_spe, 0, voce, s) != vmx::VMX_OK) {
                v.push_back({j, voce, true});
                continue;
            }
            it = tabella_presente.emplace(voce, r.tabella(s.tabella) != nullptr).first;
        }
        if (!it->second) v.push_back({j, voce, false});
    }
    // A lookup that found nothing leaves its status here. The generation goes on to other archive
    // calls after this, so the status must not pass for a failure of theirs.
    stato_archivi = 0;
    return v;
}

void messaggio_gia_definitivo() {
    beep();
    messaggio("Il bilancio straordinario è stato già generato in modo definitivo", 48, "Attenzione");
}
} // namespace generazione_straordinaria_cpp

using namespace generazione_straordinaria_cpp;

ModelloRate modello_rate_straordinario(const QString& nome, int numero_rate) {
    ModelloRate m;
    m.tipo = TIPO_RATA_STRAORDINARIO;
    m.bilancio = nome;
    // The name and the count are captured by value because the model outlives this call. With the
    // name "Tetto", one instalment is described as "Tetto", and the second of three as "Tetto 2°
    // rata".
    m.descrizione = [nome, numero_rate](int i, const QString&) {
        return numero_rate == 1 ? nome : nome + " " + QString::number(i) + "° rata";
    };
    return m;
}

bool genera_rate_straordinarie(const std::vector<std::pair<QString, Unita>>& unita, const PianoRate& piano,
                               const QString& nome, std::int16_t valuta) {
    return genera_rate(unita, piano, valuta, modello_rate_straordinario(nome, piano.numero_rate),
                       ACCUMULATORI_STRAORDINARIO);
}

// Loads only the tables and weights, not the units, so "edi" can stay closed. "spe" must still be
// open while the defects are gathered, since each item is read through its handle.
std::vector<DifettoRigaStraordinaria> difetti_righe_straordinarie(const BilancioStraordinario& b) {
    apri_spe();
    apri_tab();
    apri_ted();
    Ripartizione r;
    r.carica_tabelle();
    const auto v = difetti(b, r);
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    stato_archivi = 0;
    return v;
}

void mostra_difetto_riga(const DifettoRigaStraordinaria& d) {
    if (d.voce_mancante) {
        beep();
        messaggio("La spesa " + d.voce + " non risulta più registrata", 48, "Errore");
    } else {
        messaggio_tabella_mancante(d.voce);
    }
}

bool verifica_piano_straordinario(PianoRate& piano, int* rata_errata) {
    // Dates and percentages are kept from index 1. The count must already be within 1 to 12, as it
    // is not checked here.
    for (int i = 1; i <= piano.numero_rate; ++i) {
        QString& d = piano.date[std::size_t(i)];
        if (!data_valida(d) || !data_in_gestione(d)) {
            // Set only for a refused date. A refusal of the percentages leaves it as the caller
            // had it, so a caller that tells the two apart must give it a starting value.
            if (rata_errata) *rata_errata = i;
            return false;
        }
    }
    if (piano.percentuali) {
        // Copies slots 1 to N into a list that starts at 0: with 3 instalments, slots 1, 2 and 3.
        // Percentages left in later slots do not count in the check.
        std::vector<double> perc(piano.percentuali_rate.begin() + 1,
                                 piano.percentuali_rate.begin() + 1 + piano.numero_rate);
        if (!verifica_percentuali_rate(perc)) {
            messaggio(rifiuto_percentuali_rate(perc), 48, QString());
            return false;
        }
    }
    return true;
}

EsitoGenerazione genera_bilancio_straordinario(const QString& testo, const PianoRate& chiesto,
                                               bool definitivo) {
    // The name is cut as the register cuts it. This same text is then the key of both reads and of
    // the write, and the name given to the instalments.
    const QString nome = nome_bilancio_straordinario(testo);
    const auto letto = leggi_bilancio_straordinario(nome);
    if (!letto) {
        beep();
        messaggio("Nessun bilancio straordinario selezionato", 48, QString());
        return EsitoGenerazione::Rifiutata;
    }
    if (letto->definitivo == 1) {
        messaggio_gia_definitivo();
        return EsitoGenerazione::Rifiutata;
    }
    // Every line checked before anything is written: a missing item or table stops the run.
    if (const auto d = difetti_righe_straordinarie(*letto); !d.empty()) {
        mostra_difetto_riga(d.front());
        return EsitoGenerazione::Rifiutata;
    }
    // The plan as the window checks it, also when no window made it: instalments
    // on impossible dates would sit in the ledger.
    PianoRate piano = chiesto;
    // The count is checked before the plan, because verifica_piano_straordinario uses it to index
    // the dates and percentages.
    if (piano.numero_rate < 1 || piano.numero_rate > 12) {
        beep();
        messaggio("Il numero delle rate deve essere compreso fra 1 e 12", 48, "Errore");
        return EsitoGenerazione::Rifiutata;
    }
    if (!verifica_piano_straordinario(piano)) return EsitoGenerazione::Rifiutata;
    if (definitivo &&
        messaggio("E' stato scelto di generare il bilancio straordinario in modo definitivo. Non potrà più "
                  "essere modificato. Confermare l'operazione.",
                  292, "Attenzione") != 6)
        return EsitoGenerazione::Annullata;

    utente().clessidra(true);
    const bool aperti = apri_tutti({&apri_bs, &apri_edi, &apri_spe, &apri_tab, &apri_ted, &apri_sd});
    bool ok = false;
    bool mancante = false, gia_definitivo = false;
    std::vector<DifettoRigaStraordinaria> difetti_ora;
    if (aperti) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Read again under the write lock: deleted, generated or changed elsewhere since the checks.
            BilancioStraordinario b;
            VmxGetEsatto(h_bs, 0, nome, b);
            // Taken from the status of this very read, before another archive call can replace it.
            // A record gone since the first check ends as Errore, since ok is never set.
            mancante = stato_archivi != 0;
            errore_archivi(5, 13, 1864);
            Ripartizione r;
            if (!mancante) {
                gia_definitivo = b.definitivo == 1;
                if (!gia_definitivo) {
                    r.carica(1866);
                    // Needs the tables that carica has just loaded. The lines are those of the
                    // record read again, not of the first reading.
                    difetti_ora = difetti(b, r);
                }
            }
            if (!mancante && !gia_definitivo && difetti_ora.empty() && !vmx::VmxAzioneFallita()) {
                // Without this, a unit that gets nothing from this budget would keep its shares
                // from the budget allocated before.
                r.azzera_quote_unita(
                    {ACCUMULATORI_STRAORDINARIO.proprietario, ACCUMULATORI_STRAORDINARIO.inquilino});
                ripartisci_righe(r, righe_bilancio_straordinario(b), ACCUMULATORI_STRAORDINARIO);
                // The instalments are made from the shares just allocated in memory, so this must
                // follow the allocation. The result is not looked at: a failed write cancels the
                // action, which the next test sees.
                if (definitivo && !vmx::VmxAzioneFallita())
                    genera_rate_straordinarie(r.unita(), piano, nome, flag_euro);
                if (!vmx::VmxAzioneFallita()) r.scrivi_unita(1867);
                if (!vmx::VmxAzioneFallita()) {
                    // Starts from the record read under the lock, so line changes made elsewhere
                    // since the checks are kept. Only the plan and the definitive mark are
                    // replaced: 4 equal instalments store numero_rate 4 and rate_uguali 1, while a
                    // plan by percentages stores 0 there. The allocation print reads these fields
                    // later.
                    rec_bs_w = b;
                    rec_bs_w.definitivo = definitivo ? 1 : 0;
                    rec_bs_w.numero_rate = std::int16_t(piano.numero_rate);
                    rec_bs_w.rate_uguali = piano.percentuali ? 0 : 1;
                    rec_bs_w.arrotondamento = piano.arrotondamento == 1 ? 1 : 0;
                    VmxPut(h_bs, nome, rec_bs_w, 2);
                    errore_archivi(4, 13, 1865);
                }
                ok = azione.concludi();
            }
        }
    }
    // Closed in the reverse order of opening, after the action has ended, and also when the
    // opening did not succeed.
    chiudi_sd();
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_edi();
    chiudi_bs();
    stato_archivi = 0;
    utente().clessidra(false);
    // These messages wait until the lock and the archives are released, so a user slow to answer
    // holds up nobody else.
    if (gia_definitivo) {
        messaggio_gia_definitivo();
        return EsitoGenerazione::Rifiutata;
    }
    if (!difetti_ora.empty()) {
        mostra_difetto_riga(difetti_ora.front());
        return EsitoGenerazione::Rifiutata;
    }
    if (!ok) return EsitoGenerazione::Errore;
    messaggio("Operazione effettuata", 64, QString());
    return EsitoGenerazione::Effettuata;
}

std::optional<std::vector<std::pair<QString, Unita>>>
ripartisci_bilancio_straordinario(const BilancioStraordinario& b) {
    // Told before the action, and left out of it.
    BilancioStraordinario da_ripartire = b;
    // A line that cannot be allocated gets amount 0 in the copy, and righe_bilancio_straordinario
    // passes on only lines with an amount. The caller's budget stays as it was.
    for (const auto& d : difetti_righe_straordinarie(b)) {
        mostra_difetto_riga(d);
        da_ripartire.importi[std::size_t(d.posto)] = 0;
    }
    const bool aperti = apri_tutti({&apri_edi, &apri_spe, &apri_tab, &apri_ted});
    std::optional<std::vector<std::pair<QString, Unita>>> esito;
    if (aperti) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            Ripartizione r;
            r.carica(9101);
            r.azzera_quote_unita(
                {ACCUMULATORI_STRAORDINARIO.proprietario, ACCUMULATORI_STRAORDINARIO.inquilino});
            ripartisci_righe(r, righe_bilancio_straordinario(da_ripartire), ACCUMULATORI_STRAORDINARIO);
            if (!vmx::VmxAzioneFallita()) r.scrivi_unita(9102);
            // The units are handed over only once the action is concluded, so a caller never
            // prints shares that were not stored.
            if (azione.concludi()) esito = std::move(r.unita());
        }
    }
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_edi();
    stato_archivi = 0;
    return esito;
}
