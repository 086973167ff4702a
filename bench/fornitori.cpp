// The suppliers' reports and payments on a condominium of 300 suppliers, 6,000
// withholding-tax registrations over five years and two managements of 20,000
// supplier-due records each: the yearly summary, every certificate of a year
// (built, not printed), the turnover list over two managements and the payment
// of 1,000 dues in one registration, each beside the cost of the same reads
// or writes with plain SQLite.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
#include "sqlite_grezzo.h"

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

using bench::grezzo::tracciato_di;

// Against the suppliers and the withholding-tax registrations read raw.
void BM_STARA_Anno(benchmark::State& s) {
    if (!pronto(s)) return;
    int righe = 0;
    bench::grezzo::confronta_letture(
        s, "stara anno", {{"main.ff", &tracciato_di<Fornitore>()}, {"c.mra", &tracciato_di<Ritenuta>()}},
        [&] {
            F1Book b;
            const auto r = riepilogo_ritenute("2024", ambiente().codici);
            riempi_foglio_riepilogo(b, r);
            righe = r.size();
        });
    s.counters["fornitori"] = righe;
}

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

// Against the suppliers and both managements' supplier dues read raw.
void BM_STAFORN2_DueGestioni(benchmark::State& s) {
    if (!pronto(s)) return;
    int righe = 0;
    bench::grezzo::confronta_letture(s, "staforn2 due gestioni",
                                     {{"main.ff", &tracciato_di<Fornitore>()},
                                      {"main.sf", &tracciato_di<ScadenzaFornitore>()},
                                      {"n.sf", &tracciato_di<ScadenzaFornitore>()}},
                                     [&] {
                                         QMap<QString, Valuta> fatturato;
                                         fatturato_per_fornitore("2024", "02", fatturato);
                                         const auto r =
                                             fornitori_oltre_soglia(fatturato, Valuta::intero(1000));
                                         F1Book b;
                                         riempi_foglio_fatturato(b, r);
                                         righe = r.size();
                                     });
    s.counters["fornitori"] = righe;
}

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

// The floor: the same records written raw in one transaction, each due read
// and rewritten paid, its payment and its cash movement added under the next
// numbers of their counters, the counters and the cash balance rewritten.
void pagamento_grezzo(const QStringList& chiavi) {
    using namespace bench::grezzo;
    const Tracciato& tf = tracciato_di<ScadenzaFornitore>();
    const Tracciato& tc = tracciato_di<MovimentoCassa>();
    Scrittura w;
    PerChiave leggi(w.c, "main.sf");
    PerChiave leggi_cassa(w.c, "main.cas");
    Scrittore dovute(w.c, "main.sf", tf, 2), pagamenti(w.c, "main.sf", tf, 1), cassa(w.c, "main.mca", tc, 1),
        saldo(w.c, "main.cas", tracciato_di<Cassa>(), 0);
    Contatori contatori(w.c);
    std::string cas = record_di(leggi_cassa, "1");
    std::int32_t n_sf = contatori.ultimo("sf"), n_mca = contatori.ultimo("mca");
    std::string m = tc.vuoto({{0, "20240630"}});
    for (const QString& q : chiavi) {
        const std::string kd = q.toStdString();
        std::string d = record_di(leggi, kd);
        const double avere = doppio_in(d, inizio(tf, d, 5));
        metti<std::int16_t>(d, inizio(tf, d, 7), 1);
        dovute.scrivi(kd, d);
        std::string p = d;
        metti(p, inizio(tf, p, 4), avere);
        metti(p, inizio(tf, p, 5), 0.0);
        metti<std::int16_t>(p, inizio(tf, p, 8), SF_PAGAMENTO);
        pagamenti.scrivi(contatori.chiave(++n_sf), p);
        contatori.scrivi("sf", n_sf);
        metti(m, inizio(tc, m, 3), avere);
        cassa.scrivi(contatori.chiave(++n_mca), m);
        contatori.scrivi("mca", n_mca);
        metti(cas, 0, doppio_in(cas, 0) - avere);
        saldo.scrivi("1", cas);
    }
    w.fine();
}

// The payment of 1,000 dues in one registration against its floor, which
// must add the same rows; each run on dues written beforehand.
void BM_REGPAG_MilleScadenze(benchmark::State& s) {
    if (!pronto(s)) return;
    int giro = 0;
    QStringList chiavi;
    auto progetto = [&] {
        const auto r = registra_pagamento_fornitore(
            ambiente().codici[0], chiavi, Valuta::intero(1),
            {"30/06/2024", "Pagamento fatture", FontePagamento::Contanti, {}, {}});
        if (r.esito != EsitoPagamento::Fatto || r.pagate.size() != 1000) bench::fallito("pagamento fallito");
    };
    auto grezzo = [&] { pagamento_grezzo(chiavi); };
    auto nuove = [&] {
        chiavi = mille_scadenze(giro++);
        vmx::VmxRilasciaLetture();
    };
    const std::vector<std::string> file = {"main.sf", "main.mca"};
    nuove();
    const auto aggiunte = bench::grezzo::aggiunte(file, progetto);
    nuove();
    if (aggiunte != bench::grezzo::aggiunte(file, grezzo)) {
        s.SkipWithError("la scrittura grezza non scrive le stesse righe");
        return;
    }
    bench::confronta(s, "regpag mille scadenze", 1000, progetto, grezzo, nuove);
}

const bool registrati = bench::registra_confronti({{"BM_STARA_Anno", BM_STARA_Anno},
                                                   {"BM_STAFORN2_DueGestioni", BM_STAFORN2_DueGestioni},
                                                   {"BM_REGPAG_MilleScadenze", BM_REGPAG_MilleScadenze}},
                                                  5);

} // namespace
