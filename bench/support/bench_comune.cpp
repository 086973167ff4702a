/*
 * Times a project operation against its floor in the same run, keeps the medians for a closing
 * table, and prepares the installations the benchmarks work on. A registered benchmark calls
 * confronta, which stores its result in the list behind confronti; esegui_alla_fine prints that
 * list through stampa_confronti and then runs the tasks given to alla_fine. The option builders
 * extend one another, from opzioni_supercondominio up to the case with treasury data. A failed
 * preparation either aborts through fallito or, with InstallazioneProvata, leaves pronto false for
 * pronto_o_salta to skip the benchmark.
 */
#include "bench_comune.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>

#include "contesto.h"
#include "gestioni.h"

namespace bench {

namespace {
std::vector<std::function<void()>>& compiti_finali() {
    static std::vector<std::function<void()>> v;
    return v;
}
} // namespace

void alla_fine(std::function<void()> f) {
    compiti_finali().push_back(std::move(f));
}

// The table comes first, then the tasks. A task must not call alla_fine itself, since growing the
// list would invalidate this loop.
void esegui_alla_fine() {
    stampa_confronti();
    for (const auto& f : compiti_finali())
        f();
}

namespace {
struct Confronto {
    double progetto_ms = 0, grezzo_ms = 0;
};
// By name, then by size, in the order of the run.
std::vector<std::pair<std::string, std::map<int, Confronto>>>& confronti() {
    static std::vector<std::pair<std::string, std::map<int, Confronto>>> v;
    return v;
}

// Works on its own copy, which it sorts. With an even count it averages the middle two: 4, 1, 3, 2
// gives 2.5; no samples give 0.
double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double misura_ms(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
} // namespace

void confronta(benchmark::State& s, const std::string& nome, int dimensione, const std::function<void()>& progetto,
               const std::function<void()>& grezzo, const std::function<void()>& prepara) {
    std::vector<double> p, g;
    for (auto _ : s) {
        if (prepara) prepara();
        const double tp = misura_ms(progetto);
        if (prepara) prepara();
        g.push_back(misura_ms(grezzo));
        p.push_back(tp);
        // SetIterationTime wants seconds: 250 ms goes in as 0.25. The floor's time is left out
        // here and reaches the report through the counters.
        s.SetIterationTime(tp / 1000);
    }
    Confronto c{mediana(p), mediana(g)};
    s.counters["progetto_ms"] = c.progetto_ms;
    s.counters["grezzo_ms"] = c.grezzo_ms;
    s.counters["rapporto"] = c.grezzo_ms > 0 ? c.progetto_ms / c.grezzo_ms : 0;
    auto& v = confronti();
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& x) { return x.first == nome; });
    if (it == v.end()) it = v.insert(v.end(), {nome, {}});
    // A second run with the same name and size replaces the first.
    it->second[dimensione] = c;
}

