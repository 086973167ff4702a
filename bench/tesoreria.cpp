// The treasury on a year of 8,000 cash movements, 20 accounts of 1,000 bank
// movements and 30 funds of 300 movements: the cash book's grid, the whole-year
// cash journal, the cash situation, a fund's movements and the cancellation of
// 1,000 cash movements in one action, each beside the raw record-file cost of
// the same reads (or deletes and rewrites).

#include <benchmark/benchmark.h>

#include <memory>

#include "GrigliaMovimenti.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "libro_cassa.h"
#include "movimenti_tesoreria.h"
#include "situazioni.h"
#include "stampe_tesoreria.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_un_condominio(10, 10, 1);
    o.movimenti_cassa = 8000;
    o.conti = 20;
    o.movimenti_per_conto = 1000;
    o.fondi = 30;
    o.movimenti_per_fondo = 300;
    return o;
}

struct AmbienteTesoreria : bench::InstallazioneProvata {
    AmbienteTesoreria() : InstallazioneProvata(opzioni(), "001") {
        bench::tieni_aperti_contatori();
        bench::stampa_in_courier(9, 65);
    }
};

AmbienteTesoreria& ambiente() {
    static AmbienteTesoreria a;
    return a;
}

bool pronto(benchmark::State& s) {
    return bench::pronto_o_salta(s, ambiente().pronto);
}

// Every record of a file through one index from the first, as the library returns them.
std::int64_t leggi_tutto_grezzo(const QString& base, int indice, const std::string& da = {},
                                const std::string& prefisso = {}) {
    vmx::Handle h = 0;
    VmxOpen(nome_file_gestione(base), 0, 3, h, password_archivi);
    std::string ci, cp;
    vmx::Record r;
    std::int64_t n = 0;
    for (int op = da.empty() ? 2 : 0; vmx::VmxGet(h, indice, op, da, ci, cp, r) == 0; op = 2) {
        if (!prefisso.empty() && ci.compare(0, prefisso.size(), prefisso) != 0) break;
        ++n;
    }
    VmxClose(h);
    return n;
}

void BM_VISMOVCA_Modello(benchmark::State& s) {
    if (!pronto(s)) return;
    ModelloMovimenti m;
    for (auto _ : s) {
        m.imposta_righe(righe_cassa({}, 0));
        benchmark::DoNotOptimize(m.rowCount());
    }
    s.counters["righe"] = m.rowCount();
}
BENCHMARK(BM_VISMOVCA_Modello)->Unit(benchmark::kMillisecond);

void BM_LetturaGrezzaCassa(benchmark::State& s) {
    if (!pronto(s)) return;
    for (auto _ : s)
        benchmark::DoNotOptimize(leggi_tutto_grezzo("mca", 1));
}
BENCHMARK(BM_LetturaGrezzaCassa)->Unit(benchmark::kMillisecond);

void BM_STAMOVCA_Documento(benchmark::State& s) {
    if (!pronto(s)) return;
    int pagine = 0;
    for (auto _ : s) {
        VSPrinter stampa;
        stampa.imposta_anteprima(true);
        stampa.inizia_documento();
        stampa.imposta_carattere(font_stampa);
        stampa.imposta_dimensione(dimensione_font);
        scrivi_giornale_cassa(stampa, righe_cassa({inizio_gestione, fine_gestione}, 0));
        pagine = stampa.numero_pagine();
    }
    s.counters["pagine"] = pagine;
}
BENCHMARK(BM_STAMOVCA_Documento)->Unit(benchmark::kMillisecond);

void BM_SITCASSA(benchmark::State& s) {
    if (!pronto(s)) return;
    for (auto _ : s)
        benchmark::DoNotOptimize(calcola_situazione_cassa());
}
BENCHMARK(BM_SITCASSA)->Unit(benchmark::kMillisecond);

void BM_LetturaGrezzaSituazioneCassa(benchmark::State& s) {
    if (!pronto(s)) return;
    for (auto _ : s) {
        benchmark::DoNotOptimize(leggi_tutto_grezzo("mca", 1));
        benchmark::DoNotOptimize(leggi_tutto_grezzo("cas", 0));
        benchmark::DoNotOptimize(leggi_tutto_grezzo("fon", 1));
    }
}
BENCHMARK(BM_LetturaGrezzaSituazioneCassa)->Unit(benchmark::kMillisecond);

