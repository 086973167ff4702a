// The spreadsheet on a long statement: 50,000 rows × 12 columns of dates,
// names, codes and amounts in two number formats, three fonts (bold title,
// headings and subtotals, a serif italic column) and 2,000 subtotal labels
// centred across cells. Fitting the columns and printing the sheet to a PDF
// (the window's print), each against the cost of filling those cells.
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

#include "F1Book.h"
#include "foglio_prova.h"
#include "foglio_stampa.h"

namespace {
constexpr int RIGHE_FOGLIO = 50000;

F1Book& foglio_bench() {
    static auto b = [] {
        auto f = std::make_unique<F1Book>();
        riempi_foglio_prova(*f, RIGHE_FOGLIO);
        return f;
    }();
    return *b;
}

void BM_FoglioRiempi(benchmark::State& s) {
    for (auto _ : s) {
        F1Book b;
        riempi_foglio_prova(b, RIGHE_FOGLIO);
        benchmark::DoNotOptimize(b.ultima_riga());
    }
    s.counters["celle"] = double(foglio_bench().celle().size());
}
BENCHMARK(BM_FoglioRiempi)->Unit(benchmark::kMillisecond);

void BM_FoglioAdatta(benchmark::State& s) {
    F1Book& b = foglio_bench();
    for (auto _ : s) {
        b.adatta_colonne({1, 1, b.ultima_riga(), b.ultima_colonna()});
        benchmark::DoNotOptimize(b.larghezza_colonna(2));
    }
}
BENCHMARK(BM_FoglioAdatta)->Unit(benchmark::kMillisecond);

void BM_FoglioStampa(benchmark::State& s) {
    F1Book& b = foglio_bench();
    b.adatta_colonne({1, 1, b.ultima_riga(), b.ultima_colonna()});
    QTemporaryDir dir;
    int pagine = 0;
    for (auto _ : s) {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("foglio.pdf"));
        pagine = stampa_foglio(b, p);
        if (pagine <= 0) s.SkipWithError("stampa fallita");
    }
    s.counters["pagine"] = pagine;
}
BENCHMARK(BM_FoglioStampa)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace

