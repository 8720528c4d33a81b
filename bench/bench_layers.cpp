// A 640 x 480 frame of layers at both depths: a scrolling map of 16-pixel tiles and a
// y-sorted layer of 1000 keyed 32 x 32 sprites, taking turns with the same pixels drawn
// by plain keyed BltFast calls from lists made beforehand (checked to leave the same
// picture), and the layer work alone (gathering, sorting, linking and placing the
// members) with draw types that draw nothing. Prints what the layers add to the blits
// at the end of the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatch_tables.h"
#include "bench/summary.h"
#include "data/scene_file.h"
#include "draw/blits.h"
#include "draw/layers.h"
#include "draw/primitives.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "events/event_table.h"
#include "tests/support/draw_engine.h"

namespace {

namespace fld = orvel::fld;

constexpr int kSprites = 1000, kTile = 16, kMapSide = 128, kScrolls = 32;
constexpr int32_t kMapLayer = kSprites + 1, kSortedLayer = kSprites + 2;
constexpr int32_t kPlainKeyed = 0, kNoDraw = 40, kMapKeyed = 0, kMapNoDraw = 6;

struct Blit {
  int x, y, source;
  orvel::elDraw::WideRect from;
};

struct Scene {
  explicit Scene(bool depth32) : screen(depth32), engine(screen.engine) {
    orvel::SetAngleSteps(engine.sceneFile, 256);
    orvel::InstallDispatchTables(engine);
    orvel::elDraw::ResetClipToView(engine);

    // A tileset of 8 x 2 tiles and a sprite image, each with a fifth of colour key.
    plat::CrtRandom random;
    const auto paint = [&](int w, int h) {
      const int index = orvel::elDraw::CreateObject(engine, w, h, orvel::PlainSurface);
      plat::Surface& s = *engine.draw.surfaces[static_cast<size_t>(index)].surface;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          s.setPixelAt(x, y, random.next() % 5 == 0 ? 0 : 1 + random.next());
      return index;
    };
    tileset = paint(8 * kTile, 2 * kTile);
    spriteImage = paint(32, 32);
    engine.scene.sceneImageTotal = 2;
    engine.scene.imageSurfaces = {tileset, spriteImage, 0, 0};

    orvel::MapRecord map;
    map.width = map.height = kMapSide;
    for (int k = 0; k < kMapSide * kMapSide; ++k)
      map.cells.push_back(static_cast<uint8_t>(random.next() % 16));
    map.tileSize = kTile;
    map.tilesPerRow = 8;
    engine.scene.maps = {map};

    orvel::EventTableState& t = engine.events;
    orvel::AllocateEventTable(t, kSprites + 3);
    t.mainEventCount = t.eventCount;
    t.layerEventFirst = 1;
    t.layerEventCount = kSprites;
    for (int32_t i = 1; i <= kSprites; ++i) {
      orvel::Event& e = t.eventTable[static_cast<size_t>(i)];
      e.set(fld::kind, orvel::SpriteEvent);
      e.set(fld::state, orvel::EventActive);
      e.set(fld::dLayer, 1);
      e.set(fld::dBMPID, 1);
      e.set(fld::cXnpos, static_cast<float>(random.next() % 660) - 16);
      e.set(fld::cYnpos, static_cast<float>(random.next() % 500) - 16);
      e.set(fld::cHitY2, 31);
      e.set(fld::dDrawX2, 32);
      e.set(fld::dDrawY2, 32);
      e.set(fld::frameWidth, 32);
      e.set(fld::frameHeight, 32);
    }
    for (int32_t i : {kMapLayer, kSortedLayer}) {
      orvel::Event& l = t.eventTable[static_cast<size_t>(i)];
      l.set(fld::kind, i == kMapLayer ? orvel::MapLayerEvent : orvel::SortedLayerEvent);
      l.set(fld::state, orvel::EventActive);
      l.set(fld::moveType, 4);  // still
      l.set(fld::dLayer, 1);
    }
  }

  // The camera of both layers at scroll position k; the map moves diagonally.
  void scrollTo(int k) {
    for (int32_t i : {kMapLayer, kSortedLayer}) {
      orvel::Event& l = engine.events.eventTable[static_cast<size_t>(i)];
      l.set(fld::cXnpos, static_cast<float>(k) * 1.5f);
      l.set(fld::cYnpos, static_cast<float>(k) * 0.75f);
    }
  }
  void drawWith(int32_t spriteType, int32_t mapType) {
    for (int32_t i = 1; i <= kSprites; ++i)
      engine.events.eventTable[static_cast<size_t>(i)].set(fld::dDrawFn, spriteType);
    engine.events.eventTable[static_cast<size_t>(kMapLayer)].set(fld::dDrawFn, mapType);
  }
  // The copies of a frame are made before it ends (the host's present would make them).
  void frame() {
    orvel::UpdateMapLayerEvent(engine, kMapLayer);
    orvel::UpdateSortedLayerEvent(engine, kSortedLayer);
    engine.draw.backBuffer->settle();
  }

