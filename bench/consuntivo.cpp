// The final accounts on a supercondominium of 30 buildings × 100 units, 6,000
// persons, 40 tables, a journal of 60,000 movements (10,000 expenses by table,
// every fourth item of supercondominium scope), a takeover every 25 units and
// about 100,000 ledger entries: the summary statement to the sheet and to the
// print, and the detailed statement without the export, each against the raw
// library cost of reading the journal, the units and the ledger and writing
// the units once in one action.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "bench_comune.h"
#include "consuntivo_dettagliato.h"
#include "contesto.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "stampa_consuntivo.h"
#include "utente.h"

namespace {

struct DatiConsuntivoBench : bench::InstallazioneGrande {
    DatiConsuntivoBench() : InstallazioneGrande(bench::opzioni_consuntivo_grande(true)) {
        scegli_supercondominio();
    }
};

DatiConsuntivoBench& dati_bench() {
    static auto d = std::make_unique<DatiConsuntivoBench>();
    return *d;
}

void BM_ConsuntivoGrezzo(benchmark::State& s) {
    dati_bench();
    apri_edi();
    apri_sd();
    apri_mc();
    std::int64_t mc = 0, sd = 0;
    for (auto _ : s) {
        vmx::Azione a;
        const auto unita = bench::record_in_ordine(h_edi);
        mc = bench::conta_in_ordine(h_mc);
        sd = bench::conta_in_ordine(h_sd);
        for (const auto& [k, u] : unita)
            vmx::VmxPut(h_edi, k, u, 2);
        if (a.fine() != 0) s.SkipWithError("scrittura fallita");
    }
    s.counters["movimenti"] = double(mc);
    s.counters["scadenze"] = double(sd);
    chiudi_mc();
    chiudi_sd();
    chiudi_edi();
}
BENCHMARK(BM_ConsuntivoGrezzo)->Unit(benchmark::kMillisecond);

void BM_ConsuntivoFoglio(benchmark::State& s) {
    dati_bench();
    for (auto _ : s) {
        OpzioniConsuntivo o;
        const auto d = esegui_consuntivo(o);
        if (!d) s.SkipWithError("consuntivo fallito");
        F1Book f;
        foglio_consuntivo(f, *d, "Bilancio consuntivo", true);
        benchmark::DoNotOptimize(f.ultima_riga());
    }
}
BENCHMARK(BM_ConsuntivoFoglio)->Unit(benchmark::kMillisecond);

void BM_ConsuntivoStampa(benchmark::State& s) {
    dati_bench();
    for (auto _ : s) {
        OpzioniConsuntivo o;
        const auto d = esegui_consuntivo(o);
        if (!d) s.SkipWithError("consuntivo fallito");
        VSPrinter p;
        p.imposta_anteprima(true);
        p.inizia_documento();
        stampa_consuntivo(p, *d, "Bilancio consuntivo", true);
        p.fine_documento();
        benchmark::DoNotOptimize(p.numero_pagine());
    }
}
BENCHMARK(BM_ConsuntivoStampa)->Unit(benchmark::kMillisecond);

// Only the allocation and the write, for the split of the figures above.
void BM_ConsuntivoRipartizione(benchmark::State& s) {
    dati_bench();
    for (auto _ : s) {
        OpzioniConsuntivo o;
        const auto d = esegui_consuntivo(o);
        if (!d) s.SkipWithError("consuntivo fallito");
        benchmark::DoNotOptimize(d->unita.size());
    }
}
BENCHMARK(BM_ConsuntivoRipartizione)->Unit(benchmark::kMillisecond);

void BM_ConsuntivoDettagliato(benchmark::State& s) {
    dati_bench();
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
BENCHMARK(BM_ConsuntivoDettagliato)->Unit(benchmark::kMillisecond);
} // namespace
