// The treasury on a year of 8,000 cash movements, 20 accounts of 1,000 bank
// movements and 30 funds of 300 movements: the cash book's grid, the whole-year
// cash journal, the cash situation, a fund's movements and the cancellation of
// 1,000 cash movements in one action, each beside the cost of the same reads
// (or deletes and rewrites) with plain SQLite.

#include <benchmark/benchmark.h>

#include <memory>

#include "GrigliaMovimenti.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "libro_cassa.h"
#include "movimenti_tesoreria.h"
#include "situazioni.h"
#include "sqlite_grezzo.h"
#include "stampe_tesoreria.h"

namespace {

// Sets the program's treasury functions beside raw reads or deletes of the same tables, on one
// test installation built when a benchmark first asks for it. The four read benchmarks give
// confronta_letture a list of tables and a lambda that does the program's work; three of them also
// report a row or page count. The cancellation changes the data, so it saves the movements and the
// cash balance first and puts them back between runs.
OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_un_condominio(10, 10, 1);
    // One movement in eight makes the 1,000 that the cancellation wants; 4,000 here would give it
    // only 500.
    o.movimenti_cassa = 8000;
    o.conti = 20;
    o.movimenti_per_conto = 1000;
    o.fondi = 30;
    o.movimenti_per_fondo = 300;
    return o;
}

struct AmbienteTesoreria : bench::InstallazioneProvata {
    AmbienteTesoreria() : InstallazioneProvata(opzioni(), "001") {
        bench::tieni_aperti_contatori();
        bench::stampa_in_courier(9, 65);
    }
};

// The local static builds the installation at the first call and then gives the same one to every
// benchmark, so what one leaves changed the next one finds.
AmbienteTesoreria& ambiente() {
    static AmbienteTesoreria a;
    return a;
}

bool pronto(benchmark::State& s) {
    return bench::pronto_o_salta(s, ambiente().pronto);
}

using bench::grezzo::tracciato_di;

// Each against the same records read raw.
void BM_VISMOVCA_Modello(benchmark::State& s) {
    if (!pronto(s)) return;
    ModelloMovimenti m;
    bench::grezzo::confronta_letture(s, "vismovca modello",
                                     {{"main.mca", &tracciato_di<MovimentoCassa>(), 1}}, [&] {
                                         m.imposta_righe(righe_cassa({}, 0));
                                         benchmark::DoNotOptimize(m.rowCount());
                                     });
    s.counters["righe"] = m.rowCount();
}

void BM_STAMOVCA_Documento(benchmark::State& s) {
    if (!pronto(s)) return;
    int pagine = 0;
    bench::grezzo::confronta_letture(
        s, "stamovca documento", {{"main.mca", &tracciato_di<MovimentoCassa>(), 1}}, [&] {
            // A new printer for each run, so that pages do not add up; it ends with the lambda,
            // which is why the page count is copied out inside.
            VSPrinter stampa;
            stampa.imposta_anteprima(true);
            stampa.inizia_documento();
            stampa.imposta_carattere(font_stampa);
            stampa.imposta_dimensione(dimensione_font);
            scrivi_giornale_cassa(stampa, righe_cassa({inizio_gestione, fine_gestione}, 0));
            pagine = stampa.numero_pagine();
        });
    s.counters["pagine"] = pagine;
}

void BM_SITCASSA(benchmark::State& s) {
    if (!pronto(s)) return;
    bench::grezzo::confronta_letture(s, "sitcassa",
                                     {{"main.mca", &tracciato_di<MovimentoCassa>(), 1},
                                      {"main.cas", &tracciato_di<Cassa>()},
                                      {"main.fon", &tracciato_di<Fondo>(), 1}},
                                     [] { benchmark::DoNotOptimize(calcola_situazione_cassa()); });
}

void BM_VISMOVFO_PrimoFondo(benchmark::State& s) {
    if (!pronto(s)) return;
    std::size_t righe = 0;
    // The key FONDO 01 goes both to the raw read and to righe_fondo; changing one alone would
    // compare different rows.
    bench::grezzo::confronta_letture(s, "vismovfo primo fondo",
                                     {{"main.mfo", &tracciato_di<MovimentoFondo>(), 3, "FONDO 01"}}, [&] {
                                         QStringList testo;
                                         const auto r = righe_fondo("FONDO 01");
                                         for (const RigaMovimento& m : *r)
                                             testo << m.descrizione;
                                         righe = r->size();
                                     });
    s.counters["righe"] = double(righe);
}

const bool registrati = bench::registra_confronti({{"BM_VISMOVCA_Modello", BM_VISMOVCA_Modello},
                                                   {"BM_STAMOVCA_Documento", BM_STAMOVCA_Documento},
                                                   {"BM_SITCASSA", BM_SITCASSA},
                                                   {"BM_VISMOVFO_PrimoFondo", BM_VISMOVFO_PrimoFondo}},
                                                  7);

