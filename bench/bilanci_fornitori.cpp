// The unpaid supplier dues over 30,000 supplier-due records (500 suppliers,
// open dues with 15,000 partial payments), beside one raw scan of "sf" by date
// and one read of "ff"; and the supplier copy over 200 condominiums of five
// years each, whose 300 suppliers every other condominium lacks 100 of,
// beside plain SQLite reading every other "ff" and adding the same records.

#include <benchmark/benchmark.h>

#include <QSet>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "SITSCAFF.h"
#include "archivi.h"
#include "azione.h"
#include "bench_comune.h"
#include "contesto.h"
#include "copia_fornitori.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "registro_condomini.h"
#include "scadenze_non_pagate_fornitori.h"
#include "sqlite_grezzo.h"

namespace {

OpzioniGrandeInstallazione opzioni_scadenze() {
    OpzioniGrandeInstallazione o = bench::opzioni_un_condominio(4, 2, 1);
    o.condomini = 1;
    o.fornitori_registro = 500;
    o.scadenze_fornitori = 5000; // dues, a third paid in full beside their payments
    o.scadenze_aperte_fornitori = 10000;
    o.pagamenti_parziali_fornitori = 15000;
    return o;
}

OpzioniGrandeInstallazione opzioni_copia() {
    OpzioniGrandeInstallazione o = bench::opzioni_un_condominio(4, 2, 1);
    o.condomini = 199; // and the supercondominium: 200
    o.gestioni = 5;
    o.fornitori_registro = 300;
    o.fornitori_solo_nel_primo = 100;
    return o;
}

// One installation at a time: the benchmarks of one kind run together.
struct AmbienteBilanci : bench::InstallazioneProvata {
    explicit AmbienteBilanci(const OpzioniGrandeInstallazione& o) : InstallazioneProvata(o, "001") {
        bench::tieni_aperti_contatori();
    }
};

std::unique_ptr<AmbienteBilanci> ambiente_corrente;
bool ambiente_di_copia = false;

AmbienteBilanci* ambiente(bool copia) {
    if (!ambiente_corrente) {
        // The installation goes before the libraries' own state does.
        bench::alla_fine([] { ambiente_corrente.reset(); });
    }
    if (!ambiente_corrente || ambiente_di_copia != copia) {
        ambiente_corrente.reset();
        ambiente_corrente = std::make_unique<AmbienteBilanci>(copia ? opzioni_copia() : opzioni_scadenze());
        ambiente_di_copia = copia;
    }
    return ambiente_corrente.get();
}

bool pronto(benchmark::State& s, bool copia) {
    return bench::pronto_o_salta(s, ambiente(copia)->pronto);
}

// ------------------------------------------------------------ unpaid dues

using bench::grezzo::tracciato_di;

// What both read, read raw: one scan of "sf" in date order and one of "ff".
std::vector<bench::grezzo::Fonte> letture_scadenze() {
    return {{"main.sf", &tracciato_di<ScadenzaFornitore>(), 1}, {"main.ff", &tracciato_di<Fornitore>()}};
}

void BM_SITSCAFF_Elenco(benchmark::State& s) {
    if (!pronto(s, false)) return;
    int righe = 0;
    bench::grezzo::confronta_letture(s, "sitscaff elenco", letture_scadenze(), [&] {
        righe = scadenze_non_pagate_fornitori("20240101", "20241231").righe.size();
    });
    s.counters["scadenze"] = righe;
}

// The window's grid and total, as "Alla data:" refills them.
void BM_SITSCAFF_Griglia(benchmark::State& s) {
    if (!pronto(s, false)) return;
    SITSCAFF w;
    bench::grezzo::confronta_letture(s, "sitscaff griglia", letture_scadenze(),
                                     [&] { w.carica_scadenze_aperte(); });
}

const bool registrati = bench::registra_confronti(
    {{"BM_SITSCAFF_Elenco", BM_SITSCAFF_Elenco}, {"BM_SITSCAFF_Griglia", BM_SITSCAFF_Griglia}}, 7);

// The same scan of "sf" read into its record type, without any work.
void BM_SITSCAFF_SoloLettura(benchmark::State& s) {
    if (!pronto(s, false)) return;
    std::int64_t n = 0;
    for (auto _ : s) {
        n = 0;
        vmx::Handle h = 0;
        VmxOpen(nome_file_gestione("sf"), 0, 3, h, password_archivi);
        QString ci, cp;
        ScadenzaFornitore r;
        for (auto st = VmxGet(h, 1, 0, QString(), ci, cp, r); st == 0;
             st = VmxGet(h, 1, 2, QString(), ci, cp, r))
            ++n;
        VmxClose(h);
    }
    s.counters["record"] = static_cast<double>(n);
}
BENCHMARK(BM_SITSCAFF_SoloLettura)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ copy

struct GestioneDiCopia {
    QString condominio, gestione;
};
std::vector<GestioneDiCopia> altre_gestioni() {
    std::vector<GestioneDiCopia> v;
    for (const VoceCondominio& c : elenca_condomini())
        if (c.codice != codice_condominio)
            for (const VoceGestione& g : elenca_gestioni(c.codice))
                v.push_back({c.codice, g.codice});
    return v;
}

// The names condominium "001" alone has.
QVector<Fornitore> solo_nel_primo() {
    QSet<QString> altrove;
    vmx::Handle h = 0;
    const GestioneDiCopia g = altre_gestioni().front();
    apri_archivio("ff", g.condominio, g.gestione, h);
    QString ci, cp;
    Fornitore f;
    for (auto st = VmxGet(h, 0, 0, QString(), ci, cp, f); st == 0; st = VmxGet(h, 0, 2, QString(), ci, cp, f))
        altrove.insert(f.nominativo);
    VmxClose(h);
    QVector<Fornitore> mancanti;
    vmx::Handle mio = 0;
    apri_archivio("ff", codice_condominio, "01", mio);
    for (auto st = VmxGet(mio, 0, 0, QString(), ci, cp, f); st == 0;
         st = VmxGet(mio, 0, 2, QString(), ci, cp, f))
        if (!altrove.contains(f.nominativo)) mancanti.push_back(f);
    VmxClose(mio);
    return mancanti;
}

// Takes the copied suppliers out again, so that every round copies the same.
void togli_copiati(const QVector<Fornitore>& mancanti) {
    QSet<QString> nomi;
    for (const Fornitore& f : mancanti)
        nomi.insert(f.nominativo);
    for (const GestioneDiCopia& g : altre_gestioni()) {
        vmx::Handle h = 0;
        apri_archivio("ff", g.condominio, g.gestione, h);
        QStringList via;
        QString ci, cp;
        Fornitore f;
        for (auto st = VmxGet(h, 0, 0, QString(), ci, cp, f); st == 0;
             st = VmxGet(h, 0, 2, QString(), ci, cp, f))
            if (nomi.contains(f.nominativo)) via << cp;
        vmx::Azione a;
        for (const QString& k : via)
            VmxDelete(h, k);
        a.fine();
        VmxClose(h);
    }
}

std::string_view senza_spazi(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

// The copy's floor: this year's suppliers read raw once, then every other
// year's read raw and the names it lacks added under codes past its highest,
// one transaction per year with the library's durability; how many were added.
int copia_grezza(const std::vector<GestioneDiCopia>& altre) {
    using namespace bench::grezzo;
    const Tracciato& tf = tracciato_di<Fornitore>();
    std::vector<std::pair<std::string, std::string>> propri; // trimmed name, record
    {
        Lettura l;
        scorri(l.c, "main.ff", tf, [&](const Letto& f) {
            propri.emplace_back(senza_spazi(f.testo(0)), f.r);
            return true;
        });
    }
    int aggiunti = 0;
    char k[8];
    for (const GestioneDiCopia& g : altre) {
        Connessione c(cartella_dati + g.condominio + g.gestione + ".ISD",
                      cartella_dati + g.condominio + ".ISD");
        c.esegui("BEGIN IMMEDIATE");
        std::unordered_set<std::string> presenti;
        int codice = 0;
        scorri(c, "main.ff", tf, [&](const Letto& f) {
            presenti.emplace(senza_spazi(f.testo(0)));
            codice = std::atoi(std::string(f.chiave).c_str());
            return true;
        });
        Scrittore nuovi(c, "main.ff", tf, 1);
        for (const auto& [nome, r] : propri)
            if (presenti.insert(nome).second) {
                std::snprintf(k, sizeof k, "%05d", ++codice % 100000);
                nuovi.scrivi(k, r);
                ++aggiunti;
            }
        c.esegui("COMMIT");
    }
    return aggiunti;
}

// The copy into every other year against its floor, which must add as many
// suppliers; the copied ones are taken out again before each run.
void BM_COPIAFF_Copia(benchmark::State& s) {
    if (!pronto(s, true)) return;
    const QVector<Fornitore> mancanti = solo_nel_primo();
    const auto altre = altre_gestioni();
    int righe = 0, grezzi = 0;
    auto progetto = [&] { righe = int(copia_fornitori(OperazioneCopia::Copia).count("Registrato: ")); };
    auto grezzo = [&] { grezzi = copia_grezza(altre); };
    auto togli = [&] {
        togli_copiati(mancanti);
        vmx::VmxRilasciaLetture();
    };
    togli();
    progetto();
    togli();
    grezzo();
    togli();
    if (righe == 0 || righe != grezzi) {
        s.SkipWithError("la copia grezza non aggiunge gli stessi fornitori");
        return;
    }
    bench::confronta(s, "copiaff copia", righe, progetto, grezzo, togli);
    togli();
    s.counters["gestioni"] = static_cast<double>(altre.size());
    s.counters["aggiunti"] = righe;
}
const bool registrata_copia = bench::registra_confronti({{"BM_COPIAFF_Copia", BM_COPIAFF_Copia}}, 2);

// The update rewrites the 200 shared suppliers of every other year.
void BM_COPIAFF_Aggiorna(benchmark::State& s) {
    if (!pronto(s, true)) return;
    int righe = 0;
    for (auto _ : s)
        righe = copia_fornitori(OperazioneCopia::Aggiorna).count("Aggiornato: ");
    s.counters["aggiornati"] = righe;
}
BENCHMARK(BM_COPIAFF_Aggiorna)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
