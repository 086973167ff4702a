// Opening a large workbook: 5,100 rows × 255 columns (about 1.3 million
// cells) of amounts under a number format, with a text column, written by
// the program's own export and read back as "Apri" reads it.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "F1Book.h"
#include "bench_comune.h"
#include "foglio_xlsx.h"

namespace {
constexpr int RIGHE = 5100;
constexpr int COLONNE = 255;

const QString& cartella_grande() {
    static QTemporaryDir dir;
    static const QString file = [] {
        F1Book b;
        for (int r = 1; r <= RIGHE; ++r) {
            b.imposta_testo(r, 1, QStringLiteral("Voce %1").arg(r));
            for (int c = 2; c <= COLONNE; ++c)
                b.imposta_numero(r, c, double((r * 7 + c * 13) % 100000) + ((r + c) % 100) / 100.0);
        }
        b.imposta_formato({1, 2, RIGHE, COLONNE}, "#.##0,00");
        const QString f = dir.filePath("grande.xlsx");
        if (!scrivi_xlsx(b, f)) bench::fallito("scrittura del foglio grande");
        return f;
    }();
    return file;
}

void BM_FoglioApriGrande(benchmark::State& s) {
    const QString& f = cartella_grande();
    for (auto _ : s) {
        F1Book b;
        if (!leggi_cartella(b, f)) s.SkipWithError("lettura fallita");
        benchmark::DoNotOptimize(b.ultima_riga());
    }
    s.counters["celle"] = double(RIGHE) * COLONNE;
    s.counters["MB_file"] = double(QFileInfo(f).size()) / (1 << 20);
}
BENCHMARK(BM_FoglioApriGrande)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
