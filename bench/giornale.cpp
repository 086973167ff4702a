// The journal print of a year and of its last month, the expense statements,
// the economic situation and the cancellation list on a year of 50,000
// movements of every kind naming 300 items, each against a raw scan of the
// same records through the record-file library.

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <memory>

#include "F1Book.h"
#include "ModelliElenco.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "bench_comune.h"
#include "date.h"
#include "giornale.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "rendiconto.h"
#include "situazione.h"
#include "stampa_giornale.h"
#include "utente.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(2, 100);
    o.movimenti_giornale = 50000;
    o.voci_giornale = 300;
    o.tutti_i_tipi = true;
    return o;
}

struct Ambiente : bench::InstallazioneProvata {
    Ambiente() : InstallazioneProvata(opzioni(), codice_supercondominio(opzioni())) {
        flag_euro = VALUTA_EURO;
        imposta_utente(&utente_);
        // The font database loads on the first text measured, once per program: not part of any run.
        QFontMetrics(QFont(font_stampa, dimensione_font)).horizontalAdvance("0");
    }
    UtenteScriptato utente_;
};

bool prepara(benchmark::State& state) {
    static Ambiente a;
    return bench::pronto_o_salta(state, a.pronto);
}

// A document kept for the preview, never printed.
std::unique_ptr<VSPrinter> documento() {
    auto st = std::make_unique<VSPrinter>();
    st->imposta_anteprima(true);
    st->azione(VSPrinter::NUOVO_DOCUMENTO);
    return st;
}

// The journal by the date index from `dal` to `al`, decoded, nothing else.
void scansione_grezza(const QString& dal, const QString& al) {
    apri_mc();
    QString ik, pk;
    Movimento m;
    for (int op = 0; VmxGet(h_mc, 1, op, op ? QString() : dal, ik, pk, m) == 0 && m.data <= al; op = 2)
        benchmark::DoNotOptimize(m);
    chiudi_mc();
}

void BM_Giornale_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state)
        scansione_grezza("", "99999999");
}
BENCHMARK(BM_Giornale_Grezzo)->Unit(benchmark::kMillisecond);

void BM_UltimoMese_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state)
        scansione_grezza("20241201", "20241231");
}
BENCHMARK(BM_UltimoMese_Grezzo)->Unit(benchmark::kMillisecond);

void BM_StampaGiornale_Anno(benchmark::State& state) {
    if (!prepara(state)) return;
    int pagine = 0;
    for (auto _ : state) {
        auto st = documento();
        scrivi_giornale(*st, *giornale_del_periodo("20240101", "20241231"));
        st->azione(VSPrinter::FINE_DOCUMENTO);
        pagine = st->numero_pagine();
    }
    state.counters["pagine"] = pagine;
}
BENCHMARK(BM_StampaGiornale_Anno)->Unit(benchmark::kMillisecond);

// Its two halves: the selection, and the pages written from rows already read.
void BM_StampaGiornale_Anno_Selezione(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(giornale_del_periodo("20240101", "20241231"));
}
BENCHMARK(BM_StampaGiornale_Anno_Selezione)->Unit(benchmark::kMillisecond);

void BM_StampaGiornale_Anno_Pagine(benchmark::State& state) {
    if (!prepara(state)) return;
    const auto righe = *giornale_del_periodo("20240101", "20241231");
    for (auto _ : state) {
        auto st = documento();
        scrivi_giornale(*st, righe);
        st->azione(VSPrinter::FINE_DOCUMENTO);
    }
}
BENCHMARK(BM_StampaGiornale_Anno_Pagine)->Unit(benchmark::kMillisecond);

void BM_StampaGiornale_UltimoMese(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        auto st = documento();
        scrivi_giornale(*st, *giornale_del_periodo("20241201", "20241231"));
        st->azione(VSPrinter::FINE_DOCUMENTO);
    }
}
BENCHMARK(BM_StampaGiornale_UltimoMese)->Unit(benchmark::kMillisecond);

