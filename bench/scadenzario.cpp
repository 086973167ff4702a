// The dues ledger on a large office: a year of 3,000 units (a supercondominium
// of 20 buildings of 150), 5,000 persons and 60,000 ledger entries (a third of
// the payments partial, 300 previous-year credits), beside 100 condominiums of
// 60 units. Each report against the raw cost of reading (or writing) the same
// records once through the record library.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "VSPrinter.h"
#include "archivi.h"
#include "azione.h"
#include "bench_comune.h"
#include "contatori.h"
#include "contesto.h"
#include "crediti_precedenti.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "morosi.h"
#include "scadenze_manuali.h"
#include "scadenze_non_pagate.h"
#include "sollecito.h"
#include "sqlite_grezzo.h"
#include "utente.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o;
    o.condomini = 100;
    o.unita = 60;
    o.edifici_super = 20;
    o.unita_per_edificio = 150;
    o.tabelle = 2;
    o.inquilino_ogni = 3;
    o.persone_extra_super = 1000;
    o.scadenzario = true;
    return o;
}

struct Ufficio {
    std::unique_ptr<InstallazioneProva> inst;
    UtenteScriptato utente;
    Ufficio() {
        inst = std::make_unique<InstallazioneProva>(false);
        if (!genera_grande_installazione(opzioni())) std::abort();
        imposta_utente(&utente);
        // The large year, chosen as the choice window leaves it.
        scegli_condominio(codice_supercondominio(opzioni()));
        flag_euro = VALUTA_EURO;
        bench::tieni_aperti_contatori();
    }
};

Ufficio& ufficio() {
    static Ufficio u;
    return u;
}

using bench::grezzo::tracciato_di;

// Against the ledger by date, the persons and the units read raw.
void BM_sitscad(benchmark::State& st) {
    ufficio();
    std::size_t righe = 0;
    bench::grezzo::confronta_letture(
        st, "sitscad",
        {{"main.sd", &tracciato_di<Scadenza>(), 1},
         {"main.pp", &tracciato_di<Persona>()},
         {"main.edi", &tracciato_di<Unita>()}},
        [&] { righe = scadenze_non_pagate("20240101", "20241231").righe.size(); });
    st.counters["righe"] = double(righe);
}

// Every person with dues at the end of the year, in name order, with her dues.
int per_ogni_destinatario(const std::function<void(const Persona&, const DovutiSollecito&)>& lettera) {
    int lettere = 0;
    const ScadenzarioSolleciti s("20241231", false);
    apri_pp();
    QString ci, cp;
    Persona p;
    while (VmxGet(h_pp, 1, 2, QString(), ci, cp, p) == 0) {
        const DovutiSollecito d = s.dovuti(cp);
        if (d.numero == 0) continue;
        lettera(p, d);
        ++lettere;
    }
    chiudi_pp();
    return lettere;
}

// What the reminders read of the ledger: every person's dues with their
// unpaid parts and lines, in name order; against the ledger by date and the
// persons by name read raw.
void BM_soll_scadenze(benchmark::State& st) {
    ufficio();
    int lettere = 0;
    bench::grezzo::confronta_letture(
        st, "soll_scadenze",
        {{"main.sd", &tracciato_di<Scadenza>(), 1}, {"main.pp", &tracciato_di<Persona>(), 1}},
        [&] { lettere = per_ogni_destinatario([](const Persona&, const DovutiSollecito&) {}); });
    st.counters["lettere"] = lettere;
}

// Every letter also laid out, each from a page of its own of the run's one
// document in the print component (kept, as for the preview: no page is rendered).
void BM_soll_generale(benchmark::State& st) {
    ufficio();
    SceltaSollecito scelta;
    scelta.data_lettera = "31/12/2024";
    scelta.testo[0] = "Egregio condomino,";
    int lettere = 0;
    for (auto _ : st) {
        VSPrinter documento;
        documento.imposta_anteprima(true);
        documento.inizia_documento();
        lettere = per_ogni_destinatario([&](const Persona& p, const DovutiSollecito& d) {
            if (!documento.pagine().back().righe.empty()) documento.nuova_pagina();
            for (const QString& r : righe_lettera(p, scelta, d))
                documento.scrivi(r);
        });
        documento.fine_documento();
    }
    st.counters["lettere"] = lettere;
}
BENCHMARK(BM_soll_generale)->Unit(benchmark::kMillisecond);

// Against the persons by name and the ledger by person and date read raw.
void BM_sitmor(benchmark::State& st) {
    ufficio();
    const QStringList voci = voci_persone_morosi();
    std::size_t righe = 0;
    bench::grezzo::confronta_letture(
        st, "sitmor", {{"main.pp", &tracciato_di<Persona>(), 1}, {"main.sd", &tracciato_di<Scadenza>(), 3}},
        [&] { righe = std::size_t(elenca_morosi(voci, "20241231").righe.size()); });
    st.counters["righe"] = double(righe);
}

