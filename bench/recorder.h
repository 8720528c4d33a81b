// The console reporter of the benchmark programs that also keeps every run's time per
// iteration by name, for the summary a program prints at its end.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;  // in each run's time unit
};

// Runs the benchmarks the command line names (all by default); their times by name.
inline std::map<std::string, double> RunBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  return recorder.times;
}

}  // namespace bench
