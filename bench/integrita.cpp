// The check a database gets before the record library uses anything of it,
// at its first opening in a process and again after another process has
// changed it: SQLite's integrity check, which also finds a record missing
// from an index or an index entry without its record, then the schema, which
// must hold only what the library makes. On the year of the final accounts'
// large case (bench::opzioni_consuntivo_grande: 100 units a building, an owner
// and a tenant each, 40 tables, 20 journal movements and 34 ledger entries a
// unit) with 300 suppliers and 10 supplier dues, 2 cash movements every 3
// units, five accounts and three funds, at 3,000 units.
//
// Against it: the same file checked by SQLite alone, by its integrity check
// and by its quick check (what the opening ran before, blind to an index out
// of step with its table); and the opening of an already checked file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFileInfo>

#include <cstdio>
#include <string>

#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "grande_installazione.h"
#include "installazione_prova.h"

namespace {
using bench::fallito;

constexpr int UNITA = 3000;

struct DatiIntegrita : bench::InstallazioneGrande {
    std::string database;
    DatiIntegrita() : InstallazioneGrande(bench::opzioni_consuntivo_con_tesoreria(UNITA)) {
        database = QFile::encodeName(cartella_dati + codice_supercondominio(o) + "01.ISD").toStdString();
        // Nothing of the year kept open: each opening below attaches it afresh.
        chiudi_archivi_di_prova();
        std::fprintf(stderr, "anno di %d unità: %lld MB\n", UNITA,
                     static_cast<long long>(QFileInfo(QString::fromStdString(database)).size() >> 20));
    }
    // The year's file as another workstation's commit leaves it: its time
    // moved, so that the library checks it again at its next opening.
    void cambiato_altrove() const {
        static long secondi = 1000000000;
        const struct timespec t[2] = {{++secondi, 0}, {secondi, 0}};
        if (utimensat(AT_FDCWD, database.c_str(), t, 0) != 0) fallito("utimensat");
    }
};

DatiIntegrita& dati() {
    static DatiIntegrita* d = [] {
        auto* p = new DatiIntegrita();
        bench::alla_fine([p] { delete p; });
        return p;
    }();
    return *d;
}

// One opening and closing of the year's ledger through the library.
void apri_e_chiudi(benchmark::State& state) {
    vmx::Handle h = 0;
    if (VmxOpen(nome_file(codice_supercondominio(dati().o), "01", "sd"), 0, 3, h, password_archivi) != 0)
        state.SkipWithError("apertura fallita");
    VmxClose(h);
}

void BM_AperturaConVerifica(benchmark::State& state) {
    dati();
    for (auto _ : state) {
        state.PauseTiming();
        dati().cambiato_altrove();
        state.ResumeTiming();
        apri_e_chiudi(state);
    }
}

// The opening after this process's own posting into the year: the file has
// changed, but only through a commit of the library after it was checked.
void BM_AperturaDopoUnaScritturaPropria(benchmark::State& state) {
    dati();
    apri_e_chiudi(state);
    const QString nome = nome_file(codice_supercondominio(dati().o), "01", "sd");
    for (auto _ : state) {
        state.PauseTiming();
        vmx::Handle h = 0;
        std::string ci, chiave;
        vmx::Record r;
        if (VmxOpen(nome, 0, 3, h, password_archivi) != 0 || VmxGet(h, 0, 0, "", ci, chiave, r) != 0 ||
            vmx::VmxInizioAzione() != 0 || VmxPut(h, chiave, r, 2) != 0 || vmx::VmxFineAzione() != 0)
            state.SkipWithError("scrittura fallita");
        VmxClose(h);
        state.ResumeTiming();
        apri_e_chiudi(state);
    }
}

void BM_AperturaGiaVerificata(benchmark::State& state) {
    dati();
    apri_e_chiudi(state);
    for (auto _ : state)
        apri_e_chiudi(state);
}

// SQLite alone, through its own file layer, on the same file.
void controllo_sqlite(benchmark::State& state, const char* pragma) {
    const std::string& database = dati().database;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_stmt* q = nullptr;
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, "unix") != SQLITE_OK ||
            sqlite3_prepare_v2(db, pragma, -1, &q, nullptr) != SQLITE_OK || sqlite3_step(q) != SQLITE_ROW ||
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) != "ok")
            state.SkipWithError("controllo fallito");
        sqlite3_finalize(q);
        sqlite3_close(db);
    }
}
void BM_IntegritySqlite(benchmark::State& state) {
    controllo_sqlite(state, "PRAGMA integrity_check(1)");
}
void BM_QuickCheckSqlite(benchmark::State& state) {
    controllo_sqlite(state, "PRAGMA quick_check(1)");
}

BENCHMARK(BM_AperturaConVerifica)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IntegritySqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QuickCheckSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AperturaDopoUnaScritturaPropria)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AperturaGiaVerificata)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
