// The 3-D device's fill, beside Mesa's llvmpipe rasteriser (OSMesa, one thread) drawing
// the same picture in the same run, at 640 x 480 in both depths: 1,000 textured 64 x 64
// quads blended by their alpha, and a full-screen fade.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "fixture/game_builder.h"
#include "platform/device3d.h"
#include "platform/hosts/headless_host.h"
#include "platform/surface.h"

namespace {

// A quad's corner has 640 - 64 = 576 places across and 480 - 64 = 416 down. kSide also bounds the
// texel colours: 63 * 4 = 252 still fits in a byte.
constexpr int kWidth = 640, kHeight = 480, kQuads = 1000, kSide = 64;

// Where the quads go: the same spread for both rasterisers.
struct Spot {
  float x, y;
};
// The seed is fixed, so separate calls return the same spots in the same order, and the order
// matters because overlapping quads blend. Corners are whole pixels, 0 to 575 and 0 to 415, so no
// quad is clipped at an edge.
std::vector<Spot> Spots() {
  std::vector<Spot> spots;
  uint32_t seed = 12345;
  for (int i = 0; i < kQuads; ++i) {
    // The product wraps modulo 2^32, which unsigned arithmetic defines. The draw takes the upper
    // 16 bits, as the low bits of such a generator repeat after short periods.
    seed = seed * 214013 + 2531011;
    const float x = static_cast<float>((seed >> 16) % (kWidth - kSide));
    seed = seed * 214013 + 2531011;
    const float y = static_cast<float>((seed >> 16) % (kHeight - kSide));
    spots.push_back({x, y});
  }
  return spots;
}

// Alpha alternates between 0xFF and 0x80 in 8 x 8 squares, while red grows with x and green with
// y. At (63, 0) the square is 7 + 0, odd, and red is 252, which gives 0xFFFC0040.
uint32_t TexelArgb(int x, int y) {
  const uint32_t a = ((x / 8 + y / 8) % 2) ? 0xFF : 0x80;
  return a << 24 | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x40;
}

// --- ours

struct Ours {
  // Members are built in the order of their declaration, not of this list: the display needs the
  // host, the device needs d3d and the target. Moving a field below can break that.
  explicit Ours(bool depth32)
      : display(host),
        target(display.createSurface(
            kWidth, kHeight, depth32 ? plat::PixelFormat::Xrgb8888 : plat::PixelFormat::Rgb565)),
        d3d(display, plat::Driver3D{}),
        device(d3d.createDevice(0, *target)),
        buffer(d3d.createVertexBuffer(4)) {
    // The texture needs a format with alpha, which neither target format has. At 16 bits that
    // leaves a single alpha bit per texel.
    const plat::PixelFormat f = depth32 ? plat::PixelFormat::Argb8888 : plat::PixelFormat::Argb1555;
    texture = display.createSurface(kSide, kSide, f);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        texture->setPixelAt(x, y, fixture::PixelOfArgb(f, TexelArgb(x, y)));
    plat::RenderState& s = device->state();
    s.alphaOp = plat::TextureOp::Modulate;
    s.alphaBlendEnable = true;
    // The scene is opened once here, so its cost stays out of the timed loops.
    device->beginScene();
  }
  // The corners go bottom left, top left, bottom right, top right. Triangles 0-1-2 and 1-3-2 share
  // the diagonal 1-2 and both turn clockwise on the screen. The one four-vertex buffer is refilled
  // for each quad, so each quad is a draw call of its own.
  void quad(float x0, float y0, float x1, float y1, uint32_t diffuse) {
    plat::TlVertex* v;
    buffer->lock(&v);
    v[0] = {x0, y1, 0, 0.99f, diffuse, 0xFF000000, 0, 1};
    v[1] = {x0, y0, 0, 0.99f, diffuse, 0xFF000000, 0, 0};
    v[2] = {x1, y1, 0, 0.99f, diffuse, 0xFF000000, 1, 1};
    v[3] = {x1, y0, 0, 0.99f, diffuse, 0xFF000000, 1, 0};
    buffer->unlock();
    static const uint16_t kIndices[6] = {0, 1, 2, 1, 3, 2};
    device->drawIndexedTriangles(*buffer, kIndices, 6);
  }
  void sprites(const std::vector<Spot>& spots) {
    plat::RenderState& s = device->state();
    s.srcBlend = plat::BlendFactor::SrcAlpha;
    s.destBlend = plat::BlendFactor::InvSrcAlpha;
    device->setTexture(texture.get());
    // 64 texels over 64 pixels is one texel a pixel. The diffuse alpha 0xC0 is 192 / 255, about
    // 0.75, the value given to glColor4f on the other side.
    for (const Spot& p : spots) quad(p.x, p.y, p.x + kSide, p.y + kSide, 0xC0FFFFFF);
  }
  void fade() {
    plat::RenderState& s = device->state();
    // With a zero source factor only the alpha counts: 0x80 leaves 1 - 128 / 255, about half, of
    // what the target holds.
    s.srcBlend = plat::BlendFactor::Zero;
    s.destBlend = plat::BlendFactor::InvSrcAlpha;
    device->setTexture(nullptr);
    quad(0, 0, kWidth, kHeight, 0x80000000);
  }

