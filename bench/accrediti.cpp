// The income details (grid and sheet), the credits list (grid) and the
// credits report (sheet) on a year of 500 units, 1,000 persons, 12,000
// instalments and 20,000 movements (12,000 receipts, 500 credits), each
// against a raw scan through the record-file library of the journal and of
// the files it looks up.

#include <benchmark/benchmark.h>

#include <memory>

#include "F1Book.h"
#include "ModelliIncassi.h"
#include "VISACCR.h"
#include "VISINC.h"
#include "archivi.h"
#include "bench_comune.h"
#include "elenchi_incassi.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "utente.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(2, 250);
    o.persone_ogni_unita = 2;
    o.inquilino_ogni = 1; // an owner and a tenant for each unit: 1,000 persons
    o.rate_incassi = 12000;
    o.movimenti_incassi = 20000;
    o.incassi_giornale = 12000;
    o.accrediti_giornale = 500;
    return o;
}

struct Ambiente : bench::InstallazioneProvata {
    Ambiente() : InstallazioneProvata(opzioni(), codice_supercondominio(opzioni())) {
        flag_euro = VALUTA_EURO;
        imposta_utente(&utente_);
        // The font database loads on the first text measured, once per program: not part of any run.
        F1Book b;
        b.imposta_testo(1, 1, "0");
        b.adatta_colonne({1, 1, 1, 1});
    }
    UtenteScriptato utente_;
};

bool prepara(benchmark::State& state) {
    static Ambiente a;
    return bench::pronto_o_salta(state, a.pronto);
}

void giornale_grezzo() {
    apri_mc();
    QString ik, pk;
    Movimento m;
    for (int op = 0; VmxGet(h_mc, 1, op, QString(), ik, pk, m) == 0; op = 2)
        benchmark::DoNotOptimize(m);
    chiudi_mc();
}

void BM_Incassi_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        giornale_grezzo();
        bench::scorri<Persona>(h_pp, apri_pp, chiudi_pp);
        bench::scorri<Unita>(h_edi, apri_edi, chiudi_edi);
    }
}
BENCHMARK(BM_Incassi_Grezzo)->Unit(benchmark::kMillisecond);

void BM_VisincGriglia(benchmark::State& state) {
    if (!prepara(state)) return;
    VISINC w;
    int righe = 0;
    for (auto _ : state) {
        w.carica_griglia_incassi();
        righe = w.modello()->rowCount();
    }
    state.counters["righe"] = righe;
}
BENCHMARK(BM_VisincGriglia)->Unit(benchmark::kMillisecond);

void BM_VisincFoglio(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        F1Book b;
        scrivi_foglio_incassi(b, *carica_incassi());
    }
}
BENCHMARK(BM_VisincFoglio)->Unit(benchmark::kMillisecond);

void BM_Accrediti_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        giornale_grezzo();
        bench::scorri<VoceSpesa>(h_spe, apri_spe, chiudi_spe);
        bench::scorri<Tabella>(h_tab, apri_tab, chiudi_tab);
        bench::scorri<Persona>(h_pp, apri_pp, chiudi_pp);
    }
}
BENCHMARK(BM_Accrediti_Grezzo)->Unit(benchmark::kMillisecond);

void BM_VisaccrGriglia(benchmark::State& state) {
    if (!prepara(state)) return;
    VISACCR w;
    int righe = 0;
    for (auto _ : state) {
        w.carica_griglia_accrediti();
        righe = w.modello()->rowCount();
    }
    state.counters["righe"] = righe;
}
BENCHMARK(BM_VisaccrGriglia)->Unit(benchmark::kMillisecond);

void BM_RendicontoAccrediti_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        bench::scorri<VoceSpesa>(h_spe, apri_spe, chiudi_spe, 3);
        giornale_grezzo();
    }
}
BENCHMARK(BM_RendicontoAccrediti_Grezzo)->Unit(benchmark::kMillisecond);

void BM_StaaccrFoglio(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        F1Book b;
        foglio_per_voce(b, *carica_accrediti_per_categoria(), "ACCREDITI");
    }
}
BENCHMARK(BM_StaaccrFoglio)->Unit(benchmark::kMillisecond);

} // namespace
