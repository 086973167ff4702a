// The extraordinary budgets on a supercondominium of 20 buildings × 150 units
// (half with tenants, owners' and tenants' takeovers) with a budget of 20
// lines of both scopes: the definitive generation with 12 instalments, the
// allocation print per unit (sheet model only) and the deletion with its
// instalments, each against the raw library cost of the same reads and writes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "F1Book.h"
#include "archivi.h"
#include "bench_comune.h"
#include "bilanci_straordinari.h"
#include "contesto.h"
#include "generazione_straordinaria.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "stampa_straordinario.h"
#include "utente.h"

namespace {
using bench::fallito;

const QString NOME = QStringLiteral("STRAORDINARIO");

PianoRate piano_mensile() {
    PianoRate p;
    p.numero_rate = 12;
    for (int i = 1; i <= 12; ++i)
        p.date[std::size_t(i)] = QStringLiteral("28/%1/2024").arg(i, 2, 10, QChar('0'));
    return p;
}

OpzioniGrandeInstallazione opzioni_straordinari() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(20, 150);
    o.tabelle = 40;
    o.rate = 12;
    o.subentri_ogni = 25;
    o.righe_straordinario = 20;
    o.subentri_inquilino_ogni = 30;
    return o;
}

struct DatiStraordinari : bench::InstallazioneGrande {
    BilancioStraordinario bilancio;
    int rate = 0;

    DatiStraordinari() : InstallazioneGrande(opzioni_straordinari()) {
        scegli_supercondominio();
        const auto b = leggi_bilancio_straordinario(NOME);
        if (!b) fallito("bilancio");
        bilancio = *b;
        genera();
        apri_sd();
        std::int64_t n = 0;
        vmx::VmxConta(h_sd, n);
        chiudi_sd();
        rate = int(n);
        annulla();
    }
    void genera() {
        if (genera_bilancio_straordinario(NOME, piano_mensile(), true) != EsitoGenerazione::Effettuata)
            fallito("genera_bilancio_straordinario");
    }
    // The instalments deleted and the budget back as registered.
    void annulla() {
        if (annulla_bilancio_straordinario(NOME) != EsitoAnnullamentoStraordinario::Eliminato) fallito("annulla");
        ripristina();
    }
    void ripristina() {
        apri_bs();
        VmxPut(h_bs, NOME, bilancio, 0);
        chiudi_bs();
    }
};

DatiStraordinari& dati() {
    static auto d = std::make_unique<DatiStraordinari>();
    return *d;
}

// The raw cost of a run: the units, tables, weights, the budget and its items
// read (and the persons when asked), the units written back and `rate`
// instalments added, all in one action; the instalments go again unmeasured.
void grezzo(benchmark::State& s, int rate, bool persone) {
    auto& d = dati();
    const Scadenza esempio = bench::rata_di_esempio("STRAORDINARIO 1° rata", "20240128", TIPO_RATA_STRAORDINARIO, NOME);
    bench::generazione_grezza(s, esempio, rate, persone, apri_bs, chiudi_bs, [&d] {
        std::string ci, cp;
        vmx::Record r;
        vmx::VmxGet(h_bs, 0, 1, NOME.toStdString(), ci, cp, r);
        for (const QString& v : d.bilancio.voci)
            if (!v.isEmpty()) vmx::VmxGet(h_spe, 0, 1, v.toStdString(), ci, cp, r);
    });
}

void BM_GeneraStraordinarioDefinitivo(benchmark::State& s) {
    auto& d = dati();
    for (auto _ : s) {
        if (genera_bilancio_straordinario(NOME, piano_mensile(), true) != EsitoGenerazione::Effettuata)
            s.SkipWithError("generazione fallita");
        s.PauseTiming();
        d.annulla();
        s.ResumeTiming();
    }
    s.counters["rate"] = d.rate;
}
BENCHMARK(BM_GeneraStraordinarioDefinitivo)->Unit(benchmark::kMillisecond);

void BM_GeneraStraordinarioGrezzo(benchmark::State& s) {
    grezzo(s, dati().rate, false);
}
BENCHMARK(BM_GeneraStraordinarioGrezzo)->Unit(benchmark::kMillisecond);

void BM_StampaRipartizioneStraordinaria(benchmark::State& s) {
    auto& d = dati();
    ColonneRipartizione tutte;
    tutte.fill(true);
    for (auto _ : s) {
        const auto unita = ripartisci_bilancio_straordinario(d.bilancio);
        if (!unita) s.SkipWithError("ripartizione fallita");
        F1Book f;
        foglio_ripartizione(f, *unita, straordinari::schema_ripartizione_straordinaria(d.bilancio, NOME), tutte,
                            nominativi());
        benchmark::DoNotOptimize(f.ultima_riga());
    }
}
BENCHMARK(BM_StampaRipartizioneStraordinaria)->Unit(benchmark::kMillisecond);

void BM_StampaRipartizioneStraordinariaGrezzo(benchmark::State& s) {
    grezzo(s, 0, true);
}
BENCHMARK(BM_StampaRipartizioneStraordinariaGrezzo)->Unit(benchmark::kMillisecond);

void BM_AnnullaStraordinario(benchmark::State& s) {
    auto& d = dati();
    for (auto _ : s) {
        s.PauseTiming();
        d.genera();
        s.ResumeTiming();
        if (annulla_bilancio_straordinario(NOME) != EsitoAnnullamentoStraordinario::Eliminato)
            s.SkipWithError("annullamento fallito");
        s.PauseTiming();
        d.ripristina();
        s.ResumeTiming();
    }
    s.counters["rate"] = d.rate;
}
BENCHMARK(BM_AnnullaStraordinario)->Unit(benchmark::kMillisecond);

// The raw cost of the deletion: the budget read and deleted, one scan of the
// ledger, the instalments deleted, in one action.
void BM_AnnullaStraordinarioGrezzo(benchmark::State& s) {
    auto& d = dati();
    for (auto _ : s) {
        s.PauseTiming();
        d.genera();
        s.ResumeTiming();
        apri_bs();
        apri_sd();
        {
            vmx::Azione a;
            std::string ci, cp;
            vmx::Record r;
            vmx::VmxGet(h_bs, 0, 1, NOME.toStdString(), ci, cp, r);
            vmx::VmxDelete(h_bs, NOME.toStdString());
            std::vector<std::string> chiavi;
            for (const auto& [k, rec] : bench::record_in_ordine(h_sd))
                chiavi.push_back(k);
            for (const auto& k : chiavi)
                vmx::VmxDelete(h_sd, k);
            if (a.fine() != 0) s.SkipWithError("scrittura fallita");
        }
        chiudi_sd();
        chiudi_bs();
        s.PauseTiming();
        d.ripristina();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_AnnullaStraordinarioGrezzo)->Unit(benchmark::kMillisecond);
} // namespace
