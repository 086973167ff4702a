/*
 * Builds the detailed statement in two stages, calculation and sheet.
 * calcola_consuntivo_dettagliato opens the archives, runs the journal through a Ripartizione with
 * the expenses set aside, and lets ripartisci_tabelle allocate those table by table;
 * foglio_consuntivo_dettagliato then writes the result without touching the archives. The stages
 * meet in DatiConsuntivoDettagliato, where quote[i][k] is the share of person row k in table i.
 * Both walk the units with the same righe_unita arguments, and the row numbers agree only as long
 * as they do.
 */
#include "consuntivo_dettagliato.h"

#include <algorithm>

#include "F1Book.h"
#include "Foglio.h"
#include "archivi.h"
#include "azione.h"
#include "contesto.h"
#include "righe_consuntivo.h"
#include "righe_preventivo.h"
#include "ripartizione_unita.h"
#include "stampa_consuntivo.h"
#include "stampa_preventivo.h"
#include "utente.h"

namespace consuntivo_dettagliato_cpp {
const SaldoPrecedente& saldo_unita(const DatiConsuntivo& d, const QString& chiave) {
    // One static empty balance serves all units without an entry, so the reference returned stays
    // valid.
    static const SaldoPrecedente nessuno;
    auto it = d.saldi.find(chiave);
    return it == d.saldi.end() ? nessuno : it->second;
}

bool tutte_zero(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return x == 0; });
}
} // namespace consuntivo_dettagliato_cpp

using namespace consuntivo_dettagliato_cpp;

// Leaves out the meter tables and pads the number to three digits, 7 becoming "007"; toInt later
// gives the number back. The map's order puts the tables in ascending order.
std::vector<TabellaElencata> elenca_tabelle(const std::map<int, Tabella>& tabelle) {
    std::vector<TabellaElencata> elenco;
    for (const auto& [numero, t] : tabelle)
        if (t.tipo != TABELLA_CONTATORE)
            elenco.push_back({QStringLiteral("%1").arg(numero, 3, 10, QChar('0')), t.descrizione});
    return elenco;
}

void ripartisci_tabelle(Ripartizione& r, DatiConsuntivoDettagliato& d, const std::vector<Movimento>& spese,
                        VociMovimenti& voci, const std::function<void()>& passo) {
    // Groups the expenses by their item's table, so each table's pass sees its own alone. An
    // expense whose item is not found joins no group. The pointers lead into spese, which must not
    // change until the passes end.
    std::map<int, std::vector<std::pair<const Movimento*, const VoceSpesa*>>> per_tabella;
    for (const Movimento& m : spese)
        if (const VoceSpesa* v = voci.voce(m.voce)) per_tabella[v->tabella].emplace_back(&m, v);
    const bool super = r.condominio().supercondominio != 0;
    // The person rows' share fields, walked once for every table.
    std::vector<std::pair<std::size_t, double Unita::*>> campi;
    // Keeps, for each person row, the unit's position and the field holding its share, in the
    // order in which the sheet will write the rows.
    for (std::size_t p = 0; p < r.unita().size(); ++p) {
        const auto& [chiave, u] = r.unita()[p];
        for (const RigaConsuntivo& riga : righe_unita(u, saldo_unita(d.dati, chiave), d.subentro, false))
            campi.emplace_back(p, riga.campo_tabelle);
    }
    d.quote.clear();
    // Every table's pass in one accumulation; the units hold the last table's shares at its end.
    const AccumuloRipartizione accumulo(r);
    for (const TabellaElencata& t : d.tabelle) {
        // The units' fields are reused by every table, so they start again from zero; otherwise a
        // table would include the shares of those before it.
        r.azzera_quote_unita(CAMPI_TABELLE_CONSUNTIVO);
        auto gruppo = per_tabella.find(t.chiave.toInt());
        if (gruppo != per_tabella.end())
            for (const auto& [m, v] : gruppo->second) {
                const SubentroRipartizione s = subentro_movimento(*m, *v);
                r.ripartisci_importo(Valuta::da_double(m->avere), *v, super ? m->edificio : QStringLiteral("01"),
                                     ACCUMULATORI_SPESE_CONSUNTIVO, d.subentro ? &s : nullptr);
            }
        // Stored also for a table without expenses, as a row of zeros: quote must keep the same
        // indexes as d.tabelle.
        std::vector<double> quote;
        quote.reserve(campi.size());
        for (const auto& [p, campo] : campi)
            quote.push_back(r.quota(p, campo));
        d.quote.push_back(std::move(quote));
        if (passo) passo();
    }
}