void BM_VISMOVFO_PrimoFondo(benchmark::State& s) {
    if (!pronto(s)) return;
    std::size_t righe = 0;
    for (auto _ : s) {
        QStringList testo;
        const auto r = righe_fondo("FONDO 01");
        for (const RigaMovimento& m : *r)
            testo << m.descrizione;
        righe = r->size();
    }
    s.counters["righe"] = double(righe);
}
BENCHMARK(BM_VISMOVFO_PrimoFondo)->Unit(benchmark::kMicrosecond);

void BM_LetturaGrezzaPrimoFondo(benchmark::State& s) {
    if (!pronto(s)) return;
    for (auto _ : s)
        benchmark::DoNotOptimize(leggi_tutto_grezzo("mfo", 3, "FONDO 01", "FONDO 01"));
}
BENCHMARK(BM_LetturaGrezzaPrimoFondo)->Unit(benchmark::kMicrosecond);

// 1,000 movements of the book, every eighth, each iteration on movements put back beforehand.
std::vector<std::pair<std::string, vmx::Record>> mille_movimenti() {
    std::vector<std::pair<std::string, vmx::Record>> v;
    vmx::Handle h = 0;
    VmxOpen(nome_file_gestione("mca"), 0, 3, h, password_archivi);
    std::string ci, cp;
    vmx::Record r;
    for (int i = 0; vmx::VmxGet(h, 0, 2, "", ci, cp, r) == 0 && v.size() < 1000; ++i)
        if (i % 8 == 0) v.emplace_back(cp, r);
    VmxClose(h);
    return v;
}

void rimetti(const std::vector<std::pair<std::string, vmx::Record>>& movimenti, double saldo) {
    vmx::Handle h = 0, c = 0;
    VmxOpen(nome_file_gestione("mca"), 0, 3, h, password_archivi);
    VmxOpen(nome_file_gestione("cas"), 0, 3, c, password_archivi);
    vmx::Azione a;
    for (const auto& [k, r] : movimenti)
        vmx::VmxPut(h, k, r, 0);
    VmxPut(c, "1", Cassa{saldo, 5000, 0}, 0);
    a.fine();
    VmxClose(c);
    VmxClose(h);
}

void BM_ANNMOVCA_Mille(benchmark::State& s) {
    if (!pronto(s)) return;
    const auto movimenti = mille_movimenti();
    QStringList chiavi;
    for (const auto& m : movimenti)
        chiavi << QString::fromStdString(m.first);
    apri_cas();
    QString ci, cp;
    VmxGet(h_cas, 0, 1, "1", ci, cp, rec_cas);
    const double saldo = rec_cas.saldo;
    chiudi_cas();
    for (auto _ : s) {
        if (annulla_movimenti_cassa(chiavi) != EsitoTesoreria::Fatto) s.SkipWithError("annullamento fallito");
        s.PauseTiming();
        rimetti(movimenti, saldo);
        s.ResumeTiming();
    }
}
BENCHMARK(BM_ANNMOVCA_Mille)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same movements read by key and deleted, the cash record rewritten after each, in one action.
void BM_CancellazioneGrezzaMille(benchmark::State& s) {
    if (!pronto(s)) return;
    const auto movimenti = mille_movimenti();
    vmx::Record cassa;
    records::in_record(rec_cas, cassa);
    for (auto _ : s) {
        vmx::Handle h = 0, c = 0;
        VmxOpen(nome_file_gestione("mca"), 0, 3, h, password_archivi);
        VmxOpen(nome_file_gestione("cas"), 0, 3, c, password_archivi);
        {
            vmx::Azione a;
            std::string ci, cp;
            vmx::Record r;
            for (const auto& [k, rec] : movimenti) {
                vmx::VmxGet(h, 0, 1, k, ci, cp, r);
                vmx::VmxDelete(h, k);
                vmx::VmxPut(c, "1", cassa, 2);
            }
            if (a.fine() != 0) s.SkipWithError("cancellazione fallita");
        }
        VmxClose(c);
        VmxClose(h);
        s.PauseTiming();
        rimetti(movimenti, rec_cas.saldo);
        s.ResumeTiming();
    }
}
BENCHMARK(BM_CancellazioneGrezzaMille)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