  plat::HeadlessHost host{plat::HeadlessConfig{}};
  plat::Display display;
  std::unique_ptr<plat::Surface> target;
  plat::Direct3D d3d;
  std::unique_ptr<plat::Device3D> device;
  std::unique_ptr<plat::VertexBuffer> buffer;
  std::unique_ptr<plat::Surface> texture;
};

// --- llvmpipe

struct Llvmpipe {
  // Four bytes a pixel is enough for both depths; RGB 565 fills only half of it. A failed context
  // leaves the pointer null, which the benchmarks test before they draw.
  explicit Llvmpipe(bool depth32) : pixels(static_cast<size_t>(kWidth) * kHeight * 4) {
    context = OSMesaCreateContextExt(depth32 ? OSMESA_BGRA : OSMESA_RGB_565, 0, 0, 0, nullptr);
    if (!context) return;
    OSMesaMakeCurrent(context, pixels.data(), depth32 ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5,
                      kWidth, kHeight);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is kHeight and top is 0, so y runs downwards and one unit is one pixel, and the same
    // spots serve both rasterisers.
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<uint32_t> rgba;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const uint32_t c = TexelArgb(x, y);
        // Swaps red and blue so that the bytes lie in memory as R, G, B, A on a little-endian
        // machine: 0xFFFC0040 becomes 0xFF4000FC.
        rgba.push_back((c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16 | (c & 0xFF000000));
      }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, depth32 ? GL_RGBA8 : GL_RGB5_A1, kSide, kSide, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
  }
  ~Llvmpipe() {
    if (context) OSMesaDestroyContext(context);
  }
  // All quads go out in one draw call, and filling the arrays is part of the timed work. GL reads
  // client arrays at glDrawArrays, so both vectors must live until then.
  void sprites(const std::vector<Spot>& spots) {
    std::vector<float> xy, uv;
    for (const Spot& p : spots) {
      const float q[8] = {p.x, p.y, p.x + kSide, p.y, p.x + kSide, p.y + kSide, p.x, p.y + kSide};
      const float t[8] = {0, 0, 1, 0, 1, 1, 0, 1};
      xy.insert(xy.end(), q, q + 8);
      uv.insert(uv.end(), t, t + 8);
    }
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 0.75f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy.data());
    glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(spots.size() * 4));
    // Waits until the pixels are drawn; otherwise the loop could time little more than queueing
    // the commands.
    glFinish();
  }
  void fade() {
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.5f);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(kWidth, 0);
    glVertex2f(kWidth, kHeight);
    glVertex2f(0, kHeight);
    glEnd();
    glFinish();
  }

  std::vector<uint8_t> pixels;
  OSMesaContext context = nullptr;
  GLuint texture = 0;
};

// Call it after the timed loop, when iterations() holds the final count. A sprite picture counts
// 1,000 * 64 * 64 = 4,096,000 pixels, overlaps included, a fade 307,200.
void SetPixels(benchmark::State& state, double perIteration) {
  state.counters["pixels/s"] = benchmark::Counter(
      perIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void OursSprites(benchmark::State& state) {
  Ours ours(state.range(0) != 0);
  const auto spots = Spots();
  for (auto _ : state) ours.sprites(spots);
  SetPixels(state, double{kQuads} * kSide * kSide);
}
void LlvmpipeSprites(benchmark::State& state) {
  Llvmpipe mesa(state.range(0) != 0);
  if (!mesa.context) return state.SkipWithError("no OSMesa context");
  const auto spots = Spots();
  for (auto _ : state) mesa.sprites(spots);
  SetPixels(state, double{kQuads} * kSide * kSide);
}
void OursFade(benchmark::State& state) {
  Ours ours(state.range(0) != 0);
  for (auto _ : state) ours.fade();
  SetPixels(state, double{kWidth} * kHeight);
}
void LlvmpipeFade(benchmark::State& state) {
  Llvmpipe mesa(state.range(0) != 0);
  if (!mesa.context) return state.SkipWithError("no OSMesa context");
  for (auto _ : state) mesa.fade();
  SetPixels(state, double{kWidth} * kHeight);
}

// The argument name becomes part of the benchmark's name, as in OursSprites/depth32:0, which main
// rebuilds to look up the times.
BENCHMARK(OursSprites)->ArgName("depth32")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LlvmpipeSprites)->ArgName("depth32")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OursFade)->ArgName("depth32")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(LlvmpipeFade)->ArgName("depth32")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// The thread count has to be set before the first benchmark creates a context, and the last
// argument of setenv replaces a value already in the environment.
int main(int argc, char** argv) {
  // llvmpipe on one core, as ours runs.
  setenv("LP_NUM_THREADS", "1", 1);
  bench::SummaryReporter r;
  bench::RunBenchmarks(&argc, argv, r);
  std::printf("\nour time / llvmpipe time per picture (the goal: 2 or below)\n");
  for (const char* what : {"Sprites", "Fade"})
    for (int depth32 : {0, 1}) {
      const std::string args = "/depth32:" + std::to_string(depth32);
      const double ours = r.realSeconds(std::string("Ours") + what + args) * 1e3;
      const double mesa = r.realSeconds(std::string("Llvmpipe") + what + args) * 1e3;
      // A pair is printed only when both times are above zero, which also keeps zero out of the
      // ratio.
      if (ours <= 0 || mesa <= 0) continue;
      std::printf("  %-7s %2d-bit  ours %10.3f ms  llvmpipe %10.3f ms  ratio %.2f\n", what,
                  depth32 ? 32 : 16, ours, mesa, bench::Ratio(mesa, ours));
    }
  benchmark::Shutdown();
  return 0;
}
