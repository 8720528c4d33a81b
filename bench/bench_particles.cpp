// Particles a frame: 10,000 and 100,000 live particles in 10 emitters with trails of 8
// points on a 640 x 480 16-bit screen, moving in mode 1 (straight), 3 (falling and
// bouncing over a tile map) or 5 (random walk), drawn as dot trails (style 2) or
// additive dots (style 20, one grab of the screen into the scratch surface and one copy
// back per emitter). Each emitter update is timed beside its anchor in the same run:
// the same pixels written by a plain loop (and, for style 20, the same two screen
// copies). Prints the time per frame against the goal of 100,000 particles under 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/dispatch_tables.h"
#include "bench/summary.h"
#include "data/scene_file.h"
#include "draw/surfaces.h"
#include "engine/emitter_fields.h"
#include "events/event_table.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "particles/particle_frames.h"
#include "tests/support/draw_engine.h"

namespace {

namespace fld = orvel::fld;

constexpr int kWidth = 640, kHeight = 480;
constexpr int32_t kEmitters = 10, kMapLayer = kEmitters, kTrail = 8, kLife = 200;
constexpr int kTile = 16;
constexpr double kGoalMs = 8.0;
constexpr int kModes[] = {1, 3, 5};
constexpr int kStyles[] = {2, 20};
constexpr int kTotals[] = {10000, 100000};

// The screen, ten emitters spawning over all of it, a map layer over a map of floors
// and blocks, and the scratch surface; the rings are full once the first particles have
// died.
struct Scene {
  Scene(int32_t total, int32_t mode, int32_t style) : d(false, kWidth, kHeight) {
    orvel::Engine& e = d.engine;
    orvel::SetAngleSteps(e.sceneFile, 256);
    e.sceneFile.configWidth = kWidth;
    e.sceneFile.configHeight = kHeight;
    e.scene.sceneViewRect = {0, 0, kWidth, kHeight};
    orvel::InstallDispatchTables(e);
    e.draw.scratchSurface =
        orvel::elDraw::CreateObject(e, kWidth, kWidth, orvel::SystemMemorySurface);
    orvel::MapRecord map;
    map.width = kWidth / kTile;
    map.height = kHeight / kTile;
    map.tileSize = kTile;
    map.tilesPerRow = 8;
    map.cells.assign(static_cast<size_t>(map.width * map.height), 0);
    for (int y = 5; y < map.height; y += 6)
      for (int x = 0; x < map.width; ++x)
        if (x % 8 < 5) map.cells[static_cast<size_t>(y * map.width + x)] = 1;
    e.scene.maps = {map};
    orvel::AllocateEventTable(e.events, kEmitters + 1);
    orvel::Event layer = fixture::MakeEvent(orvel::MapLayerEvent, orvel::EventStopped);
    layer.set(fld::b(0), 0);
    e.events.eventTable[kMapLayer] = layer;
    const int32_t count = total / kEmitters;
    for (int32_t i = 0; i < kEmitters; ++i) e.events.eventTable[i] = Emitter(count, mode, style);
    orvel::AllocateParticleArrays(e);
    for (int k = 0; k < kLife + kTrail + 2; ++k) frame();
  }
  static orvel::Event Emitter(int32_t count, int32_t mode, int32_t style) {
    orvel::Event e = fixture::MakeEmitter(count, kTrail);
    // Enough each frame to keep the ring full of living and dying particles.
    e.set(fld::burstCount, count / (kLife + kTrail + 1) + 1);
    e.set(fld::particleLife, kLife);
    e.set(fld::spawnRangeX, kWidth);
    e.set(fld::spawnRangeY, kHeight);
    e.set(fld::directionRange, 256);
    e.set(fld::emitSpeed, 20);
    e.set(fld::speedRange, 100);
    e.set(fld::timeScalePercent, 100);
    e.set(fld::moveMode, mode);
    e.set(fld::drawStyle, style);
    e.set(fld::startRed, 255);
    e.set(fld::startGreen, 200);
    e.set(fld::startBlue, 60);
    e.set(fld::endRed, 40);
    e.set(fld::endGreen, 10);
    e.set(fld::endBlue, 80);
    e.set(fld::accelY, mode == 3 ? 5 : 0);
    e.set(fld::mapEvent, kMapLayer);
    e.set(fld::tileMin, 1);
    e.set(fld::tileMax, 1);
    e.set(fld::bouncePercent, 60);
    e.set(fld::walkRangeX, 200);
    e.set(fld::walkOffsetX, 100);
    e.set(fld::walkRangeY, 200);
    e.set(fld::walkOffsetY, 100);
    return e;
  }
  void frame() {
    orvel::AppState& a = d.engine.app;
    a.alternateFrame = a.alternateFrame ? 0 : 1;
    for (int32_t i = 0; i < kEmitters; ++i) orvel::UpdateParticleEmitter(d.engine, i);
  }
  int64_t live() {
    int64_t n = 0;
    for (int32_t i = 0; i < kEmitters; ++i) n += d.engine.events.eventTable[i].get(fld::liveCount);
    return n;
  }

