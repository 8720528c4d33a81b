// Blits, fills and lines on the software surfaces, each beside SDL2's blitter on the same
// pixel memory and memcpy of the same bytes. Prints our keyed blit against SDL2's at the
// end of the run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench/recorder.h"
#include "draw/blits.h"
#include "draw/primitives.h"
#include "draw/screen.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "platform/hosts/headless_host.h"

namespace {

// A 640 x 480 screen of one depth with a sprite of each size, 30 % of it colour key.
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
    for (int size : {32, 256, 640}) {
      const int index =
          orvel::elDraw::CreateObject(engine, size, size == 640 ? 480 : size, orvel::PlainSurface);
      plat::Surface& s = *engine.draw.surfaces[static_cast<size_t>(index)].surface;
      for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
          s.setPixelAt(x, y, random.next() % 10 < 3 ? 0 : 1 + random.next());
      sprites[size] = index;
    }
    const Uint32 format = depth32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    auto wrap = [&](plat::Surface& s) {
      return SDL_CreateRGBSurfaceWithFormatFrom(s.row(0), s.width(), s.height(), depth32 ? 32 : 16,
                                                s.pitch(), format);
    };
    sdlBack = wrap(*engine.draw.backBuffer);
    for (auto& [size, index] : sprites) {
      SDL_Surface* s = wrap(*engine.draw.surfaces[static_cast<size_t>(index)].surface);
      SDL_SetColorKey(s, SDL_TRUE, 0);
      sdlSprites[size] = s;
    }
  }
  ~Scene() {
    for (auto& [size, s] : sdlSprites) SDL_FreeSurface(s);
    SDL_FreeSurface(sdlBack);
  }
  plat::Surface& sprite(int size) {
    return *engine.draw.surfaces[static_cast<size_t>(sprites[size])].surface;
  }

  plat::HeadlessHost host;
  orvel::Engine engine;
  std::map<int, int> sprites;
  std::map<int, SDL_Surface*> sdlSprites;
  SDL_Surface* sdlBack = nullptr;
};

Scene& SceneOf(bool depth32) {
  static Scene s16(false), s32(true);
  return depth32 ? s32 : s16;
}

int Height(int size) {
  return size == 640 ? 480 : size;
}

void OursKeyed(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
  const int size = static_cast<int>(state.range(1));
  for (auto _ : state)
    orvel::elDraw::BltFastKeyed(s.engine, 0, 0, s.sprites[size], {0, 0, size, Height(size)});
  state.SetBytesProcessed(state.iterations() * size * Height(size) * (state.range(0) ? 4 : 2));
}

void OursOpaque(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
  const int size = static_cast<int>(state.range(1));
  for (auto _ : state)
    orvel::elDraw::BltFastOpaque(s.engine, 0, 0, s.sprites[size], {0, 0, size, Height(size)});
  state.SetBytesProcessed(state.iterations() * size * Height(size) * (state.range(0) ? 4 : 2));
}

void SdlBlit(benchmark::State& state, bool keyed) {
  Scene& s = SceneOf(state.range(0));
  const int size = static_cast<int>(state.range(1));
  SDL_Surface* src = s.sdlSprites[size];
  SDL_SetColorKey(src, keyed ? SDL_TRUE : SDL_FALSE, 0);
  for (auto _ : state) {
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
  plat::Surface& src = s.sprite(size);
  plat::Surface& dst = *s.engine.draw.backBuffer;
  const size_t bytes = static_cast<size_t>(size) * (state.range(0) ? 4 : 2);
  for (auto _ : state) {
    for (int y = 0; y < Height(size); ++y) std::memcpy(dst.row(y), src.row(y), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * size * Height(size) * (state.range(0) ? 4 : 2));
}

void OursFillBox(benchmark::State& state) {
  Scene& s = SceneOf(state.range(0));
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
  bits32 ? orvel::elDraw::LockBackBuffer32(s.engine) : orvel::elDraw::LockBackBuffer16(s.engine);
  for (auto _ : state) {
    if (bits32)
      orvel::elDraw::DrawLine32(s.engine, -100, 7, 700, 431, 0xFFFFFF, 1);
    else
      orvel::elDraw::DrawLine16(s.engine, -100, 7, 700, 431, 0xFFFFFF, 1);
  }
  s.engine.draw.backBuffer->unlock();
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int depth32 : {0, 1})
    for (int size : {32, 256, 640}) b->Args({depth32, size});
  b->ArgNames({"depth32", "size"});
}
void Depths(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1)->ArgName("depth32");
}

BENCHMARK(OursKeyed)->Apply(Sizes);
BENCHMARK(SdlKeyed)->Apply(Sizes);
BENCHMARK(OursOpaque)->Apply(Sizes);
BENCHMARK(SdlOpaque)->Apply(Sizes);
BENCHMARK(Memcpy)->Apply(Sizes);
BENCHMARK(OursFillBox)->Apply(Depths);
BENCHMARK(SdlFillRect)->Apply(Depths);
BENCHMARK(OursDrawLine)->Apply(Depths);

using bench::Recorder;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  std::printf("\nSDL2 time / our time (above 1: ours is faster)\n");
  for (const char* kind : {"Keyed", "Opaque"})
    for (int depth32 : {0, 1})
      for (int size : {32, 256, 640}) {
        const std::string args =
            "/depth32:" + std::to_string(depth32) + "/size:" + std::to_string(size);
        auto ours = recorder.times.find(std::string("Ours") + kind + args);
        auto sdl = recorder.times.find(std::string("Sdl") + kind + args);
        auto copy = recorder.times.find("Memcpy" + args);
        if (ours == recorder.times.end() || sdl == recorder.times.end()) continue;
        std::printf(
            "  %-6s %2d-bit %3dx%-3d  ours %9.0f ns  SDL2 %9.0f ns  ratio %.2f  memcpy %9.0f ns\n",
            kind, depth32 ? 32 : 16, size, Height(size), ours->second, sdl->second,
            sdl->second / ours->second, copy == recorder.times.end() ? 0.0 : copy->second);
      }
  for (int depth32 : {0, 1}) {
    const std::string args = "/depth32:" + std::to_string(depth32);
    auto ours = recorder.times.find("OursFillBox" + args);
    auto sdl = recorder.times.find("SdlFillRect" + args);
    if (ours != recorder.times.end() && sdl != recorder.times.end())
      std::printf("  FillBox %2d-bit 300x200  ours %9.0f ns  SDL2 %9.0f ns  ratio %.2f\n",
                  depth32 ? 32 : 16, ours->second, sdl->second, sdl->second / ours->second);
  }
  benchmark::Shutdown();
  return 0;
}
