// The final accounts on a supercondominium of 1,000, 3,000 and 9,900 units
// (100 a building, an owner and a tenant each, a takeover every 25 units), 40
// tables (every fourth item of supercondominium scope), a journal of 20
// movements a unit (one in six an expense by table) and 34 ledger entries a
// unit. The allocation run and the detailed statement's run, each against the
// same reads, arithmetic and writes in plain SQLite (consuntivo_grezzo.h);
// at 3,000 units the summary statement to the sheet and to the print and the
// detailed statement's sheet, whose floor is the allocation's.
#include <benchmark/benchmark.h>

#include <memory>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "bench_comune.h"
#include "consuntivo_dettagliato.h"
#include "consuntivo_grezzo.h"
#include "contesto.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "stampa_consuntivo.h"
#include "utente.h"

namespace {
using namespace bench::grezzo;

// The floor of a run: one transaction that loads, books and rewrites, then the names.
std::unique_ptr<ConsuntivoGrezzo> consuntivo_grezzo(bool dettagliato) {
    auto g = esegui_grezzo(
        [&](ConsuntivoGrezzo& g) {
            std::vector<SpesaGrezza> spese;
            g.giornale(true, !dettagliato, &spese);
            g.saldi(true);
            if (dettagliato) g.per_tabelle(spese, true);
        },
        [](ConsuntivoGrezzo& g) { g.nomi(); });
    benchmark::DoNotOptimize(g->unita().data());
    return g;
}

struct DatiConsuntivoBench : bench::InstallazioneGrande {
    explicit DatiConsuntivoBench(int unita) : InstallazioneGrande(bench::opzioni_consuntivo_grande(true, unita)) {
        scegli_supercondominio();
        // The floor books what the project books, bit for bit.
        for (bool dettagliato : {false, true}) {
            std::optional<DatiConsuntivo> p;
            if (!dettagliato)
                p = esegui_consuntivo(OpzioniConsuntivo{});
            else if (auto d = calcola_consuntivo_dettagliato(true))
                p = std::move(d->dati);
            const auto g = consuntivo_grezzo(dettagliato);
            if (!p || !stessi_importi(*g, p->unita)) bench::fallito("il calcolo grezzo non dà gli stessi importi");
        }
    }
};

DatiConsuntivoBench& dati(int unita = 3000) {
    return bench::dati_di<DatiConsuntivoBench>(unita);
}

void BM_ConsuntivoRipartizione(benchmark::State& s) {
    const int n = int(s.range(0));
    dati(n);
    bench::confronta(
        s, "consuntivo", n,
        [] {
            OpzioniConsuntivo o;
            if (!esegui_consuntivo(o)) bench::fallito("consuntivo");
        },
        [] { consuntivo_grezzo(false); }, [] { vmx::VmxRilasciaLetture(); });
}

// The detailed statement's run without its sheet.
void BM_ConsuntivoDettagliato(benchmark::State& s) {
    const int n = int(s.range(0));
    dati(n);
    bench::confronta(
        s, "consuntivo dettagliato", n,
        [] {
            if (!calcola_consuntivo_dettagliato(true)) bench::fallito("consuntivo dettagliato");
        },
        [] { consuntivo_grezzo(true); }, [] { vmx::VmxRilasciaLetture(); });
}

// The summary statement's run, handed to `uscita` (its sheet or its print).
template <class F> void consuntivo_in(benchmark::State& s, F uscita) {
    dati();
    for (auto _ : s) {
        const auto d = esegui_consuntivo(OpzioniConsuntivo{});
        if (!d) {
            s.SkipWithError("consuntivo fallito");
            break;
        }
        uscita(*d);
    }
}

void BM_ConsuntivoFoglio(benchmark::State& s) {
    consuntivo_in(s, [](const DatiConsuntivo& d) {
        F1Book f;
        foglio_consuntivo(f, d, "Bilancio consuntivo", true);
        benchmark::DoNotOptimize(f.ultima_riga());
    });
}

void BM_ConsuntivoStampa(benchmark::State& s) {
    consuntivo_in(s, [](const DatiConsuntivo& d) {
        VSPrinter p;
        p.imposta_anteprima(true);
        p.inizia_documento();
        stampa_consuntivo(p, d, "Bilancio consuntivo", true);
        p.fine_documento();
        benchmark::DoNotOptimize(p.numero_pagine());
    });
}

void BM_ConsuntivoDettagliatoFoglio(benchmark::State& s) {
    dati();
    int colonne = 0, celle = 0;
    for (auto _ : s) {
        const auto d = calcola_consuntivo_dettagliato(true);
        if (!d) s.SkipWithError("consuntivo fallito");
        F1Book f;
        foglio_consuntivo_dettagliato(f, *d);
        colonne = f.ultima_colonna();
        celle = int(f.celle().size());
    }
    s.counters["colonne"] = colonne;
    s.counters["celle"] = celle;
}

// Size by size, so that each installation is made once.
const bool registrati = [] {
    for (int n : bench::DIMENSIONI) {
        bench::registra_confronto("BM_ConsuntivoRipartizione", BM_ConsuntivoRipartizione, n);
        bench::registra_confronto("BM_ConsuntivoDettagliato", BM_ConsuntivoDettagliato, n);
        if (n != 3000) continue;
        using Bench = void (*)(benchmark::State&);
        const std::pair<const char*, Bench> solo_3000[] = {{"BM_ConsuntivoFoglio", BM_ConsuntivoFoglio},
                                                           {"BM_ConsuntivoStampa", BM_ConsuntivoStampa},
                                                           {"BM_ConsuntivoDettagliatoFoglio", BM_ConsuntivoDettagliatoFoglio}};
        for (const auto& [nome, f] : solo_3000)
            benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond);
    }
    return true;
}();
} // namespace
