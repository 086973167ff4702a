// The metered-consumption windows on the supercondominium of the large
// installation (20 buildings of 150 units): the water window's load with the
// choice of the meter item, and the registration of 3,000 rows paid through a
// bank account, each against the raw cost of reading or writing the same
// records with plain SQLite.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QFontMetrics>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "sqlite_grezzo.h"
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

using namespace bench::grezzo;

// The window's floor, raw in one read transaction: every unit and its person
// read once by key; how many persons were found.
std::int64_t unita_e_persone_grezze(const std::vector<std::string>& unita) {
    Lettura l;
    const Tracciato& tu = tracciato_di<Unita>();
    PerChiave leggi_unita(l.c, "main.edi");
    PerChiave leggi_persona(l.c, "main.pp");
    std::int64_t n = 0;
    std::string u;
    for (const std::string& k : unita) {
        if (!leggi_record(leggi_unita, k, &u)) continue;
        const std::string_view inquilino = testo_in(u, inizio(tu, u, 7));
        n += leggi_record(leggi_persona, inquilino.empty() ? testo_in(u, inizio(tu, u, 6)) : inquilino);
    }
    return n;
}

std::vector<std::string> in_std(const QStringList& l) {
    std::vector<std::string> v;
    for (const QString& s : l)
        v.push_back(s.toStdString());
    return v;
}

// The water window opened and the meter item chosen, as the user does.
void BM_AperturaESceltaVoce(benchmark::State& state) {
    if (!prepara(state)) return;
    const std::vector<std::string> unita = in_std(chiavi_unita());
    if (unita_e_persone_grezze(unita) != std::int64_t(unita.size())) {
        state.SkipWithError("la lettura grezza non trova ogni unità e la sua persona");
        return;
    }
    int righe = 0;
    bench::confronta(
        state, "apertura e scelta voce", int(unita.size()),
        [&] {
            REGCONT5 w;
            auto* voce = w.findChild<QComboBox*>("combo1");
            const int i = voce->findText(VOCE_CONTATORE_GRANDE_INSTALLAZIONE);
            voce->setCurrentIndex(i);
            emit voce->activated(i);
            righe = w.contatori()->modello()->rowCount();
            if (!w.contatori()->modello()->righe().front().precedente) bench::fallito("voce non scelta");
        },
        [&] { unita_e_persone_grezze(unita); });
    state.counters["righe"] = righe;
}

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

