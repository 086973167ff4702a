// The ordinary budget on a supercondominium of 20 buildings × 150 units with
// 40 tables, 200 budget lines, 12 instalments and a takeover every 25 units:
// the definitive generation, the allocation print per unit and the detailed
// print by table (sheet model only), each against the raw library cost of
// reading the same records and writing the same units and instalments in one
// action; and the report sort of 10,000 rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

#include "F1Book.h"
#include "annullamento.h"
#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "generazione.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "ordinades.h"
#include "righe_preventivo.h"
#include "ripartizione_tabelle.h"
#include "ripartizione_unita.h"
#include "utente.h"

namespace {
using bench::fallito;

OpzioniGrandeInstallazione opzioni_preventivo() {
    OpzioniGrandeInstallazione o;
    o.condomini = 0;
    o.edifici_super = 20;
    o.unita_per_edificio = 150;
    o.tabelle = 40;
    o.righe_preventivo = 200;
    o.rate = 12;
    o.subentri_ogni = 25;
    return o;
}

struct DatiPreventivo : bench::InstallazioneGrande {
    int rate = 0; // instalments of a definitive run

    DatiPreventivo() : InstallazioneGrande(opzioni_preventivo()) {
        scegli_supercondominio();
        // One definitive run counts the instalments, and is cancelled again.
        if (genera_preventivo(false, true) != EsitoGenerazione::Effettuata) fallito("genera_preventivo");
        apri_sd();
        std::int64_t n = 0;
        vmx::VmxConta(h_sd, n);
        chiudi_sd();
        rate = int(n);
        if (annulla_generazione() != EsitoAnnullamentoGenerazione::Effettuato) fallito("annulla_generazione");
    }
};

DatiPreventivo& dati() {
    static auto d = std::make_unique<DatiPreventivo>();
    return *d;
}

// The raw cost of a run: the units, tables, weights, budget lines and items
// read (and the persons when asked), the units written back and `rate`
// instalments added, all in one action; the instalments go again unmeasured.
void grezzo(benchmark::State& s, int rate, bool persone) {
    dati();
    Scadenza esempio;
    esempio.descrizione = "Rata bilancio preventivo 01/01/2024";
    esempio.data = esempio.data_riferimento = "20240101";
    esempio.tipo = TIPO_RATA_PREVENTIVO;
    esempio.persona = "00051";
    esempio.unita = "01001";
    bench::generazione_grezza(s, esempio, rate, persone, apri_bp, chiudi_bp, [] {
        std::string ci, cp;
        vmx::Record r;
        for (int i = 0;; ++i) {
            char k[16];
            std::snprintf(k, sizeof k, "%05d", i);
            if (vmx::VmxGet(h_bp, 0, 1, k, ci, cp, r) != 0) break;
            vmx::VmxGet(h_spe, 0, 1, "VOCE 001", ci, cp, r);
        }
    });
}

void BM_GeneraPreventivoDefinitivo(benchmark::State& s) {
    auto& d = dati();
    for (auto _ : s) {
        if (genera_preventivo(false, true) != EsitoGenerazione::Effettuata)
            s.SkipWithError("generazione fallita");
        s.PauseTiming();
        annulla_generazione();
        s.ResumeTiming();
    }
    s.counters["rate"] = d.rate;
}
BENCHMARK(BM_GeneraPreventivoDefinitivo)->Unit(benchmark::kMillisecond);

void BM_GeneraPreventivoGrezzo(benchmark::State& s) {
    grezzo(s, dati().rate, false);
}
BENCHMARK(BM_GeneraPreventivoGrezzo)->Unit(benchmark::kMillisecond);

void BM_RipartizionePerUnita(benchmark::State& s) {
    dati();
    ColonneRipartizione tutte;
    tutte.fill(true);
    for (auto _ : s) {
        const auto unita = ripartisci_preventivo();
        if (!unita) s.SkipWithError("ripartizione fallita");
        Gestione g;
        leggi_gestione(g, 0);
        F1Book f;
        foglio_ripartizione(f, *unita, g, tutte, nominativi());
        benchmark::DoNotOptimize(f.ultima_riga());
    }
}
BENCHMARK(BM_RipartizionePerUnita)->Unit(benchmark::kMillisecond);

void BM_RipartizionePerUnitaGrezzo(benchmark::State& s) {
    grezzo(s, 0, true);
}
BENCHMARK(BM_RipartizionePerUnitaGrezzo)->Unit(benchmark::kMillisecond);

void BM_RipartizionePerTabelle(benchmark::State& s) {
    dati();
    for (auto _ : s) {
        F1Book f;
        if (!ripartizione_per_tabelle(f, false)) s.SkipWithError("ripartizione fallita");
        benchmark::DoNotOptimize(f.ultima_colonna());
    }
}
BENCHMARK(BM_RipartizionePerTabelle)->Unit(benchmark::kMillisecond);

void BM_RipartizionePerTabelleGrezzo(benchmark::State& s) {
    grezzo(s, 0, true);
}
BENCHMARK(BM_RipartizionePerTabelleGrezzo)->Unit(benchmark::kMillisecond);

struct RigaBench {
    QString chiave;
    double importo;
};

std::vector<RigaBench> righe_casuali(int n) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> parola(0, 499);
    std::vector<RigaBench> v;
    for (int i = 0; i < n; ++i)
        v.push_back(
            {QStringLiteral("CATEGORIA %1 VOCE %2").arg(parola(gen) % 20).arg(parola(gen)), double(i)});
    return v;
}

void BM_Ordinades(benchmark::State& s) {
    const auto righe = righe_casuali(int(s.range(0)));
    for (auto _ : s) {
        auto v = righe;
        ordinades(v, [](const RigaBench& r) { return r.chiave; });
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_Ordinades)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
