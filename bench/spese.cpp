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
    Scrittura w;
    PerChiave leggi_unita(w.c, "main.edi");
    PerChiave leggi_persona(w.c, "main.pp");
    PerChiave leggi_cassa(w.c, "main.cas");
    Scrittore giornale(w.c, "main.mc", tm, 1), cassa(w.c, "main.mca", tc, 1), scadenze(w.c, "main.sd", ts, 1),
        saldo(w.c, "main.cas", tracciato_di<Cassa>(), 0);
    Contatori contatori(w.c);
    std::int32_t n_mc = contatori.ultimo("mc"), n_mca = contatori.ultimo("mca"),
                 n_sd = contatori.ultimo("sd");
    const std::string data = "20240610", voce = "SPESA INDIVIDUALE 21",
                      descrizione = "Tinteggiatura ringhiere";
    std::string c = tc.vuoto({{0, data}, {1, descrizione}});
    metti(c, inizio(tc, c, 3), 35.0);
    for (const QString& q : unita) {
        const std::string ku = q.toStdString();
        const std::string u = record_di(leggi_unita, ku);
        const std::string proprietario(testo_in(u, inizio(tu, u, 6))),
            inquilino(testo_in(u, inizio(tu, u, 7)));
        if (!leggi_record(leggi_persona, proprietario)) bench::fallito("proprietario grezzo");
        const bool con_inquilino = !inquilino.empty() && leggi_record(leggi_persona, inquilino);
        std::string m =
            tm.vuoto({{0, data}, {1, voce}, {2, voce + data}, {3, proprietario}, {5, ku}, {6, descrizione}});
        metti<std::int16_t>(m, inizio(tm, m, 7), MOV_SPESA_INDIVIDUALE_COLLETTIVA);
        metti(m, inizio(tm, m, 12), 35.0);
        giornale.scrivi(contatori.chiave(++n_mc), m);
        cassa.scrivi(contatori.chiave(++n_mca), c);
        for (const std::string* persona : {&proprietario, &inquilino}) {
            ++n_sd;
            if (persona == &inquilino && !con_inquilino) continue;
            std::string sd = ts.vuoto(
                {{0, data}, {1, *persona}, {2, *persona + data}, {3, ku}, {4, ku + data}, {5, descrizione}});
            metti(sd, inizio(ts, sd, 8), 35.0);
            scadenze.scrivi(contatori.chiave(n_sd), sd);
        }
    }
    contatori.scrivi("mc", n_mc);
    contatori.scrivi("mca", n_mca);
    contatori.scrivi("sd", n_sd);
    saldo.scrivi("1", record_di(leggi_cassa, "1"));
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

const bool registrati =
    bench::registra_confronti({{"BM_VisualizzazioneRegistrazioni", BM_VisualizzazioneRegistrazioni}}, 7) &&
    bench::registra_confronti({{"BM_VisualizzazioneSpese", BM_VisualizzazioneSpese}}, 5) &&
    bench::registra_confronti({{"BM_SpesaCollettiva", BM_SpesaCollettiva}}, 3);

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
