// The manual income of 1,000 selected lines of one person (one atomic action:
// each line settled, its payment entry, journal movement, cash movement and
// cash balance, with or without a bank account) on a condominium of 500 units
// and 1,000 persons with a year's ledger, against the raw writes of the same
// records through the record-file library.

#include <benchmark/benchmark.h>

#include <memory>

#include "archivi.h"
#include "bench_comune.h"
#include "conti_fondi.h"
#include "grande_installazione.h"
#include "incassi.h"
#include "installazione_prova.h"
#include "utente.h"

namespace bench_incassi {

constexpr int RIGHE = 1000;

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_un_condominio(500, 10);
    o.inquilino_ogni = 1; // an owner and a tenant for every unit: 1,000 persons
    o.scadenzario = true;
    o.rate_scadenzario = 12;
    o.acconti_per_rata = 1;
    o.movimenti_cassa = 100;
    o.conti = 1;
    return o;
}

struct Ambiente : bench::InstallazioneProvata {
    Ambiente() : InstallazioneProvata(opzioni(), "001") {
        flag_euro = VALUTA_EURO;
        pronto = bench::tieni_aperti_contatori() && pronto;
        imposta_utente(&utente_);
        const auto conti = elenco_conti();
        pronto = pronto && !conti.isEmpty();
        if (pronto) conto = conti.front().codice;
        // The person of the first unit, who is given the lines to pay.
        apri_edi();
        Unita u;
        pronto = pronto && VmxGetEsatto(h_edi, 0, QStringLiteral("01001"), u) == 0;
        chiudi_edi();
        persona = u.proprietario;
    }
    UtenteScriptato utente_;
    QString conto, persona;
    std::int32_t prossima = 70000000;
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

bool prepara(benchmark::State& state) {
    return bench::pronto_o_salta(state, ambiente().pronto);
}

// 1,000 open dues of the person, written straight (not timed).
QStringList nuove_righe() {
    Ambiente& a = ambiente();
    QStringList chiavi;
    apri_sd();
    vmx::Azione azione;
    for (int i = 0; i < RIGHE; ++i) {
        Scadenza s;
        s.data = "20240301";
        s.persona = a.persona;
        s.persona_data = a.persona + s.data;
        s.unita = "01001";
        s.unita_data = s.unita + s.data;
        s.descrizione = "Addebito " + QString::number(i);
        s.tipo = TIPO_SCADENZA_MANUALE;
        s.ruolo = RUOLO_PROPRIETARIO;
        s.dare = 10 + i % 50;
        const QString k = QString::number(a.prossima++);
        VmxPut(h_sd, k, s, 1);
        chiavi << k;
    }
    azione.fine();
    chiudi_sd();
    return chiavi;
}

void BM_IncassoManuale(benchmark::State& state) {
    if (!prepara(state)) return;
    const QString conto = state.range(0) ? ambiente().conto : QString();
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList chiavi = nuove_righe();
        state.ResumeTiming();
        const auto e = registra_incassi_selezionati(chiavi, "20/08/2024", "PROPRIETARIO 1", conto);
        if (!e.registrati || e.pagati.size() != std::size_t(RIGHE)) state.SkipWithError("registrazione fallita");
    }
    state.counters["righe"] = RIGHE;
}
BENCHMARK(BM_IncassoManuale)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same records written in one action: for each line the due rewritten
// settled, its payment entry, the journal movement, the cash movement, the cash
// balance and the three counters (with an account its movement, its balance
// and its counter too).
void BM_IncassoManuale_Grezzo(benchmark::State& state) {
    if (!prepara(state)) return;
    const bool banca = state.range(0) != 0;
    apri_sd();
    apri_mc();
    apri_mca();
    apri_cas();
    apri_mcc();
    apri_cc();
    std::int32_t base = 80000000;
    Scadenza dovuta, pagamento;
    dovuta.saldata = 1;
    pagamento.tipo = TIPO_PAGAMENTO;
    Movimento m;
    m.tipo = MOV_INCASSO;
    MovimentoCassa c;
    MovimentoConto b;
    ContoCorrente cc;
    leggi_conto(ambiente().conto, cc);
    for (auto _ : state) {
        vmx::Azione a;
        for (int i = 0; i < RIGHE; ++i) {
            const QString k = QString::number(base + i);
            dovuta.dare = pagamento.avere = m.dare = c.dare = b.dare = 10 + i % 50;
            VmxPut(h_sd, k, dovuta, 0);
            VmxPut(h_sd, QString::number(base + RIGHE + i), pagamento, 1);
            VmxPut(h_mc, k, m, 1);
            VmxPut(h_mca, k, c, 1);
            VmxPut(h_cas, "1", Cassa{}, 0);
            for (const char* contatore : {"sd", "mca", "mc"})
                VmxPut(h_pr, contatore, Progressivo{base + i, ""}, 0);
            if (banca) {
                VmxPut(h_mcc, k, b, 1);
                VmxPut(h_cc, ambiente().conto, cc, 0);
                VmxPut(h_pr, "mcc", Progressivo{base + i, ""}, 0);
            }
        }
        a.fine();
        base += 2 * RIGHE;
    }
    chiudi_cc();
    chiudi_mcc();
    chiudi_cas();
    chiudi_mca();
    chiudi_mc();
    chiudi_sd();
    state.counters["righe"] = RIGHE;
}
BENCHMARK(BM_IncassoManuale_Grezzo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace bench_incassi