void foglio_consuntivo_dettagliato(F1Book& f, const DatiConsuntivoDettagliato& d) {
    const DatiConsuntivo& dati = d.dati;
    const bool super = dati.condominio.supercondominio == 1;
    // The tables that keep their columns: those with a share other than 0.
    std::vector<std::size_t> tabelle;
    for (std::size_t i = 0; i < d.tabelle.size(); ++i)
        if (i < d.quote.size() && !tutte_zero(d.quote[i])) tabelle.push_back(i);
    const int n = int(tabelle.size());
    // Each table takes two columns from the sixth on. With three tables the pairs fill columns 6
    // to 11, then come individual expenses in 12, total in 13, paid in 14, credits in 15 and
    // balance in 16.
    const int c_individuali = 2 * n + 6, c_totale = 2 * n + 7, c_pagato = 2 * n + 8, c_accrediti = 2 * n + 9,
              c_saldo = 2 * n + 10;
    const FontCella grassetto = font_titolo_foglio();
    auto linea = [&](int r) { f.imposta_bordi({r, 1, r, c_saldo}, -1, -1, -1, 2, -1); };
    // Headings fill two rows, r and r + 1, so callers add one to riga afterwards to stand on the
    // second.
    auto intestazioni = [&](int r) {
        f.imposta_testo(r, 1, QStringLiteral("Unità"));
        f.imposta_testo(r, 2, QStringLiteral("Scala"));
        f.imposta_testo(r, 3, QStringLiteral("Piano"));
        f.imposta_testo(r, 4, QStringLiteral("Interno"));
        f.imposta_testo(r, 5, QStringLiteral("Saldo"));
        for (int j = 0; j < n; ++j) {
            f.imposta_testo(r, 6 + 2 * j, QStringLiteral("Tabella:"));
            f.imposta_testo(r, 7 + 2 * j, d.tabelle[tabelle[std::size_t(j)]].descrizione);
        }
        f.imposta_testo(r, c_individuali, QStringLiteral("Spese"));
        f.imposta_testo(r, c_totale, QStringLiteral("Totale"));
        f.imposta_testo(r + 1, 1, QStringLiteral("Proprietario/Inquilino"));
        f.imposta_testo(r + 1, 5, QStringLiteral("Precedente"));
        f.imposta_testo(r + 1, c_individuali, QStringLiteral("Individuali"));
        f.imposta_testo(r + 1, c_totale, QStringLiteral("Spese"));
        f.imposta_testo(r + 1, c_pagato, QStringLiteral("Pagato"));
        f.imposta_testo(r + 1, c_accrediti, QStringLiteral("Accrediti"));
        f.imposta_testo(r + 1, c_saldo, QStringLiteral("Saldo"));
        f.imposta_font({r - 1, 1, r + 1, c_saldo + 1}, grassetto);
        linea(r + 2);
    };
    auto nome = [&](const QString& codice) {
        auto it = dati.nomi.find(codice);
        return it == dati.nomi.end() ? QString() : it->second;
    };

    f.imposta_testo(1, 1, dati.condominio.descrizione + "   " + intestazione_consuntivo(dati.gestione));
    f.imposta_font({1, 1, 1, 1}, grassetto);
    int riga = 3;
    if (super) {
        f.imposta_testo(3, 1, dati.condominio.nomi_edifici[1]);
        riga = 4;
    }
    intestazioni(riga);
    ++riga;

    // One walk of the row rule: the fixed columns, the tables' pairs, the totals and balances.
    Valuta tot_precedente, tot_individuali, tot_pagato, tot_accrediti, tot_spese, tot_saldi;
    std::vector<Valuta> tot_tabelle(static_cast<std::size_t>(n));
    // Advances once per person row across all the units and is never reset, as the shares were
    // stored in one run.
    std::size_t k = 0; // the person row's place in the shares
    TestiValoriTabelle valori;
    QString edificio = super ? QStringLiteral("01") : QString();
    for (const auto& [chiave, u] : dati.unita) {
        // New headings come at each change of building, so units of the same building have to be
        // next to each other. With the last person row at 20, the name goes to 22, the headings to
        // 23 and 24 and the next unit to 25.
        if (super && u.edificio != edificio) {
            riga += 2;
            f.imposta_testo(riga, 1, nome_edificio(dati.condominio, u.edificio));
            ++riga;
            intestazioni(riga);
            ++riga;
            edificio = u.edificio;
        }
        ++riga;
        f.imposta_testo(riga, 1, u.descrizione);
        f.imposta_testo(riga, 2, u.scala);
        f.imposta_testo(riga, 3, u.piano);
        f.imposta_testo(riga, 4, u.interno);
        bool prima = true;
        for (const RigaConsuntivo& r : righe_unita(u, saldo_unita(dati, chiave), d.subentro, false)) {
            ++riga;
            f.imposta_testo(riga, 1, nome(r.persona) + suffisso_foglio(r));
            f.imposta_numero(riga, 5, r.saldo_precedente.in_double());
            // The total includes the previous balance: 50 before, shares of 200 and 100 and 30 of
            // individual expenses give 380. With 300 paid and 20 of credits the balance is 60.
            Valuta spese = r.saldo_precedente;
            for (int j = 0; j < n; ++j) {
                const std::size_t i = tabelle[std::size_t(j)];
                // The table's value belongs to the unit, so it is written beside the first person
                // alone.
                if (prima) {
                    auto t = d.registro.find(d.tabelle[i].chiave.toInt());
                    if (t != d.registro.end())
                        f.imposta_testo(riga, 6 + 2 * j, valori.testo(u, t->first, t->second));
                }
                const double q = d.quote[i][k];
                f.imposta_numero(riga, 7 + 2 * j, q);
                tot_tabelle[std::size_t(j)] += Valuta::da_double(q);
                spese += Valuta::da_double(q);
            }
            f.imposta_numero(riga, c_individuali, r.individuali);
            f.imposta_numero(riga, c_pagato, r.pagato);
            f.imposta_numero(riga, c_accrediti, r.accrediti);
            spese += Valuta::da_double(r.individuali);
            f.imposta_numero(riga, c_totale, spese.in_double());
            const Valuta saldo = spese - Valuta::da_double(r.pagato) - Valuta::da_double(r.accrediti);
            f.imposta_numero(riga, c_saldo, saldo.in_double());
            tot_precedente += r.saldo_precedente;
            tot_individuali += Valuta::da_double(r.individuali);
            tot_pagato += Valuta::da_double(r.pagato);
            tot_accrediti += Valuta::da_double(r.accrediti);
            tot_spese += spese;
            tot_saldi += saldo;
            prima = false;
            ++k;
        }
        linea(riga + 1);
    }

    // Row riga + 1 carries the closing line of the last unit, so the totals go one below it.
    const int totali = riga + 2;
    f.imposta_testo(totali, 1, QStringLiteral("Totali"));
    f.imposta_numero(totali, 5, tot_precedente.in_double());
    for (int j = 0; j < n; ++j)
        f.imposta_numero(totali, 7 + 2 * j, tot_tabelle[std::size_t(j)].in_double());
    f.imposta_numero(totali, c_individuali, tot_individuali.in_double());
    f.imposta_numero(totali, c_pagato, tot_pagato.in_double());
    f.imposta_numero(totali, c_accrediti, tot_accrediti.in_double());
    f.imposta_numero(totali, c_totale, tot_spese.in_double());
    f.imposta_numero(totali, c_saldo, tot_saldi.in_double());

    auto linea_destra = [&](int c) { f.imposta_bordi({3, c, totali, c}, -1, -1, 2, -1, -1); };
    linea_destra(4);
    linea_destra(5);
    for (int j = 0; j < n; ++j)
        linea_destra(7 + 2 * j);
    for (int c = c_individuali; c <= c_saldo; ++c)
        linea_destra(c);
    formato_celle_scritte(f, {1, 1, totali + 3, 2 * n + 16}, formato_foglio_preventivo());
    f.imposta_font({3, c_totale, totali, c_totale}, grassetto);
    f.imposta_font({3, c_saldo, totali, c_saldo}, grassetto);
    // Starts at row 2 so that the long title in row 1 does not widen the first column.
    f.adatta_colonne({2, 1, totali, c_saldo + 1});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}

