// A whole frame of a 640 x 480 game: 1,000 or 10,000 keyed 32 x 32 disc sprites, each
// bouncing by a short list (8 lines a frame), at both depths, run through the engine's
// own frame on the headless host: the clear, the event pass with its scripts and the
// drawing, the pacing and the present. Beside it a plain SDL2 program draws the same
// sprites the same way with SDL_BlitSurface, colour-keyed and run-length encoded; at
// 10,000 sprites the three also take turns, so that a change in the machine's load
// meets all three alike.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/startup.h"
#include "bench/summary.h"
#include "engine/engine.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "platform/crt.h"
#include "tests/support/in_folder.h"
#include "tests/support/test_engine.h"

namespace {

namespace fld = orvel::fld;

constexpr int kWidth = 640, kHeight = 480, kSize = 32;
constexpr int kCounts[] = {1000, 10000};
constexpr int kTurnsCount = 10000, kInARow = 8;  // the frames taking turns

// A shaded disc on black, the colour key.
uint32_t Disc(int x, int y) {
  const int dx = 2 * x - kSize + 1, dy = 2 * y - kSize + 1;
  if (dx * dx + dy * dy >= kSize * kSize) return 0;
  return static_cast<uint32_t>((90 + 4 * x) | (60 + 5 * y) << 8 | (200 - 3 * x) << 16);
}

// Where the sprites start and how fast they move, the same for ours and the anchor.
struct Start {
  float x, y, vx, vy;
};
std::vector<Start> Starts(int count) {
  plat::CrtRandom r;
  std::vector<Start> s;
  auto in = [&](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(r.next()) / 32768;
  };
  for (int i = 0; i < count; ++i)
    s.push_back({in(0, kWidth - kSize), in(0, kHeight - kSize), in(-3, 3), in(-3, 3)});
  return s;
}

// The event functions and variables of the list.
enum : int32_t { GotoOnFirstRun = 1, Goto = 5, VarSet = 6, GotoEnd = 8, VarMul = 15 };
enum : int32_t { IfLess = 43, IfGreater = 44 };
enum : int32_t { CXnpos = 13, CYnpos = 14, CXadd = 18, CYadd = 19, F0 = 400, F1 = 401 };

// The list every sprite runs: on its first run it takes its velocity from f0 and f1;
// then each frame the velocity of an axis turns round where the position
// leaves [0, limit]. Eight lines a frame.
std::vector<std::array<int32_t, 5>> BounceList() {
  return {
      {GotoOnFirstRun, 10, 0, 0, 0},
      {IfLess, CXnpos, 0, (kWidth - kSize) * 100, 4},
      {IfGreater, CXnpos, 0, 0, 4},
      {Goto, 5, 0, 0, 0},
      {VarMul, CXadd, 0, -100, 0},
      {IfLess, CYnpos, 0, (kHeight - kSize) * 100, 8},
      {IfGreater, CYnpos, 0, 0, 8},
      {Goto, 9, 0, 0, 0},
      {VarMul, CYadd, 0, -100, 0},
      {GotoEnd, 0, 0, 0, 0},
      {VarSet, CXadd, F0, 0, 0},
      {VarSet, CYadd, F1, 0, 0},
      {Goto, 1, 0, 0, 0},
  };
}

// The game running in the engine, its scene loaded, ready for the next frame.
class Game {
 public:
  Game(bool depth32, int count) : t(Config(depth32), "-wm window") {
    fixture::Picture disc{kSize, kSize, {}};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) disc.pixels.push_back(Disc(x, y));
    folder.write("disc.bmp", fixture::BmpBytes(disc));
    fixture::EventFileSpec layout;
    for (const Start& s : Starts(count)) {
      orvel::Event e = fixture::MakeSprite(0, 0, static_cast<int32_t>(s.x),
                                           static_cast<int32_t>(s.y), kSize, kSize);
      e.set(fld::moveType, 1);
      e.set(fld::functionListEvent, count);
      e.set(fld::f(0), s.vx);
      e.set(fld::f(1), s.vy);
      layout.events.push_back(e);
    }
    layout.events.push_back(fixture::MakeFunctionList(BounceList()));
    folder.write("s1.evt", fixture::EventDataFile(layout));
    folder.writeScene({{0, 10100, std::to_string(kWidth)},
                       {0, 10110, std::to_string(kHeight)},
                       {1, 100, "disc.bmp"},
                       {1, 600, "s1.evt"}});
    support::InFolder cwd(folder.path());
    orvel::Engine& e = t.engine;
    if (!orvel::StartUp(e)) std::abort();
    // The boot passes and the scene load, as the main loop runs them.
    for (int pass = 0; pass < 100 && (e.app.runState != orvel::RunStateGame ||
                                      e.app.sceneLoadPending || !e.app.bootDone);
         ++pass) {
      orvel::DispatchPendingMessages(e, true);
      if (e.app.runState == orvel::RunStateBoot)
        orvel::RunBootState(e);
      else
        orvel::RunGameFrame(e);
    }
    if (e.app.sceneLoadPending || e.app.fatalError) std::abort();
    for (int i = 0; i < 5; ++i) frame();  // first runs, keyed runs found
  }
  void frame() { orvel::RunGameFrame(t.engine); }

 private:
  static plat::HeadlessConfig Config(bool depth32) {
    plat::HeadlessConfig c;
    c.desktop.depth = depth32 ? 32 : 16;
    return c;
  }
  fixture::GameFolder folder;
  support::TestEngine t;
};

void Ours(benchmark::State& state, bool depth32, int count) {
  Game game(depth32, count);
  for (auto _ : state) game.frame();
  state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                   benchmark::Counter::kIsRate);
}

