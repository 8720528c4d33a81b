// The SDL host's present of a 640 x 480 back buffer at both depths, in a window and in
// full screen (scaled to the desktop), on SDL's dummy video driver (a 1024 x 768
// desktop, SDL's software renderer, whose scaling counts): the CPU time of a present,
// and the frames a second of the paced frame (the 14 ms wait, the vertical blank, the
// present) with its CPU time. Beside it a plain SDL2 program presents the same pixels the
// usual way, a texture of the screen's format that SDL converts and scales.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/summary.h"
#include "platform/hosts/sdl_host.h"
#include "platform/surface.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// A back buffer of the depth with a picture on it.
std::unique_ptr<plat::Surface> BackBuffer(bool depth32) {
  auto s = std::make_unique<plat::Surface>(
      kWidth, kHeight, depth32 ? plat::PixelFormat::Xrgb8888 : plat::PixelFormat::Rgb565, 0,
      std::make_shared<const uint64_t>(0), nullptr);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      s->setPixelAt(x, y,
                    depth32 ? static_cast<uint32_t>(x * 977 + y * 131) & 0xFFFFFF
                            : static_cast<uint32_t>(x * 37 + y * 11) & 0xFFFF);
  return s;
}

// The window of a mode, as the engine asks for it.
plat::WindowSpec Layout(bool full) {
  plat::WindowSpec l;
  l.kind = full ? plat::WindowKind::FullScreen : plat::WindowKind::Window;
  l.width = l.clientWidth = full ? 1024 : kWidth;
  l.height = l.clientHeight = full ? 768 : kHeight;
  return l;
}

// Ours: the host as the engine drives it.
struct Ours {
  Ours(bool full, bool depth32) : back(BackBuffer(depth32)) {
    if (!host.createWindow(Layout(full))) std::abort();
    if (full) host.displayModeChanged(kWidth, kHeight, depth32 ? 32 : 16);
  }
  void present() { host.present(*back, back->bounds(), back->bounds()); }
  bool waitVerticalBlank() { return host.waitVerticalBlank(); }
  uint32_t timeMs() { return host.timeMs(); }
  void sleepMs(uint32_t ms) { host.sleepMs(ms); }

  plat::SdlHost host;
  std::unique_ptr<plat::Surface> back;
};

// The anchor: a texture of the screen's format, updated, scaled and presented by SDL.
struct PlainSdl {
  PlainSdl(bool full, bool depth32) : back(BackBuffer(depth32)) {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    window = SDL_CreateWindow("anchor", 0, 0, full ? 1024 : kWidth, full ? 768 : kHeight,
                              full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    texture = SDL_CreateTexture(renderer, depth32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565,
                                SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (!texture) std::abort();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const double scale =
        std::min(static_cast<double>(w) / kWidth, static_cast<double>(h) / kHeight);
    to = {static_cast<int>((w - kWidth * scale) / 2), static_cast<int>((h - kHeight * scale) / 2),
          static_cast<int>(std::lround(kWidth * scale)),
          static_cast<int>(std::lround(kHeight * scale))};
  }
  ~PlainSdl() {
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  void present() {
    SDL_UpdateTexture(texture, nullptr, back->row(0), back->pitch());
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    SDL_RenderPresent(renderer);
  }
  // Its frames are paced as the host paced them before: a millisecond sleep short of the
  // next 1/60 s, then a spin on the performance counter.
  bool waitVerticalBlank() {
    const uint64_t freq = SDL_GetPerformanceFrequency(), now = SDL_GetPerformanceCounter();
    if (origin == 0) origin = now;
    const uint64_t period = freq / 60;
    const uint64_t next = origin + ((now - origin) / period + 1) * period;
    const uint64_t waitMs = (next - now) * 1000 / freq;
    if (waitMs > 1) SDL_Delay(static_cast<uint32_t>(waitMs - 1));
    while (SDL_GetPerformanceCounter() < next) {
    }
    return true;
  }
  uint32_t timeMs() { return SDL_GetTicks(); }
  void sleepMs(uint32_t ms) { SDL_Delay(ms); }

  std::unique_ptr<plat::Surface> back;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Rect to{};
  uint64_t origin = 0;
};

template <class Presenter>
void Present(benchmark::State& state, bool full, bool depth32) {
  Presenter p(full, depth32);
  p.present();
  for (auto _ : state) p.present();
}

// The engine's paced frame with vertical sync: 14 ms after the previous frame, the wait
// for the blank, the present.
template <class Presenter>
void PacedFrames(benchmark::State& state, bool full, bool depth32) {
  Presenter p(full, depth32);
  uint32_t frameStart = p.timeMs();
  for (auto _ : state) {
    const int64_t rest = 14 - static_cast<int64_t>(p.timeMs() - frameStart);
    p.sleepMs(rest > 0 ? static_cast<uint32_t>(rest) : 0);
    p.waitVerticalBlank();
    p.present();
    frameStart = p.timeMs();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

std::string Name(const char* what, const char* who, bool full, int depth) {
  return std::string(what) + "/" + who + "/" + (full ? "full" : "window") + "/" +
         std::to_string(depth) + "bit";
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  for (bool full : {false, true})
    for (int depth : {16, 32}) {
      const bool d32 = depth == 32;
      benchmark::RegisterBenchmark(Name("Present", "Ours", full, depth).c_str(), Present<Ours>,
                                   full, d32)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("Present", "Sdl", full, depth).c_str(), Present<PlainSdl>,
                                   full, d32)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("Frames", "Ours", full, depth).c_str(), PacedFrames<Ours>,
                                   full, d32)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(120);
      benchmark::RegisterBenchmark(Name("Frames", "Sdl", full, depth).c_str(),
                                   PacedFrames<PlainSdl>, full, d32)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(120);
    }
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf(
      "\nPresent: CPU ms a present (ratio = SDL2's / ours; above 1: ours is faster); paced "
      "frames: frames a second and CPU ms a frame\n");
  for (bool full : {false, true})
    for (int depth : {16, 32}) {
      const bench::SummaryReporter::Figures* ours =
          reporter.find(Name("Present", "Ours", full, depth));
      const bench::SummaryReporter::Figures* sdl =
          reporter.find(Name("Present", "Sdl", full, depth));
      const bench::SummaryReporter::Figures* oursFrames =
          reporter.find(Name("Frames", "Ours", full, depth));
      const bench::SummaryReporter::Figures* sdlFrames =
          reporter.find(Name("Frames", "Sdl", full, depth));
      if (!ours || !sdl) continue;
      std::printf("  %-6s %2d-bit  present ours %6.3f  SDL2 %6.3f  ratio %5.2f",
                  full ? "full" : "window", depth, ours->cpuSeconds * 1e3, sdl->cpuSeconds * 1e3,
                  bench::Ratio(ours->cpuSeconds, sdl->cpuSeconds));
      if (oursFrames && sdlFrames)
        std::printf("  |  frames/s ours %5.1f (CPU %6.3f)  SDL2 %5.1f (CPU %6.3f)",
                    oursFrames->counters.at("frames/s"), oursFrames->cpuSeconds * 1e3,
                    sdlFrames->counters.at("frames/s"), sdlFrames->cpuSeconds * 1e3);
      std::printf("\n");
    }
  return 0;
}