// The floor: the same records written raw in one transaction, each unit's
// movement and charge, the unit read and rewritten with its reading, the
// counters moved once for all, the cash and bank movements and balances once.
void registrazione_grezza(const std::vector<std::string>& unita) {
    const Tracciato& tm = tracciato_di<Movimento>();
    const Tracciato& ts = tracciato_di<Scadenza>();
    const Tracciato& tu = tracciato_di<Unita>();
    Scrittura w;
    PerChiave leggi_unita(w.c, "main.edi");
    PerChiave leggi_conto(w.c, "main.cc");
    PerChiave leggi_cassa(w.c, "main.cas");
    Scrittore giornale(w.c, "main.mc", tm, 1), scadenze(w.c, "main.sd", ts, 1),
        unita_scritte(w.c, "main.edi", tu, 2), cassa(w.c, "main.mca", tracciato_di<MovimentoCassa>(), 1),
        saldo(w.c, "main.cas", tracciato_di<Cassa>(), 0),
        conti(w.c, "main.mcc", tracciato_di<MovimentoConto>(), 1),
        conto(w.c, "main.cc", tracciato_di<ContoCorrente>(), 0);
    Contatori contatori(w.c);
    std::int32_t n_mc = contatori.ultimo("mc"), n_sd = contatori.ultimo("sd"),
                 n_mca = contatori.ultimo("mca"), n_mcc = contatori.ultimo("mcc");
    const std::string voce = VOCE_CONTATORE_GRANDE_INSTALLAZIONE, descrizione = "Acqua primo semestre",
                      data = "20240610";
    const std::size_t tabella = std::size_t(opzioni().tabelle + 1);
    for (const std::string& ku : unita) {
        const std::string km(contatori.chiave(++n_mc)), ksd(contatori.chiave(++n_sd));
        std::string m =
            tm.vuoto({{0, data}, {1, voce}, {2, voce + data}, {5, ku}, {6, descrizione}, {13, ksd}});
        metti<std::int16_t>(m, inizio(tm, m, 7), MOV_SPESA_INDIVIDUALE);
        metti(m, inizio(tm, m, 12), 15.0);
        giornale.scrivi(km, m);
        std::string sd = ts.vuoto({{0, data}, {3, ku}, {4, ku + data}, {5, descrizione}, {13, km}});
        metti(sd, inizio(ts, sd, 8), 15.0);
        scadenze.scrivi(ksd, sd);
        // A unit is rewritten only just after being read.
        std::string u = record_di(leggi_unita, ku);
        const std::uint32_t v = inizio(tu, u, 17) + std::uint32_t(8 * tabella);
        metti(u, v, doppio_in(u, v) + 1);
        unita_scritte.scrivi(ku, u);
    }
    cassa.scrivi(contatori.chiave(++n_mca),
                 tracciato_di<MovimentoCassa>().vuoto({{0, data}, {1, descrizione}}));
    saldo.scrivi("1", record_di(leggi_cassa, "1"));
    conti.scrivi(contatori.chiave(++n_mcc),
                 tracciato_di<MovimentoConto>().vuoto({{1, data}, {3, descrizione}}));
    const std::string codice_conto = ambiente().conto.toStdString();
    conto.scrivi(codice_conto, record_di(leggi_conto, codice_conto));
    contatori.scrivi("mc", n_mc);
    contatori.scrivi("sd", n_sd);
    contatori.scrivi("mca", n_mca);
    contatori.scrivi("mcc", n_mcc);
    w.fine();
}

// The registration of 3,000 rows against its floor, which must add the same
// rows; each run on readings typed beforehand.
void BM_Registrazione(benchmark::State& state) {
    if (!prepara(state)) return;
    const std::vector<std::string> unita = in_std(chiavi_unita());
    int giro = 0;
    std::vector<RigaContatore> righe;
    SpesaContatore s;
    s.data = "10/06/2024";
    s.voce = VOCE_CONTATORE_GRANDE_INSTALLAZIONE;
    s.descrizione = "Acqua primo semestre";
    s.pagamento = Pagamento::ContoCorrente;
    s.descrizione_pagamento = "Pagamento acqua";
    s.conto = ambiente().conto;
    auto progetto = [&] {
        SpesaContatore x = s;
        if (registra_spesa_contatore(x, righe).movimenti.size() != qsizetype(righe.size()))
            bench::fallito("registrazione fallita");
    };
    auto grezzo = [&] { registrazione_grezza(unita); };
    auto lette = [&] {
        righe = righe_lette(giro++);
        vmx::VmxRilasciaLetture();
    };
    const std::vector<std::string> file = {"main.mc", "main.sd", "main.mca", "main.mcc"};
    lette();
    const auto aggiunte = bench::grezzo::aggiunte(file, progetto);
    if (aggiunte != bench::grezzo::aggiunte(file, grezzo)) {
        state.SkipWithError("la scrittura grezza non scrive le stesse righe");
        return;
    }
    bench::confronta(state, "registrazione contatori", int(unita.size()), progetto, grezzo, lette);
    state.counters["righe"] = double(unita.size());
}

const bool registrati = bench::registra_confronti({{"BM_AperturaESceltaVoce", BM_AperturaESceltaVoce}}, 5) &&
                        bench::registra_confronti({{"BM_Registrazione", BM_Registrazione}}, 3);

} // namespace
