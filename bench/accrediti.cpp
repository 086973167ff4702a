// The income details (grid and sheet), the credits list (grid) and the
// credits report (sheet) on a year of 500 units, 1,000 persons, 12,000
// instalments and 20,000 movements (12,000 receipts, 500 credits), each
// against a raw scan with plain SQLite of the journal and of the files it
// looks up.

#include <benchmark/benchmark.h>

#include <memory>

#include "F1Book.h"
#include "ModelliIncassi.h"
#include "VISACCR.h"
#include "VISINC.h"
#include "archivi.h"
#include "bench_comune.h"
#include "elenchi_incassi.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "sqlite_grezzo.h"
#include "utente.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(2, 250);
    o.persone_ogni_unita = 2;
    o.inquilino_ogni = 1; // an owner and a tenant for each unit: 1,000 persons
    o.rate_incassi = 12000;
    o.movimenti_incassi = 20000;
    o.incassi_giornale = 12000;
    o.accrediti_giornale = 500;
    return o;
}

struct Ambiente : bench::InstallazioneProvata {
    Ambiente() : InstallazioneProvata(opzioni(), codice_supercondominio(opzioni())) {
        flag_euro = VALUTA_EURO;
        imposta_utente(&utente_);
        // The font database loads on the first text measured, once per program: not part of any run.
        F1Book b;
        b.imposta_testo(1, 1, "0");
        b.adatta_colonne({1, 1, 1, 1});
    }
    UtenteScriptato utente_;
};

bool prepara(benchmark::State& state) {
    static Ambiente a;
    return bench::pronto_o_salta(state, a.pronto);
}

using bench::grezzo::Fonte;
using bench::grezzo::tracciato_di;

// What each view reads, read raw: the journal by date and the files it looks up.
std::vector<Fonte> letture_incassi() {
    return {{"main.mc", &tracciato_di<Movimento>(), 1},
            {"main.pp", &tracciato_di<Persona>()},
            {"main.edi", &tracciato_di<Unita>()}};
}

void BM_VisincGriglia(benchmark::State& state) {
    if (!prepara(state)) return;
    VISINC w;
    int righe = 0;
    bench::grezzo::confronta_letture(state, "visinc griglia", letture_incassi(), [&] {
        w.carica_griglia_incassi();
        righe = w.modello()->rowCount();
    });
    state.counters["righe"] = righe;
}

void BM_VisincFoglio(benchmark::State& state) {
    if (!prepara(state)) return;
    bench::grezzo::confronta_letture(state, "visinc foglio", letture_incassi(), [] {
        F1Book b;
        scrivi_foglio_incassi(b, *carica_incassi());
    });
}

void BM_VisaccrGriglia(benchmark::State& state) {
    if (!prepara(state)) return;
    VISACCR w;
    int righe = 0;
    bench::grezzo::confronta_letture(state, "visaccr griglia",
                                     {{"main.mc", &tracciato_di<Movimento>(), 1},
                                      {"c.spe", &tracciato_di<VoceSpesa>()},
                                      {"c.tab", &tracciato_di<Tabella>()},
                                      {"main.pp", &tracciato_di<Persona>()}},
                                     [&] {
                                         w.carica_griglia_accrediti();
                                         righe = w.modello()->rowCount();
                                     });
    state.counters["righe"] = righe;
}

void BM_StaaccrFoglio(benchmark::State& state) {
    if (!prepara(state)) return;
    bench::grezzo::confronta_letture(
        state, "staaccr foglio",
        {{"c.spe", &tracciato_di<VoceSpesa>(), 3}, {"main.mc", &tracciato_di<Movimento>(), 1}}, [] {
            F1Book b;
            foglio_per_voce(b, *carica_accrediti_per_categoria(), "ACCREDITI");
        });
}

const bool registrati = bench::registra_confronti({{"BM_VisincGriglia", BM_VisincGriglia},
                                                   {"BM_VisincFoglio", BM_VisincFoglio},
                                                   {"BM_VisaccrGriglia", BM_VisaccrGriglia},
                                                   {"BM_StaaccrFoglio", BM_StaaccrFoglio}},
                                                  7);

} // namespace