std::optional<DatiConsuntivoDettagliato> calcola_consuntivo_dettagliato(bool subentro,
                                                                        const AvanzamentoConsuntivo& avanzamento) {
    std::int32_t movimenti = 0;
    {
        Progressivo p;
        if (VmxGetEsatto(h_pr, 0, QStringLiteral("mc"), p) == vmx::VMX_OK) movimenti = p.valore;
        stato_archivi = 0;
    }
    // A provisional maximum: the real one needs the number of tables, known after carica.
    if (avanzamento) avanzamento(0, 10);
    OpzioniConsuntivo o;
    o.subentro = subentro;
    // The first pass does not allocate the expenses; it collects them in spese for
    // ripartisci_tabelle.
    o.spese_da_ripartire = false;
    std::vector<QString> mancanti;
    o.tabelle_mancanti = &mancanti;

    DatiConsuntivoDettagliato d;
    d.subentro = subentro;
    bool ok = false;
    if (apri_tutti({&apri_edi, &apri_spe, &apri_tab, &apri_ted, &apri_sd, &apri_mc})) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            Ripartizione r;
            if (r.carica(8901)) {
                d.registro = r.tabelle();
                d.tabelle = elenca_tabelle(d.registro);
                const int n = int(d.tabelle.size());
                // Worked out in 64 bits and capped at 2^30, because tables times movements may
                // exceed an int. With 12 tables and 5000 movements the maximum is 60010.
                const int massimo = int(std::min<std::int64_t>(std::int64_t(n) * movimenti + 10, 1 << 30));
                int valore = 0;
                std::vector<Movimento> spese;
                o.spese_messe_da_parte = &spese;
                VociMovimenti voci;
                if (ripartisci_movimenti(r, o, [&](int v, int) {
                        valore = v;
                        if (avanzamento) avanzamento(v, massimo);
                    }, massimo, 8901)) {
                    d.dati.saldi = saldi_precedenti_consuntivo(r.unita(), subentro);
                    // Each table's pass stands for a walk of the journal, as far as the bar goes.
                    ripartisci_tabelle(r, d, spese, voci, [&] {
                        // If the first pass left the bar at 5000, eleven tables bring it to 60000
                        // and the twelfth stops at the maximum of 60010.
                        valore = int(std::min<std::int64_t>(massimo, std::int64_t(valore) + movimenti));
                        if (avanzamento) avanzamento(valore, massimo);
                    });
                    stato_archivi = 0;
                    registra_unita_ripartita(r, 8901);
                }
            }
            // The outcome rests on concludi alone; it is called even when a step before it failed.
            ok = azione.concludi();
            if (ok) {
                d.dati.condominio = r.condominio();
                // Moved out rather than copied: r is not used again after this.
                d.dati.unita = std::move(r.unita());
            }
        }
    }
    chiudi_mc();
    chiudi_sd();
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_edi();
    // Said after the action has ended and the files are closed, so no message waits while data is
    // held.
    avvisa_tabelle_consuntivo(mancanti);
    if (!ok) return std::nullopt;
    leggi_gestione(d.dati.gestione, 8901);
    d.dati.nomi = nominativi();
    return d;
}

bool esegui_consuntivo_dettagliato(bool subentro, const AvanzamentoConsuntivo& avanzamento) {
    utente().clessidra(true);
    // The spreadsheet window may ask about an edited sheet: before the run holds the data.
    F1Book* f = inizia_foglio_report();
    std::optional<DatiConsuntivoDettagliato> d;
    // Without a sheet nothing is calculated, d stays empty and the function returns false, as it
    // does when the calculation fails.
    if (f) d = calcola_consuntivo_dettagliato(subentro, avanzamento);
    if (d) {
        foglio_consuntivo_dettagliato(*f, *d);
        concludi_foglio_report();
    }
    utente().clessidra(false);
    return d.has_value();
}
