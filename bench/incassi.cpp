// The manual income of 1,000 selected lines of one person (one atomic action:
// each line settled, its payment entry, journal movement, cash movement and
// cash balance, with or without a bank account) on a condominium of 500 units
// and 1,000 persons with a year's ledger, against the raw writes of the same
// records with plain SQLite.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "archivi.h"
#include "bench_comune.h"
#include "conti_fondi.h"
#include "grande_installazione.h"
#include "incassi.h"
#include "installazione_prova.h"
#include "sqlite_grezzo.h"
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

// The floor: the same records written raw in one transaction, each line's
// due read and rewritten settled, its payment entry, journal movement, cash
// movement and the cash balance, the counters advanced as the program does
// (with an account its movement, its balance and its counter too).
void incasso_grezzo(const QStringList& chiavi, bool banca) {
    using namespace bench::grezzo;
    const Tracciato& ts = tracciato_di<Scadenza>();
    const Tracciato& tm = tracciato_di<Movimento>();
    const Tracciato& tc = tracciato_di<MovimentoCassa>();
    const Tracciato& tb = tracciato_di<MovimentoConto>();
    Scrittura w;
    PerChiave leggi(w.c, "main.sd");
    PerChiave leggi_conto(w.c, "main.cc");
    Scrittore dovute(w.c, "main.sd", ts, 2), scadenze(w.c, "main.sd", ts, 1), giornale(w.c, "main.mc", tm, 1),
        cassa(w.c, "main.mca", tc, 1), saldo(w.c, "main.cas", tracciato_di<Cassa>(), 0),
        conti(w.c, "main.mcc", tb, 1), conto(w.c, "main.cc", tracciato_di<ContoCorrente>(), 0);
    Contatori contatori(w.c);
    const std::string codice_conto = ambiente().conto.toStdString();
    const std::string rec_conto = banca ? record_di(leggi_conto, codice_conto) : std::string();
    std::int32_t n_sd = contatori.ultimo("sd"), n_mc = contatori.ultimo("mc"),
                 n_mca = contatori.ultimo("mca"), n_mcc = contatori.ultimo("mcc");
    std::string pagamento = ts.vuoto(), m = tm.vuoto(), c = tc.vuoto(), b = tb.vuoto();
    const std::string cas = tracciato_di<Cassa>().vuoto();
    metti<std::int16_t>(pagamento, inizio(ts, pagamento, 6), TIPO_PAGAMENTO);
    metti<std::int16_t>(m, inizio(tm, m, 7), MOV_INCASSO);
    const std::uint32_t p_avere = inizio(ts, pagamento, 9), m_dare = inizio(tm, m, 11),
                        c_dare = inizio(tc, c, 2), b_dare = inizio(tb, b, 4);
    for (const QString& q : chiavi) {
        const std::string kd = q.toStdString();
        std::string d = record_di(leggi, kd);
        const double importo = doppio_in(d, inizio(ts, d, 8));
        metti<std::int16_t>(d, inizio(ts, d, 14), 1);
        dovute.scrivi(kd, d);
        metti(pagamento, p_avere, importo);
        scadenze.scrivi(contatori.chiave(++n_sd), pagamento);
        metti(m, m_dare, importo);
        giornale.scrivi(contatori.chiave(++n_mc), m);
        metti(c, c_dare, importo);
        cassa.scrivi(contatori.chiave(++n_mca), c);
        saldo.scrivi("1", cas);
        contatori.scrivi("sd", n_sd);
        contatori.scrivi("mca", n_mca);
        contatori.scrivi("mc", n_mc);
        if (banca) {
            metti(b, b_dare, importo);
            conti.scrivi(contatori.chiave(++n_mcc), b);
            conto.scrivi(codice_conto, rec_conto);
            contatori.scrivi("mcc", n_mcc);
        }
    }
    w.fine();
}

// How many of the lines are settled.
int saldate(const QStringList& chiavi) {
    using namespace bench::grezzo;
    Lettura l;
    PerChiave q(l.c, "main.sd");
    int n = 0;
    std::string r;
    for (const QString& k : chiavi)
        if (leggi_record(q, k.toStdString(), &r))
            n += intero_in(r, inizio(tracciato_di<Scadenza>(), r, 14)) == 1;
    return n;
}

void BM_IncassoManuale(benchmark::State& state) {
    if (!prepara(state)) return;
    const bool banca = state.range(0) != 0;
    const QString conto = banca ? ambiente().conto : QString();
    QStringList chiavi;
    auto progetto = [&] {
        const auto e = registra_incassi_selezionati(chiavi, "20/08/2024", "PROPRIETARIO 1", conto);
        if (!e.registrati || e.pagati.size() != std::size_t(RIGHE)) bench::fallito("registrazione fallita");
    };
    auto grezzo = [&] { incasso_grezzo(chiavi, banca); };
    auto nuove = [&] {
        chiavi = nuove_righe();
        vmx::VmxRilasciaLetture();
    };
    // The floor must add the rows the project adds and settle the same lines.
    auto aggiunte = [&](const std::function<void()>& f) {
        nuove();
        return bench::grezzo::aggiunte({"main.sd", "main.mc", "main.mca", "main.mcc"}, f);
    };
    if (aggiunte(progetto) != aggiunte(grezzo) || saldate(chiavi) != RIGHE) {
        state.SkipWithError("la scrittura grezza non scrive le stesse righe");
        return;
    }
    bench::confronta(state, banca ? "incasso manuale con conto" : "incasso manuale", RIGHE, progetto, grezzo,
                     nuove);
    state.counters["righe"] = RIGHE;
}

const bool registrato = (benchmark::RegisterBenchmark("BM_IncassoManuale", BM_IncassoManuale)
                             ->Arg(0)
                             ->Arg(1)
                             ->Iterations(5)
                             ->UseManualTime()
                             ->Unit(benchmark::kMillisecond),
                         true);

} // namespace bench_incassi
