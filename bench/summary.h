// The figures of every benchmark of a run, looked up by the name it was registered
// under, for the summary lines a benchmark program prints at the end: ours beside the
// anchor and their ratio. With repetitions the figures are the medians, and the
// quickest repetition of each is kept too.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  struct Figures {
    double realSeconds = 0, cpuSeconds = 0;  // per iteration
    std::map<std::string, double> counters;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      // The name as registered: without the repetitions, iterations or time kind the
      // run's name adds.
      const std::string& args = r.run_name.args;
      const std::string name = r.run_name.function_name + (args.empty() ? "" : "/" + args);
      const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (!median) {
        Figures& q = quickest_[name];
        const double real = r.GetAdjustedRealTime() / unit;
        if (q.realSeconds == 0 || real < q.realSeconds) q.realSeconds = real;
        for (const auto& [counter, value] : r.counters) {
          auto it = q.counters.find(counter);
          if (it == q.counters.end() || value < it->second) q.counters[counter] = value;
        }
      }
      if (!median && medians_.count(name)) continue;
      if (median) medians_[name] = true;
      Figures& f = figures_[name];
      f.realSeconds = r.GetAdjustedRealTime() / unit;
      f.cpuSeconds = r.GetAdjustedCPUTime() / unit;
      for (const auto& [counter, value] : r.counters) f.counters[counter] = value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Null when no benchmark of that name ran (filtered out).
  const Figures* find(const std::string& name) const {
    auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
  }
  double realSeconds(const std::string& name) const {
    const Figures* f = find(name);
    return f ? f->realSeconds : 0;
  }
  double cpuSeconds(const std::string& name) const {
    const Figures* f = find(name);
    return f ? f->cpuSeconds : 0;
  }
  double counter(const std::string& name, const std::string& counter) const {
    return CounterOf(find(name), counter);
  }
  // The smallest of each figure over the repetitions: the run least disturbed by
  // whatever else the machine does.
  double quickestRealSeconds(const std::string& name) const {
    auto it = quickest_.find(name);
    return it == quickest_.end() ? 0 : it->second.realSeconds;
  }
  double quickestCounter(const std::string& name, const std::string& counter) const {
    auto it = quickest_.find(name);
    return CounterOf(it == quickest_.end() ? nullptr : &it->second, counter);
  }

 private:
  static double CounterOf(const Figures* f, const std::string& counter) {
    if (!f) return 0;
    auto it = f->counters.find(counter);
    return it == f->counters.end() ? 0 : it->second;
  }

  std::map<std::string, Figures> figures_, quickest_;
  std::map<std::string, bool> medians_;
};

// Runs the benchmarks the command line names (all by default) through the reporter.
inline void RunBenchmarks(int* argc, char** argv, SummaryReporter& reporter) {
  benchmark::Initialize(argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
}

// b / a, or 0 when either is missing.
inline double Ratio(double a, double b) {
  return a > 0 && b > 0 ? b / a : 0;
}

}  // namespace bench
