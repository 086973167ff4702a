/*
 * Hands the arguments to the benchmark library first, since it removes its own, then runs; an
 * empty `fine` is skipped.
 */
#include "bench_esegui.h"

#include <benchmark/benchmark.h>

namespace bench {

int esegui(int argc, char** argv, const std::function<void()>& fine) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (fine) fine();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
