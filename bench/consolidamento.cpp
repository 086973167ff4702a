// The year-end consolidation on the final accounts' large case (a
// supercondominium of 30 buildings × 100 units, each with an owner and a
// tenant, 40 tables, a journal of 60,000 movements and about 100,000 ledger
// entries) with 300 suppliers and 10,000 supplier dues, a treasury of cash,
// accounts and funds, and the next year opened; the carried dues in 12
// instalments. The whole run against the raw library cost of reading the
// same records and writing the same units and entries in one action.
//
// The run writes into the next year: its database is put back as it was
// before each iteration, with the timer paused.
#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <memory>

#include "archivi.h"
#include "bench_comune.h"
#include "consolidamento.h"
#include "contesto.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "record_prova.h"
#include "utente.h"

namespace {
using bench::fallito;

OpzioniGrandeInstallazione opzioni_consolidamento() {
    OpzioniGrandeInstallazione o = bench::opzioni_consuntivo_grande(true);
    o.fornitori_registro = 300;
    o.scadenze_fornitori = 10000;
    o.movimenti_cassa = 2000;
    o.conti = 5;
    o.movimenti_per_conto = 200;
    o.fondi = 3;
    o.movimenti_per_fondo = 50;
    o.gestioni = 2;
    return o;
}

struct DatiConsolidamentoBench : bench::InstallazioneGrande {
    OpzioniConsolidamento opzioni;
    QString database_nuovo, copia_nuovo;
    int scadenze_riportate = 0, fornitori_riportati = 0;

    DatiConsolidamentoBench() : InstallazioneGrande(opzioni_consolidamento()) {
        scegli();
        // The window's lists and plan: every supplier, account and fund; 12 equal monthly instalments.
        for (const QString& v : voci_fornitori_consolidamento())
            opzioni.fornitori << v.right(5);
        for (const QString& v : voci_conti_consolidamento())
            opzioni.conti << v.right(5);
        opzioni.fondi = voci_fondi_consolidamento();
        PianoRateSaldo& p = opzioni.piano;
        p.numero_rate = 12;
        p.euro_nuova_gestione = VALUTA_EURO;
        p.inizio_nuova_gestione = "20250101";
        for (int m = 1; m <= 12; ++m)
            p.date << QStringLiteral("10/%1/2025").arg(m, 2, 10, QChar('0'));
        if (opzioni.fornitori.size() != 300) fallito("fornitori");

        database_nuovo = nome_file(codice_condominio, "02", QString()) + ".ISD";
        copia_nuovo = database_nuovo + ".copia";
        chiudi_archivi_di_prova();
        if (!QFile::copy(database_nuovo, copia_nuovo)) fallito("copia della gestione successiva");
        scegli();
        // One run to count what it writes; then the next year as it was.
        if (!consolida_gestione(opzioni)) fallito("consolida_gestione");
        scadenze_riportate = int(conta_record(nome_file(codice_condominio, "02", "sd")));
        fornitori_riportati = int(conta_record(nome_file(codice_condominio, "02", "sf")));
        ripristina();
    }

    void scegli() {
        if (!h_condo) apri_condo();
        scegli_supercondominio();
    }
    // The next year's database back from its copy, every file closed meanwhile.
    void ripristina() {
        chiudi_archivi_di_prova();
        if (!QFile::remove(database_nuovo) || !QFile::copy(copia_nuovo, database_nuovo))
            fallito("ripristino della gestione successiva");
        scegli();
    }
};

DatiConsolidamentoBench& dati_consolidamento() {
    static auto d = std::make_unique<DatiConsolidamentoBench>();
    return *d;
}

std::string chiave_otto(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%08d", n);
    return b;
}

void BM_ConsolidamentoGrezzo(benchmark::State& s) {
    DatiConsolidamentoBench& d = dati_consolidamento();
    std::int64_t letti = 0;
    for (auto _ : s) {
        s.PauseTiming();
        d.ripristina();
        const auto apri = {&apri_edi, &apri_mc, &apri_sd, &apri_sf, &apri_mca, &apri_cas, &apri_cc, &apri_fon};
        for (auto f : apri)
            f();
        apri_sd_nuova_gestione();
        vmx::Handle sf_nuova = 0;
        apri_archivio("sf", codice_condominio, "02", sf_nuova);
        // A ledger entry and a supplier due as stored, written again under new keys.
        std::string ci, cp;
        vmx::Record scadenza, fornitore;
        vmx::VmxBOF(h_sd, 0);
        vmx::VmxGet(h_sd, 0, 2, "", ci, cp, scadenza);
        vmx::VmxBOF(h_sf, 0);
        vmx::VmxGet(h_sf, 0, 2, "", ci, cp, fornitore);
        s.ResumeTiming();
        {
            vmx::Azione a;
            const auto unita = bench::record_in_ordine(h_edi);
            letti = std::int64_t(unita.size());
            for (vmx::Handle h : {h_mc, h_sd, h_sf, h_mca, h_cas, h_cc, h_fon})
                letti += bench::conta_in_ordine(h);
            for (const auto& [k, u] : unita)
                vmx::VmxPut(h_edi, k, u, 2);
            for (int i = 1; i <= d.scadenze_riportate; ++i)
                vmx::VmxPut(h_sd_nuova_gestione, chiave_otto(i), scadenza, 1);
            for (int i = 1; i <= d.fornitori_riportati; ++i)
                vmx::VmxPut(sf_nuova, chiave_otto(i), fornitore, 1);
            if (a.fine() != 0) s.SkipWithError("scrittura fallita");
        }
        s.PauseTiming();
        VmxClose(sf_nuova);
        chiudi_sd_nuova_gestione();
        s.ResumeTiming();
    }
    s.counters["letti"] = double(letti);
    s.counters["scadenze"] = d.scadenze_riportate;
    s.counters["fornitori"] = d.fornitori_riportati;
}
BENCHMARK(BM_ConsolidamentoGrezzo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Consolidamento(benchmark::State& s) {
    DatiConsolidamentoBench& d = dati_consolidamento();
    for (auto _ : s) {
        s.PauseTiming();
        d.ripristina();
        s.ResumeTiming();
        if (!consolida_gestione(d.opzioni)) s.SkipWithError("consolidamento fallito");
    }
    s.counters["scadenze"] = d.scadenze_riportate;
    s.counters["fornitori"] = d.fornitori_riportati;
}
BENCHMARK(BM_Consolidamento)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
