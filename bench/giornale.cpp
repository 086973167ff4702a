// The journal print of a year and of its last month, the expense statements,
// the economic situation and the cancellation list on a year of 50,000
// movements of every kind naming 300 items, each against a raw scan of the
// same records read with plain SQLite.

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <memory>
#include <string>
#include <vector>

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
#include "sqlite_grezzo.h"
#include "stampa_giornale.h"
#include "utente.h"

namespace {

// Called twice while Ambiente is built, once for the installation and once for the code of its
// supercondominium, so it must return the same values on each call.
OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(2, 100);
    o.movimenti_giornale = 50000;
    o.voci_giornale = 300;
    o.tutti_i_tipi = true;
    return o;
}

// The base is built first, then utente_, then the body runs, so the user registered there is
// already a live object. imposta_utente receives the address of a member, which ties the
// registration to this very instance: it has to stay in place for as long as the benchmarks run,
// as the static in prepara does.
struct Ambiente : bench::InstallazioneProvata {
    Ambiente() : InstallazioneProvata(opzioni(), codice_supercondominio(opzioni())) {
        flag_euro = VALUTA_EURO;
        imposta_utente(&utente_);
        // The font database loads on the first text measured, once per program: not part of any run.
        QFontMetrics(QFont(font_stampa, dimensione_font)).horizontalAdvance("0");
    }
    UtenteScriptato utente_;
};

// The first benchmark to call this pays for building the installation, and the later ones share
// it. Each caller calls it before its timing loop, so the building is not measured, and returns at
// once on false, leaving the loop unrun.
bool prepara(benchmark::State& state) {
    static Ambiente a;
    return bench::pronto_o_salta(state, a.pronto);
}

// A document kept for the preview, never printed.
std::unique_ptr<VSPrinter> documento() {
    // The document is handed over already begun. Each caller ends it with FINE_DOCUMENTO inside
    // the timed work, so opening and closing are part of what is measured.
    auto st = std::make_unique<VSPrinter>();
    st->imposta_anteprima(true);
    st->azione(VSPrinter::NUOVO_DOCUMENTO);
    return st;
}

// A journal row as the selection gives it.
struct RigaGrezza {
    // Owned strings, not views, because the rows outlive the record they were read from. The key
    // tells apart two movements with the same date, text and amounts.
    std::string data, descrizione, chiave;
    double dare, avere;
    int tipo;
    // Amounts are compared exactly, with no tolerance, and comparing two vectors of rows also
    // compares their order.
    bool operator==(const RigaGrezza&) const = default;
};

// Field positions in the layout of Movimento, to be kept in step with it. M_AVERE, the highest, is
// also the last argument given to scorri, so reading a field beyond it calls for a look at that
// argument.
enum : int { M_DATA = 0, M_DESCRIZIONE = 6, M_TIPO = 7, M_DARE = 11, M_AVERE = 12 };

// The floor of the selection: the journal by the date index from `dal` to
// `al` in one read transaction, each row's fields decoded.
std::vector<RigaGrezza> selezione_grezza(bench::grezzo::Connessione& c, std::string_view dal,
                                         std::string_view al) {
    using namespace bench::grezzo;
    std::vector<RigaGrezza> righe;
    scorri(
        c, "main.mc", tracciato_di<Movimento>(),
        [&](const Letto& l) {
            const std::string_view data = l.testo(M_DATA);
            // Dates are yyyymmdd text, so text order is date order. With al = "20241231" a row of
            // "20241231" is kept, while "20250101" compares greater and is left out. Stopping here
            // relies on the rows arriving by date.
            if (data > al) return false;
            righe.push_back({std::string(data), std::string(l.testo(M_DESCRIZIONE)), std::string(l.chiave),
                             l.doppio(M_DARE), l.doppio(M_AVERE), l.intero(M_TIPO)});
            return true;
        },
        1, dal, M_AVERE);
    return righe;
}

// Makes its own Lettura on each call, so that cost is counted in the floor. The overload above
// takes a connection instead, letting a caller put several reads under one Lettura.
std::vector<RigaGrezza> selezione_grezza(std::string_view dal, std::string_view al) {
    bench::grezzo::Lettura l;
    return selezione_grezza(l.c, dal, al);
}

// The braces fill RigaGrezza by position, here and in selezione_grezza. Both amounts are doubles,
// so swapping them in one place still compiles and shows only as a failed comparison.
std::vector<RigaGrezza> come_grezze(const std::vector<RigaGiornale>& righe) {
    std::vector<RigaGrezza> v;
    for (const RigaGiornale& r : righe)
        v.push_back({r.data.toStdString(), r.descrizione.toStdString(), r.chiave.toStdString(), r.dare,
                     r.avere, r.tipo});
    return v;
}

// The project's selection of a period against its floor, which must give the same rows.
void confronta_selezione(benchmark::State& state, const char* nome, const char* dal, const char* al) {
    if (!prepara(state)) return;
    const auto righe = giornale_del_periodo(dal, al);
    // An empty period is refused too: two empty lists would compare equal and the timing would
    // measure nothing. This check runs once, outside the timed runs.
    if (!righe || righe->empty() || come_grezze(*righe) != selezione_grezza(dal, al)) {
        state.SkipWithError("la selezione grezza non dà le stesse righe");
        return;
    }
    bench::confronta(
        state, nome, int(righe->size()), [&] { benchmark::DoNotOptimize(giornale_del_periodo(dal, al)); },
        [&] { benchmark::DoNotOptimize(selezione_grezza(dal, al)); });
}

