// Saving the unit values of a 999-unit building over 50 tables, and the
// building weights of 99 buildings, against plain SQLite rewriting the same
// rows in one transaction; loading a grid of 999 units over 900 tables against
// the same values and totals in a plain array.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "archivi.h"
#include "bench_comune.h"
#include "consuntivo_grezzo.h"
#include "sqlite_grezzo.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "unita.h"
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

// The rows of a table as stored ("main.edi" of the year, "c.ted" of the
// condominium), keys from `da` up to before `a`.
std::vector<std::pair<std::string, std::string>> righe_salvate(const std::string& tabella, const std::string& da,
                                                               const std::string& a) {
    using namespace bench::grezzo;
    vmx::VmxRilasciaLetture();
    Connessione c(database_gestione(), database_condominio());
    Istruzione q(c.db(), "SELECT k, r FROM " + tabella + " WHERE k >= ?1 AND k < ?2 ORDER BY k");
    q.testo(1, da);
    q.testo(2, a);
    std::vector<std::pair<std::string, std::string>> v;
    while (q.passo() == SQLITE_ROW)
        v.emplace_back(q.colonna_testo(0), q.colonna_blob(1));
    return v;
}

// What a save takes from its grid: each row's key and its value in each shown table (empty: 0).
struct GrigliaGrezza {
    std::vector<std::string> chiavi;
    std::vector<int> tabelle;
    std::vector<double> valori; // row by row

    GrigliaGrezza(const ModelloGriglia& m, const std::function<QString(int)>& chiave) {
        for (const TabellaMostrata& t : m.tabelle())
            tabelle.push_back(t.numero);
        for (int r = 0; r < m.righe(); ++r) {
            chiavi.push_back(chiave(r + 1).toStdString());
            for (int k = 0; k < m.numero_tabelle(); ++k)
                valori.push_back(m.valore(r, k).value_or(0.0));
        }
    }
    const double* riga(std::size_t r) const { return valori.data() + r * tabelle.size(); }
};

// The floor of the unit values' save, in one transaction: each unit read by
// its key, the shown tables' values put in its stored record, the record rewritten.
void valori_grezzi(const GrigliaGrezza& g) {
    using namespace bench::grezzo;
    Connessione c(database_gestione(), database_condominio());
    c.esegui("BEGIN IMMEDIATE");
    Istruzione q(c.db(), "SELECT r FROM main.edi WHERE k = ?1");
    Istruzione w(c.db(), "UPDATE main.edi SET r = ?1 WHERE k = ?2");
    std::string record;
    for (std::size_t r = 0; r < g.chiavi.size(); ++r) {
        q.testo(1, g.chiavi[r]);
        const bool letta = q.passo() == SQLITE_ROW;
        if (letta) record = q.colonna_blob(0);
        q.reset();
        if (!letta) continue;
        const std::uint32_t inizio = inizio_valori_unita(record);
        if (inizio == 0) bench::fallito("unità grezza");
        for (std::size_t k = 0; k < g.tabelle.size(); ++k)
            std::memcpy(record.data() + inizio + 8 * std::size_t(g.tabelle[k]), g.riga(r) + k, 8);
        w.blob(1, record);
        w.testo(2, g.chiavi[r]);
        w.esegui();
    }
    c.esegui("COMMIT");
}

// The floor of the building weights' save, in one transaction: each
// building's record made afresh from its row and written.
void pesi_grezzi(const GrigliaGrezza& g) {
    using namespace bench::grezzo;
    Connessione c(database_gestione(), database_condominio());
    c.esegui("BEGIN IMMEDIATE");
    Istruzione w(c.db(), "INSERT INTO c.ted(k, r) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET r = excluded.r");
    std::array<double, 901> quote;
    Codifica record;
    for (std::size_t r = 0; r < g.chiavi.size(); ++r) {
        quote.fill(0);
        for (std::size_t k = 0; k < g.tabelle.size(); ++k)
            quote[std::size_t(g.tabelle[k])] = g.riga(r)[k];
        record.clear();
        for (double q : quote)
            record.dbl(q);
        record.testo({}).dbl(0);
        w.testo(1, g.chiavi[r]);
        w.blob(2, record.dati());
        w.esegui();
    }
    c.esegui("COMMIT");
}

// The project's save against its floor, which must leave the rows the save
// leaves (checked after the floor has run once on what the save wrote).
void confronta_salvataggio(benchmark::State& s, const char* nome, const std::string& tabella, const std::string& da,
                           const std::string& a, const std::function<bool()>& salva,
                           const std::function<void()>& grezzo) {
    if (!salva()) bench::fallito(nome);
    const auto salvate = righe_salvate(tabella, da, a);
    vmx::VmxRilasciaLetture();
    grezzo();
    if (salvate.empty() || righe_salvate(tabella, da, a) != salvate)
        bench::fallito("la scrittura grezza non lascia le stesse righe");
    bench::confronta(
        s, nome, int(salvate.size()),
        [&] {
            if (!salva()) bench::fallito(nome);
        },
        grezzo, [] { vmx::VmxRilasciaLetture(); });
}

void BM_RegistraValori(benchmark::State& s) {
    auto& d = dati();
    const GrigliaGrezza g(d.valori, [](int r) { return chiave_unita("01", r); });
    confronta_salvataggio(
        s, "valori di un edificio", "main.edi", "01", "02", [&] { return registra_valori(d.valori, "01"); },
        [&] { valori_grezzi(g); });
}

void BM_RegistraPesi(benchmark::State& s) {
    auto& d = dati();
    const GrigliaGrezza g(d.pesi, [](int b) { return codice_edificio(b); });
    confronta_salvataggio(
        s, "pesi degli edifici", "c.ted", "", "~", [&] { return registra_pesi(d.pesi); }, [&] { pesi_grezzi(g); });
}

const bool registrati_salvataggi = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> salvataggi[] = {
        {"BM_RegistraValori", BM_RegistraValori}, {"BM_RegistraPesi", BM_RegistraPesi}};
    for (const auto& [nome, f] : salvataggi)
        benchmark::RegisterBenchmark(nome, f)
            ->Iterations(15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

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
