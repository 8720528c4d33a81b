// The effect blitters over a 64 x 64 sprite and a whole 640 x 480 screen at both depths,
// in pixels per second, each beside pixman's OVER (constant alpha through a solid mask)
// and ADD on the same pixel count. The ratios are printed at the end: the integer mixes
// (half, add) against ADD, the real-valued ones (alpha, weighted add) against OVER.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench/summary.h"
#include "draw/effect_blitters.h"
#include "draw/screen.h"
#include "engine/engine.h"
#include "tests/support/test_engine.h"

namespace {

namespace el = orvel::elDraw;

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kSource = 4;

struct Shape {
  const char* name;
  int w, h;
};
constexpr Shape kShapes[] = {{"sprite64", 64, 64}, {"screen640x480", kScreenW, kScreenH}};

// A screen of one depth with a source object per shape, filled with non-zero pixels.
struct Scene {
  explicit Scene(bool depth32) : depth32(depth32) {
    orvel::Engine& e = t.engine;
    e.app.exclusiveMode = 0;
    e.app.colorDepth32 = depth32;
    e.app.startScreenWidth = kScreenW;
    e.app.startScreenHeight = kScreenH;
    if (!orvel::CreateGameWindow(e) || el::Screen(e, kScreenW, kScreenH, 1) != 1) std::abort();
    for (int k = 0; k < 2; ++k) {
      auto& rec = e.draw.surfaces[static_cast<size_t>(kSource + k)];
      rec.surface =
          e.draw.directDraw->createSurface(kShapes[k].w, kShapes[k].h, e.draw.backBuffer->format());
      uint32_t seed = 12345;
      for (int y = 0; y < kShapes[k].h; ++y)
        for (int x = 0; x < kShapes[k].w; ++x) {
          seed = seed * 214013u + 2531011u;
          rec.surface->setPixelAt(x, y, (seed >> 8) | 1);
        }
    }
    e.draw.backBuffer->fill(nullptr, depth32 ? 0x204060 : 0x2104);
  }
  support::TestEngine t;
  bool depth32;
};

using Blit = int32_t (*)(orvel::Engine&, int k);

// Our blitters, each drawing source object kSource + k at the screen's top left.
struct Ours {
  const char* name;
  Blit blit16, blit32;
};
int Right(int k) {
  return kShapes[k].w;
}
int Bottom(int k) {
  return kShapes[k].h;
}
const Ours kOurs[] = {
    {"BlendHalf",
     [](orvel::Engine& e, int k) {
       return el::BlendHalf16(e, 0, 0, kSource + k, {0, 0, Right(k), Bottom(k)});
     },
     [](orvel::Engine& e, int k) {
       return el::BlendHalf32(e, 0, 0, kSource + k, {0, 0, Right(k), Bottom(k)});
     }},
    {"BlendAlpha",
     [](orvel::Engine& e, int k) {
       return el::BlendAlpha16(e, 0, 0, 0.6f, kSource + k, {0, 0, Right(k), Bottom(k)});
     },
     [](orvel::Engine& e, int k) {
       return el::BlendAlpha32(e, 0, 0, 0.6f, kSource + k, {0, 0, Right(k), Bottom(k)});
     }},
    {"BlendAdd",
     [](orvel::Engine& e, int k) {
       return el::BlendAdd16(e, 0, 0, kSource + k, {0, 0, Right(k), Bottom(k)});
     },
     [](orvel::Engine& e, int k) {
       return el::BlendAdd32(e, 0, 0, kSource + k, {0, 0, Right(k), Bottom(k)});
     }},
    {"BlendAddAlpha",
     [](orvel::Engine& e, int k) {
       return el::BlendAddAlpha16(e, 0, 0, 0.6f, kSource + k, {0, 0, Right(k), Bottom(k)});
     },
     [](orvel::Engine& e, int k) {
       return el::BlendAddAlpha32(e, 0, 0, 0.6f, kSource + k, {0, 0, Right(k), Bottom(k)});
     }},
    {"RotateZoom",
     [](orvel::Engine& e, int k) {
       return el::BlitRotateZoom16(e, {0, 0, Right(k), Bottom(k)}, 30, 1.25f, kSource + k,
                                   {0, 0, Right(k), Bottom(k)});
     },
     [](orvel::Engine& e, int k) {
       return el::BlitRotateZoom32(e, {0, 0, Right(k), Bottom(k)}, 30, 1.25f, kSource + k,
                                   {0, 0, Right(k), Bottom(k)});
     }},
};

void RunOurs(benchmark::State& state, Scene* scene, const Ours* ours, int k) {
  orvel::Engine& e = scene->t.engine;
  const Blit blit = scene->depth32 ? ours->blit32 : ours->blit16;
  for (auto _ : state) benchmark::DoNotOptimize(blit(e, k));
  state.SetItemsProcessed(state.iterations() * kShapes[k].w * kShapes[k].h);
}

// pixman's composite of a w x h picture onto another of the same format family.
void RunPixman(benchmark::State& state, bool depth32, bool over, int k) {
  const int w = kShapes[k].w, h = kShapes[k].h;
  const int bytes = depth32 ? 4 : 2;
  const int stride = (w * bytes + 3) & ~3;
  std::vector<uint32_t> src(static_cast<size_t>(stride / 4 * h), 0x9A5C3B1Du);
  std::vector<uint32_t> dst(static_cast<size_t>(stride / 4 * h), 0x20406080u);
  // OVER: an opaque picture through a constant 60 % mask; ADD: straight addition (the
  // 32-bit ADD runs on a8r8g8b8, pixman's fast path for it).
  const pixman_format_code_t format =
      depth32 ? (over ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8) : PIXMAN_r5g6b5;
  pixman_image_t* s = pixman_image_create_bits(format, w, h, src.data(), stride);
  pixman_image_t* d = pixman_image_create_bits(format, w, h, dst.data(), stride);
  const pixman_color_t maskColor{0, 0, 0, 0x9999};
  pixman_image_t* mask = over ? pixman_image_create_solid_fill(&maskColor) : nullptr;
  const pixman_op_t op = over ? PIXMAN_OP_OVER : PIXMAN_OP_ADD;
  for (auto _ : state) {
    pixman_image_composite32(op, s, mask, d, 0, 0, 0, 0, 0, 0, w, h);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w * h);
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(d);
  pixman_image_unref(s);
}

std::string Name(const char* what, int depth, int k) {
  return std::string(what) + "/" + std::to_string(depth) + "bit/" + kShapes[k].name;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Scene scene16(false), scene32(true);
  for (Scene* scene : {&scene16, &scene32}) {
    const int depth = scene->depth32 ? 32 : 16;
    for (int k = 0; k < 2; ++k) {
      for (const Ours& ours : kOurs)
        benchmark::RegisterBenchmark(Name(ours.name, depth, k).c_str(), RunOurs, scene, &ours, k);
      benchmark::RegisterBenchmark(Name("PixmanOver", depth, k).c_str(), RunPixman, scene->depth32,
                                   true, k);
      benchmark::RegisterBenchmark(Name("PixmanAdd", depth, k).c_str(), RunPixman, scene->depth32,
                                   false, k);
    }
  }
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Ours against pixman: half and add against ADD (goal >= 1), alpha and weighted add
  // against OVER (goal >= 0.5); the rotation beside both.
  std::printf("\n%-14s %-6s %-14s %10s %10s %10s\n", "blitter", "depth", "size", "Mpix/s", "vs ADD",
              "vs OVER");
  for (int depth : {16, 32})
    for (int k = 0; k < 2; ++k) {
      const double add = reporter.counter(Name("PixmanAdd", depth, k), "items_per_second");
      const double over = reporter.counter(Name("PixmanOver", depth, k), "items_per_second");
      for (const Ours& ours : kOurs) {
        const double rate = reporter.counter(Name(ours.name, depth, k), "items_per_second");
        if (rate == 0) continue;  // filtered out
        std::printf("%-14s %-6d %-14s %10.1f %10.2f %10.2f\n", ours.name, depth, kShapes[k].name,
                    rate / 1e6, add > 0 ? rate / add : 0.0, over > 0 ? rate / over : 0.0);
      }
    }
  return 0;
}