void BM_Giornale(benchmark::State& state) {
    confronta_selezione(state, "giornale dell'anno", "20240101", "20241231");
}

void BM_UltimoMese(benchmark::State& state) {
    // Both ends are included, so this covers December 1 to 31. Set beside the whole year, it shows
    // how far the cost follows the length of the period.
    confronta_selezione(state, "giornale dell'ultimo mese", "20241201", "20241231");
}

void BM_StampaGiornale_Anno(benchmark::State& state) {
    if (!prepara(state)) return;
    int pagine = 0;
    for (auto _ : state) {
        auto st = documento();
        scrivi_giornale(*st, *giornale_del_periodo("20240101", "20241231"));
        st->azione(VSPrinter::FINE_DOCUMENTO);
        // Read after the document is closed and overwritten at each run, so the counter holds the
        // pages of one document, not a sum.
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
    // Copied out once before the loop, so the runs below time only the document and its pages.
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

// The items by category, then the journal: what the item statements read.
void voci_e_giornale_grezzi() {
    using namespace bench::grezzo;
    // One Lettura serves both reads, as the items and the journal make up a single floor.
    Lettura l;
    leggi_tutto(l.c, "c.spe", tracciato_di<VoceSpesa>(), 3);
    // The bounds take in the whole journal: the empty text sorts before any date, and "99999999"
    // after any yyyymmdd date.
    benchmark::DoNotOptimize(selezione_grezza(l.c, "", "99999999"));
}

void BM_RendicontoPerVoce(benchmark::State& state) {
    if (!prepara(state)) return;
    using bench::grezzo::tracciato_di;
    // Checked before timing, since the ratio means something only if both sides see the same
    // records. The 3 must match the one in voci_e_giornale_grezzi, so that the read checked is the
    // read timed.
    if (!bench::grezzo::stessi_record(
            {{"c.spe", &tracciato_di<VoceSpesa>(), 3}, {"main.mc", &tracciato_di<Movimento>()}})) {
        state.SkipWithError("la lettura grezza non vede gli stessi record");
        return;
    }
    bench::confronta(
        state, "rendiconto per voce", int(bench::conta_file(nome_file_gestione("mc"))),
        [] {
            auto st = documento();
            stampa_per_voce(*st, *carica_voci_per_categoria(), "RENDICONTO SPESE");
            st->azione(VSPrinter::FINE_DOCUMENTO);
        },
        voci_e_giornale_grezzi);
}

void BM_RendicontoPerTabella(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        // Loaded again at each run because the sort works in place: rows kept from the run before
        // would arrive already sorted and make the sort look cheaper.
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
void dettagliato_grezzo() {
    using namespace bench::grezzo;
    Lettura l;
    benchmark::DoNotOptimize(selezione_grezza(l.c, "", "99999999"));
    leggi_tutto(l.c, "main.ff", tracciato_di<Fornitore>());
}

void BM_RendicontoDettagliato(benchmark::State& state) {
    if (!prepara(state)) return;
    using bench::grezzo::tracciato_di;
    if (!bench::grezzo::stessi_record(
            {{"main.ff", &tracciato_di<Fornitore>()}, {"main.mc", &tracciato_di<Movimento>()}})) {
        state.SkipWithError("la lettura grezza non vede gli stessi record");
        return;
    }
    // Set by the timed function through its reference capture, so it outlives the runs and ends
    // with the row count of the last one.
    std::size_t n = 0;
    bench::confronta(
        state, "rendiconto dettagliato", int(bench::conta_file(nome_file_gestione("mc"))),
        [&] {
            auto righe = carica_movimenti_spesa();
            ordina_per_voce(*righe);
            F1Book b;
            foglio_dettagliato(b, *righe, "RENDICONTO SPESE");
            n = righe->size();
        },
        dettagliato_grezzo);
    state.counters["movimenti"] = double(n);
}

void BM_CalcolaSituazione(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(calcola_situazione());
}
BENCHMARK(BM_CalcolaSituazione)->Unit(benchmark::kMillisecond);

// The cancellation list from the first day: the rows, and the lines a screen shows.
void BM_ElencoAnnullamento(benchmark::State& state) {
    if (!prepara(state)) return;
    // One model serves all the runs, so each one also pays for replacing the rows of the run
    // before.
    ModelloAnnullamento modello;
    for (auto _ : state) {
        modello.imposta_righe(carica_giornale("20240101"));
        for (int i = 0; i < 40; ++i)
            benchmark::DoNotOptimize(modello.index(i).data());
    }
    state.counters["righe"] = modello.rowCount();
}
BENCHMARK(BM_ElencoAnnullamento)->Unit(benchmark::kMillisecond);

// Initialising this constant registers the four benchmarks that have a raw floor, which is why
// they carry no BENCHMARK line. Only function pointers are passed, so the installation is not
// built until one of the benchmarks runs.
const bool registrati = bench::registra_confronti({{"BM_Giornale", BM_Giornale},
                                                   {"BM_UltimoMese", BM_UltimoMese},
                                                   {"BM_RendicontoPerVoce", BM_RendicontoPerVoce},
                                                   {"BM_RendicontoDettagliato", BM_RendicontoDettagliato}},
                                                  7);

} // namespace