// The size reaches the function as s.range(0). Both iteration counts are odd, so the median is a
// time really measured.
benchmark::internal::Benchmark* registra_confronto(const char* nome, void (*f)(benchmark::State&), int dimensione) {
    return benchmark::RegisterBenchmark(nome, f)
        ->Arg(dimensione)
        ->Iterations(dimensione >= 9900 ? 5 : 7)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Returns true so that a namespace constant can be initialised with it, which registers the
// benchmarks before main runs them. No argument is passed, so f must not read s.range(0).
bool registra_confronti(std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> confronti,
                        int iterazioni) {
    for (const auto& [nome, f] : confronti)
        benchmark::RegisterBenchmark(nome, f)
            ->Iterations(iterazioni)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}

void stampa_confronti() {
    if (confronti().empty()) return;
    std::printf("\n%-28s %7s %12s %12s %9s %13s %13s\n", "confronto", "unita", "progetto ms", "base ms",
                "rapporto", "cresc. prog.", "cresc. base");
    for (const auto& [nome, misure] : confronti()) {
        const std::pair<const int, Confronto>* prima = nullptr;
        for (const auto& m : misure) {
            const auto& [n, c] = m;
            std::printf("%-28s %7d %12.1f %12.1f %9.2f", nome.c_str(), n, c.progetto_ms, c.grezzo_ms,
                        c.grezzo_ms > 0 ? c.progetto_ms / c.grezzo_ms : 0.0);
            // The exponent k of units^k from the size before.
            if (prima && prima->second.progetto_ms > 0 && prima->second.grezzo_ms > 0) {
                // From 1,000 to 3,000 units l is log 3: a time going from 10 to 30 ms gives 1.00,
                // from 10 to 90 ms 2.00. The smallest size has nothing before it and leaves these
                // columns blank.
                const double l = std::log(double(n) / prima->first);
                std::printf(" %13.2f %13.2f", std::log(c.progetto_ms / prima->second.progetto_ms) / l,
                            std::log(c.grezzo_ms / prima->second.grezzo_ms) / l);
            }
            std::printf("\n");
            prima = &m;
        }
    }
    std::fflush(stdout);
}

void fallito(const char* passo) {
    std::fprintf(stderr, "preparazione fallita: %s\n", passo);
    std::abort();
}

bool copia_file_cartella(const QString& da, const QString& a) {
    QDir().mkpath(a);
    for (const QFileInfo& f : QDir(da).entryInfoList(QDir::Files)) {
        const QString dest = a + "/" + f.fileName();
        // QFile::copy refuses to overwrite, so an old copy is removed first. A failure stops at
        // that file and leaves the earlier ones copied; subfolders are not visited.
        QFile::remove(dest);
        if (!QFile::copy(f.absoluteFilePath(), dest)) return false;
    }
    return true;
}

OpzioniGrandeInstallazione opzioni_supercondominio(int edifici, int unita_per_edificio) {
    OpzioniGrandeInstallazione o;
    o.condomini = 0;
    o.edifici_super = edifici;
    o.unita_per_edificio = unita_per_edificio;
    return o;
}

OpzioniGrandeInstallazione opzioni_grande(int unita) {
    // Rounds down to whole buildings: 250 units give 2 buildings, so 200 units; fewer than 100
    // still give one, and more than 9,900 stay at 99.
    OpzioniGrandeInstallazione o = opzioni_supercondominio(std::clamp(unita / 100, 1, 99), 100);
    o.tabelle = 40;
    return o;
}

OpzioniGrandeInstallazione opzioni_un_condominio(int unita, int unita_per_edificio, int tabelle) {
    OpzioniGrandeInstallazione o;
    o.condomini = 1;
    o.unita = unita;
    o.edifici_super = 2;
    o.unita_per_edificio = unita_per_edificio;
    o.tabelle = tabelle;
    return o;
}

bool tieni_aperti_contatori() {
    VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
    return stato_archivi == 0;
}

void stampa_in_courier(int punti, int righe) {
    font_stampa = "Courier New";
    dimensione_font = std::int16_t(punti);
    if (righe > 0) righe_stampa = std::int16_t(righe);
}

void carica_caratteri() {
    QFontMetrics(QFont("ARIAL", 10)).horizontalAdvance("0");
}

OpzioniGrandeInstallazione opzioni_consuntivo_grande(bool scadenzario, int unita) {
    OpzioniGrandeInstallazione o = opzioni_grande(unita);
    o.persone_ogni_unita = 2;
    o.inquilino_ogni = 1;
    o.righe_preventivo = 40;
    o.subentri_ogni = 25;
    // Taken from the buildings actually set, not from unita: asking for 250 gives 200 units, 4,000
    // movements and 666 expenses.
    o.movimenti_consuntivo = 20 * o.edifici_super * o.unita_per_edificio;
    o.spese_consuntivo = o.movimenti_consuntivo / 6;
    if (scadenzario) {
        o.scadenzario = true;
        o.rate_scadenzario = 8;
        o.acconti_per_rata = 3;
    }
    return o;
}

OpzioniGrandeInstallazione opzioni_consuntivo_con_tesoreria(int unita) {
    OpzioniGrandeInstallazione o = opzioni_consuntivo_grande(true, unita);
    const int n = o.edifici_super * o.unita_per_edificio;
    o.fornitori_registro = 300;
    // Multiplying before dividing loses less to rounding: 1,000 units give 3,333 dues, where 10 *
    // (n / 3) would give 3,330.
    o.scadenze_fornitori = 10 * n / 3;
    o.movimenti_cassa = 2 * n / 3;
    o.conti = 5;
    o.movimenti_per_conto = 200;
    o.fondi = 3;
    o.movimenti_per_fondo = 50;
    return o;
}

InstallazioneGrande::InstallazioneGrande(const OpzioniGrandeInstallazione& opzioni) : o(opzioni) {
    if (!genera_grande_installazione(o)) fallito("genera_grande_installazione");
    imposta_utente(&utente);
}

void InstallazioneGrande::scegli_supercondominio() {
    // After every file was closed (a database put back from its copy) the condominiums' file is reopened.
    if (!h_condo) apri_condo();
    Gestione g;
    if (applica_scelta(codice_supercondominio(o), "01", g) != EsitoScelta::Fatta) fallito("applica_scelta");
}

InstallazioneProvata::InstallazioneProvata(const OpzioniGrandeInstallazione& o, const QString& condominio)
    : installazione(std::make_unique<InstallazioneProva>(false)) {
    // The condominium is chosen only after a successful generation; an empty code skips the
    // choice.
    pronto = genera_grande_installazione(o) && (condominio.isEmpty() || scegli_condominio(condominio));
}

AmbienteSupercondominio::AmbienteSupercondominio(const OpzioniGrandeInstallazione& o)
    : InstallazioneProvata(o, codice_supercondominio(o)) {
    flag_euro = VALUTA_EURO;
    // The call stands first so that the counters file is opened even when the base has already set
    // pronto to false.
    pronto = tieni_aperti_contatori() && pronto;
    imposta_utente(&utente);
    carica_caratteri();
}

bool pronto_o_salta(benchmark::State& s, bool pronto) {
    if (!pronto) s.SkipWithError("installazione non generata");
    return pronto;
}

std::int64_t conta_in_ordine(vmx::Handle h, int indice) {
    std::int64_t n = 0;
    std::string ci, cp;
    vmx::Record r;
    // The handle is the caller's and may stand anywhere in the file, so it goes back to the start
    // before the count, which ends at the first non-zero status.
    vmx::VmxBOF(h, indice);
    while (vmx::VmxGet(h, indice, 2, "", ci, cp, r) == 0)
        ++n;
    return n;
}

std::int64_t conta_file(const QString& nome, int indice) {
    vmx::Handle h = 0;
    if (VmxOpen(nome, 0, 3, h, password_archivi)) return 0;
    std::string ci, cp;
    vmx::Record r;
    std::int64_t n = 0;
    while (vmx::VmxGet(h, indice, 2, "", ci, cp, r) == 0)
        ++n;
    VmxClose(h);
    return n;
}

} // namespace bench