  // The blits a frame at scroll position k makes, listed by drawing it once through a
  // recording of the same placement: every visible tile, then every sprite in order.
  std::vector<Blit> blitsAt(int k) {
    scrollTo(k);
    drawWith(kNoDraw, kMapNoDraw);
    std::vector<Blit> out;
    const orvel::Event& m = engine.events.eventTable[static_cast<size_t>(kMapLayer)];
    const int camX = static_cast<int>(m.get(fld::cXnpos)),
              camY = static_cast<int>(m.get(fld::cYnpos));
    const orvel::MapRecord& map = engine.scene.maps[0];
    for (int r = camY / kTile - 1; r <= (camY + 480) / kTile + 1; ++r)
      for (int c = camX / kTile - 1; c <= (camX + 640) / kTile + 1; ++c) {
        const int v = map.cell(c, r);
        if (v == 0) continue;
        out.push_back(
            {c * kTile - camX,
             r * kTile - camY,
             tileset,
             {v % 8 * kTile, v / 8 * kTile, v % 8 * kTile + kTile, v / 8 * kTile + kTile}});
      }
    frame();  // orders the sprites and places them
    std::vector<std::pair<int64_t, int32_t>> order;
    for (int32_t i = 1; i <= kSprites; ++i) {
      const orvel::Event& e = engine.events.eventTable[static_cast<size_t>(i)];
      order.push_back({static_cast<int64_t>(e.get(fld::cYnpos)) + 31, i});
    }
    std::sort(order.begin(), order.end());
    for (auto [key, i] : order) {
      const orvel::Event& e = engine.events.eventTable[static_cast<size_t>(i)];
      out.push_back({static_cast<int>(e.get(fld::dXdwpos)),
                     static_cast<int>(e.get(fld::dYdwpos)),
                     spriteImage,
                     {0, 0, 32, 32}});
    }
    return out;
  }

  support::DrawEngine screen;
  orvel::Engine& engine;
  int tileset = 0, spriteImage = 0;
};

Scene& SceneOf(bool depth32) {
  static Scene s16(false), s32(true);
  return depth32 ? s32 : s16;
}

// A frame through the layers and the same frame from the blit lists, taking turns, so
// that both meet the same machine; the counters are the microseconds of each a frame.
void LayersBesideBlits(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0) != 0);
  std::vector<std::vector<Blit>> frames;
  for (int k = 0; k < kScrolls; ++k) frames.push_back(s.blitsAt(k));
  s.drawWith(kPlainKeyed, kMapKeyed);
  using Clock = std::chrono::steady_clock;
  Clock::duration layers{}, blits{};
  int k = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    s.scrollTo(k % kScrolls);
    s.frame();
    const Clock::time_point middle = Clock::now();
    for (const Blit& b : frames[static_cast<size_t>(k++ % kScrolls)])
      orvel::elDraw::BltFastKeyed(s.engine, b.x, b.y, b.source, b.from);
    s.engine.draw.backBuffer->settle();
    blits += Clock::now() - middle;
    layers += middle - start;
  }
  const auto perFrame = [&state](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["layers_us"] = perFrame(layers);
  state.counters["blits_us"] = perFrame(blits);
}

// The layer work alone: the same frames with draw types that draw nothing.
void LayerWorkOnly(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0) != 0);
  s.drawWith(kNoDraw, kMapNoDraw);
  int k = 0;
  for (auto _ : state) {
    s.scrollTo(k++ % kScrolls);
    s.frame();
  }
}

// Whether a frame through the layers and one from the blit lists leave the same pixels.
bool SamePixels(bool depth32) {
  Scene& s = SceneOf(depth32);
  plat::Surface& back = *s.engine.draw.backBuffer;
  const auto picture = [&back] {
    std::vector<uint32_t> p;
    for (int y = 0; y < back.height(); ++y)
      for (int x = 0; x < back.width(); ++x) p.push_back(back.pixelAt(x, y));
    return p;
  };
  bool same = true;
  for (int k : {0, 7, 31}) {
    const std::vector<Blit> blits = s.blitsAt(k);
    back.fill(nullptr, 0);
    for (const Blit& b : blits) orvel::elDraw::BltFastKeyed(s.engine, b.x, b.y, b.source, b.from);
    const std::vector<uint32_t> plain = picture();
    back.fill(nullptr, 0);
    s.scrollTo(k);
    s.drawWith(kPlainKeyed, kMapKeyed);
    s.frame();
    same = same && picture() == plain;
  }
  return same;
}

// Repeated, so that the summary can take the quickest run of each, the one least
// disturbed by whatever else the machine does.
void Depths(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1)->ArgName("depth32")->Unit(benchmark::kMicrosecond)->Repetitions(5);
}
BENCHMARK(LayersBesideBlits)->Apply(Depths);
BENCHMARK(LayerWorkOnly)->Apply(Depths);

}  // namespace

int main(int argc, char** argv) {
  for (bool depth32 : {false, true})
    if (!SamePixels(depth32)) std::printf("the layers and the blits draw different pixels\n");
  bench::SummaryReporter r;
  bench::RunBenchmarks(&argc, argv, r);
  std::printf("\nA frame of layers against the same blits, the quickest of the repetitions\n");
  std::printf("(ratio: layers / blits)\n");
  for (int depth32 : {0, 1}) {
    const std::string args = "/depth32:" + std::to_string(depth32);
    const double layers = r.quickestCounter("LayersBesideBlits" + args, "layers_us");
    const double blits = r.quickestCounter("LayersBesideBlits" + args, "blits_us");
    if (blits <= 0) continue;
    std::printf(
        "  %2d-bit  layers %8.1f us  blits %8.1f us  ratio %.3f  added %6.1f us  layer work "
        "alone %6.1f us\n",
        depth32 ? 32 : 16, layers, blits, layers / blits, layers - blits,
        r.quickestRealSeconds("LayerWorkOnly" + args) * 1e6);
  }
  benchmark::Shutdown();
  return 0;
}
