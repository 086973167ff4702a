// The final accounts on a supercondominium of 30 buildings × 100 units, 6,000
// persons, 40 tables, a journal of 60,000 movements (10,000 expenses by table,
// every fourth item of supercondominium scope), a takeover every 25 units and
// about 100,000 ledger entries: the summary statement to the sheet and to the
// print, and the detailed statement without the export, each against the raw
// library cost of reading the journal, the units and the ledger and writing
// the units once in one action.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "consuntivo_dettagliato.h"
#include "contesto.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "stampa_consuntivo.h"
#include "utente.h"

namespace {
[[noreturn]] void fallito_consuntivo(const char* passo) {
    std::fprintf(stderr, "preparazione fallita: %s\n", passo);
    std::abort();
}

struct DatiConsuntivoBench {
    InstallazioneProva installazione{false};
    UtenteScriptato utente;
    OpzioniGrandeInstallazione o;
    DatiConsuntivoBench() {
        o.condomini = 0;
        o.edifici_super = 30;
        o.unita_per_edificio = 100;
        o.tabelle = 40;
        o.persone_ogni_unita = 2;
        o.inquilino_ogni = 1;
        o.righe_preventivo = 40; // the budget's items, building weights and takeovers
        o.subentri_ogni = 25;
        o.scadenzario = true;
        o.rate_scadenzario = 8;
        o.acconti_per_rata = 3;
        o.movimenti_consuntivo = 60000;
        o.spese_consuntivo = 10000;
        if (!genera_grande_installazione(o)) fallito_consuntivo("genera_grande_installazione");
        imposta_utente(&utente);
        Gestione g;
        if (applica_scelta(codice_supercondominio(o), "01", g) != EsitoScelta::Fatta)
            fallito_consuntivo("applica_scelta");
    }
};

DatiConsuntivoBench& dati_bench() {
    static auto d = std::make_unique<DatiConsuntivoBench>();
    return *d;
}

std::int64_t leggi_tutti_consuntivo(vmx::Handle h) {
    std::int64_t n = 0;
    std::string ci, cp;
    vmx::Record r;
    vmx::VmxBOF(h, 0);
    while (vmx::VmxGet(h, 0, 2, "", ci, cp, r) == 0)
        ++n;
    return n;
}

void BM_ConsuntivoGrezzo(benchmark::State& s) {
    dati_bench();
    apri_edi();
    apri_sd();
    apri_mc();
    std::int64_t mc = 0, sd = 0;
    for (auto _ : s) {
        vmx::Azione a;
        std::vector<std::pair<std::string, vmx::Record>> unita;
        std::string ci, cp;
        vmx::Record r;
        vmx::VmxBOF(h_edi, 0);
        while (vmx::VmxGet(h_edi, 0, 2, "", ci, cp, r) == 0)
            unita.emplace_back(cp, r);
        mc = leggi_tutti_consuntivo(h_mc);
        sd = leggi_tutti_consuntivo(h_sd);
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

// The sheet and the print measure their texts with the application's fonts.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
