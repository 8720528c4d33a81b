// The file commands in a loop: one frame of a list that makes 1,000 SaveWriteGlobal
// calls, and one that makes 1,000 SavePeek calls on a missing slot, in a folder of 300
// files. CPU time per frame, with the frame's one write of the changed file (and its
// fsync) measured apart. Anchors in the same run: the same list with VarSet in place of
// the file command (what the runner itself costs), and one atomic write of the file
// (what every call cost when each call wrote the file).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "bench/summary.h"
#include "data/save_cache.h"
#include "fixture/game_builder.h"
#include "platform/files.h"
#include "tests/support/in_folder.h"
#include "tests/support/script_engine.h"

namespace {

using support::Line;

enum : int32_t { FSaveWriteGlobal = 176, FSavePeek = 139, FVarSet = 6 };
enum : int32_t { I0 = 200, I1 = 201, B0 = 100, G3 = 503 };

// A game folder of 300 files as the current directory, and a list that makes 1,000 calls
// of one line a frame: 50 rounds of 20 calls.
struct FileFrame {
  explicit FileFrame(const Line& call) : cwd(dir.path()) {
    for (int k = 0; k < 300; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "Data%03d.bin", k);
      dir.writeText(name, "x");
    }
    s.list(0, {});
    for (int n = 0; n < 20; ++n) s.setLine(0, n, call);
    s.setLine(0, 20, {14, I0, 0, 100});       // i0 += 1
    s.setLine(0, 21, {43, I0, 0, 5000, 23});  // i0 < 50, else line 23
    s.setLine(0, 22, {5, 0});                 // goto 0
    s.setLine(0, 23, {8});                    // end
    s.sprite(1, 0);
  }
  // The event pass of one frame: the list runs once.
  void runList() {
    s.setVar(1, I0, 0);
    s.run(1, 0);
  }
  fixture::GameFolder dir;
  support::InFolder cwd;
  support::ScriptEngine s{4};
};

void Frame(benchmark::State& state, const Line& call) {
  FileFrame f(call);
  f.runList();
  orvel::FlushSaveFiles(f.s.engine);
  for (auto _ : state) {
    f.runList();
    state.PauseTiming();
    orvel::FlushSaveFiles(f.s.engine);  // measured apart, below
    state.ResumeTiming();
  }
}

void SaveWriteGlobalFrame(benchmark::State& state) {
  Frame(state, {FSaveWriteGlobal, 1, 0, G3, I1});
}
BENCHMARK(SaveWriteGlobalFrame)->Unit(benchmark::kMicrosecond);

void SavePeekMissingFrame(benchmark::State& state) {
  Frame(state, {FSavePeek, 9, 0, B0, G3});
}
BENCHMARK(SavePeekMissingFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the same list without files.
void PlainLinesFrame(benchmark::State& state) {
  Frame(state, {FVarSet, B0, 0, 100});
}
BENCHMARK(PlainLinesFrame)->Unit(benchmark::kMicrosecond);

// The frame's one write of the changed file: the end of the event pass, fsync included.
void FlushOfTheChangedFile(benchmark::State& state) {
  FileFrame f({FSaveWriteGlobal, 1, 0, G3, I1});
  for (auto _ : state) {
    state.PauseTiming();
    f.s.call(1, {FSaveWriteGlobal, 1, 0, G3, I1});
    state.ResumeTiming();
    orvel::FlushSaveFiles(f.s.engine);
  }
}
BENCHMARK(FlushOfTheChangedFile)->Unit(benchmark::kMicrosecond);

// Anchor: one atomic write of the 404-byte file, which every call made before.
void OneWriteOfTheFile(benchmark::State& state) {
  FileFrame f({FSaveWriteGlobal, 1, 0, G3, I1});
  plat::FileLayer files;
  const plat::Bytes bytes(404, 0);
  for (auto _ : state) plat::WriteFileAtomically(files, "save1.dat", bytes);
}
BENCHMARK(OneWriteOfTheFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::SummaryReporter r;
  bench::RunBenchmarks(&argc, argv, r);
  const double us = 1e6;
  const double plain = r.cpuSeconds("PlainLinesFrame") * us;
  const double write = r.realSeconds("OneWriteOfTheFile") * us;
  std::printf(
      "\nCPU time of a frame of 1,000 calls (goal: under 2,000 us), beside the same "
      "list of VarSet lines\n");
  for (const char* name : {"SaveWriteGlobalFrame", "SavePeekMissingFrame"}) {
    const double ours = r.cpuSeconds(name) * us;
    if (ours <= 0 || plain <= 0) continue;
    std::printf("  %-22s ours %8.1f us  plain lines %8.1f us  ratio %.2f\n", name, ours, plain,
                bench::Ratio(plain, ours));
  }
  const double flush = r.realSeconds("FlushOfTheChangedFile") * us;
  if (flush > 0 && write > 0)
    std::printf(
        "  the frame's one write with fsync: %.1f us real (%.1f us CPU); one write per "
        "call would take %.0f us a frame (1,000 x %.1f us), ratio %.0f\n",
        flush, r.cpuSeconds("FlushOfTheChangedFile") * us, 1000 * write, write,
        bench::Ratio(flush, 1000 * write));
  benchmark::Shutdown();
  return 0;
}
