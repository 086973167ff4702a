// The record-file library against plain SQLite under the same settings, on a
// ledger of 100,000 records: bulk add in one action, keyed reads, and a full
// scan through a secondary index.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_esegui.h"
#include "vmx.h"

namespace fs = std::filesystem;

namespace {

// Runs matching workloads on the record-file library and on a hand-written SQLite table, from the
// same generated rows. righe() builds the ledger once and keeps it; the add benchmarks write it to
// numbered files in a scratch folder, and the read and scan benchmarks open the last file written.
// The adds therefore have to run before the reads, in the same process. The last SQLite benchmark
// has no library counterpart.
constexpr int N = 100000;
// Must agree in order and type with the fields righe() writes: testo for $, int16 for %, dbl for
// #. The five x fields come first, and their widths are the lengths of the index strings: 8 for a
// date, 5 for a code, 13 for a code followed by a date.
const char* TMPL_SD = "x8$,x5$,x13$,x5$,x13$,$,%,%,#,#,$,$,$,$,%,%,%,$,$,$,#,#,#";

struct Riga {
    std::string chiave;
    // Held twice: here for the twin's columns i1 to i5, and again as the first five fields of rec.
    std::string indici[5];
    vmx::Record rec;
};

std::vector<Riga>& righe() {
    static std::vector<Riga> v = [] {
        std::vector<Riga> r(N);
        std::mt19937 g(42);
        char buf[32];
        for (int i = 0; i < N; ++i) {
            auto& x = r[size_t(i)];
            // Zero-padded, so text order is numeric order, from 00000001 to 00100000.
            std::snprintf(buf, sizeof buf, "%08d", i + 1);
            x.chiave = buf;
            // Days stop at 28, which is valid in every month. That leaves 336 possible dates for
            // 100,000 rows, so index values repeat and the primary key has to break ties.
            std::snprintf(buf, sizeof buf, "2024%02d%02d", int(g() % 12) + 1, int(g() % 28) + 1);
            std::string data = buf;
            std::snprintf(buf, sizeof buf, "%05d", int(g() % 300) + 51);
            std::string persona = buf;
            std::snprintf(buf, sizeof buf, "01%03d", int(g() % 300) + 1);
            std::string unita = buf;
            x.indici[0] = data;
            x.indici[1] = persona;
            x.indici[2] = persona + data;
            x.indici[3] = unita;
            x.indici[4] = unita + data;
            auto& rec = x.rec;
            for (auto& s : x.indici) rec.testo(s);
            rec.testo("Rata preventivo ordinario n. 3");
            rec.int16(1);
            rec.int16(1);
            rec.dbl(123.45);
            rec.dbl(0);
            rec.testo(data);
            rec.testo("");
            rec.testo("");
            rec.testo("");
            rec.int16(0);
            rec.int16(0);
            rec.int16(0);
            rec.testo("");
            rec.testo("");
            rec.testo("");
            rec.dbl(0);
            rec.dbl(0);
            rec.dbl(0);
        }
        return r;
    }();
    return v;
}

fs::path cartella() {
    static fs::path d = [] {
        // mkdtemp overwrites the X's in place, so the name must be a writable array; the static
        // keeps one folder for the whole run.
        char t[] = "/tmp/benchvmxXXXXXX";
        return fs::path(mkdtemp(t));
    }();
    return d;
}

// The fixed seed gives both keyed-read benchmarks the same list, repeats included, so they look up
// the same records in the same order.
std::vector<std::string> chiavi_a_caso() {
    std::vector<std::string> k;
    std::mt19937 g(7);
    for (int i = 0; i < 20000; ++i) k.push_back(righe()[g() % N].chiave);
    return k;
}

// ------------------------------------------------------------ vmx side

vmx::Handle apri_vmx(bool nuovo) {
    // A new file takes the next number and a reopening uses the current one: after three adds,
    // vmx3 is the file that gets read.
    static int serie = 0;
    std::string nome = (cartella() / ("vmx" + std::to_string(nuovo ? ++serie : serie))).string();
    if (nuovo) vmx::VmxCreate(nome, 8, 0, 0, 0, TMPL_SD);
    vmx::Handle h = 0;
    vmx::VmxOpen(nome, 0, 3, h, "QX75RAPODLE5027046K");
    return h;
}

void riempi_vmx(vmx::Handle h) {
    // One action around the whole load, to match the twin's single BEGIN and COMMIT.
    vmx::Azione az;
    for (auto& r : righe()) vmx::VmxPut(h, r.chiave, r.rec, 1);
    az.fine();
}

void BM_vmx_aggiunta(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        vmx::VmxChiudiTutto();
        vmx::Handle h = apri_vmx(true);
        st.ResumeTiming();
        riempi_vmx(h);
    }
    st.SetItemsProcessed(st.iterations() * N);
}

void BM_vmx_lettura_chiave(benchmark::State& st) {
    vmx::VmxChiudiTutto();
    vmx::Handle h = apri_vmx(false);
    auto k = chiavi_a_caso();
    vmx::Record r;
    std::string ik, pk;
    size_t i = 0;
    for (auto _ : st) {
        if (vmx::VmxGet(h, 0, 1, k[i++ % k.size()], ik, pk, r) != 0) st.SkipWithError("lettura");
    }
    st.SetItemsProcessed(st.iterations());
}

void BM_vmx_scansione_indice(benchmark::State& st) {
    vmx::VmxChiudiTutto();
    vmx::Handle h = apri_vmx(false);
    vmx::Record r;
    for (auto _ : st) {
        std::string ik, pk;
        int n = 0;
        // The scan below runs until no record is left, so each iteration must first go back to the
        // start of the index or it would count 0.
        vmx::VmxBOF(h, 1);
        while (vmx::VmxGet(h, 1, 2, "", ik, pk, r) == 0) ++n;
        if (n != N) st.SkipWithError("scansione incompleta");
    }
    st.SetItemsProcessed(st.iterations() * N);
}

