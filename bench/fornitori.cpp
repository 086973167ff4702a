// The suppliers' reports and payments on a condominium of 300 suppliers, 6,000
// withholding-tax registrations over five years and two managements of 20,000
// supplier-due records each: the yearly summary, every certificate of a year
// (built, not printed), the turnover list over two managements and the payment
// of 1,000 dues in one registration, each beside the raw record-file cost of
// the same reads or writes.

#include <benchmark/benchmark.h>

#include <memory>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "elenchi_fornitori.h"
#include "fornitori.h"
#include "grande_installazione.h"
#include "grande_installazione_fornitori.h"
#include "installazione_prova.h"
#include "pagamenti_fornitori.h"
#include "rapporti_ritenute.h"

namespace {

OpzioniGrandeInstallazione opzioni_fornitori() {
    OpzioniGrandeInstallazione o = bench::opzioni_un_condominio(10, 10, 1);
    o.fornitori_registro = 300;
    o.ritenute = 6000;
    o.scadenze_fornitori = 20000;
    return o;
}

struct AmbienteFornitori : bench::InstallazioneProvata {
    AmbienteFornitori() : InstallazioneProvata(opzioni_fornitori(), "001") {
        pronto = pronto && seconda_gestione_fornitori(opzioni_fornitori());
        bench::tieni_aperti_contatori();
        bench::stampa_in_courier(9, 65);
        for (const VoceFornitore& v : elenco_fornitori())
            codici << v.codice;
    }
    QStringList codici;
};

AmbienteFornitori& ambiente() {
    static AmbienteFornitori a;
    return a;
}

bool pronto(benchmark::State& s) {
    return bench::pronto_o_salta(s, ambiente().pronto);
}

void BM_STARA_Anno(benchmark::State& s) {
    if (!pronto(s)) return;
    int righe = 0;
    for (auto _ : s) {
        F1Book b;
        const auto r = riepilogo_ritenute("2024", ambiente().codici);
        riempi_foglio_riepilogo(b, r);
        righe = r.size();
    }
    s.counters["fornitori"] = righe;
}
BENCHMARK(BM_STARA_Anno)->Unit(benchmark::kMillisecond);

// The sums alone, without the sheet.
void BM_STARA_SoloSomme(benchmark::State& s) {
    if (!pronto(s)) return;
    for (auto _ : s)
        benchmark::DoNotOptimize(riepilogo_ritenute("2024", ambiente().codici).size());
}
BENCHMARK(BM_STARA_SoloSomme)->Unit(benchmark::kMillisecond);

void BM_STARA2_SoloRighe(benchmark::State& s) {
    if (!pronto(s)) return;
    for (auto _ : s)
        benchmark::DoNotOptimize(registrazioni_dell_anno("2024").size());
}
BENCHMARK(BM_STARA2_SoloRighe)->Unit(benchmark::kMillisecond);

void BM_STARA2_TuttiIFornitori(benchmark::State& s) {
    if (!pronto(s)) return;
    int certificati = 0;
    const QStringList note = {"", "", "", "", ""};
    for (auto _ : s) {
        certificati = 0;
        const auto per_fornitore = registrazioni_dell_anno("2024");
        const auto fornitori = fornitori_per_codice();
        for (const QString& codice : ambiente().codici) {
            const auto it = per_fornitore.find(codice);
            if (it == per_fornitore.end()) continue;
            const Fornitore f = fornitori.value(codice);
            VSPrinter stampa;
            stampa.imposta_anteprima(true);
            stampa.inizia_documento();
            stampa.imposta_carattere(font_stampa);
            stampa.imposta_dimensione(dimensione_font);
            scrivi_certificato(stampa, f, *it, note);
            ++certificati;
        }
    }
    s.counters["certificati"] = certificati;
}
BENCHMARK(BM_STARA2_TuttiIFornitori)->Unit(benchmark::kMillisecond);

void BM_LetturaGrezzaFfMra(benchmark::State& s) {
    if (!pronto(s)) return;
    for (auto _ : s) {
        benchmark::DoNotOptimize(bench::conta_file(nome_file_gestione("ff")));
        benchmark::DoNotOptimize(bench::conta_file(nome_file_condominio("mra")));
    }
}
BENCHMARK(BM_LetturaGrezzaFfMra)->Unit(benchmark::kMillisecond);

void BM_STAFORN2_DueGestioni(benchmark::State& s) {
    if (!pronto(s)) return;
    int righe = 0;
    for (auto _ : s) {
        QMap<QString, Valuta> fatturato;
        fatturato_per_fornitore("2024", "02", fatturato);
        const auto r = fornitori_oltre_soglia(fatturato, Valuta::intero(1000));
        F1Book b;
        riempi_foglio_fatturato(b, r);
        righe = r.size();
    }
    s.counters["fornitori"] = righe;
}
BENCHMARK(BM_STAFORN2_DueGestioni)->Unit(benchmark::kMillisecond);

void BM_LetturaGrezzaFfSfSf(benchmark::State& s) {
    if (!pronto(s)) return;
    for (auto _ : s) {
        benchmark::DoNotOptimize(bench::conta_file(nome_file_gestione("ff")));
        benchmark::DoNotOptimize(bench::conta_file(nome_file_gestione("sf")));
        benchmark::DoNotOptimize(bench::conta_file(nome_file(codice_condominio, "02", "sf")));
    }
}
BENCHMARK(BM_LetturaGrezzaFfSfSf)->Unit(benchmark::kMillisecond);

// 1,000 open dues of the first supplier under keys of their own, written raw.
QStringList mille_scadenze(int giro) {
    QStringList chiavi;
    vmx::Handle h = 0;
    VmxOpen(nome_file_gestione("sf"), 0, 3, h, password_archivi);
    vmx::Azione a;
    for (int i = 0; i < 1000; ++i) {
        ScadenzaFornitore d;
        d.fornitore = ambiente().codici[0];
        d.data = "20240601";
        d.fornitore_data = d.fornitore + d.data;
        d.descrizione = "FATTURA DA PAGARE";
        d.avere = 10 + i % 7;
        d.tipo = SF_RATA_MANUALE;
        chiavi << QStringLiteral("9%1").arg(giro * 1000 + i, 7, 10, QChar('0'));
        VmxPut(h, chiavi.back(), d, 0);
    }
    a.fine();
    VmxClose(h);
    return chiavi;
}

void BM_REGPAG_MilleScadenze(benchmark::State& s) {
    if (!pronto(s)) return;
    int giro = 0;
    for (auto _ : s) {
        s.PauseTiming();
        const QStringList chiavi = mille_scadenze(giro++);
        s.ResumeTiming();
        const auto r = registra_pagamento_fornitore(
            ambiente().codici[0], chiavi, Valuta::intero(1),
            {"30/06/2024", "Pagamento fatture", FontePagamento::Contanti, {}, {}});
        if (r.esito != EsitoPagamento::Fatto || r.pagate.size() != 1000) s.SkipWithError("pagamento fallito");
    }
}
BENCHMARK(BM_REGPAG_MilleScadenze)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same records written raw in one action: each due rewritten, its payment
// and its cash movement added, the cash balance rewritten, the two counters once.
void BM_ScritturaGrezzaMillePagamenti(benchmark::State& s) {
    if (!pronto(s)) return;
    int giro = 50;
    for (auto _ : s) {
        s.PauseTiming();
        const QStringList chiavi = mille_scadenze(giro++);
        s.ResumeTiming();
        vmx::Handle sf = 0, mca = 0, cas = 0, pr = 0;
        VmxOpen(nome_file_gestione("sf"), 0, 3, sf, password_archivi);
        VmxOpen(nome_file_gestione("mca"), 0, 3, mca, password_archivi);
        VmxOpen(nome_file_gestione("cas"), 0, 3, cas, password_archivi);
        VmxOpen(nome_file_gestione("pr"), 0, 3, pr, password_archivi);
        vmx::Azione a;
        int n = 0;
        for (const QString& k : chiavi) {
            ScadenzaFornitore d;
            QString ci, cp;
            VmxGetEsatto(sf, 0, k, ci, cp, d);
            d.pagata = 1;
            VmxPut(sf, k, d, 2);
            ScadenzaFornitore p = d;
            p.dare = d.avere;
            p.avere = 0;
            p.tipo = SF_PAGAMENTO;
            VmxPut(sf, QStringLiteral("8%1").arg(giro * 1000 + n, 7, 10, QChar('0')), p, 0);
            MovimentoCassa m;
            m.data = "20240630";
            m.avere = d.avere;
            VmxPut(mca, QStringLiteral("8%1").arg(giro * 1000 + n++, 7, 10, QChar('0')), m, 0);
            Cassa c;
            VmxGetEsatto(cas, 0, "1", ci, cp, c);
            c.saldo -= d.avere;
            VmxPut(cas, "1", c, 0);
        }
        VmxPut(pr, "sfx", Progressivo{n, {}}, 0);
        VmxPut(pr, "mcax", Progressivo{n, {}}, 0);
        a.fine();
        for (vmx::Handle* h : {&sf, &mca, &cas, &pr})
            VmxClose(*h);
    }
}
BENCHMARK(BM_ScritturaGrezzaMillePagamenti)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
