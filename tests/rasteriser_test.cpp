// The software 3-D device at both screen depths: coverage by the top-left rule, culling,
// point and bilinear sampling, perspective, every blend pair of the flats, the depth
// test and the viewport.
#include "platform/rasteriser.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixture/game_builder.h"
#include "platform/device3d.h"
#include "platform/hosts/headless_host.h"
#include "platform/surface.h"

namespace {

using plat::BlendFactor;
using plat::PixelFormat;
using plat::TlVertex;

// A 64 x 64 target of one depth (the parameter: 32-bit) with a device, cleared black.
class Rasteriser : public ::testing::TestWithParam<bool> {
 protected:
  Rasteriser()
      : display(host),
        target(display.createSurface(64, 64,
                                     GetParam() ? PixelFormat::Xrgb8888 : PixelFormat::Rgb565)),
        d3d(display, plat::Driver3D{}),
        device(d3d.createDevice(0, *target)),
        buffer(d3d.createVertexBuffer(4)) {
    device->beginScene();
    // Texture alpha times diffuse alpha, as the flats draw.
    device->state().alphaOp = plat::TextureOp::Modulate;
  }

  // A quad (x0, y0)-(x1, y1) of two triangles as the flats build them: vertices 0
  // bottom-left, 1 top-left, 2 bottom-right, 3 top-right; u and v over 0..1.
  void quad(float x0, float y0, float x1, float y1, uint32_t diffuse, float rhwTop = 1,
            float rhwBottom = 1) {
    TlVertex* v;
    ASSERT_EQ(buffer->lock(&v), plat::SurfaceResult::Ok);
    v[0] = {x0, y1, 0, rhwBottom, diffuse, 0xFF000000, 0, 1};
    v[1] = {x0, y0, 0, rhwTop, diffuse, 0xFF000000, 0, 0};
    v[2] = {x1, y1, 0, rhwBottom, diffuse, 0xFF000000, 1, 1};
    v[3] = {x1, y0, 0, rhwTop, diffuse, 0xFF000000, 1, 0};
    buffer->unlock();
    ASSERT_EQ(draw(), plat::SurfaceResult::Ok);
  }
  // The buffer's vertices changed by edit, then drawn as the flats' two triangles.
  template <class F>
  void redraw(F edit) {
    TlVertex* v;
    ASSERT_EQ(buffer->lock(&v), plat::SurfaceResult::Ok);
    edit(v);
    buffer->unlock();
    draw();
  }
  plat::SurfaceResult draw() {
    static const uint16_t kIndices[6] = {0, 1, 2, 1, 3, 2};
    return device->drawIndexedTriangles(*buffer, kIndices, 6);
  }
  void fill(uint32_t colour) {
    target->fill(nullptr, plat::PixelFromColor(target->format(), colour));
  }
  uint32_t at(int x, int y) const {
    return plat::ColorFromPixel(target->format(), target->pixelAt(x, y));
  }
  uint32_t red(int x, int y) const { return at(x, y) & 0xFF; }
  // A texture of the format with the pixels (0xAARRGGBB), row by row.
  std::unique_ptr<plat::Surface> texture(PixelFormat f, int w, int h, std::vector<uint32_t> argb) {
    auto t = display.createSurface(w, h, f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        t->setPixelAt(x, y, fixture::PixelOfArgb(f, argb[static_cast<size_t>(y * w + x)]));
    return t;
  }

  plat::HeadlessHost host{plat::HeadlessConfig{}};
  plat::Display display;
  std::unique_ptr<plat::Surface> target;
  plat::Direct3D d3d;
  std::unique_ptr<plat::Device3D> device;
  std::unique_ptr<plat::VertexBuffer> buffer;
};

TEST_P(Rasteriser, CoversPixelCentresOnceByTheTopLeftRule) {
  // Added at half strength, a pixel drawn twice would show 254, one drawn once 127.
  plat::RenderState& s = device->state();
  s.alphaBlendEnable = true;
  s.srcBlend = BlendFactor::SrcAlpha;
  s.destBlend = BlendFactor::One;
  quad(10, 20, 42, 52, 0x7FFFFFFF);
  int covered = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 10 && x < 42 && y >= 20 && y < 52;
      EXPECT_EQ(red(x, y), inside ? (GetParam() ? 127u : 123u) : 0u) << x << "," << y;
      covered += red(x, y) != 0;
    }
  EXPECT_EQ(covered, 32 * 32);
  // Edges between pixel centres: the centres inside count, whichever side they are on.
  fill(0);
  s.alphaBlendEnable = false;
  quad(4.5f, 4.5f, 6.5f, 6.5f, 0xFFFFFFFF);
  EXPECT_EQ(red(4, 4), 0u);
  EXPECT_EQ(red(5, 5), 255u);
  EXPECT_EQ(red(6, 6), 255u);
  EXPECT_EQ(red(7, 7), 0u);
}

TEST_P(Rasteriser, CullsCounterClockwiseTrianglesUnlessTold) {
  // Left and right swapped: both triangles turn counter-clockwise on the screen.
  quad(42, 20, 10, 52, 0xFFFFFFFF);
  EXPECT_EQ(red(20, 30), 0u);
  device->state().cull = plat::CullMode::None;
  quad(42, 20, 10, 52, 0xFFFFFFFF);
  EXPECT_EQ(red(20, 30), 255u);
  device->state().cull = plat::CullMode::Clockwise;
  fill(0);
  quad(10, 20, 42, 52, 0xFFFFFFFF);
  EXPECT_EQ(red(20, 30), 0u);
}

TEST_P(Rasteriser, SamplesPointAndBilinearWithWrap) {
  // A 2 x 1 texture, black and white, stretched over 8 pixels: point sampling shows two
  // halves, bilinear a ramp between the texel centres and the wrap at the ends.
  auto t = texture(PixelFormat::Argb8888, 2, 1, {0xFF000000, 0xFFFFFFFF});
  device->setTexture(t.get());
  quad(0, 0, 8, 1, 0xFFFFFFFF);
  EXPECT_EQ(red(0, 0), 0u);
  EXPECT_EQ(red(3, 0), 0u);
  EXPECT_EQ(red(4, 0), 255u);
  EXPECT_EQ(red(7, 0), 255u);
  device->state().magFilter = plat::TextureFilter::Linear;
  quad(0, 0, 8, 1, 0xFFFFFFFF);
  // Pixel x samples u = x / 8, texel coordinate x / 4 - 0.5 between the centres.
  EXPECT_EQ(red(2, 0), 0u);    // on the black centre
  EXPECT_EQ(red(6, 0), 255u);  // on the white centre
  EXPECT_NEAR(red(4, 0), 128, GetParam() ? 1 : 4);
  EXPECT_NEAR(red(0, 0), 128, GetParam() ? 1 : 4);  // halfway to the wrapped white texel
}

TEST_P(Rasteriser, InterpolatesTextureCoordinatesInPerspective) {
  // u from 0 at the left to 1 at the right of a 64-texel ramp, rhw 4 on the left and
  // 1 on the right: at the middle of the screen u = (0.5 * 4 * 0 + 0.5 * 1 * 1) /
  // (0.5 * 4 + 0.5 * 1) = 0.2, not 0.5.
  std::vector<uint32_t> ramp;
  for (int x = 0; x < 64; ++x) ramp.push_back(0xFF000000u | static_cast<uint32_t>(x * 4) << 16);
  auto t = texture(PixelFormat::Argb8888, 64, 1, ramp);
  device->setTexture(t.get());
  redraw([](TlVertex* v) {
    v[0] = {0, 1, 0, 4, 0xFFFFFFFF, 0, 0, 0};
    v[1] = {0, 0, 0, 4, 0xFFFFFFFF, 0, 0, 0};
    v[2] = {64, 1, 0, 1, 0xFFFFFFFF, 0, 1, 0};
    v[3] = {64, 0, 0, 1, 0xFFFFFFFF, 0, 1, 0};
  });
  EXPECT_NEAR(static_cast<int>(red(32, 0)), 4 * 12, GetParam() ? 4 : 8);  // texel 12.8
  device->state().perspectiveCorrection = false;
  draw();
  EXPECT_NEAR(static_cast<int>(red(32, 0)), 4 * 32, GetParam() ? 4 : 8);
}

// Source white at alpha 127 over a destination of 200 (red channel).
struct BlendCase {
  const char* name;
  bool enabled;
  BlendFactor src, dest;
  uint32_t source;  // 0xAARRGGBB
  uint32_t destination, want;
};

TEST_P(Rasteriser, BlendsByTheFactorPairsOfTheFlats) {
  const BlendCase cases[] = {
      {"off", false, BlendFactor::One, BlendFactor::Zero, 0x7F646464, 200, 100},
      {"alpha", true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0x7FFFFFFF, 200, 227},
      {"add", true, BlendFactor::SrcAlpha, BlendFactor::One, 0x7FFFFFFF, 200, 255},
      {"add to black", true, BlendFactor::SrcAlpha, BlendFactor::One, 0x7FFFFFFF, 0, 127},
      {"shadow", true, BlendFactor::Zero, BlendFactor::InvSrcAlpha, 0x7F000000, 200, 100},
      {"invert", true, BlendFactor::InvDestColor, BlendFactor::Zero, 0x00FFFFFF, 200, 55},
      {"multiply", true, BlendFactor::DestColor, BlendFactor::SrcAlpha, 0x7F808080, 200, 200},
      {"multiply dark", true, BlendFactor::DestColor, BlendFactor::SrcAlpha, 0x20404040, 100, 38},
  };
  for (const BlendCase& c : cases) {
    fill(c.destination * 0x010101);
    plat::RenderState& s = device->state();
    s.alphaBlendEnable = c.enabled;
    s.srcBlend = c.src;
    s.destBlend = c.dest;
    quad(0, 0, 4, 4, c.source);
    // 16-bit targets keep the top five bits of red.
    const uint32_t want = GetParam() ? c.want : plat::WidenChannel(c.want >> 3 << 11, 0xF800);
    EXPECT_NEAR(static_cast<int>(red(1, 1)), static_cast<int>(want), GetParam() ? 1 : 8) << c.name;
  }
}

TEST_P(Rasteriser, ReadsTheAlphaOfEachTextureFormat) {
  // The texture's alpha alone, added over black: what each format keeps of alpha 0x9F.
  const struct {
    PixelFormat format;
    uint32_t want;
  } formats[] = {{PixelFormat::Argb1555, 255},
                 {PixelFormat::Argb4444, 0x99},
                 {PixelFormat::Argb8888, 0x9F},
                 {PixelFormat::Rgb565, 255}};
  plat::RenderState& s = device->state();
  s.alphaBlendEnable = true;
  s.srcBlend = BlendFactor::SrcAlpha;
  s.destBlend = BlendFactor::Zero;
  s.alphaOp = plat::TextureOp::SelectArg1;
  for (const auto& f : formats) {
    auto t = texture(f.format, 1, 1, {0x9FFFFFFF});
    device->setTexture(t.get());
    fill(0);
    quad(0, 0, 4, 4, 0xFFFFFFFF);
    const uint32_t want = GetParam() ? f.want : plat::WidenChannel(f.want >> 3 << 11, 0xF800);
    EXPECT_NEAR(static_cast<int>(red(1, 1)), static_cast<int>(want), 1)
        << static_cast<int>(f.format);
  }
}

TEST_P(Rasteriser, TestsDepthLessOrEqualAndClipsToTheViewport) {
  auto depth = display.createSurface(64, 64, PixelFormat::Rgb565);
  ASSERT_TRUE(d3d.attachDepthBuffer(*target, *depth));
  device = d3d.createDevice(0, *target);
  device->beginScene();
  device->state().zEnable = true;
  device->clear({}, true, true, 0xFF000000, 1.0f);
  // Depth 0 passes everywhere (every flat lies at 0), again and again.
  quad(0, 0, 8, 8, 0xFF404040);
  quad(0, 0, 8, 8, 0xFF808080);
  const uint32_t grey = GetParam() ? 0x80 : 0x84;  // 0x80 in five bits, widened
  EXPECT_EQ(red(4, 4), grey);
  // White at depth 0.5, behind what is there: hidden.
  redraw([](TlVertex* v) {
    for (int i = 0; i < 4; ++i) {
      v[i].z = 0.5f;
      v[i].diffuse = 0xFFFFFFFF;
    }
  });
  EXPECT_EQ(red(4, 4), grey);
  // The viewport clips; one outside the target is refused and the old one stays.
  fill(0);
  device->state().zEnable = false;
  ASSERT_EQ(device->setViewport({2, 2, 3, 3, 0, 1}), plat::SurfaceResult::Ok);
  EXPECT_EQ(device->setViewport({-1, 0, 10, 10, 0, 1}), plat::SurfaceResult::Refused);
  quad(0, 0, 8, 8, 0xFFFFFFFF);
  EXPECT_EQ(red(1, 1), 0u);
  EXPECT_EQ(red(2, 2), 255u);
  EXPECT_EQ(red(4, 4), 255u);
  EXPECT_EQ(red(5, 5), 0u);
}

TEST_P(Rasteriser, RefusesDrawsOutsideAScene) {
  device->endScene();
  EXPECT_EQ(draw(), plat::SurfaceResult::Refused);
}

INSTANTIATE_TEST_SUITE_P(Depths, Rasteriser, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Depth32" : "Depth16";
                         });

}  // namespace
