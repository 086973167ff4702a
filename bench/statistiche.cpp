// The what-if allocation and the two expense statistics on the final
// accounts' large case (bench::opzioni_consuntivo_grande): a supercondominium
// of 100 units a building, 40 tables, a budget of 40 lines and a journal of 20
// movements a unit. The what-if allocation of a supercondominium item at
// 1,000, 3,000 and 9,900 units against the same reads, arithmetic and writes
// in plain SQLite; at 3,000 units the allocation with its sheet, and the
// statistics, sheet included, against one scan of the journal and the budget
// lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "F1Book.h"
#include "archivi.h"
#include "bench_comune.h"
#include "consuntivo_grezzo.h"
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

constexpr Valuta IMPORTO_VIRTUALE = Valuta::intero(123456);

// The floor: one transaction that loads, clears the four table fields, allocates and rewrites.
std::unique_ptr<bench::grezzo::ConsuntivoGrezzo> virtuale_grezza(const std::string& voce) {
    using namespace bench::grezzo;
    return esegui_grezzo([&](ConsuntivoGrezzo& g) {
        g.azzera({TAB_P, TAB_I, TAB_PREC_P, TAB_PREC_I});
        if (const VoceGrezza* v = g.voce(voce)) g.ripartisci(IMPORTO_VIRTUALE, *v, {}, {TAB_P, TAB_I}, nullptr);
    });
}

struct DatiStatisticheBench : bench::InstallazioneGrande {
    QString voce_super; // an ordinary item of supercondominium scope
    explicit DatiStatisticheBench(int unita) : InstallazioneGrande(bench::opzioni_consuntivo_grande(false, unita)) {
        scegli_supercondominio();
        apri_spe();
        VoceSpesa v;
        scorri_archivio(h_spe, 0, v, [&](const VoceSpesa& x, const QString&) {
            if (voce_super.isEmpty() && x.tipo == VOCE_ORDINARIA && x.ambito == AMBITO_SUPERCONDOMINIO)
                voce_super = x.descrizione;
        });
        chiudi_spe();
        if (voce_super.isEmpty()) fallito("nessuna voce del supercondominio");
        // The floor allocates what the project allocates, bit for bit.
        const auto r = ripartizione_virtuale({IMPORTO_VIRTUALE, voce_super, {}});
        const auto g = virtuale_grezza(voce_super.toStdString());
        if (!r || !bench::grezzo::stessi_importi(*g, r->unita)) fallito("il calcolo grezzo non dà gli stessi importi");
    }
};

DatiStatisticheBench& dati_statistiche(int unita = 3000) {
    return bench::dati_di<DatiStatisticheBench>(unita);
}

void BM_RipartizioneVirtuale(benchmark::State& s) {
    const int n = int(s.range(0));
    DatiStatisticheBench& d = dati_statistiche(n);
    const std::string voce = d.voce_super.toStdString();
    bench::confronta(
        s, "ripartizione virtuale", n,
        [&] {
            if (!ripartizione_virtuale({IMPORTO_VIRTUALE, d.voce_super, {}})) fallito("ripartizione virtuale");
        },
        [&] { virtuale_grezza(voce); }, [] { vmx::VmxRilasciaLetture(); });
}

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

void BM_StatisticaSpese(benchmark::State& s) {
    dati_statistiche();
    for (auto _ : s) {
        F1Book f;
        foglio_statistica_spese(f, totali_spese_per_voce());
        benchmark::DoNotOptimize(f.ultima_riga());
    }
}

void BM_UtilizzoPreventivo(benchmark::State& s) {
    dati_statistiche();
    for (auto _ : s) {
        F1Book f;
        foglio_utilizzo_preventivo(f, dati_utilizzo_preventivo());
        benchmark::DoNotOptimize(f.ultima_riga());
    }
}
// Size by size, so that each installation is made once.
const bool registrati = [] {
    for (int n : bench::DIMENSIONI) {
        bench::registra_confronto("BM_RipartizioneVirtuale", BM_RipartizioneVirtuale, n);
        if (n != 3000) continue;
        using Bench = void (*)(benchmark::State&);
        const std::pair<const char*, Bench> solo_3000[] = {{"BM_RipartizioneVirtualeFoglio", BM_RipartizioneVirtualeFoglio},
                                                           {"BM_StatisticheGrezzo", BM_StatisticheGrezzo},
                                                           {"BM_StatisticaSpese", BM_StatisticaSpese},
                                                           {"BM_UtilizzoPreventivo", BM_UtilizzoPreventivo}};
        for (const auto& [nome, f] : solo_3000)
            benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond);
    }
    return true;
}();
} // namespace
