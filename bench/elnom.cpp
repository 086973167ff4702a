// The general list of names over a large installation: 50 condominiums of 300
// units and a supercondominium of 20 buildings of 150 units, one owner per
// unit and a tenant in every third. The list against the raw cost of reading
// the same records (registry, persons and units) through the record library.
#include <benchmark/benchmark.h>

#include <memory>

#include "archivi.h"
#include "bench_comune.h"
#include "elenco_nominativi.h"
#include "grande_installazione.h"
#include "installazione_prova.h"

namespace {

OpzioniGrandeInstallazione opzioni_elnom() {
    OpzioniGrandeInstallazione o;
    o.inquilino_ogni = 3;
    return o;
}

bench::InstallazioneProvata& installazione() {
    static bench::InstallazioneProvata i{opzioni_elnom()};
    return i;
}

void BM_elenco_nominativi(benchmark::State& st) {
    installazione();
    std::size_t righe = 0;
    for (auto _ : st)
        righe = std::size_t(elenco_nominativi().size());
    st.counters["righe"] = double(righe);
}
BENCHMARK(BM_elenco_nominativi)->Unit(benchmark::kMillisecond);

// The same records read through the library, without building anything.
void BM_lettura_grezza(benchmark::State& st) {
    installazione();
    std::int64_t letti = 0;
    for (auto _ : st) {
        letti = 0;
        vmx::Handle condo = 0;
        VmxOpen(nome_file_installazione("condo"), 0, 3, condo, password_archivi);
        std::string ci, cp;
        vmx::Record r;
        std::vector<std::string> codici;
        while (vmx::VmxGet(condo, 1, 2, "", ci, cp, r) == 0)
            codici.push_back(cp);
        VmxClose(condo);
        for (const std::string& codice : codici) {
            for (const char* base : {"pp", "edi"}) {
                vmx::Handle h = 0;
                if (VmxOpen(nome_file(QString::fromStdString(codice), "01", base), 0, 3, h, password_archivi))
                    continue;
                std::string i, p;
                const int indice = base[0] == 'p' ? 1 : 0;
                while (vmx::VmxGet(h, indice, 2, "", i, p, r) == 0)
                    ++letti;
                VmxClose(h);
            }
        }
    }
    st.counters["record"] = double(letti);
}
BENCHMARK(BM_lettura_grezza)->Unit(benchmark::kMillisecond);

} // namespace