void BM_GiornaleNelFoglio_Anno(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        F1Book b;
        scrivi_giornale_foglio(b, *giornale_del_periodo("20240101", "20241231"));
    }
}
BENCHMARK(BM_GiornaleNelFoglio_Anno)->Unit(benchmark::kMillisecond);

// The items in the order of an index, then the journal: what the item statements read.
void voci_e_giornale_grezzi(int indice) {
    bench::scorri<VoceSpesa>(h_spe, apri_spe, chiudi_spe, indice);
    scansione_grezza("", "99999999");
}

void BM_RendicontoPerVoce_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state)
        voci_e_giornale_grezzi(3);
}
BENCHMARK(BM_RendicontoPerVoce_Grezzo)->Unit(benchmark::kMillisecond);

void BM_RendicontoPerVoce(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        auto st = documento();
        stampa_per_voce(*st, *carica_voci_per_categoria(), "RENDICONTO SPESE");
        st->azione(VSPrinter::FINE_DOCUMENTO);
    }
}
BENCHMARK(BM_RendicontoPerVoce)->Unit(benchmark::kMillisecond);

void BM_RendicontoPerTabella(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        auto righe = carica_voci_per_tabella();
        ordina_per_tabella(*righe);
        auto st = documento();
        stampa_per_tabella(*st, *righe, "RENDICONTO SPESE");
        st->azione(VSPrinter::FINE_DOCUMENTO);
    }
}
BENCHMARK(BM_RendicontoPerTabella)->Unit(benchmark::kMillisecond);

void BM_RendicontoPerVoceNelFoglio(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        F1Book b;
        foglio_per_voce(b, *carica_voci_per_categoria(), "RENDICONTO SPESE");
    }
}
BENCHMARK(BM_RendicontoPerVoceNelFoglio)->Unit(benchmark::kMillisecond);

void BM_RendicontoPerTabellaNelFoglio(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        auto righe = carica_voci_per_tabella();
        ordina_per_tabella(*righe);
        F1Book b;
        foglio_per_tabella(b, *righe, "RENDICONTO SPESE");
    }
}
BENCHMARK(BM_RendicontoPerTabellaNelFoglio)->Unit(benchmark::kMillisecond);

// The journal and each supplier once: what the detailed statement reads.
void BM_RendicontoDettagliato_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        scansione_grezza("", "99999999");
        apri_ff();
        QString ik, pk;
        Fornitore f;
        VmxBOF(h_ff, 0);
        while (VmxGet(h_ff, 0, 2, QString(), ik, pk, f) == 0)
            benchmark::DoNotOptimize(f);
        chiudi_ff();
    }
}
BENCHMARK(BM_RendicontoDettagliato_Grezzo)->Unit(benchmark::kMillisecond);

void BM_RendicontoDettagliato(benchmark::State& state) {
    if (!prepara(state)) return;
    std::size_t n = 0;
    for (auto _ : state) {
        auto righe = carica_movimenti_spesa();
        ordina_per_voce(*righe);
        F1Book b;
        foglio_dettagliato(b, *righe, "RENDICONTO SPESE");
        n = righe->size();
    }
    state.counters["movimenti"] = double(n);
}
BENCHMARK(BM_RendicontoDettagliato)->Unit(benchmark::kMillisecond);

void BM_CalcolaSituazione(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(calcola_situazione());
}
BENCHMARK(BM_CalcolaSituazione)->Unit(benchmark::kMillisecond);

// The cancellation list from the first day: the rows, and the lines a screen shows.
void BM_ElencoAnnullamento(benchmark::State& state) {
    if (!prepara(state)) return;
    ModelloAnnullamento modello;
    for (auto _ : state) {
        modello.imposta_righe(carica_giornale("20240101"));
        for (int i = 0; i < 40; ++i)
            benchmark::DoNotOptimize(modello.index(i).data());
    }
    state.counters["righe"] = modello.rowCount();
}
BENCHMARK(BM_ElencoAnnullamento)->Unit(benchmark::kMillisecond);

} // namespace
