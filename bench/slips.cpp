// Slips and MAV over a supercondominium of 2,000 units (20 buildings of 100),
// an owner and a tenant for each unit (4,000 persons) and a year's ledger of
// 50 entries a unit (100,000: twelve instalments, 24,000 dues, each paid by
// three advances): the selection of every ordinary instalment with its sort
// by name, the summary slip of every person (document only), the MAV
// file of 10,000 instalments; each against the raw cost of reading the same
// records through the record library.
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

void BM_selezione_tutte_le_rate(benchmark::State& st) {
    installazione();
    StatoModulo s;
    SceltaScadenze scelta;
    scelta.tutte_le_rate = true;
    for (auto _ : st) {
        seleziona_scadenze(s, scelta);
        ordina_scadenze(s);
    }
    st.counters["scadenze"] = s.numero_scadenze();
}
BENCHMARK(BM_selezione_tutte_le_rate)->Unit(benchmark::kMillisecond);

// The ledger in its unit-and-date order and the persons, read without building anything.
void BM_lettura_grezza_selezione(benchmark::State& st) {
    installazione();
    std::int64_t letti = 0;
    for (auto _ : st) {
        letti = 0;
        for (auto [base, indice] : {std::pair{"sd", 5}, std::pair{"pp", 0}}) {
            vmx::Handle h = 0;
            VmxOpen(nome_file_gestione(base), 0, 3, h, password_archivi);
            std::string i, p;
            vmx::Record r;
            while (vmx::VmxGet(h, indice, 2, "", i, p, r) == 0)
                ++letti;
            VmxClose(h);
        }
    }
    st.counters["record"] = double(letti);
}
BENCHMARK(BM_lettura_grezza_selezione)->Unit(benchmark::kMillisecond);

void BM_riepilogo_ogni_persona(benchmark::State& st) {
    installazione();
    const QStringList persone = codici_persone_per_nome();
    StatoModulo s;
    s.nome_modulo = "Riepilogo";
    s.solo_documento = true;
    SceltaScadenze scelta;
    scelta.tutte_le_rate = true;
    for (auto _ : st)
        stampa_modulo_riepilogo(s, persone,
                                [&](StatoModulo& x) { seleziona_scadenze_nominativo(x, scelta); });
    st.counters["pagine"] = s.stampa().numero_pagine();
}
BENCHMARK(BM_riepilogo_ogni_persona)->Unit(benchmark::kMillisecond);

// Each person's entries by the person-and-date index, then the instalments
// and units by key, as the summary slips read them.
void BM_lettura_grezza_riepilogo(benchmark::State& st) {
    installazione();
    const QStringList persone = codici_persone_per_nome();
    std::int64_t letti = 0;
    for (auto _ : st) {
        letti = 0;
        vmx::Handle sd = 0, edi = 0, pp = 0;
        VmxOpen(nome_file_gestione("sd"), 0, 3, sd, password_archivi);
        VmxOpen(nome_file_gestione("edi"), 0, 3, edi, password_archivi);
        VmxOpen(nome_file_gestione("pp"), 0, 3, pp, password_archivi);
        for (const QString& codice : persone) {
            std::string i, p;
            Scadenza sc;
            std::vector<std::pair<std::string, std::string>> chiavi;
            QString ci, cp;
            if (VmxGet(sd, 3, 1, codice, ci, cp, sc) != 0) continue;
            do {
                if (sc.persona != codice) break;
                chiavi.emplace_back(cp.toStdString(), sc.unita.toStdString());
            } while (VmxGet(sd, 3, 2, QString(), ci, cp, sc) == 0);
            vmx::Record r;
            vmx::VmxGetEsatto(pp, 0, codice.toStdString(), i, p, r);
            for (const auto& [k, u] : chiavi) {
                vmx::VmxGetEsatto(sd, 0, k, i, p, r);
                vmx::VmxGetEsatto(edi, 0, u, i, p, r);
                letti += 2;
            }
        }
        VmxClose(sd);
        VmxClose(edi);
        VmxClose(pp);
    }
    st.counters["record"] = double(letti);
}
BENCHMARK(BM_lettura_grezza_riepilogo)->Unit(benchmark::kMillisecond);

std::vector<QString> rate_mav() {
    StatoModulo s;
    SceltaScadenze scelta;
    scelta.tutte_le_rate = true;
    seleziona_scadenze(s, scelta);
    std::vector<QString> k = s.scadenze_selezionate;
    k.resize(std::min<std::size_t>(k.size(), 10000));
    return k;
}

void BM_file_mav(benchmark::State& st) {
    installazione();
    const auto rate = rate_mav();
    const DatiMav dati{QDir::tempPath() + "/bench_mav.txt", "12345", "03069", "01600", "SUPPORTO"};
    bool scritto = false;
    for (auto _ : st)
        scrivi_file_mav(dati, rate, &scritto);
    st.counters["rate"] = double(rate.size());
}
BENCHMARK(BM_file_mav)->Unit(benchmark::kMillisecond);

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

// The instalments and their persons read by key.
void BM_lettura_grezza_mav(benchmark::State& st) {
    installazione();
    const auto rate = rate_mav();
    for (auto _ : st) {
        vmx::Handle sd = 0, pp = 0;
        VmxOpen(nome_file_gestione("sd"), 0, 3, sd, password_archivi);
        VmxOpen(nome_file_gestione("pp"), 0, 3, pp, password_archivi);
        Scadenza sc;
        for (const QString& k : rate) {
            std::string i, p;
            vmx::Record r;
            VmxGetEsatto(sd, 0, k, sc);
            vmx::VmxGetEsatto(pp, 0, sc.persona.toStdString(), i, p, r);
        }
        VmxClose(sd);
        VmxClose(pp);
    }
    st.counters["rate"] = double(rate.size());
}
BENCHMARK(BM_lettura_grezza_mav)->Unit(benchmark::kMillisecond);

} // namespace
