// The opening of every window of the menu bar, as a user opens it from the
// menu of the program started on a supercondominium of 1,000, 3,000 and 5,000
// units (buildings of 100, an owner each and a tenant on every second unit,
// a budget, a year of dues, payments, incomes, movements, treasury, suppliers
// and meter readings, all growing with the units). Each folder is made once;
// each window is opened five times, closed before the next, and its median
// and maximum time from the click to the window shown with its events handled
// are printed; at the end the machine it ran on and a table of the medians at
// the three sizes, how each grows, and the maxima at 3,000 units.
//
// BENCH_FINESTRE_DATI=<folder> keeps each size's generated folder under
// <folder>/<units> and reuses it on the next run, so that the windows can be
// profiled without generating the folder under the profiler:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='ProvaFinestre::prova(*'
//   bench_finestre --benchmark_filter=...
// writes one profile per window (its openings only), named by the window.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(nome)
#endif

#include "bench_comune.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "prova_finestre.h"
#include "tabella_menu.h"

namespace {

constexpr int dimensioni[] = {1000, 3000, 5000};
// BENCH_FINESTRE_VOLTE raises it, for a profile of one window.
const int ripetizioni = [] {
    const int n = qEnvironmentVariableIntValue("BENCH_FINESTRE_VOLTE");
    return n > 0 ? n : 5;
}();
// A window must leave half again for a slower machine of the same kind.
constexpr double soglia_ms = 60;
// The size whose maxima are printed beside the medians.
constexpr int dimensione_di_riferimento = 3000;

OpzioniGrandeInstallazione opzioni(int unita) {
    OpzioniGrandeInstallazione o;
    o.condomini = 0;
    o.edifici_super = unita / 100;
    o.unita_per_edificio = 100;
    o.tabelle = 20;
    o.persone_ogni_unita = 2;
    o.inquilino_ogni = 2;
    o.rate = 12;
    o.righe_preventivo = 40;
    o.subentri_ogni = 25;
    o.scadenzario = true;
    o.movimenti_giornale = 3 * unita;
    o.tutti_i_tipi = true;
    o.rate_incassi = 2 * unita;
    o.movimenti_incassi = 3 * unita;
    o.incassi_giornale = unita;
    o.accrediti_giornale = unita / 5;
    o.movimenti_cassa = unita;
    o.conti = 3;
    o.movimenti_per_conto = unita / 3;
    o.fondi = 3;
    o.movimenti_per_fondo = unita / 10;
    o.fornitori_registro = 100;
    o.ritenute = unita / 2;
    o.scadenze_fornitori = unita;
    o.righe_straordinario = 10;
    o.subentri_inquilino_ogni = 50;
    o.contatori = true;
    return o;
}

// Where a size's folder is kept between runs (empty: not kept).
QString cartella_tenuta(int unita) {
    const QString radice = qEnvironmentVariable("BENCH_FINESTRE_DATI");
    return radice.isEmpty() ? QString() : radice + "/" + QString::number(unita);
}

// The folder of one size with the program started on it; the next size
// replaces it.
struct Cartella {
    int unita = 0;
    std::unique_ptr<InstallazioneProva> installazione;
    std::unique_ptr<ProvaFinestre> programma;
    bool pronta = false;

    void chiudi() {
        programma.reset();
        installazione.reset();
        unita = 0;
        pronta = false;
    }
};

Cartella& cartella(int unita) {
    static Cartella c = [] {
        bench::alla_fine([] { cartella(0); });
        return Cartella{};
    }();
    if (c.unita == unita) return c;
    c.chiudi();
    if (unita == 0) return c;
    c.unita = unita;
    c.installazione = std::make_unique<InstallazioneProva>(false);
    const OpzioniGrandeInstallazione o = opzioni(unita);
    const QString tenuta = cartella_tenuta(unita);
    if (!tenuta.isEmpty() && QFileInfo::exists(tenuta + "/condo.ISD")) {
        chiudi_archivi_di_prova();
        c.pronta = bench::copia_file_cartella(tenuta, c.installazione->cartella());
    } else {
        c.pronta = genera_grande_installazione(o);
        chiudi_archivi_di_prova();
        if (c.pronta && !tenuta.isEmpty()) bench::copia_file_cartella(c.installazione->cartella(), tenuta);
    }
    // The start-up's choice offers the condominium last used.
    QFile www(c.installazione->cartella() + "www");
    if (www.open(QIODevice::WriteOnly)) www.write("SUPERCONDOMINIO " + codice_supercondominio(o).toUtf8() + "\r\n");
    www.close();
    c.programma = std::make_unique<ProvaFinestre>(false);
    QString errore;
    if (c.pronta && !c.programma->avvia(c.installazione->cartella(), &errore)) {
        std::fprintf(stderr, "avvio non riuscito: %s\n", qPrintable(errore));
        c.pronta = false;
    }
    return c;
}

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Window -> units -> median, for the table at the end.
std::map<std::string, std::map<int, double>>& mediane() {
    static std::map<std::string, std::map<int, double>> m;
    return m;
}
// Window -> maximum at the reference size.
std::map<std::string, double>& massimi() {
    static std::map<std::string, double> m;
    return m;
}

// The first line of a system file that starts with `chiave` (the whole first line without one).
QString riga_di(const QString& file, const QString& chiave = {}) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    for (QString r; in.readLineInto(&r);)
        if (r.startsWith(chiave)) return chiave.isEmpty() ? r : r.section(':', 1).trimmed();
    return {};
}