  support::DrawEngine d;
};

int32_t Total(const benchmark::State& s) {
  return static_cast<int32_t>(s.range(0));
}

void Particles(benchmark::State& state) {
  Scene s(Total(state), static_cast<int32_t>(state.range(1)), static_cast<int32_t>(state.range(2)));
  for (auto _ : state) s.frame();
  state.counters["live"] = static_cast<double>(s.live());
}

// The anchor: every live particle's pixels written by a plain loop into the back buffer
// (its trail points and its head for style 2, one saturating add for style 20, which
// also copies the screen out and back once per emitter).
void PlainLoop(benchmark::State& state) {
  Scene s(Total(state), 1, static_cast<int32_t>(state.range(2)));
  orvel::Engine& e = s.d.engine;
  plat::Surface& back = *e.draw.backBuffer;
  plat::Surface& scratch = *e.draw.surfaces[static_cast<size_t>(e.draw.scratchSurface)].surface;
  const bool additive = state.range(2) == 20;
  const size_t rowBytes = static_cast<size_t>(kWidth) * 2;
  const auto put = [&back](float x, float y, uint16_t colour, bool add) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) return;
    uint16_t* p = reinterpret_cast<uint16_t*>(back.row(py)) + px;
    if (!add) {
      *p = colour;
      return;
    }
    const int r = std::min((*p >> 11) + (colour >> 11), 31);
    const int g = std::min((*p >> 5 & 63) + (colour >> 5 & 63), 63);
    const int b = std::min((*p & 31) + (colour & 31), 31);
    *p = static_cast<uint16_t>(r << 11 | g << 5 | b);
  };
  for (auto _ : state) {
    for (int32_t i = 0; i < kEmitters; ++i) {
      orvel::ParticleArray& a = *orvel::ParticleArrayOf(e, i);
      if (additive)
        for (int y = 0; y < kHeight; ++y) std::memcpy(scratch.row(y), back.row(y), rowBytes);
      for (int32_t k = 0; k < a.count; ++k) {
        const orvel::Particle& p = a.particles[static_cast<size_t>(k)];
        if (p.age == 0) continue;
        if (additive) {
          if (p.age > 0) put(p.x, p.y, 0x18E3, true);
          continue;
        }
        const orvel::TrailPoint* t = a.trail(k);
        for (int q = kTrail; q >= 0; --q) put(t[q].x, t[q].y, 0x8410, false);
        if (p.age > 0) put(p.x, p.y, 0xFFE0, false);
      }
      if (additive)
        for (int y = 0; y < kHeight; ++y) std::memcpy(back.row(y), scratch.row(y), rowBytes);
    }
    benchmark::ClobberMemory();
  }
  state.counters["live"] = static_cast<double>(s.live());
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"particles", "mode", "style"})->Unit(benchmark::kMillisecond);
  for (int total : kTotals)
    for (int mode : kModes)
      for (int style : kStyles) b->Args({total, mode, style});
}
void AnchorCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"particles", "mode", "style"})->Unit(benchmark::kMillisecond);
  for (int total : kTotals)
    for (int style : kStyles) b->Args({total, 1, style});
}

BENCHMARK(Particles)->Apply(Cases);
BENCHMARK(PlainLoop)->Apply(AnchorCases);

std::string Args(int total, int mode, int style) {
  return "/particles:" + std::to_string(total) + "/mode:" + std::to_string(mode) +
         "/style:" + std::to_string(style);
}

}  // namespace

int main(int argc, char** argv) {
  bench::SummaryReporter r;
  bench::RunBenchmarks(&argc, argv, r);
  std::printf(
      "\nUpdate and draw per frame (goal: 100,000 particles under %.0f ms) against a "
      "plain loop writing the same pixels\n",
      kGoalMs);
  for (int total : kTotals)
    for (int mode : kModes)
      for (int style : kStyles) {
        const std::string ours = "Particles" + Args(total, mode, style);
        const double ms = r.realSeconds(ours) * 1e3;
        const double plain = r.realSeconds("PlainLoop" + Args(total, 1, style)) * 1e3;
        if (ms <= 0) continue;
        const char* verdict = total < 100000 ? "                "
                              : ms < kGoalMs ? "within the goal "
                                             : "OVER THE GOAL   ";
        std::printf(
            "  %6d particles (%6.0f live)  mode %d  style %2d  %8.3f ms  %s  plain "
            "loop %7.3f ms  ratio %.1f\n",
            total, r.counter(ours, "live"), mode, style, ms, verdict, plain,
            bench::Ratio(plain, ms));
      }
  return 0;
}
