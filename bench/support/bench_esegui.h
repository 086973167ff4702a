#pragma once
// The run of a benchmark program, without Qt: the record-file library's own
// benchmark uses it as it is, the others through the shared main (bench_main.cpp).

#include <functional>

namespace bench {

// Runs the benchmarks the command line names (1 for an argument it does not
// know); `fine` runs after them, before the benchmark library shuts down.
int esegui(int argc, char** argv, const std::function<void()>& fine = {});

} // namespace bench
