// The individual-collective expense over every unit of a supercondominium of
// 2,000 units, the journal view from the first day and the expense view with
// its sheet on a year of 60,000 movements, each against the raw cost of
// writing or reading the same records through the record-file library.

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <memory>

#include "F1Book.h"
#include "ModelliElenco.h"
#include "VISSPE.h"
#include "VISSPES.h"
#include "archivi.h"
#include "bench_comune.h"
#include "campo_data.h"
#include "date.h"
#include "giornale.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "scheda_unita.h"
#include "spese.h"
#include "utente.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(10, 200);
    o.movimenti_giornale = 60000;
    return o;
}

bench::AmbienteSupercondominio& ambiente() {
    static bench::AmbienteSupercondominio a{opzioni()};
    return a;
}

bool prepara(benchmark::State& state) {
    return bench::pronto_o_salta(state, ambiente().pronto);
}

QStringList tutte_le_unita() {
    QStringList k;
    for (const auto& v : elenco_unita_condominio())
        k << v.chiave;
    return k;
}

void BM_SpesaCollettiva(benchmark::State& state) {
    if (!prepara(state)) return;
    const QStringList unita = tutte_le_unita();
    for (auto _ : state) {
        Spesa s;
        s.data = "10/06/2024";
        s.voce = "SPESA INDIVIDUALE 21";
        s.descrizione = "Tinteggiatura ringhiere";
        s.importo = Valuta::intero(35);
        if (registra_spesa_collettiva(s, unita).movimenti.size() != unita.size())
            state.SkipWithError("registrazione fallita");
    }
    state.counters["unita"] = unita.size();
}
BENCHMARK(BM_SpesaCollettiva)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same records written in one action: each unit's movement, cash movement
// and charges (two with a tenant), the counters and the cash balance once.
void BM_SpesaCollettiva_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    const int n = int(tutte_le_unita().size());
    apri_mc();
    apri_mca();
    apri_sd();
    apri_cas();
    std::int32_t base = 90000000, base_sd = 60000000;
    Movimento m;
    m.voce = "SPESA INDIVIDUALE 21";
    m.descrizione = "Tinteggiatura ringhiere";
    MovimentoCassa c;
    Scadenza sd;
    for (auto _ : state) {
        vmx::Azione a;
        for (int i = 0; i < n; ++i) {
            const QString k = QString::number(base + i);
            m.unita = sd.unita = QString::number(i);
            VmxPut(h_mc, k, m, 1);
            VmxPut(h_mca, k, c, 1);
            VmxPut(h_sd, QString::number(base_sd + 2 * i), sd, 1);
            if (i % 2) VmxPut(h_sd, QString::number(base_sd + 2 * i + 1), sd, 1);
        }
        for (const char* contatore : {"mc", "mca", "sd"})
            VmxPut(h_pr, contatore, Progressivo{base, ""}, 0);
        VmxPut(h_cas, "1", Cassa{}, 0);
        a.fine();
        base += n;
        base_sd += 2 * n;
    }
    chiudi_cas();
    chiudi_sd();
    chiudi_mca();
    chiudi_mc();
}
BENCHMARK(BM_SpesaCollettiva_Grezzo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VisualizzazioneRegistrazioni(benchmark::State& state) {
    if (!prepara(state)) return;
    VISSPE w;
    w.findChild<campo_data*>("text1")->setText("01/01/2024");
    for (auto _ : state)
        w.carica();
    state.counters["righe"] = w.modello()->rowCount();
}
BENCHMARK(BM_VisualizzazioneRegistrazioni)->Unit(benchmark::kMillisecond);

// Every movement by the date index, from the first day.
void BM_VisualizzazioneRegistrazioni_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        apri_mc();
        QString ik, pk;
        Movimento m;
        for (int op = 0; VmxGet(h_mc, 1, op, op ? QString() : QString("20240101"), ik, pk, m) == 0; op = 2)
            benchmark::DoNotOptimize(m);
        chiudi_mc();
    }
}
BENCHMARK(BM_VisualizzazioneRegistrazioni_Grezzo)->Unit(benchmark::kMillisecond);

void BM_VisualizzazioneSpese(benchmark::State& state) {
    if (!prepara(state)) return;
    VISSPES w;
    for (auto _ : state) {
        w.carica();
        F1Book foglio;
        scrivi_foglio_spese(foglio, carica_spese());
    }
}
BENCHMARK(BM_VisualizzazioneSpese)->Unit(benchmark::kMillisecond)->Iterations(5);

// The journal read twice (the grid, then the sheet afresh) and the items,
// tables and suppliers once each.
void BM_VisualizzazioneSpese_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    auto scorri = [](vmx::Handle h, auto& buffer, int indice) {
        QString ik, pk;
        VmxBOF(h, indice);
        while (VmxGet(h, indice, 2, QString(), ik, pk, buffer) == 0)
            benchmark::DoNotOptimize(buffer);
    };
    for (auto _ : state) {
        for (int volta = 0; volta < 2; ++volta) {
            apri_spe();
            apri_tab();
            apri_ff();
            apri_mc();
            scorri(h_spe, rec_spe, 0);
            scorri(h_tab, rec_tab, 0);
            scorri(h_ff, rec_ff, 0);
            scorri(h_mc, rec_mc, 1);
            chiudi_mc();
            chiudi_ff();
            chiudi_tab();
            chiudi_spe();
        }
    }
}
BENCHMARK(BM_VisualizzazioneSpese_Grezzo)->Unit(benchmark::kMillisecond);

// The two halves of the expense view with its sheet, for the figures: the
// grid with its total, and the sheet built afresh from the data files.
void BM_VisualizzazioneSpese_SoloGriglia(benchmark::State& state) {
    if (!prepara(state)) return;
    VISSPES w;
    for (auto _ : state)
        w.carica();
}
BENCHMARK(BM_VisualizzazioneSpese_SoloGriglia)->Unit(benchmark::kMillisecond);

void BM_VisualizzazioneSpese_SoloFoglio(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        F1Book foglio;
        scrivi_foglio_spese(foglio, carica_spese());
    }
}
BENCHMARK(BM_VisualizzazioneSpese_SoloFoglio)->Unit(benchmark::kMillisecond);

} // namespace
