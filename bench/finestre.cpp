// The opening of every window of the menu bar, as a user opens it from the
// menu of the program started on a supercondominium of 1,000, 3,000 and 5,000
// units (buildings of 100, an owner each and a tenant on every second unit,
// a budget, a year of dues, payments, incomes, movements, treasury, suppliers
// and meter readings, all growing with the units). Each folder is made once;
// each window is opened five times, closed before the next, and its median
// time from the click to the window shown with its events handled is printed;
// at the end a table of the medians at the three sizes and how each grows.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
constexpr double soglia_ms = 100;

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
    c.pronta = genera_grande_installazione(o);
    chiudi_archivi_di_prova();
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
    if (!e.registrata) {
        s.SkipWithError("finestra assente");
        return;
    }
    const double m = mediana(tempi);
    s.counters["mediana_ms"] = m;
    s.SetLabel(e.esito.toStdString());
    mediane()[std::string(voce->chiave) + " " + voce->finestra][unita] = m;
}

// Every command of the menu bar, size by size, each folder made once.
const bool registrati = [] {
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
        std::printf("\n%-22s", "finestra (mediana ms)");
        for (int u : dimensioni)
            std::printf("%9d", u);
        std::printf("  crescita\n");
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
            const bool lenta = std::any_of(per_unita.begin(), per_unita.end(),
                                           [](const auto& p) { return p.second >= soglia_ms; });
            // Below a few milliseconds the growth is noise.
            const bool superlineare = u1 > u0 && k > 1.1 && t1 >= 5;
            oltre += lenta;
            superlineari += superlineare;
            if (u1 > u0)
                std::printf("  %5.2f", k);
            else
                std::printf("  %5s", "-");
            std::printf("%s%s\n", lenta ? "  OLTRE 100 ms" : "", superlineare ? "  SUPERLINEARE" : "");
        }
        std::printf("%d finestre, %d oltre %.0f ms, %d crescono più che linearmente\n", int(mediane().size()),
                    oltre, soglia_ms, superlineari);
    });
    return true;
}();

} // namespace
