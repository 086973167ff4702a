// Saving the unit values of a 999-unit building over 50 tables, and the
// building weights of 99 buildings, against the raw library writes of the same
// records in one action; loading a grid of 999 units over 900 tables against
// the same values and totals in a plain array.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>

#include "archivi.h"
#include "bench_comune.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "valori.h"
#include "valuta.h"

namespace {
constexpr int UNITA = 999;
constexpr int TABELLE = 50;
constexpr int EDIFICI = 99;

struct Dati {
    InstallazioneProva installazione{false};
    ModelloGriglia valori{{"", "Descrizione", "Scala", "Piano", "Interno"}};
    ModelloGriglia pesi{{"Edificio"}};

    Dati() {
        // One supercondominium: a first building of 999 units, 98 more of one unit each.
        OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(EDIFICI, 1);
        o.unita_primo_edificio = UNITA;
        o.tabelle = TABELLE;
        genera_grande_installazione(o);
        scegli_condominio(codice_supercondominio(o));
        carica_edificio(valori, "01", UNITA, tabelle_mostrate());
        carica_pesi(pesi, tabelle_pesi());
        for (int b = 0; b < EDIFICI; ++b)
            for (int k = 0; k < TABELLE; ++k)
                pesi.setData(pesi.index(b, k + 1), QString::number(b + k), Qt::EditRole);
    }
};

Dati& dati() {
    static auto d = std::make_unique<Dati>();
    return *d;
}

// The same records as the procedure writes, encoded once, written in one action.
template <class R>
void scrivi_grezzo(benchmark::State& s, const QString& nome, const std::vector<std::pair<QString, R>>& recs) {
    vmx::Handle h = 0;
    VmxOpen(nome, 0, 3, h, password_archivi);
    std::vector<std::pair<std::string, vmx::Record>> codificati;
    for (auto [k, r] : recs) {
        vmx::Record x;
        records::in_record(r, x);
        codificati.emplace_back(k.toStdString(), std::move(x));
    }
    for (auto _ : s) {
        vmx::Azione a;
        for (const auto& [k, r] : codificati)
            vmx::VmxPut(h, k, r, 0);
        if (a.fine() != 0) s.SkipWithError("scrittura fallita");
    }
    VmxClose(h);
}

void BM_RegistraValori(benchmark::State& s) {
    auto& d = dati();
    for (auto _ : s)
        if (!registra_valori(d.valori, "01")) s.SkipWithError("salvataggio fallito");
}
BENCHMARK(BM_RegistraValori)->Unit(benchmark::kMillisecond);

void BM_ScritturaGrezzaValori(benchmark::State& s) {
    dati();
    std::vector<std::pair<QString, Unita>> recs;
    apri_edi();
    for (int r = 1; r <= UNITA; ++r) {
        QString ci, cp, k = "01" + QString::number(r).rightJustified(3, '0');
        VmxGet(h_edi, 0, 1, k, ci, cp, rec_edi);
        recs.emplace_back(k, rec_edi);
    }
    chiudi_edi();
    scrivi_grezzo(s, nome_file_gestione("edi"), recs);
}
BENCHMARK(BM_ScritturaGrezzaValori)->Unit(benchmark::kMillisecond);

void BM_RegistraPesi(benchmark::State& s) {
    auto& d = dati();
    for (auto _ : s)
        if (!registra_pesi(d.pesi)) s.SkipWithError("salvataggio fallito");
}
BENCHMARK(BM_RegistraPesi)->Unit(benchmark::kMillisecond);

void BM_ScritturaGrezzaPesi(benchmark::State& s) {
    dati();
    std::vector<std::pair<QString, RipartizioneEdificio>> recs;
    for (int b = 1; b <= EDIFICI; ++b) {
        RipartizioneEdificio r;
        for (int t = 1; t <= TABELLE; ++t)
            r.quote[std::size_t(t)] = b + t;
        recs.emplace_back(QString::number(b).rightJustified(2, '0'), r);
    }
    scrivi_grezzo(s, nome_file_condominio("ted"), recs);
}
BENCHMARK(BM_ScritturaGrezzaPesi)->Unit(benchmark::kMillisecond);
// The widest grid: 999 units over 900 tables. Loading it, and accepting one
// edited cell (which retotals its column), must stay well under a frame.
constexpr int TABELLE_LARGHE = 900;

double valore_largo(int r, int k) {
    return r * 0.5 + k;
}

// The floor of loading the wide grid: the same values in a plain row-major
// array of the same shape (empty cells NaN) and the same fixed-point column
// totals. Not a QStandardItemModel: an item object per cell costs far more
// than any grid model's own storage, so it would flatter the project.
struct GrigliaPiana {
    std::vector<double> valori;
    std::vector<Valuta> totali;

    void carica(int righe, int colonne) {
        valori.assign(std::size_t(righe) * std::size_t(colonne), std::numeric_limits<double>::quiet_NaN());
        for (int r = 0; r < righe; ++r)
            for (int k = 0; k < colonne; ++k)
                valori[std::size_t(r) * std::size_t(colonne) + std::size_t(k)] = valore_largo(r, k);
        totali.assign(std::size_t(colonne), Valuta());
        for (int r = 0; r < righe; ++r)
            for (int k = 0; k < colonne; ++k)
                if (const double v = valori[std::size_t(r) * std::size_t(colonne) + std::size_t(k)]; !std::isnan(v))
                    totali[std::size_t(k)] += Valuta::da_double(v);
    }
};

void BM_GrigliaLarga(benchmark::State& s) {
    std::vector<TabellaMostrata> tab;
    for (int t = 1; t <= TABELLE_LARGHE; ++t)
        tab.push_back({t, QString("Tabella %1").arg(t)});
    ModelloGriglia m({"", "Descrizione", "Scala", "Piano", "Interno"});
    GrigliaPiana piana;
    auto progetto = [&] {
        m.prepara(UNITA, tab);
        for (int r = 0; r < UNITA; ++r)
            for (int k = 0; k < TABELLE_LARGHE; ++k)
                m.imposta_valore(r, k, valore_largo(r, k));
        m.fine_caricamento();
    };
    auto grezzo = [&] { piana.carica(UNITA, TABELLE_LARGHE); };
    progetto();
    grezzo();
    for (int k = 0; k < TABELLE_LARGHE; ++k)
        if (m.totale(k) != piana.totali[std::size_t(k)] || m.valore(UNITA - 1, k) != valore_largo(UNITA - 1, k))
            bench::fallito("la griglia piana non ha gli stessi valori e totali");
    bench::confronta(s, "griglia larga", UNITA, progetto, grezzo);
}
const bool registrata_griglia_larga =
    (bench::registra_confronto("BM_GrigliaLarga", BM_GrigliaLarga, UNITA)->Iterations(21), true);

void BM_GrigliaLargaModificaCella(benchmark::State& s) {
    std::vector<TabellaMostrata> tab;
    for (int t = 1; t <= TABELLE_LARGHE; ++t)
        tab.push_back({t, QString("Tabella %1").arg(t)});
    ModelloGriglia m({"", "Descrizione", "Scala", "Piano", "Interno"});
    m.prepara(UNITA, tab);
    m.fine_caricamento();
    int r = 0;
    for (auto _ : s) {
        m.setData(m.index(r, 400), "123,456", Qt::EditRole);
        benchmark::DoNotOptimize(m.piede(400));
        r = (r + 1) % UNITA;
    }
}
BENCHMARK(BM_GrigliaLargaModificaCella)->Unit(benchmark::kMicrosecond);
} // namespace
