// The recipients of letters and slips over a supercondominium of 2,000 units
// (20 buildings of 100), each with an owner, a tenant and a co-owner (6,000
// persons): the owners-and-tenants loader with co-owners, and the removal of
// repeated names from 20,001 of its lines; each against the raw cost of
// reading as many records with plain SQLite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "archivi.h"
#include "bench_comune.h"
#include "destinatari.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "sqlite_grezzo.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(20, 100);
    o.inquilino_ogni = 1;
    o.comproprietari = 1;
    o.tabelle = 3;
    return o;
}

bench::InstallazioneProvata& installazione() {
    static bench::InstallazioneProvata i{opzioni(), codice_supercondominio(opzioni())};
    return i;
}

using bench::grezzo::tracciato_di;

// Against the units and the persons the loader reads, each once in key order, read raw.
void BM_destinatari_entrambi_comproprietari(benchmark::State& st) {
    installazione();
    QStringList righe;
    bench::grezzo::confronta_letture(
        st, "destinatari entrambi",
        {{"main.edi", &tracciato_di<Unita>()}, {"main.pp", &tracciato_di<Persona>()}},
        [&] { righe = scegli_destinatari(GruppoDestinatari::Entrambi, true); });
    st.counters["righe"] = double(righe.size());
}

// `limite` person records read raw in key order, starting over at the end.
std::int64_t persone_in_giro(std::int64_t limite) {
    using namespace bench::grezzo;
    Lettura l;
    std::int64_t letti = 0;
    while (letti < limite) {
        const std::int64_t giro = scorri(l.c, "main.pp", tracciato_di<Persona>(), [&](const Letto& r) {
            benchmark::DoNotOptimize(r.r);
            return letti++ < limite;
        });
        if (giro == 0) break;
    }
    return std::min(letti, limite);
}

// 20,001 lines: the loader's, over and over (every name three or four times,
// far apart), as a list of a larger installation would hold them.
QStringList righe_doppie() {
    const QStringList base = scegli_destinatari(GruppoDestinatari::Entrambi, true);
    QStringList righe;
    righe.reserve(20001);
    for (int i = 0; i < 20001 && !base.isEmpty(); ++i)
        righe << base[i % base.size()];
    return righe;
}

// Against 20,001 person records read raw, the cost of reading as many lines.
void BM_elimina_nominativi_doppi(benchmark::State& st) {
    installazione();
    const QStringList righe = righe_doppie();
    std::vector<bool> selezionate;
    if (!bench::grezzo::stessi_record({{"main.pp", &tracciato_di<Persona>()}}) ||
        persone_in_giro(righe.size()) != righe.size()) {
        st.SkipWithError("la lettura grezza non vede gli stessi record");
        return;
    }
    bench::confronta(
        st, "nominativi doppi", int(righe.size()),
        [&] {
            selezionate.assign(std::size_t(righe.size()), true);
            elimina_nominativi_doppi(righe, selezionate);
        },
        [&] { persone_in_giro(righe.size()); });
    std::int64_t restano = 0;
    for (bool s : selezionate)
        restano += s;
    st.counters["righe"] = double(righe.size());
    st.counters["restano"] = double(restano);
}

const bool registrati = bench::registra_confronti(
    {{"BM_destinatari_entrambi_comproprietari", BM_destinatari_entrambi_comproprietari},
     {"BM_elimina_nominativi_doppi", BM_elimina_nominativi_doppi}},
    7);

} // namespace
