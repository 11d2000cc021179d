/*
 * Runs the registered benchmarks through a reporter that counts failures, then maps the outcome to
 * an exit status: 2 for an unrecognized argument, 1 when nothing ran or something failed,
 * otherwise 0.
 */
#include "support/bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace bv::bench {

namespace {

// The console report, counting the runs that stopped with an error.
class FailureCountingReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (run.error_occurred && run.error_message.rfind(kSkipped, 0) != 0) ++failures;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  int failures = 0;
};

}  // namespace

int runBenchmarks(int argc, char** argv, const std::function<void()>& after) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  FailureCountingReporter reporter;
  std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Called before the checks below, so its reports appear even when the status is 1.
  if (after) after();
  if (ran == 0) {
    std::fprintf(stderr, "no benchmark matched\n");
    return 1;
  }
  if (reporter.failures > 0) {
    std::fprintf(stderr, "%d benchmark(s) failed\n", reporter.failures);
    return 1;
  }
  return 0;
}

}  // namespace bv::bench
