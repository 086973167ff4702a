// The individual-collective expense over every unit of a supercondominium of
// 2,000 units, the journal view from the first day and the expense view with
// its sheet on a year of 60,000 movements, each against the raw cost of
// writing or reading the same records with plain SQLite.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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
#include "sqlite_grezzo.h"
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

// The floor: the same records written raw in one transaction, each unit
// and its persons read, its movement, cash movement and charges (the
// tenant's too when there is one), the counters moved once for all and the
// cash balance rewritten.
void spesa_grezza(const QStringList& unita) {
    using namespace bench::grezzo;
    const Tracciato& tm = tracciato_di<Movimento>();
    const Tracciato& tc = tracciato_di<MovimentoCassa>();
    const Tracciato& ts = tracciato_di<Scadenza>();
    const Tracciato& tu = tracciato_di<Unita>();
    const Tracciato& tp = tracciato_di<Progressivo>();
    Scrittura w;
    Istruzione leggi_unita(w.c.db(), "SELECT r FROM main.edi WHERE k = ?1");
    Istruzione leggi_persona(w.c.db(), "SELECT r FROM main.pp WHERE k = ?1");
    Istruzione contatore(w.c.db(), "SELECT r FROM main.pr WHERE k = ?1");
    Istruzione leggi_cassa(w.c.db(), "SELECT r FROM main.cas WHERE k = '1'");
    Scrittore giornale(w.c, "main.mc", tm, 1), cassa(w.c, "main.mca", tc, 1), scadenze(w.c, "main.sd", ts, 1),
        saldo(w.c, "main.cas", tracciato_di<Cassa>(), 0), progressivi(w.c, "main.pr", tp, 0);
    auto numero = [&](const char* nome) {
        contatore.testo(1, nome);
        const std::int32_t v = contatore.passo() == SQLITE_ROW ? intero32_in(contatore.colonna_blob(0), 0) : 0;
        contatore.reset();
        return v;
    };
    auto esiste = [&](std::string_view persona) {
        leggi_persona.testo(1, persona);
        const bool c = leggi_persona.passo() == SQLITE_ROW;
        leggi_persona.reset();
        return c;
    };
    std::int32_t n_mc = numero("mc"), n_mca = numero("mca"), n_sd = numero("sd");
    char k[16];
    auto chiave = [&](std::int32_t n) {
        std::snprintf(k, sizeof k, "%08d", int(n));
        return std::string_view(k);
    };
    const std::string data = "20240610", voce = "SPESA INDIVIDUALE 21", descrizione = "Tinteggiatura ringhiere";
    std::string c = tc.vuoto({{0, data}, {1, descrizione}});
    metti(c, inizio(tc, c, 3), 35.0);
    for (const QString& q : unita) {
        const std::string ku = q.toStdString();
        leggi_unita.testo(1, ku);
        if (leggi_unita.passo() != SQLITE_ROW) bench::fallito("unità grezza");
        const std::string u(leggi_unita.colonna_blob(0));
        leggi_unita.reset();
        const std::string proprietario(testo_in(u, inizio(tu, u, 6))), inquilino(testo_in(u, inizio(tu, u, 7)));
        if (!esiste(proprietario)) bench::fallito("proprietario grezzo");
        const bool con_inquilino = !inquilino.empty() && esiste(inquilino);
        std::string m = tm.vuoto({{0, data}, {1, voce}, {2, voce + data}, {3, proprietario}, {5, ku}, {6, descrizione}});
        metti<std::int16_t>(m, inizio(tm, m, 7), MOV_SPESA_INDIVIDUALE_COLLETTIVA);
        metti(m, inizio(tm, m, 12), 35.0);
        giornale.scrivi(chiave(++n_mc), m);
        cassa.scrivi(chiave(++n_mca), c);
        for (const std::string* persona : {&proprietario, &inquilino}) {
            ++n_sd;
            if (persona == &inquilino && !con_inquilino) continue;
            std::string sd = ts.vuoto({{0, data}, {1, *persona}, {2, *persona + data}, {3, ku}, {4, ku + data},
                                       {5, descrizione}});
            metti(sd, inizio(ts, sd, 8), 35.0);
            scadenze.scrivi(chiave(n_sd), sd);
        }
    }
    std::string pr = tp.vuoto();
    for (const auto& [nome, n] : {std::pair{"mc", n_mc}, std::pair{"mca", n_mca}, std::pair{"sd", n_sd}}) {
        metti(pr, 0, n);
        progressivi.scrivi(nome, pr);
    }
    if (leggi_cassa.passo() == SQLITE_ROW) {
        const std::string cas(leggi_cassa.colonna_blob(0));
        leggi_cassa.reset();
        saldo.scrivi("1", cas);
    }
    w.fine();
}

void BM_SpesaCollettiva(benchmark::State& state) {
    if (!prepara(state)) return;
    const QStringList unita = tutte_le_unita();
    auto progetto = [&] {
        Spesa s;
        s.data = "10/06/2024";
        s.voce = "SPESA INDIVIDUALE 21";
        s.descrizione = "Tinteggiatura ringhiere";
        s.importo = Valuta::intero(35);
        if (registra_spesa_collettiva(s, unita).movimenti.size() != unita.size())
            bench::fallito("registrazione fallita");
    };
    auto grezzo = [&] { spesa_grezza(unita); };
    const std::vector<std::string> file = {"main.mc", "main.mca", "main.sd"};
    vmx::VmxRilasciaLetture();
    if (bench::grezzo::aggiunte(file, progetto) != bench::grezzo::aggiunte(file, grezzo)) {
        state.SkipWithError("la scrittura grezza non scrive le stesse righe");
        return;
    }
    bench::confronta(state, "spesa collettiva", int(unita.size()), progetto, grezzo,
                     [] { vmx::VmxRilasciaLetture(); });
    state.counters["unita"] = unita.size();
}

using bench::grezzo::tracciato_di;

// Against every movement by the date index read raw.
void BM_VisualizzazioneRegistrazioni(benchmark::State& state) {
    if (!prepara(state)) return;
    VISSPE w;
    w.findChild<campo_data*>("text1")->setText("01/01/2024");
    bench::grezzo::confronta_letture(state, "visualizzazione registrazioni",
                                     {{"main.mc", &tracciato_di<Movimento>(), 1}}, [&] { w.carica(); });
    state.counters["righe"] = w.modello()->rowCount();
}

// Against the items, tables, suppliers and journal read raw twice (the grid,
// then the sheet afresh).
void BM_VisualizzazioneSpese(benchmark::State& state) {
    if (!prepara(state)) return;
    VISSPES w;
    std::vector<bench::grezzo::Fonte> fonti;
    for (int volta = 0; volta < 2; ++volta)
        fonti.insert(fonti.end(), {{"c.spe", &tracciato_di<VoceSpesa>()},
                                   {"c.tab", &tracciato_di<Tabella>()},
                                   {"main.ff", &tracciato_di<Fornitore>()},
                                   {"main.mc", &tracciato_di<Movimento>(), 1}});
    bench::grezzo::confronta_letture(state, "visualizzazione spese", fonti, [&] {
        w.carica();
        F1Book foglio;
        scrivi_foglio_spese(foglio, carica_spese());
    });
}

const bool registrati = [] {
    benchmark::RegisterBenchmark("BM_VisualizzazioneRegistrazioni", BM_VisualizzazioneRegistrazioni)
        ->Iterations(7)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_VisualizzazioneSpese", BM_VisualizzazioneSpese)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SpesaCollettiva", BM_SpesaCollettiva)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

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
