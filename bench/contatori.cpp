// The metered-consumption windows on the supercondominium of the large
// installation (20 buildings of 150 units): the water window's load with the
// choice of the meter item, and the registration of 3,000 rows paid through a
// bank account, each against the raw cost of reading or writing the same
// records through the record-file library.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QFontMetrics>
#include <memory>

#include "FinestraContatori.h"
#include "ModelloContatori.h"
#include "REGCONT5.h"
#include "archivi.h"
#include "bench_comune.h"
#include "contatori.h"
#include "date.h"
#include "grande_installazione.h"
#include "grande_installazione_contatori.h"
#include "installazione_prova.h"
#include "registrazione_contatore.h"
#include "utente.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(20, 150);
    o.conti = 1;
    o.contatori = true;
    return o;
}

struct Ambiente : bench::AmbienteSupercondominio {
    Ambiente() : AmbienteSupercondominio(opzioni()) {
        apri_cc();
        QString ik;
        VmxBOF(h_cc, 0);
        ContoCorrente c;
        pronto = pronto && VmxGet(h_cc, 0, 2, QString(), ik, conto, c) == 0;
        chiudi_cc();
    }
    QString conto;
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

bool prepara(benchmark::State& state) {
    return bench::pronto_o_salta(state, ambiente().pronto);
}

QStringList chiavi_unita() {
    QStringList k;
    for (int b = 1; b <= rec_condo.numero_edifici; ++b)
        for (int u = 1; u <= rec_condo.unita_per_edificio[std::size_t(b)]; ++u)
            k << QStringLiteral("%1%2").arg(b, 2, 10, QChar('0')).arg(u, 3, 10, QChar('0'));
    return k;
}

// The water window opened and the meter item chosen, as the user does.
void BM_AperturaESceltaVoce(benchmark::State& state) {
    if (!prepara(state)) return;
    int righe = 0;
    for (auto _ : state) {
        REGCONT5 w;
        auto* voce = w.findChild<QComboBox*>("combo1");
        const int i = voce->findText(VOCE_CONTATORE_GRANDE_INSTALLAZIONE);
        voce->setCurrentIndex(i);
        emit voce->activated(i);
        righe = w.contatori()->modello()->rowCount();
        if (!w.contatori()->modello()->righe().front().precedente) state.SkipWithError("voce non scelta");
    }
    state.counters["righe"] = righe;
}
BENCHMARK(BM_AperturaESceltaVoce)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every unit and its person read once by key.
void BM_AperturaESceltaVoce_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    const QStringList unita = chiavi_unita();
    for (auto _ : state) {
        apri_edi();
        apri_pp();
        Unita u;
        Persona p;
        for (const QString& k : unita) {
            VmxGetEsatto(h_edi, 0, k, u);
            VmxGetEsatto(h_pp, 0, u.inquilino.isEmpty() ? u.proprietario : u.inquilino, p);
            benchmark::DoNotOptimize(p);
        }
        chiudi_pp();
        chiudi_edi();
    }
}
BENCHMARK(BM_AperturaESceltaVoce_Grezzo)->Unit(benchmark::kMillisecond)->Iterations(5);

// The rows of the window with a reading typed on every unit and its amount.
std::vector<RigaContatore> righe_lette(int giro) {
    auto righe = carica_righe_contatore();
    scegli_voce_contatore(righe, opzioni().tabelle + 1);
    for (auto& r : righe) {
        r.attuale = *r.precedente + 10 + giro;
        r.letta = true;
        r.importo = importo_contatore(r, Valuta::grezzo(15000));
    }
    return righe;
}

void BM_Registrazione(benchmark::State& state) {
    if (!prepara(state)) return;
    int giro = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto righe = righe_lette(giro++);
        SpesaContatore s;
        s.data = "10/06/2024";
        s.voce = VOCE_CONTATORE_GRANDE_INSTALLAZIONE;
        s.descrizione = "Acqua primo semestre";
        s.pagamento = Pagamento::ContoCorrente;
        s.descrizione_pagamento = "Pagamento acqua";
        s.conto = ambiente().conto;
        state.ResumeTiming();
        if (registra_spesa_contatore(s, righe).movimenti.size() != qsizetype(righe.size()))
            state.SkipWithError("registrazione fallita");
    }
    state.counters["righe"] = double(chiavi_unita().size());
}
BENCHMARK(BM_Registrazione)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same records written in one action: each unit's movement and charge,
// the unit read and rewritten with its reading, the counters, the cash and bank
// movements and balances once.
void BM_Registrazione_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    const QStringList unita = chiavi_unita();
    apri_edi();
    apri_mc();
    apri_sd();
    apri_mca();
    apri_cas();
    apri_mcc();
    apri_cc();
    std::int32_t base = 90000000;
    Movimento m;
    m.voce = VOCE_CONTATORE_GRANDE_INSTALLAZIONE;
    m.descrizione = "Acqua primo semestre";
    Scadenza sd;
    sd.descrizione = m.descrizione;
    Unita u;
    for (auto _ : state) {
        vmx::Azione a;
        for (qsizetype i = 0; i < unita.size(); ++i) {
            const QString k = QString::number(base + i);
            m.unita = sd.unita = unita[i];
            m.scadenza = k;
            sd.movimento = k;
            VmxPut(h_mc, k, m, 1);
            VmxPut(h_sd, k, sd, 1);
            // A unit is rewritten only just after being read.
            VmxGetEsatto(h_edi, 0, unita[i], u);
            u.valori_tabelle[std::size_t(opzioni().tabelle + 1)] += 1;
            VmxPut(h_edi, unita[i], u, 2);
        }
        for (const char* contatore : {"mc", "sd", "mca", "mcc"})
            VmxPut(h_pr, contatore, Progressivo{base, ""}, 0);
        VmxPut(h_mca, QString::number(base), MovimentoCassa{}, 1);
        VmxPut(h_cas, "1", Cassa{}, 0);
        VmxPut(h_mcc, QString::number(base), MovimentoConto{}, 1);
        VmxPut(h_cc, ambiente().conto, ContoCorrente{}, 0);
        a.fine();
        base += std::int32_t(unita.size());
    }
    chiudi_cc();
    chiudi_mcc();
    chiudi_cas();
    chiudi_mca();
    chiudi_sd();
    chiudi_mc();
    chiudi_edi();
}
BENCHMARK(BM_Registrazione_Grezzo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
