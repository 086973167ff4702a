// Slips and MAV over a supercondominium of 2,000 units (20 buildings of 100),
// an owner and a tenant for each unit (4,000 persons) and a year's ledger of
// 50 entries a unit (100,000: twelve instalments, 24,000 dues, each paid by
// three advances): the selection of every ordinary instalment with its sort
// by name, the summary slip of every person (document only), the MAV
// file of 10,000 instalments; each against the raw cost of reading the same
// records with plain SQLite.
#include <benchmark/benchmark.h>

#include <QDir>
#include <memory>

#include "VSPrinter.h"
#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "mav.h"
#include "moduli.h"
#include "motore_modulo.h"
#include "selezione_scadenze.h"
#include "sqlite_grezzo.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(20, 100);
    o.inquilino_ogni = 1;
    o.tabelle = 3;
    o.rate = 12;
    o.scadenzario = true;
    o.rate_scadenzario = 12;
    o.acconti_per_rata = 3;
    return o;
}

struct Installazione : bench::InstallazioneProvata {
    Installazione() : InstallazioneProvata(opzioni(), codice_supercondominio(opzioni())) {
        Modulo m;
        m.colonne = 150;
        m.righe = 4;
        m.tipo = MODULO_FOGLIO_SINGOLO;
        m.orientamento = ORIENTAMENTO_VERTICALE;
        m.testo[1] = "[01]                          [02]";
        m.testo[2] = "[50]";
        m.testo[3] = "Totale [51]";
        m.testo[4] = "[21]";
        for (int r = 1; r <= 4; ++r)
            m.dimensione[r] = 10;
        registra_modulo("Riepilogo", m);
    }
};

Installazione& installazione() {
    static Installazione i;
    return i;
}

using namespace bench::grezzo;

// Against the ledger in its unit-and-date order and the persons read raw.
void BM_selezione_tutte_le_rate(benchmark::State& st) {
    installazione();
    StatoModulo s;
    SceltaScadenze scelta;
    scelta.tutte_le_rate = true;
    confronta_letture(st, "selezione tutte le rate",
                      {{"main.sd", &tracciato_di<Scadenza>(), 5}, {"main.pp", &tracciato_di<Persona>()}},
                      [&] {
                          seleziona_scadenze(s, scelta);
                          ordina_scadenze(s);
                      });
    st.counters["scadenze"] = s.numero_scadenze();
}

// The summary slips' floor, raw in one read transaction: each person's
// entries by the person-and-date index, then the person, and each entry and
// its unit by key; how many entries.
std::int64_t riepilogo_grezzo(const std::vector<std::string>& persone) {
    Lettura l;
    const Tracciato& ts = tracciato_di<Scadenza>();
    Istruzione voci(l.c.db(), "SELECT k, r FROM main.sd WHERE i3 >= ?1 ORDER BY i3, k");
    PerChiave scadenza(l.c, "main.sd");
    PerChiave persona(l.c, "main.pp");
    PerChiave unita(l.c, "main.edi");
    std::vector<std::pair<std::string, std::string>> chiavi;
    std::int64_t n = 0;
    for (const std::string& codice : persone) {
        chiavi.clear();
        voci.testo(1, codice);
        while (voci.passo() == SQLITE_ROW) {
            const std::string_view r = voci.colonna_blob(1);
            if (testo_in(r, inizio(ts, r, 1)) != codice) break;
            chiavi.emplace_back(voci.colonna_testo(0), testo_in(r, inizio(ts, r, 3)));
        }
        voci.reset();
        leggi_record(persona, codice);
        for (const auto& [k, u] : chiavi) {
            leggi_record(scadenza, k);
            leggi_record(unita, u);
        }
        n += std::int64_t(chiavi.size());
    }
    return n;
}

void BM_riepilogo_ogni_persona(benchmark::State& st) {
    installazione();
    const QStringList persone = codici_persone_per_nome();
    std::vector<std::string> codici;
    for (const QString& c : persone)
        codici.push_back(c.toStdString());
    StatoModulo s;
    s.nome_modulo = "Riepilogo";
    s.solo_documento = true;
    SceltaScadenze scelta;
    scelta.tutte_le_rate = true;
    const std::int64_t voci = riepilogo_grezzo(codici);
    if (voci == 0 || !stessi_record({{"main.sd", &tracciato_di<Scadenza>(), 3},
                                     {"main.pp", &tracciato_di<Persona>()},
                                     {"main.edi", &tracciato_di<Unita>()}})) {
        st.SkipWithError("la lettura grezza non vede gli stessi record");
        return;
    }
    bench::confronta(
        st, "riepilogo ogni persona", int(voci),
        [&] {
            stampa_modulo_riepilogo(s, persone,
                                    [&](StatoModulo& x) { seleziona_scadenze_nominativo(x, scelta); });
        },
        [&] { riepilogo_grezzo(codici); });
    st.counters["pagine"] = s.stampa().numero_pagine();
}

std::vector<QString> rate_mav() {
    StatoModulo s;
    SceltaScadenze scelta;
    scelta.tutte_le_rate = true;
    seleziona_scadenze(s, scelta);
    std::vector<QString> k = s.scadenze_selezionate;
    k.resize(std::min<std::size_t>(k.size(), 10000));
    return k;
}

// The MAV file's floor, raw in one read transaction: each instalment and its
// person by key; how many persons were found.
std::int64_t mav_grezzo(const std::vector<std::string>& rate) {
    Lettura l;
    const Tracciato& ts = tracciato_di<Scadenza>();
    PerChiave scadenza(l.c, "main.sd");
    PerChiave persona(l.c, "main.pp");
    std::int64_t n = 0;
    std::string r;
    for (const std::string& k : rate)
        if (leggi_record(scadenza, k, &r)) n += leggi_record(persona, testo_in(r, inizio(ts, r, 1)));
    return n;
}

void BM_file_mav(benchmark::State& st) {
    installazione();
    const auto rate = rate_mav();
    std::vector<std::string> chiavi;
    for (const QString& k : rate)
        chiavi.push_back(k.toStdString());
    if (rate.empty() || mav_grezzo(chiavi) != std::int64_t(rate.size())) {
        st.SkipWithError("la lettura grezza non trova ogni rata e la sua persona");
        return;
    }
    const DatiMav dati{QDir::tempPath() + "/bench_mav.txt", "12345", "03069", "01600", "SUPPORTO"};
    bool scritto = false;
    bench::confronta(
        st, "file mav", int(rate.size()), [&] { scrivi_file_mav(dati, rate, &scritto); },
        [&] { mav_grezzo(chiavi); });
    st.counters["rate"] = double(rate.size());
}

// The same records composed into lines, without the file.
void BM_righe_mav(benchmark::State& st) {
    installazione();
    const auto rate = rate_mav();
    const DatiMav dati{QString(), "12345", "03069", "01600", "SUPPORTO"};
    for (auto _ : st)
        benchmark::DoNotOptimize(righe_mav(dati, rate));
    st.counters["rate"] = double(rate.size());
}
BENCHMARK(BM_righe_mav)->Unit(benchmark::kMillisecond);

const bool registrati = bench::registra_confronti({{"BM_selezione_tutte_le_rate", BM_selezione_tutte_le_rate},
                                                   {"BM_riepilogo_ogni_persona", BM_riepilogo_ogni_persona},
                                                   {"BM_file_mav", BM_file_mav}},
                                                  5);

} // namespace
