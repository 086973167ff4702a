// The dues ledger on a large office: a year of 3,000 units (a supercondominium
// of 20 buildings of 150), 5,000 persons and 60,000 ledger entries (a third of
// the payments partial, 300 previous-year credits), beside 100 condominiums of
// 60 units. Each report against the raw cost of reading (or writing) the same
// records with plain SQLite.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The general arrears' floor: the registry by name, and each year's persons
// by name and ledger by person and date, read raw (a read transaction per
// database, as each is opened in turn); how many records.
std::int64_t sitmor2_grezzo() {
    using namespace bench::grezzo;
    std::int64_t n = 0;
    {
        Connessione c(cartella_dati + "condo.ISD", cartella_dati + "001.ISD");
        c.esegui("BEGIN");
        n += leggi_tutto(c, "main.condo", tracciato_di<Condominio>(), 1);
        c.esegui("COMMIT");
    }
    for (int k = 1; k <= opzioni().condomini + 1; ++k) {
        const QString codice = QStringLiteral("%1").arg(k, 3, 10, QChar('0'));
        Connessione c(cartella_dati + codice + "01.ISD", cartella_dati + codice + ".ISD");
        c.esegui("BEGIN");
        n += leggi_tutto(c, "main.pp", tracciato_di<Persona>(), 1) +
             leggi_tutto(c, "main.sd", tracciato_di<Scadenza>(), 3);
        c.esegui("COMMIT");
    }
    return n;
}

// The same records as the library finds them.
std::int64_t sitmor2_libreria() {
    std::int64_t n = bench::conta_file(nome_file_installazione("condo"), 1);
    for (int c = 1; c <= opzioni().condomini + 1; ++c) {
        const QString codice = QStringLiteral("%1").arg(c, 3, 10, QChar('0'));
        n += bench::conta_file(nome_file(codice, "01", "pp"), 1) +
             bench::conta_file(nome_file(codice, "01", "sd"), 3);
    }
    return n;
}

void BM_sitmor2(benchmark::State& st) {
    ufficio();
    const QStringList voci = voci_condomini_morosi();
    const std::int64_t record = sitmor2_grezzo();
    if (record == 0 || record != sitmor2_libreria()) {
        st.SkipWithError("la lettura grezza non vede gli stessi record");
        return;
    }
    std::size_t righe = 0;
    bench::confronta(
        st, "sitmor2", int(record),
        [&] { righe = std::size_t(elenca_morosi_generale(voci, "20241231").righe.size()); },
        [] { sitmor2_grezzo(); });
    st.counters["righe"] = double(righe);
}

// The credits' floor, raw in one transaction never committed (as the
// project's run is undone): the ledger by date, and each credit and its first
// instalment (the first 600 entries) read and rewritten once.
void ragscad1_grezzo() {
    using namespace bench::grezzo;
    Scrittura w;
    std::vector<std::string> chiavi;
    scorri(
        w.c, "main.sd", tracciato_di<Scadenza>(),
        [&](const Letto& l) {
            if (chiavi.size() < 600) chiavi.emplace_back(l.chiave);
            return true;
        },
        1);
    PerChiave leggi(w.c, "main.sd");
    Scrittore riscrivi(w.c, "main.sd", tracciato_di<Scadenza>(), 2);
    for (const std::string& k : chiavi)
        riscrivi.scrivi(k, record_di(leggi, k));
}

// One run over the 300 credits, undone after each run by an action around it
// that is never committed.
void BM_ragscad1(benchmark::State& st) {
    ufficio();
    if (!bench::grezzo::stessi_record({{"main.sd", &tracciato_di<Scadenza>(), 1}})) {
        st.SkipWithError("la lettura grezza non vede gli stessi record");
        return;
    }
    QString box;
    bench::confronta(
        st, "ragscad1", 600,
        [&] {
            vmx::Azione intorno;
            assorbi_crediti_precedenti("28/01/2024", "28/02/2024", "Rata con credito", box);
        },
        ragscad1_grezzo, [] { vmx::VmxRilasciaLetture(); });
    st.counters["righe"] = double(box.count('\n'));
}

// The floor of 100 balances: each unit read, then the entry and its counter
// written raw in a transaction of its own, with the library's durability.
void regscad_grezzo(int& unita) {
    using namespace bench::grezzo;
    const Tracciato& ts = tracciato_di<Scadenza>();
    const Tracciato& tu = tracciato_di<Unita>();
    vmx::VmxRilasciaLetture();
    Connessione c(database_gestione(), database_condominio());
    PerChiave leggi_unita(c, "main.edi");
    Scrittore scadenze(c, "main.sd", ts, 1);
    Contatori contatori(c);
    const std::string data = "20240101", descrizione = "Saldo precedente gestione";
    char ku[8];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(ku, sizeof ku, "01%03d", 1 + unita++ % 150);
        const std::string u = record_di(leggi_unita, ku);
        const std::string persona(testo_in(u, inizio(tu, u, 6)));
        c.esegui("BEGIN IMMEDIATE");
        const std::int32_t n = contatori.ultimo("sd") + 1;
        std::string sd = ts.vuoto({{0, data},
                                   {1, persona},
                                   {2, persona + data},
                                   {3, ku},
                                   {4, std::string(ku) + data},
                                   {5, descrizione},
                                   {10, data}});
        metti<std::int16_t>(sd, inizio(ts, sd, 6), TIPO_SALDO_PREC_PROPRIETARIO);
        metti(sd, inizio(ts, sd, 8), 12.5);
        scadenze.scrivi(contatori.chiave(n), sd);
        contatori.scrivi("sd", n);
        c.esegui("COMMIT");
    }
}

// 100 previous-year balances, each its own action, each after the question on
// the unit's balance already there.
void BM_regscad_100(benchmark::State& st) {
    ufficio();
    int unita = 0, unita_grezze = 0;
    auto progetto = [&] {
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
            if (registra_scadenza_manuale(d) != EsitoScadenzaManuale::Registrata) bench::fallito("regscad");
        }
    };
    auto grezzo = [&] { regscad_grezzo(unita_grezze); };
    const std::vector<std::string> file = {"main.sd"};
    if (bench::grezzo::aggiunte(file, progetto) != bench::grezzo::aggiunte(file, grezzo)) {
        st.SkipWithError("la scrittura grezza non scrive le stesse righe");
        return;
    }
    bench::confronta(st, "regscad 100", 100, progetto, grezzo);
}

const bool registrati = bench::registra_confronti({{"BM_sitscad", BM_sitscad},
                                                   {"BM_soll_scadenze", BM_soll_scadenze},
                                                   {"BM_sitmor", BM_sitmor},
                                                   {"BM_sitmor2", BM_sitmor2},
                                                   {"BM_ragscad1", BM_ragscad1},
                                                   {"BM_regscad_100", BM_regscad_100}},
                                                  5);

} // namespace