void BM_sitmor2(benchmark::State& st) {
    ufficio();
    const QStringList voci = voci_condomini_morosi();
    std::size_t righe = 0;
    for (auto _ : st)
        righe = std::size_t(elenca_morosi_generale(voci, "20241231").righe.size());
    st.counters["righe"] = double(righe);
}
BENCHMARK(BM_sitmor2)->Unit(benchmark::kMillisecond);

// The registry, and each year's persons by name and ledger by person and date.
void BM_sitmor2_grezza(benchmark::State& st) {
    ufficio();
    std::int64_t n = 0;
    for (auto _ : st) {
        n = 0;
        for (int c = 1; c <= opzioni().condomini + 1; ++c) {
            const QString codice = QStringLiteral("%1").arg(c, 3, 10, QChar('0'));
            n += bench::conta_file(nome_file(codice, "01", "pp"), 1) +
                 bench::conta_file(nome_file(codice, "01", "sd"), 3);
        }
        n += bench::conta_file(nome_file_installazione("condo"), 1);
    }
    st.counters["record"] = double(n);
}
BENCHMARK(BM_sitmor2_grezza)->Unit(benchmark::kMillisecond);

// One run over the 300 credits, undone after each iteration by an action
// around it that is never committed.
void BM_ragscad1(benchmark::State& st) {
    ufficio();
    QString box;
    for (auto _ : st) {
        vmx::Azione intorno;
        assorbi_crediti_precedenti("28/01/2024", "28/02/2024", "Rata con credito", box);
    }
    st.counters["righe"] = double(box.count('\n'));
}
BENCHMARK(BM_ragscad1)->Unit(benchmark::kMillisecond);

// The ledger by date, and each credit and its first instalment rewritten once.
void BM_ragscad1_grezza(benchmark::State& st) {
    ufficio();
    std::int64_t n = 0;
    for (auto _ : st) {
        n = 0;
        vmx::Handle h = 0;
        VmxOpen(nome_file_gestione("sd"), 0, 3, h, password_archivi);
        vmx::Azione intorno;
        std::vector<std::string> chiavi;
        std::string ci, cp;
        vmx::Record r;
        while (vmx::VmxGet(h, 1, 2, "", ci, cp, r) == 0) {
            ++n;
            if (chiavi.size() < 600) chiavi.push_back(cp);
        }
        for (const std::string& k : chiavi) {
            vmx::VmxGet(h, 0, 1, k, ci, cp, r);
            vmx::VmxPut(h, k, r, 2);
        }
        VmxClose(h);
    }
    st.counters["record"] = double(n);
}
BENCHMARK(BM_ragscad1_grezza)->Unit(benchmark::kMillisecond);

// 100 previous-year balances, each its own action, each after the question on
// the unit's balance already there.
void BM_regscad_100(benchmark::State& st) {
    ufficio();
    int unita = 0;
    for (auto _ : st)
        for (int i = 0; i < 100; ++i) {
            apri_edi();
            QString ci, cp;
            Unita u;
            VmxGet(h_edi, 0, 1, QStringLiteral("01%1").arg(1 + unita++ % 150, 3, 10, QChar('0')), ci, cp, u);
            chiudi_edi();
            DatiScadenzaManuale d;
            d.genere = GenereScadenza::SaldoPrecedente;
            d.data = "01/01/2024";
            d.descrizione = "Saldo precedente gestione";
            d.unita = cp;
            d.persona = u.proprietario;
            d.importo = 12.5;
            if (registra_scadenza_manuale(d) != EsitoScadenzaManuale::Registrata) std::abort();
        }
}
BENCHMARK(BM_regscad_100)->Unit(benchmark::kMillisecond);

// The same 100 records written once, each with its counter in an action of its own.
void BM_regscad_100_grezza(benchmark::State& st) {
    ufficio();
    int numero = 90000000;
    for (auto _ : st) {
        vmx::Handle h = 0;
        VmxOpen(nome_file_gestione("sd"), 0, 3, h, password_archivi);
        for (int i = 0; i < 100; ++i) {
            vmx::Azione azione;
            Progressivo p{++numero, ""};
            VmxPut(h_pr, "sd", p, 0);
            Scadenza s;
            s.data = "20240101";
            s.persona = "00051";
            s.unita = "01001";
            s.tipo = TIPO_SALDO_PREC_PROPRIETARIO;
            VmxPut(h, QString::number(numero), s, 1);
            azione.fine();
        }
        VmxClose(h);
    }
}
BENCHMARK(BM_regscad_100_grezza)->Unit(benchmark::kMillisecond);

const bool registrati = bench::registra_confronti(
    {{"BM_sitscad", BM_sitscad}, {"BM_soll_scadenze", BM_soll_scadenze}, {"BM_sitmor", BM_sitmor}}, 5);

} // namespace
