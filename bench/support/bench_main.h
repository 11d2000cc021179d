#pragma once
// The benches' common main: runs the registered benchmarks and exits non-zero when any of
// them stopped with an error, so a broken bench fails the run instead of printing a figure.
// A bench that cannot run on this machine (no display) says so with a message starting
// "skipped:"; that is not a failure.

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace bv::bench {

// Under ctest (BV_BENCH_QUICK set) a bench runs once, briefly: fixed iteration and
// repetition counts shrink to a few.
inline bool quickRun() { return std::getenv("BV_BENCH_QUICK") != nullptr; }
inline std::int64_t iterations(std::int64_t n) { return quickRun() && n > 3 ? 3 : n; }
inline int repetitions(int n) { return quickRun() ? 1 : n; }

inline constexpr const char* kSkipped = "skipped: ";

// Runs the benchmarks named on the command line; `after` runs once they are done (extra
// reports). Returns the process exit status.
int runBenchmarks(int argc, char** argv, const std::function<void()>& after = {});

}  // namespace bv::bench

#define BV_BENCH_MAIN() \
  int main(int argc, char** argv) { return ::bv::bench::runBenchmarks(argc, argv); }
