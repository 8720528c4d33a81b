// Blits, fills and lines on the software surfaces, each beside SDL2's blitter on the same
// pixel memory and memcpy of the same bytes. The keyed blits draw two kinds of sprite: a
// disc on a keyed background, and random pixels of which 30 % are the key (which makes
// SDL2's branch mispredict). Prints ours against SDL2's and against memcpy at the end of
// the run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench/summary.h"
#include "draw/blits.h"
#include "draw/primitives.h"
#include "draw/screen.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "platform/hosts/headless_host.h"

namespace {

// Size 640 stands for a full 640 x 480 screen; other sizes are square.
int Height(int size) {
  return size == 640 ? 480 : size;
}

// The values double as the benchmark argument labelled "disc", so main must build its lookup names
// from the same numbers.
enum Image { Random = 0, Disc = 1 };

// A 640 x 480 screen of one depth with a sprite of each size and image.
struct Scene {
  explicit Scene(bool depth32) : host(plat::HeadlessConfig{}), engine(host, plat::ProcessInfo{}) {
    plat::WindowSpec layout;
    layout.clientWidth = 640;
    layout.clientHeight = 480;
    host.createWindow(layout);
    engine.app.mainWindow = true;
    engine.app.exclusiveMode = 0;
    engine.app.colorDepth32 = depth32 ? 1 : 0;
    orvel::elDraw::Screen(engine, 640, 480, 1);
    plat::CrtRandom random;
    for (int size : {32, 256, 640})
      for (Image image : {Random, Disc}) {
        const int w = size, h = Height(size);
        const int index = orvel::elDraw::CreateObject(engine, w, h, orvel::PlainSurface);
        plat::Surface& s = *engine.draw.surfaces[static_cast<size_t>(index)].surface;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            // The disc (an ellipse at full screen) fills its square: (2x - w + 1) / w on
            // each axis inside the unit circle.
            const double dx = (2.0 * x - w + 1) / w, dy = (2.0 * y - h + 1) / h;
            // Three of the ten remainders select the key, which makes about 30 % of the pixels.
            const bool keyed = image == Random ? random.next() % 10 < 3 : dx * dx + dy * dy >= 1.0;
            // Zero is the colour key, so 1 is added to keep drawn pixels off it.
            s.setPixelAt(x, y, keyed ? 0 : 1 + random.next());
          }
        sprites[{size, image}] = index;
      }
    const Uint32 format = depth32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    // SDL gets a view of the engine's pixels, not a copy, so both blitters work on the same
    // memory. The cast is needed because SDL takes a non-const pointer. Freeing such a surface
    // leaves the pixels alone; they must outlive it.
    auto wrap = [&](const plat::Surface& s) {
      return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(s.row(0)), s.width(),
                                                s.height(), depth32 ? 32 : 16, s.pitch(), format);
    };
    sdlBack = wrap(*engine.draw.backBuffer);
    for (auto& [what, index] : sprites) {
      SDL_Surface* s = wrap(*engine.draw.surfaces[static_cast<size_t>(index)].surface);
      SDL_SetColorKey(s, SDL_TRUE, 0);
      sdlSprites[what] = s;
    }
  }
  // Runs before the members are destroyed, so the SDL views go while the engine still holds their
  // pixels.
  ~Scene() {
    for (auto& [what, s] : sdlSprites) SDL_FreeSurface(s);
    SDL_FreeSurface(sdlBack);
  }
  // Only for sizes the constructor made: operator[] would quietly add any other pair with index 0.
  const plat::Surface& sprite(int size, Image image) {
    return *engine.draw.surfaces[static_cast<size_t>(sprites[{size, image}])].surface;
  }

  // Declared before the engine, which is built on it and therefore has to be destroyed first.
  plat::HeadlessHost host;
  orvel::Engine engine;
  std::map<std::pair<int, Image>, int> sprites;
  std::map<std::pair<int, Image>, SDL_Surface*> sdlSprites;
  SDL_Surface* sdlBack = nullptr;
};

// The first call builds both scenes, whichever depth is asked for, and they last for the rest of
// the run. The benchmarks call this ahead of their timed loops, so the set-up is not measured.
Scene& SceneOf(bool depth32) {
  static Scene s16(false), s32(true);
  return depth32 ? s32 : s16;
}

