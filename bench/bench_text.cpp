// Text in fonts, a frame at a time: the typewriter drawing a full page of 40 x 20
// Japanese characters at size 16 into a 640 x 360 box of its image, and a message window
// typing one 40-character line a call, at both depths; each beside memcpy of the box's
// bytes in the same run. Prints the time per frame against the goal of 0.5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "bench/summary.h"
#include "functions/message_block.h"
#include "functions/message_window.h"
#include "functions/typewriter_commands.h"
#include "platform/cp932.h"
#include "tests/support/text_engine.h"
#include "vars/variables.h"

namespace {

namespace fld = orvel::fld;

constexpr int kBoxWidth = 640, kBoxHeight = 360;
constexpr int32_t kBlock = 200;  // i0
constexpr double kGoalMs = 0.5;

// Lines of 40 double-byte characters each, ended by CR LF.
std::string JapaneseLines(int lines) {
  const char* row =
      "いろはにほへとちりぬるをわかよたれそつねならむうゐのおくやまけふこえてあさきゆめ";
  std::string text;
  for (int i = 0; i < lines; ++i) text += plat::Utf8ToCp932(row) + "\r\n";
  return text;
}

// A 640 x 480 screen of one depth with the fonts, the scratch surface and event 1, whose
// image is the 640 x 360 box.
struct Scene {
  explicit Scene(bool depth32) : t(depth32) {
    t.images(1, kBoxWidth, kBoxHeight);
    t.engine.scene.textStrings = {JapaneseLines(20), JapaneseLines(200)};
    t.boxed(1, kBoxWidth, kBoxHeight).set(fld::dDrawY2, kBoxHeight);
  }
  float get(int32_t field) { return orvel::ReadVariable(engine, t.event(1), kBlock + field); }
  void set(int32_t field, float v) { orvel::WriteVariable(engine, t.event(1), kBlock + field, v); }

  support::TextEngine t;
  orvel::Engine& engine = t.engine;
};

void Typewriter(benchmark::State& state) {
  Scene s(state.range(0) != 0);
  for (int32_t f = 0; f <= orvel::PageMark; ++f) s.set(f, 0);
  s.set(orvel::TypeSpeed, 100000);  // the whole page at once; every call draws all of it
  s.set(orvel::TextSize, 16);
  s.set(orvel::FontNumber, orvel::GothicPreset);
  s.set(orvel::TextGreen, 255);
  orvel::TextTypewriter(s.engine, 1, 0, 0, kBlock, 0);
  if (s.get(orvel::TextStatus) != float{orvel::StatusTextEnd} || s.get(orvel::PageStart) != 0)
    state.SkipWithError("the page did not fit the box");
  for (auto _ : state) orvel::TextTypewriter(s.engine, 1, 0, 0, kBlock, 0);
}

void MessageWindow(benchmark::State& state) {
  Scene s(state.range(0) != 0);
  for (int32_t f = 0; f <= orvel::MsgSpeed; ++f) s.set(f, 0);
  s.set(orvel::MsgPerStep, 82);  // 40 double-byte characters and the CR LF
  s.set(orvel::MsgSize, 16);
  s.set(orvel::MsgFont, orvel::GothicPreset);
  s.set(orvel::MsgOverflow, 1);
  s.set(orvel::MsgGreen, 255);
  int64_t lines = 0;
  for (auto _ : state) {
    // A full page ends it; the next call starts the next page; the end starts again.
    const float status = s.get(orvel::MsgStatus);
    if (status == float{orvel::StatusPageEnd}) s.set(orvel::MsgStatus, orvel::StatusTyping);
    if (status == float{orvel::StatusTextEnd}) s.set(orvel::MsgStatus, orvel::StatusRestart);
    const float before = s.get(orvel::MsgPosition);
    orvel::MsgWindow(s.engine, 1, 1, 0, kBlock, 0);
    lines += s.get(orvel::MsgPosition) != before;
  }
  state.counters["lines"] = static_cast<double>(lines);
}

// The anchor: the box's pixel rows copied once.
void MemcpyBox(benchmark::State& state) {
  Scene s(state.range(0) != 0);
  plat::Surface& image = s.t.imageSurface(0);
  plat::Surface& back = *s.engine.draw.backBuffer;
  const size_t bytes = static_cast<size_t>(kBoxWidth) * (state.range(0) ? 4 : 2);
  for (auto _ : state) {
    for (int y = 0; y < kBoxHeight; ++y) std::memcpy(back.row(y), image.row(y), bytes);
    benchmark::ClobberMemory();
  }
}

void Depths(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1)->ArgName("depth32")->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Typewriter)->Apply(Depths);
BENCHMARK(MessageWindow)->Apply(Depths);
BENCHMARK(MemcpyBox)->Apply(Depths);

}  // namespace

int main(int argc, char** argv) {
  bench::SummaryReporter r;
  bench::RunBenchmarks(&argc, argv, r);
  std::printf("\nTime per frame (goal: under %.1f ms) and against memcpy of the box\n", kGoalMs);
  for (const char* kind : {"Typewriter", "MessageWindow"})
    for (int depth32 : {0, 1}) {
      const std::string args = "/depth32:" + std::to_string(depth32);
      const double ours = r.realSeconds(kind + args) * 1e3;
      const double copy = r.realSeconds("MemcpyBox" + args) * 1e3;
      if (ours <= 0 || copy <= 0) continue;
      std::printf("  %-13s %2d-bit  %7.3f ms  %s  memcpy %7.3f ms  ratio %.1f\n", kind,
                  depth32 ? 32 : 16, ours, ours < kGoalMs ? "within the goal" : "OVER THE GOAL  ",
                  copy, bench::Ratio(copy, ours));
    }
  return 0;
}
