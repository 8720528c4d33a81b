// The script interpreter: the function-list runner over a typical mix of lines, and
// the whole event pass over many scripted sprites, beside a copy of the records' bytes.
// Prints the lines a second and the pass's time against the copy at the end.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/summary.h"
#include "events/event_pass.h"
#include "tests/support/script_engine.h"

namespace {

using support::Line;
using support::ScriptEngine;

enum : int32_t { FGoto = 5, FVarAdd = 14, FVarSetRandom = 18, FIfLess = 43, FGotoEnd = 8 };
enum : int32_t { I0 = 200, B0 = 100, F0 = 400, F1 = 401 };

// 50 lines, every one executed: add, compare, random draw, jump to the next line.
void WriteMixedList(ScriptEngine& s, int32_t index) {
  s.list(index, {});
  for (int n = 0; n < orvel::fld::kFunctionLines - 1; ++n) {
    switch (n % 4) {
      case 0:
        s.setLine(index, n, {FVarAdd, I0, 0, 100});
        break;
      case 1:
        s.setLine(index, n, {FIfLess, F0, 0, 50000, 0});
        break;
      case 2:
        s.setLine(index, n, {FVarSetRandom, F1, 0, 1000});
        break;
      default:
        s.setLine(index, n, {FGoto, n + 1});
        break;
    }
  }
  s.setLine(index, orvel::fld::kFunctionLines - 1, {FVarAdd, B0, 0, 100});
}

int64_t LinesRun(const ScriptEngine& s) {
  return orvel::kListLineBudget - s.engine.events.listLinesLeft;
}

void BM_ListRunner(benchmark::State& state) {
  ScriptEngine s(4);
  WriteMixedList(s, 0);
  s.sprite(1, 0);
  int64_t lines = 0;
  for (auto _ : state) {
    orvel::RunListLines(s.engine, 1, 0);
    lines += LinesRun(s);
  }
  state.SetItemsProcessed(lines);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListRunner);

void BM_EventPass(benchmark::State& state) {
  const int32_t sprites = static_cast<int32_t>(state.range(0));
  ScriptEngine s(sprites + 1);
  WriteMixedList(s, 0);
  for (int32_t i = 1; i <= sprites; ++i) s.sprite(i, 0).set(orvel::fld::cXadd, 0.5f);
  int64_t lines = 0;
  for (auto _ : state) {
    orvel::RunEventPass(s.engine);
    lines += int64_t{sprites} * orvel::fld::kFunctionLines;
  }
  state.SetItemsProcessed(lines);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EventPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Anchor of the same run: copying the bytes of the 10,000 records once.
void BM_AnchorCopyRecords(benchmark::State& state) {
  std::vector<orvel::Event> from(10000), to(10000);
  for (auto _ : state) {
    to = from;
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * 10000 * int64_t{orvel::kEventSize});
}
BENCHMARK(BM_AnchorCopyRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  if (const double lines = reporter.counter("BM_ListRunner", "lines/s"); lines > 0)
    std::printf("  runner: %.1f M lines/s\n", lines / 1e6);
  const double copy = reporter.realSeconds("BM_AnchorCopyRecords");
  for (int sprites : {1000, 10000}) {
    const std::string name = "BM_EventPass/" + std::to_string(sprites);
    const double pass = reporter.realSeconds(name);
    if (pass == 0) continue;
    std::printf(
        "  event pass, %5d sprites of 50 lines: %.3f ms, %.1f M lines/s; copying 10,000 records "
        "%.3f ms (ratio %.2f)\n",
        sprites, pass * 1e3, reporter.counter(name, "lines/s") / 1e6, copy * 1e3,
        bench::Ratio(pass, copy));
  }
  return 0;
}
