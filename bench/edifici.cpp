// The structure tree, the building view and the save of a building's units on
// a large installation, each against the raw cost of the same reads or writes
// through the record-file library.

#include <benchmark/benchmark.h>

#include <memory>

#include "archivi.h"
#include "bench_comune.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "struttura.h"
#include "unita.h"
#include "vista_edificio.h"

namespace {

// The default large installation, no condominium chosen.
bench::InstallazioneProvata& ambiente() {
    // Built on the first call and kept until the process ends, so the benchmarks here share one
    // installation; prepara makes that call before the timed loop.
    static bench::InstallazioneProvata a{OpzioniGrandeInstallazione{}};
    return a;
}

// Runs before the timed loop; on false the error is already recorded in the state and the caller
// must return at once. The condominium is chosen only if the installation is ready.
bool prepara(benchmark::State& state, const QString& condominio) {
    if (!ambiente().pronto || !scegli_condominio(condominio)) {
        state.SkipWithError("installazione non generata");
        return false;
    }
    return true;
}

// Every unit by the sort-key index and each unit's owner and tenant by key.
void leggi_grezzo(int indice, const QString& da) {
    apri_edi();
    apri_pp();
    QString ik, pk, ik2, pk2;
    Unita u;
    Persona p;
    // With no starting key, operation 2 steps through the whole index; with one, operation 0 looks
    // up da first and the loop goes on with operation 2.
    std::int16_t st = da.isEmpty() ? VmxGet(h_edi, indice, 2, QString(), ik, pk, u)
                                   : VmxGet(h_edi, indice, 0, da, ik, pk, u);
    // Equal keys are adjacent in the index, so a walk from "01" can stop at the first record whose
    // key differs, or at the first nonzero status.
    while (st == 0 && (da.isEmpty() || ik == da)) {
        // ik2 and pk2 keep the person lookups from overwriting ik, which the loop condition tests.
        // Only the cost of the read counts, so its status and record are not used.
        VmxGet(h_pp, 0, 1, u.proprietario, ik2, pk2, p);
        if (!u.inquilino.isEmpty()) VmxGet(h_pp, 0, 1, u.inquilino, ik2, pk2, p);
        st = VmxGet(h_edi, indice, 2, QString(), ik, pk, u);
    }
    chiudi_pp();
    chiudi_edi();
}

void BM_Albero_Supercondominio(benchmark::State& state) {
    if (!prepara(state, codice_supercondominio())) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(struttura_condominio());
}
BENCHMARK(BM_Albero_Supercondominio)->Unit(benchmark::kMillisecond);

void BM_Albero_Supercondominio_Grezzo(benchmark::State& state) {
    if (!prepara(state, codice_supercondominio())) return;
    for (auto _ : state)
        leggi_grezzo(2, QString());
}
BENCHMARK(BM_Albero_Supercondominio_Grezzo)->Unit(benchmark::kMillisecond);

void BM_Albero_Condominio(benchmark::State& state) {
    if (!prepara(state, "007")) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(struttura_condominio());
}
BENCHMARK(BM_Albero_Condominio)->Unit(benchmark::kMillisecond);

void BM_Albero_Condominio_Grezzo(benchmark::State& state) {
    if (!prepara(state, "007")) return;
    for (auto _ : state)
        leggi_grezzo(2, QString());
}
BENCHMARK(BM_Albero_Condominio_Grezzo)->Unit(benchmark::kMillisecond);

void BM_VistaEdificio(benchmark::State& state) {
    if (!prepara(state, "007")) return;
    ModelloEdificio m;
    // Set once outside the loop, so that the timing covers carica alone, repeated on the same
    // model.
    m.imposta_tabelle(tabelle_mostrate());
    for (auto _ : state)
        m.carica("01", 300);
}
BENCHMARK(BM_VistaEdificio)->Unit(benchmark::kMillisecond);

void BM_VistaEdificio_Grezzo(benchmark::State& state) {
    if (!prepara(state, "007")) return;
    for (auto _ : state)
        leggi_grezzo(1, "01");
}
BENCHMARK(BM_VistaEdificio_Grezzo)->Unit(benchmark::kMillisecond);

void BM_RegistraEdificio(benchmark::State& state) {
    if (!prepara(state, "007")) return;
    // Loaded once, untimed: each iteration saves the same rows again.
    const auto righe = carica_unita_edificio("01", 300);
    for (auto _ : state)
        if (!registra_unita_edificio("01", righe).registrato) state.SkipWithError("registrazione fallita");
}
BENCHMARK(BM_RegistraEdificio)->Unit(benchmark::kMillisecond);

// The same 300 records written in one action of the library.
void BM_RegistraEdificio_Grezzo(benchmark::State& state) {
    if (!prepara(state, "007")) return;
    std::vector<std::pair<QString, Unita>> unita;
    // The file stays open until after the loop, which keeps opening and reading out of the timing.
    apri_edi();
    QString ik, pk;
    Unita u;
    // The primary key is kept beside each record because VmxPut needs it to write the record back.
    while (VmxGet(h_edi, 0, 2, QString(), ik, pk, u) == 0)
        unita.push_back({pk, u});
    for (auto _ : state) {
        // Opened and ended within the iteration, so each one pays for a complete action.
        vmx::Azione a;
        for (const auto& [k, r] : unita)
            VmxPut(h_edi, k, r, 0);
        a.fine();
    }
    chiudi_edi();
}
BENCHMARK(BM_RegistraEdificio_Grezzo)->Unit(benchmark::kMillisecond);

} // namespace