// 1,000 movements of the book, every eighth, each iteration on movements put back beforehand.
std::vector<std::pair<std::string, vmx::Record>> mille_movimenti() {
    std::vector<std::pair<std::string, vmx::Record>> v;
    vmx::Handle h = 0;
    VmxOpen(nome_file_gestione("mca"), 0, 3, h, password_archivi);
    std::string ci, cp;
    vmx::Record r;
    // Keeps records 0, 8, 16 and so on; number 7,992 is the thousandth. The read comes before the
    // size test, so one further record is read and dropped before the loop stops.
    for (int i = 0; vmx::VmxGet(h, 0, 2, "", ci, cp, r) == 0 && v.size() < 1000; ++i)
        if (i % 8 == 0) v.emplace_back(cp, r);
    VmxClose(h);
    return v;
}

void rimetti(const std::vector<std::pair<std::string, vmx::Record>>& movimenti, double saldo) {
    vmx::Handle h = 0, c = 0;
    VmxOpen(nome_file_gestione("mca"), 0, 3, h, password_archivi);
    VmxOpen(nome_file_gestione("cas"), 0, 3, c, password_archivi);
    vmx::Azione a;
    for (const auto& [k, r] : movimenti)
        vmx::VmxPut(h, k, r, 0);
    // The balance goes back with the movements, because the raw deletion shifts it by every amount
    // it removes and would otherwise start from the last run's result.
    VmxPut(c, "1", Cassa{saldo, 5000, 0}, 0);
    a.fine();
    VmxClose(c);
    VmxClose(h);
}

// The floor: the same movements read by key and deleted raw, the cash
// record rewritten after each, in one transaction.
void cancellazione_grezza(const QStringList& chiavi) {
    using namespace bench::grezzo;
    Scrittura w;
    PerChiave leggi(w.c, "main.mca");
    Istruzione cancella(w.c.db(), "DELETE FROM main.mca WHERE k = ?1");
    PerChiave leggi_cassa(w.c, "main.cas");
    Scrittore saldo(w.c, "main.cas", tracciato_di<Cassa>(), 2);
    // Read once, then kept current in memory: each pass changes the balance in this string and
    // writes the whole record back.
    std::string cassa = record_di(leggi_cassa, "1");
    const Tracciato& tc = tracciato_di<MovimentoCassa>();
    for (const QString& q : chiavi) {
        const std::string k = q.toStdString();
        const std::string r = record_di(leggi, k);
        // Field positions are worked out from the layout and the record's own bytes, so they are
        // found again for each movement.
        const double dare = doppio_in(r, inizio(tc, r, 2)), avere = doppio_in(r, inizio(tc, r, 3));
        cancella.testo(1, k);
        cancella.esegui();
        // Takes the movement's effect back out: from a balance of 1,000, a dare of 200 leaves 800
        // and an avere of 200 leaves 1,200. The balance is the double at offset 0.
        metti(cassa, 0, doppio_in(cassa, 0) - dare + avere);
        saldo.scrivi("1", cassa);
    }
    w.fine();
}

void BM_ANNMOVCA_Mille(benchmark::State& s) {
    if (!pronto(s)) return;
    const auto movimenti = mille_movimenti();
    QStringList chiavi;
    for (const auto& m : movimenti)
        chiavi << QString::fromStdString(m.first);
    apri_cas();
    QString ci, cp;
    VmxGet(h_cas, 0, 1, "1", ci, cp, rec_cas);
    const double saldo = rec_cas.saldo;
    chiudi_cas();
    auto progetto = [&] {
        // Without this check a refused cancellation would be timed as a very fast one.
        if (annulla_movimenti_cassa(chiavi) != EsitoTesoreria::Fatto) bench::fallito("annullamento fallito");
    };
    auto grezzo = [&] { cancellazione_grezza(chiavi); };
    auto rimessi = [&] {
        rimetti(movimenti, saldo);
        vmx::VmxRilasciaLetture();
    };
    // The floor must take away the rows the project does.
    const std::vector<std::string> file = {"main.mca"};
    rimessi();
    const auto via = bench::grezzo::aggiunte(file, progetto);
    // The raw side must start from the full book too, or it would find nothing to delete.
    rimessi();
    // A deletion counts as negative added rows, so 1,000 movements must give -1000 on both sides.
    // The size is cast to a signed type before the minus, since negating an unsigned size would
    // wrap to a huge number.
    if (via != bench::grezzo::aggiunte(file, grezzo) || via[0] != -std::int64_t(movimenti.size())) {
        s.SkipWithError("la cancellazione grezza non toglie le stesse righe");
        return;
    }
    bench::confronta(s, "annmovca mille", int(movimenti.size()), progetto, grezzo, rimessi);
    // Leaves the book complete for the next user of the shared installation.
    rimessi();
}
const bool registrato = bench::registra_confronti({{"BM_ANNMOVCA_Mille", BM_ANNMOVCA_Mille}}, 5);

} // namespace
