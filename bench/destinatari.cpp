// The recipients of letters and slips over a supercondominium of 2,000 units
// (20 buildings of 100), each with an owner, a tenant and a co-owner (6,000
// persons): the owners-and-tenants loader with co-owners, and the removal of
// repeated names from 20,001 of its lines; each against the raw cost of
// reading as many records through the record library.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>

#include "archivi.h"
#include "bench_comune.h"
#include "destinatari.h"
#include "grande_installazione.h"
#include "installazione_prova.h"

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

void BM_destinatari_entrambi_comproprietari(benchmark::State& st) {
    installazione();
    QStringList righe;
    for (auto _ : st)
        righe = scegli_destinatari(GruppoDestinatari::Entrambi, true);
    st.counters["righe"] = double(righe.size());
}
BENCHMARK(BM_destinatari_entrambi_comproprietari)->Unit(benchmark::kMillisecond);

// At most `limite` records of a file in key order, one pass from the first.
std::int64_t leggi_una_volta(vmx::Handle h, std::int64_t limite) {
    std::int64_t letti = 0;
    vmx::Record r;
    // Empty keys: the next read is the first record.
    std::string i, p;
    while (letti < limite && vmx::VmxGet(h, 0, 2, "", i, p, r) == 0)
        ++letti;
    return letti;
}

// Every `limite` records of a file in key order, starting over at its end.
std::int64_t leggi_in_giro(vmx::Handle h, std::int64_t limite) {
    std::int64_t letti = 0;
    while (letti < limite) {
        const std::int64_t giro = leggi_una_volta(h, limite - letti);
        if (giro == 0) break;
        letti += giro;
    }
    return letti;
}

// The units and the persons the loader reads, each once, in key order.
void BM_lettura_grezza_destinatari(benchmark::State& st) {
    installazione();
    std::int64_t letti = 0;
    for (auto _ : st) {
        letti = 0;
        for (const char* base : {"edi", "pp"}) {
            vmx::Handle h = 0;
            VmxOpen(nome_file_gestione(base), 0, 3, h, password_archivi);
            // Each record once: going round again would never end.
            letti += leggi_una_volta(h, std::numeric_limits<std::int64_t>::max());
            VmxClose(h);
        }
    }
    st.counters["record"] = double(letti);
}
BENCHMARK(BM_lettura_grezza_destinatari)->Unit(benchmark::kMillisecond);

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

void BM_elimina_nominativi_doppi(benchmark::State& st) {
    installazione();
    const QStringList righe = righe_doppie();
    std::vector<bool> selezionate;
    std::int64_t restano = 0;
    for (auto _ : st) {
        selezionate.assign(std::size_t(righe.size()), true);
        elimina_nominativi_doppi(righe, selezionate);
    }
    for (bool s : selezionate)
        restano += s;
    st.counters["righe"] = double(righe.size());
    st.counters["restano"] = double(restano);
}
BENCHMARK(BM_elimina_nominativi_doppi)->Unit(benchmark::kMillisecond);

// 20,001 person records read in key order, the raw cost of as many lines.
void BM_lettura_grezza_20001(benchmark::State& st) {
    installazione();
    std::int64_t letti = 0;
    for (auto _ : st) {
        vmx::Handle h = 0;
        VmxOpen(nome_file_gestione("pp"), 0, 3, h, password_archivi);
        letti = leggi_in_giro(h, 20001);
        VmxClose(h);
    }
    st.counters["record"] = double(letti);
}
BENCHMARK(BM_lettura_grezza_20001)->Unit(benchmark::kMillisecond);

} // namespace