// Valid only for benchmarks registered with SizesAndImages; those using Sizes have no third
// argument.
Image ImageOf(const benchmark::State& state) {
  return static_cast<Image>(state.range(2));
}

void OursKeyed(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
  const int size = static_cast<int>(state.range(1));
  // Looked up ahead of the loop to keep the map search out of the timing.
  const int sprite = s.sprites[{size, ImageOf(state)}];
  // Each copy made at once, not kept back with others.
  plat::Surface& back = *s.engine.draw.backBuffer;
  for (auto _ : state) {
    orvel::elDraw::BltFastKeyed(s.engine, 0, 0, sprite, {0, 0, size, Height(size)});
    back.settle();
  }
  // Counts every pixel of the rectangle, keyed ones included: a full screen at 32 bits is 640 x
  // 480 x 4 = 1228800 bytes per iteration.
  state.SetBytesProcessed(state.iterations() * size * Height(size) * (state.range(0) ? 4 : 2));
}

void OursOpaque(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const int sprite = s.sprites[{size, Random}];
  plat::Surface& back = *s.engine.draw.backBuffer;
  for (auto _ : state) {
    orvel::elDraw::BltFastOpaque(s.engine, 0, 0, sprite, {0, 0, size, Height(size)});
    // Settled inside the loop, so the time covers the finished copy and compares fairly with SDL2
    // and memcpy.
    back.settle();
  }
  state.SetBytesProcessed(state.iterations() * size * Height(size) * (state.range(0) ? 4 : 2));
}

void SdlBlit(benchmark::State& state, bool keyed) {
  Scene& s = SceneOf(state.range(0));
  const int size = static_cast<int>(state.range(1));
  SDL_Surface* src = s.sdlSprites[{size, keyed ? ImageOf(state) : Random}];
  // The keyed and opaque runs share these surfaces, so the key is set to suit this run and
  // switched back on after the loop.
  SDL_SetColorKey(src, keyed ? SDL_TRUE : SDL_FALSE, 0);
  for (auto _ : state) {
    // Made anew each time because SDL_BlitSurface writes the clipped rectangle back into `to`.
    SDL_Rect from{0, 0, size, Height(size)}, to{0, 0, 0, 0};
    SDL_BlitSurface(src, &from, s.sdlBack, &to);
  }
  SDL_SetColorKey(src, SDL_TRUE, 0);
  state.SetBytesProcessed(state.iterations() * size * Height(size) * (state.range(0) ? 4 : 2));
}
void SdlKeyed(benchmark::State& state) {
  SdlBlit(state, true);
}
void SdlOpaque(benchmark::State& state) {
  SdlBlit(state, false);
}

void Memcpy(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const plat::Surface& src = s.sprite(size, Random);
  plat::Surface& dst = *s.engine.draw.backBuffer;
  const size_t bytes = static_cast<size_t>(size) * (state.range(0) ? 4 : 2);
  for (auto _ : state) {
    // Copied row by row, since a small sprite and the 640-pixel-wide back buffer do not share a
    // row length.
    for (int y = 0; y < Height(size); ++y) std::memcpy(dst.row(y), src.row(y), bytes);
    // Makes the compiler treat the copied bytes as used, so it cannot drop the copies.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * size * Height(size) * (state.range(0) ? 4 : 2));
}

void OursFillBox(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
  // With both corners included, 10..309 by 10..209 is the 300 x 200 area that SdlFillRect fills.
  for (auto _ : state) orvel::elDraw::FillBox(s.engine, 10, 10, 309, 209, 0x336699);
}

void SdlFillRect(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
  SDL_Rect r{10, 10, 300, 200};
  for (auto _ : state) SDL_FillRect(s.sdlBack, &r, 0x1234);
}

void OursDrawLine(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
  const bool bits32 = state.range(0) != 0;
  // Locked once around the whole loop, so the time is that of the line drawing alone.
  bits32 ? orvel::elDraw::LockBackBuffer32(s.engine) : orvel::elDraw::LockBackBuffer16(s.engine);
  for (auto _ : state) {
    // The line starts left of the screen and ends right of it (-100 to 700 on a width of 640), so
    // handling the off-screen parts is included in the time.
    if (bits32)
      orvel::elDraw::DrawLine32(s.engine, -100, 7, 700, 431, 0xFFFFFF, 1);
    else
      orvel::elDraw::DrawLine16(s.engine, -100, 7, 700, 431, 0xFFFFFF, 1);
  }
  s.engine.draw.backBuffer->unlock();
}

// The order of the arguments is what range(0) and range(1) read, and the names become part of each
// benchmark's name, which main puts together again to find the results.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int depth32 : {0, 1})
    for (int size : {32, 256, 640}) b->Args({depth32, size});
  b->ArgNames({"depth32", "size"});
}
void SizesAndImages(benchmark::internal::Benchmark* b) {
  for (int depth32 : {0, 1})
    for (int size : {32, 256, 640})
      for (int image : {Disc, Random}) b->Args({depth32, size, image});
  b->ArgNames({"depth32", "size", "disc"});
}
void Depths(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1)->ArgName("depth32");
}