// ------------------------------------------------------------ plain SQLite twin

sqlite3* apri_sqlite(bool nuovo) {
    static int serie = 0;
    fs::path p = cartella() / ("twin" + std::to_string(nuovo ? ++serie : serie) + ".db");
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    // The synchronous setting belongs to the connection and not to the file, so it is set again
    // when an existing file is opened.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (nuovo) {
        // Each index holds its value and then k, so ORDER BY i1, k can follow t_i1 without a sort;
        // r is not in the index and comes from the table.
        sqlite3_exec(db,
                     "CREATE TABLE t(k TEXT PRIMARY KEY NOT NULL, r BLOB NOT NULL, i1 TEXT NOT NULL, i2 TEXT NOT NULL, "
                     "i3 TEXT NOT NULL, i4 TEXT NOT NULL, i5 TEXT NOT NULL) WITHOUT ROWID;"
                     "CREATE INDEX t_i1 ON t(i1,k); CREATE INDEX t_i2 ON t(i2,k); CREATE INDEX t_i3 ON t(i3,k);"
                     "CREATE INDEX t_i4 ON t(i4,k); CREATE INDEX t_i5 ON t(i5,k);",
                     nullptr, nullptr, nullptr);
    }
    return db;
}

void BM_sqlite_aggiunta(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        sqlite3* db = apri_sqlite(true);
        st.ResumeTiming();
        sqlite3_stmt* ins = nullptr;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO t(k,r,i1,i2,i3,i4,i5) VALUES(?,?,?,?,?,?,?)", -1, &ins, nullptr);
        for (auto& r : righe()) {
            sqlite3_bind_text(ins, 1, r.chiave.data(), int(r.chiave.size()), SQLITE_STATIC);
            sqlite3_bind_blob(ins, 2, r.rec.dati().data(), int(r.rec.dati().size()), SQLITE_STATIC);
            // Parameters count from 1 and the first two are k and r, so indici[0] binds to 3 and
            // indici[4] to 7.
            for (int j = 0; j < 5; ++j)
                sqlite3_bind_text(ins, j + 3, r.indici[j].data(), int(r.indici[j].size()), SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        // Must precede sqlite3_close, which refuses to close while a statement is still open.
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        st.PauseTiming();
        sqlite3_close(db);
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * N);
}

void BM_sqlite_lettura_chiave(benchmark::State& st) {
    sqlite3* db = apri_sqlite(false);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT k, r FROM t WHERE k = ?", -1, &q, nullptr);
    auto k = chiavi_a_caso();
    size_t i = 0;
    std::string buf;
    for (auto _ : st) {
        auto& c = k[i++ % k.size()];
        sqlite3_bind_text(q, 1, c.data(), int(c.size()), SQLITE_STATIC);
        if (sqlite3_step(q) != SQLITE_ROW) st.SkipWithError("lettura");
        // Copied before the reset, after which the column's memory is no longer valid.
        buf.assign(static_cast<const char*>(sqlite3_column_blob(q, 1)), size_t(sqlite3_column_bytes(q, 1)));
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    st.SetItemsProcessed(st.iterations());
}

void BM_sqlite_scansione_indice(benchmark::State& st) {
    sqlite3* db = apri_sqlite(false);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT k, r, i1 FROM t ORDER BY i1, k", -1, &q, nullptr);
    std::string k, r, ik;
    for (auto _ : st) {
        int n = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            k.assign(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            r.assign(static_cast<const char*>(sqlite3_column_blob(q, 1)), size_t(sqlite3_column_bytes(q, 1)));
            ik.assign(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)));
            ++n;
        }
        sqlite3_reset(q);
        if (n != N) st.SkipWithError("scansione incompleta");
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    st.SetItemsProcessed(st.iterations() * N);
}

// Re-seeking "the record after (index key, primary key)" with a fresh query per
// call: what a scan would cost without an open cursor.
void BM_sqlite_ricerca_successivo(benchmark::State& st) {
    sqlite3* db = apri_sqlite(false);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT k, r, i1 FROM t WHERE (i1, k) > (?, ?) ORDER BY i1, k LIMIT 1", -1, &q, nullptr);
    std::string k, ik;
    for (auto _ : st) {
        // SQLITE_TRANSIENT makes SQLite keep its own copy, because k and ik are overwritten below
        // while still bound. At the start both are empty strings, not NULL, and sort before every
        // row, so the first search finds the first record.
        sqlite3_bind_text(q, 1, ik.data(), int(ik.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 2, k.data(), int(k.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) {
            k.assign(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            ik.assign(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)));
        } else {
            // Past the last record: empty strings make the next search start again from the
            // beginning.
            k.clear();
            ik.clear();
        }
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    st.SetItemsProcessed(st.iterations());
}

} // namespace

// The order counts: the adds make the files that the benchmarks after them open.
BENCHMARK(BM_sqlite_aggiunta)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_vmx_aggiunta)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_sqlite_lettura_chiave);
BENCHMARK(BM_vmx_lettura_chiave);
BENCHMARK(BM_sqlite_scansione_indice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vmx_scansione_indice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sqlite_ricerca_successivo);

// No Qt here: the runner alone, the scratch folder removed after the run.
int main(int argc, char** argv) {
    return bench::esegui(argc, argv, [] {
        // Files are closed before their folder is removed.
        vmx::VmxChiudiTutto();
        fs::remove_all(cartella());
    });
}