// The processor, its cores and the load, which the figures depend on.
QString macchina() {
    const QString modello = riga_di("/proc/cpuinfo", "model name");
    const QStringList carico = riga_di("/proc/loadavg").split(' ');
    return QString("%1, %2 core, carico %3")
        .arg(modello.isEmpty() ? QString("processore ignoto") : modello)
        .arg(std::thread::hardware_concurrency())
        .arg(carico.size() >= 3 ? carico.mid(0, 3).join(' ') : QString("ignoto"));
}

void BM_finestra(benchmark::State& s, const VoceBarra* voce, int unita) {
    Cartella& c = cartella(unita);
    if (!bench::pronto_o_salta(s, c.pronta)) return;
    std::vector<double> tempi;
    ProvaFinestre::Esito e;
    for (auto _ : s) {
        e = c.programma->prova(*voce);
        tempi.push_back(e.ms_apertura);
        s.SetIterationTime(e.ms_apertura / 1000);
    }
    // Under callgrind, this window's openings in a profile of their own.
    const std::string profilo = std::to_string(unita) + " " + voce->chiave + " " + voce->finestra;
    CALLGRIND_DUMP_STATS_AT(profilo.c_str());
    if (!e.registrata) {
        s.SkipWithError("finestra assente");
        return;
    }
    const double m = mediana(tempi);
    const double massimo = tempi.empty() ? 0 : *std::max_element(tempi.begin(), tempi.end());
    s.counters["mediana_ms"] = m;
    s.counters["massimo_ms"] = massimo;
    s.SetLabel(e.esito.toStdString());
    const std::string finestra = std::string(voce->chiave) + " " + voce->finestra;
    mediane()[finestra][unita] = m;
    if (unita == dimensione_di_riferimento) massimi()[finestra] = massimo;
}

// Every command of the menu bar, size by size, each folder made once.
const bool registrati = [] {
    std::printf("macchina all'inizio: %s\n", qPrintable(macchina()));
    for (int unita : dimensioni)
        for (const auto& menu : tabella_menu())
            for (const auto& v : menu.voci) {
                if (v.tipo != TipoVoce::Comando) continue;
                const std::string nome =
                    "BM_finestra/" + std::to_string(unita) + "/" + v.chiave + "_" + v.finestra;
                benchmark::RegisterBenchmark(nome.c_str(), BM_finestra, &v, unita)
                    ->Iterations(ripetizioni)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
    // The medians side by side; growth is the exponent k of time ~ units^k
    // between the smallest and the largest size measured.
    bench::alla_fine([] {
        if (mediane().empty()) return;
        std::printf("\nmacchina alla fine: %s\n", qPrintable(macchina()));
        std::printf("%-22s", "finestra (mediana ms)");
        for (int u : dimensioni)
            std::printf("%9d", u);
        std::printf("  crescita  max %d\n", dimensione_di_riferimento);
        int oltre = 0, superlineari = 0;
        for (const auto& [finestra, per_unita] : mediane()) {
            std::printf("%-22s", finestra.c_str());
            for (int u : dimensioni) {
                auto it = per_unita.find(u);
                if (it == per_unita.end())
                    std::printf("%9s", "-");
                else
                    std::printf("%9.1f", it->second);
            }
            const auto& [u0, t0] = *per_unita.begin();
            const auto& [u1, t1] = *per_unita.rbegin();
            double k = 0;
            if (u1 > u0 && t0 > 0 && t1 > 0) k = std::log(t1 / t0) / std::log(double(u1) / u0);
            auto rif = per_unita.find(dimensione_di_riferimento);
            const bool lenta = rif != per_unita.end() && rif->second > soglia_ms;
            // Below a few milliseconds the growth is noise.
            const bool superlineare = u1 > u0 && k > 1.1 && t1 >= 5;
            oltre += lenta;
            superlineari += superlineare;
            if (u1 > u0)
                std::printf("  %8.2f", k);
            else
                std::printf("  %8s", "-");
            auto mx = massimi().find(finestra);
            if (mx != massimi().end())
                std::printf("  %8.1f", mx->second);
            else
                std::printf("  %8s", "-");
            std::printf("%s%s\n", lenta ? "  OLTRE LA SOGLIA" : "", superlineare ? "  SUPERLINEARE" : "");
        }
        std::printf("%d finestre, %d oltre %.0f ms a %d unità, %d crescono più che linearmente\n",
                    int(mediane().size()), oltre, soglia_ms, dimensione_di_riferimento, superlineari);
    });
    return true;
}();

} // namespace