// The function names matter too: main joins "Ours" or "Sdl" with "Keyed" or "Opaque", giving for
// example OursKeyed/depth32:1/size:256/disc:1.
BENCHMARK(OursKeyed)->Apply(SizesAndImages);
BENCHMARK(SdlKeyed)->Apply(SizesAndImages);
BENCHMARK(OursOpaque)->Apply(Sizes);
BENCHMARK(SdlOpaque)->Apply(Sizes);
BENCHMARK(Memcpy)->Apply(Sizes);
BENCHMARK(OursFillBox)->Apply(Depths);
BENCHMARK(SdlFillRect)->Apply(Depths);
BENCHMARK(OursDrawLine)->Apply(Depths);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Collects the results during the run, so that the ratios can be worked out once all benchmarks
  // are done.
  bench::SummaryReporter recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  std::printf("\nSDL2 time / our time (above 1: ours is faster); memcpy time / our time\n");
  for (const char* kind : {"Keyed", "Opaque"})
    for (int depth32 : {0, 1})
      for (int size : {32, 256, 640})
        for (int image : {Disc, Random}) {
          const bool keyed = kind[0] == 'K';
          // Opaque runs have no image argument, so one of the two passes is skipped to print each
          // row once.
          if (!keyed && image == Disc) continue;
          const std::string args =
              "/depth32:" + std::to_string(depth32) + "/size:" + std::to_string(size);
          const std::string imageArg = keyed ? "/disc:" + std::to_string(image) : "";
          const double ours = recorder.realSeconds(std::string("Ours") + kind + args + imageArg);
          const double sdl = recorder.realSeconds(std::string("Sdl") + kind + args + imageArg);
          const double copy = recorder.realSeconds("Memcpy" + args);
          // No row without both times. A missing memcpy time does not suppress it.
          if (ours == 0 || sdl == 0) continue;
          std::printf(
              "  %-6s %-6s %2d-bit %3dx%-3d  ours %9.0f ns  SDL2 %9.0f ns  ratio %5.2f  memcpy "
              "%9.0f ns  ratio %4.2f\n",
              kind, keyed ? (image == Disc ? "disc" : "random") : "", depth32 ? 32 : 16, size,
              Height(size), ours * 1e9, sdl * 1e9, bench::Ratio(ours, sdl), copy * 1e9,
              bench::Ratio(ours, copy));
        }
  // Fills are compared by depth only. DrawLine has no SDL2 counterpart here, so it gets no ratio.
  for (int depth32 : {0, 1}) {
    const std::string args = "/depth32:" + std::to_string(depth32);
    const double ours = recorder.realSeconds("OursFillBox" + args);
    const double sdl = recorder.realSeconds("SdlFillRect" + args);
    if (ours > 0 && sdl > 0)
      std::printf("  FillBox %2d-bit 300x200  ours %9.0f ns  SDL2 %9.0f ns  ratio %.2f\n",
                  depth32 ? 32 : 16, ours * 1e9, sdl * 1e9, bench::Ratio(ours, sdl));
  }
  benchmark::Shutdown();
  return 0;
}