// The anchor: the same frame as a plain SDL2 program, on SDL's own surfaces.
class SdlGame {
 public:
  SdlGame(bool depth32, int count, bool rle) : sprites_(Starts(count)) {
    const Uint32 format = depth32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, depth32 ? 32 : 16, format);
    sprite_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, depth32 ? 32 : 16, format);
    SDL_LockSurface(sprite_);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const uint32_t c = Disc(x, y);
        const Uint32 p = SDL_MapRGB(sprite_->format, c & 0xFF, (c >> 8) & 0xFF, c >> 16);
        uint8_t* at =
            static_cast<uint8_t*>(sprite_->pixels) + y * sprite_->pitch + x * (depth32 ? 4 : 2);
        if (depth32)
          *reinterpret_cast<Uint32*>(at) = p;
        else
          *reinterpret_cast<Uint16*>(at) = static_cast<Uint16>(p);
      }
    SDL_UnlockSurface(sprite_);
    SDL_SetColorKey(sprite_, SDL_TRUE, SDL_MapRGB(sprite_->format, 0, 0, 0));
    if (rle) SDL_SetSurfaceRLE(sprite_, 1);
    for (int i = 0; i < 5; ++i) frame();
  }
  ~SdlGame() {
    SDL_FreeSurface(sprite_);
    SDL_FreeSurface(screen_);
  }
  SdlGame(const SdlGame&) = delete;
  SdlGame& operator=(const SdlGame&) = delete;

  void frame() {
    SDL_FillRect(screen_, nullptr, 0);
    for (Start& s : sprites_) {
      if (!(s.x < kWidth - kSize && s.x > 0)) s.vx = -s.vx;
      if (!(s.y < kHeight - kSize && s.y > 0)) s.vy = -s.vy;
      s.x += s.vx;
      s.y += s.vy;
      SDL_Rect to{static_cast<int>(s.x), static_cast<int>(s.y), 0, 0};
      SDL_BlitSurface(sprite_, nullptr, screen_, &to);
    }
  }

 private:
  std::vector<Start> sprites_;
  SDL_Surface* screen_ = nullptr;
  SDL_Surface* sprite_ = nullptr;
};

void Sdl(benchmark::State& state, bool depth32, int count, bool rle) {
  SdlGame game(depth32, count, rle);
  for (auto _ : state) game.frame();
  state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                   benchmark::Counter::kIsRate);
}

// The three frames taking turns, a few of each in a row, so that all three meet the
// machine in the same state however its load changes; the counters are the milliseconds
// of a frame of each.
void Turns(benchmark::State& state, bool depth32, int count) {
  Game ours(depth32, count);
  SdlGame keyed(depth32, count, false), rle(depth32, count, true);
  using Clock = std::chrono::steady_clock;
  Clock::duration times[3]{};
  const auto run = [&](Clock::duration& total, auto&& frame) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kInARow; ++i) frame();
    total += Clock::now() - start;
  };
  for (auto _ : state) {
    run(times[0], [&] { ours.frame(); });
    run(times[1], [&] { rle.frame(); });
    run(times[2], [&] { keyed.frame(); });
  }
  const auto perFrame = [&state](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           (static_cast<double>(state.iterations()) * kInARow);
  };
  state.counters["ours_ms"] = perFrame(times[0]);
  state.counters["rle_ms"] = perFrame(times[1]);
  state.counters["keyed_ms"] = perFrame(times[2]);
}

std::string Name(const char* who, int depth, int count) {
  return std::string("Frame/") + who + "/" + std::to_string(depth) + "bit/" + std::to_string(count);
}

// One summary line: the three frames' milliseconds and the anchors' ratios to ours.
void PrintLine(int depth, int count, double ours, double keyed, double rle) {
  std::printf("  %2d-bit %5d sprites  ours %7.3f  SDL2 keyed %7.3f (%.2f)  SDL2 RLE %7.3f (%.2f)\n",
              depth, count, ours, keyed, bench::Ratio(ours, keyed), rle, bench::Ratio(ours, rle));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int depth : {16, 32})
    for (int count : kCounts) {
      const bool d32 = depth == 32;
      benchmark::RegisterBenchmark(Name("Ours", depth, count).c_str(), Ours, d32, count)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("SdlKeyed", depth, count).c_str(), Sdl, d32, count, false)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("SdlRle", depth, count).c_str(), Sdl, d32, count, true)
          ->Unit(benchmark::kMillisecond);
    }
  for (int depth : {16, 32})
    benchmark::RegisterBenchmark(Name("Turns", depth, kTurnsCount).c_str(), Turns, depth == 32,
                                 kTurnsCount)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nWhole frame, ms (ratio = SDL2 time / our time; above 1: ours is faster)\n");
  for (int depth : {16, 32})
    for (int count : kCounts) {
      const double ours = reporter.realSeconds(Name("Ours", depth, count));
      const double keyed = reporter.realSeconds(Name("SdlKeyed", depth, count));
      const double rle = reporter.realSeconds(Name("SdlRle", depth, count));
      if (ours != 0) PrintLine(depth, count, ours * 1e3, keyed * 1e3, rle * 1e3);
    }
  std::printf("\nThe same three at %d sprites taking turns, %d frames of each in a row\n",
              kTurnsCount, kInARow);
  for (int depth : {16, 32}) {
    const std::string name = Name("Turns", depth, kTurnsCount);
    const double ours = reporter.counter(name, "ours_ms");
    if (ours != 0)
      PrintLine(depth, kTurnsCount, ours, reporter.counter(name, "keyed_ms"),
                reporter.counter(name, "rle_ms"));
  }
  return 0;
}
