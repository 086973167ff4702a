// The what-if allocation and the two expense statistics on the final
// accounts' large case: a supercondominium of 30 buildings × 100 units, 40
// tables, a budget of 40 lines and a journal of 60,000 movements. The what-if
// allocation of a supercondominium item against reading every unit and
// writing each once in one action; the statistics, sheet included, against
// one scan of the journal and the budget lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "F1Book.h"
#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "lettura.h"
#include "ripartizione_virtuale.h"
#include "statistiche.h"
#include "utente.h"

namespace {
using bench::fallito;

struct DatiStatisticheBench : bench::InstallazioneGrande {
    QString voce_super; // an ordinary item of supercondominium scope
    DatiStatisticheBench() : InstallazioneGrande(bench::opzioni_consuntivo_grande()) {
        scegli_supercondominio();
        apri_spe();
        VoceSpesa v;
        scorri_archivio(h_spe, 0, v, [&](const VoceSpesa& x, const QString&) {
            if (voce_super.isEmpty() && x.tipo == VOCE_ORDINARIA && x.ambito == AMBITO_SUPERCONDOMINIO)
                voce_super = x.descrizione;
        });
        chiudi_spe();
        if (voce_super.isEmpty()) fallito("nessuna voce del supercondominio");
    }
};

DatiStatisticheBench& dati_statistiche() {
    static auto d = std::make_unique<DatiStatisticheBench>();
    return *d;
}

void BM_RipartizioneVirtualeGrezzo(benchmark::State& s) {
    dati_statistiche();
    apri_edi();
    std::size_t n = 0;
    for (auto _ : s) {
        vmx::Azione a;
        const auto unita = bench::record_in_ordine(h_edi);
        for (const auto& [k, u] : unita)
            vmx::VmxPut(h_edi, k, u, 2);
        if (a.fine() != 0) s.SkipWithError("scrittura fallita");
        n = unita.size();
    }
    s.counters["unita"] = double(n);
    chiudi_edi();
}
BENCHMARK(BM_RipartizioneVirtualeGrezzo)->Unit(benchmark::kMillisecond);

void BM_RipartizioneVirtuale(benchmark::State& s) {
    DatiStatisticheBench& d = dati_statistiche();
    for (auto _ : s) {
        const auto r = ripartizione_virtuale({Valuta::intero(123456), d.voce_super, {}});
        if (!r) s.SkipWithError("ripartizione fallita");
        benchmark::DoNotOptimize(r->unita.size());
    }
}
BENCHMARK(BM_RipartizioneVirtuale)->Unit(benchmark::kMillisecond);

// The allocation with its sheet, names read from "pp".
void BM_RipartizioneVirtualeFoglio(benchmark::State& s) {
    DatiStatisticheBench& d = dati_statistiche();
    for (auto _ : s) {
        const auto r = ripartizione_virtuale({Valuta::intero(123456), d.voce_super, {}});
        if (!r) s.SkipWithError("ripartizione fallita");
        F1Book f;
        apri_pp();
        foglio_ripartizione_virtuale(f, "Ripartizione spesa", *r);
        chiudi_pp();
        benchmark::DoNotOptimize(f.ultima_riga());
    }
}
BENCHMARK(BM_RipartizioneVirtualeFoglio)->Unit(benchmark::kMillisecond);

void BM_StatisticheGrezzo(benchmark::State& s) {
    dati_statistiche();
    apri_mc();
    apri_bp();
    std::int64_t mc = 0, bp = 0;
    for (auto _ : s) {
        mc = bench::conta_in_ordine(h_mc, 1);
        bp = bench::conta_in_ordine(h_bp, 0);
    }
    s.counters["movimenti"] = double(mc);
    s.counters["righe"] = double(bp);
    chiudi_bp();
    chiudi_mc();
}
BENCHMARK(BM_StatisticheGrezzo)->Unit(benchmark::kMillisecond);

void BM_StatisticaSpese(benchmark::State& s) {
    dati_statistiche();
    for (auto _ : s) {
        F1Book f;
        foglio_statistica_spese(f, totali_spese_per_voce());
        benchmark::DoNotOptimize(f.ultima_riga());
    }
}
BENCHMARK(BM_StatisticaSpese)->Unit(benchmark::kMillisecond);

void BM_UtilizzoPreventivo(benchmark::State& s) {
    dati_statistiche();
    for (auto _ : s) {
        F1Book f;
        foglio_utilizzo_preventivo(f, dati_utilizzo_preventivo());
        benchmark::DoNotOptimize(f.ultima_riga());
    }
}
BENCHMARK(BM_UtilizzoPreventivo)->Unit(benchmark::kMillisecond);
} // namespace
