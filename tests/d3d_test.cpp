// The 3-D layer in-process on a headless screen: the device's start-up and what the
// driver offers (failures, device choice, texture formats and size rules), the device
// state operations, the flat table, textures with alpha and their masks and keys, the
// event flats, and the 3-D draw types, the fade and the map draw on the back buffer, also
// as the layers call them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dispatch_tables.h"
#include "d3d/d3d_device.h"
#include "d3d/event_flats.h"
#include "d3d/flat_draw_types.h"
#include "d3d/flat_drawing.h"
#include "d3d/flats.h"
#include "d3d/quad_geometry.h"
#include "d3d/texture_alpha.h"
#include "data/scene_file.h"
#include "draw/draw_types.h"
#include "draw/surfaces.h"
#include "draw/textures.h"
#include "events/event_table.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "tests/support/draw_engine.h"
#include "tests/support/in_folder.h"

namespace {

namespace fld = orvel::fld;
namespace Flat = orvel::el4D::Flat;
using orvel::Event;
using plat::PixelFormat;

// A screen of one depth (the parameter: 32-bit) with its 3-D device started and 3-D on.
class ThreeD : public ::testing::TestWithParam<bool> {
 protected:
  explicit ThreeD(int displayBits = 0, const std::string& baseDir = "/nonexistent/")
      : e(GetParam(), 320, 240, baseDir) {
    engine().draw.displayBitDepth = displayBits ? displayBits : (GetParam() ? 32 : 16);
  }
  void SetUp() override {
    ASSERT_TRUE(e.ok);
    ASSERT_EQ(orvel::el4D::Init(engine()), 1);
    engine().d3d.use3D = 1;
    orvel::AllocateEventTable(engine().events, 8);
    ASSERT_TRUE(orvel::el4D::BeginScene(engine()));
    // Point filtering, as the event pass draws loose sprites.
    orvel::el4D::SetTextureFilter(engine(), 1, 1);
  }
  orvel::Engine& engine() { return e.engine; }
  orvel::D3DState& d3d() { return e.engine.d3d; }
  uint32_t at(int x, int y) {
    return plat::ColorFromPixel(e.back().format(), e.back().pixelAt(x, y));
  }
  // The exact colour the back buffer holds for an 8-bit colour.
  uint32_t screen(uint32_t colour) {
    const PixelFormat f = e.back().format();
    return plat::ColorFromPixel(f, plat::PixelFromColor(f, colour));
  }

  // A texture of w x h pixels 0xAARRGGBB in the format chosen for alpha.
  int texture(int w, int h, const std::function<uint32_t(int, int)>& argb) {
    d3d().loadAsAlphaTexture = 1;
    const int index = orvel::elDraw::CreateObject(engine(), w, h, orvel::TextureSurface);
    engine().draw.surfaceImageWidths[static_cast<size_t>(index)] = w;
    engine().draw.surfaceImageHeights[static_cast<size_t>(index)] = h;
    plat::Surface& s = e.surface(index);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.setPixelAt(x, y, fixture::PixelOfArgb(s.format(), argb(x, y)));
    return index;
  }
  // Sprite event i of a 3-D draw type at (x, y) showing all of a w x h texture through
  // its own flat, at 100 % and full opacity.
  Event& sprite(int i, int32_t type, int tex, float x, float y, int w, int h) {
    Event& ev = engine().events.eventTable[static_cast<size_t>(i)];
    ev = fixture::MakeSprite(type, 0, 0, 0, w, h);
    for (auto [field, value] : {std::pair{fld::dXdwpos, x}, {fld::dYdwpos, y}, {fld::dZoom, 100.f}})
      ev.set(field, value);
    ev.set(fld::dDrawX2, w);
    ev.set(fld::dDrawY2, h);
    ev.set(fld::dBlend, 100);
    engine().events.eventFlats[static_cast<size_t>(i)] = Flat::Load(engine(), tex);
    return ev;
  }
  // Map layer event i of map type 4 through its own flat, over a 2 x 1 map of 16-pixel
  // tiles 1 and 2 from a tileset of four tiles in a row.
  Event& mapLayer(int i) {
    orvel::MapRecord map;
    map.width = 2;
    map.height = 1;
    map.cells = {1, 2};
    map.tileSize = 16;
    map.tilesPerRow = 4;
    engine().scene.maps = {map};
    const int tex = texture(64, 16, [](int x, int) {
      return 0xFF000000u | static_cast<uint32_t>(x / 16 * 60 + 30) << 16;
    });
    Event& layer = sprite(i, 4, tex, 0, 0, 16, 16);
    layer.set(fld::kind, orvel::MapLayerEvent);
    return layer;
  }
  void clear() { e.back().fill(nullptr, 0); }
  // The box of the pixels that are not black.
  plat::Rect drawn() {
    plat::Rect r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < e.back().height(); ++y)
      for (int x = 0; x < e.back().width(); ++x)
        if (at(x, y) != 0) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }

  support::DrawEngine e;
};

// --- start-up and the driver's offer

struct StartCase {
  const char* name;
  std::function<void(plat::Driver3D&)> change;
  const char* message;  // none: ""
};

TEST_P(ThreeD, AFailedStartLeavesNoDeviceAndSaysWhy) {
  const StartCase cases[] = {
      {"no 3-D interface", [](plat::Driver3D& d) { d.available = false; },
       "Direct3D IMが取得できません"},
      {"no device", [](plat::Driver3D& d) { d.devices.clear(); }, "Direct3D IMが見つかりません"},
      {"only stencil depth",
       [](plat::Driver3D& d) {
         d.depthFormats = {{16, true}};
       },
       "Z Bufferが無効です"},
      {"no depth buffer", [](plat::Driver3D& d) { d.depthBufferCreatable = false; },
       "Z Bufferが生成できません"},
      {"not attached", [](plat::Driver3D& d) { d.depthBufferAttachable = false; }, ""},
      {"no device made", [](plat::Driver3D& d) { d.deviceCreatable = false; },
       "Direct3D IMが使用できません"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    orvel::el4D::Shutdown(engine());
    e.host.messages.clear();
    d3d().driver = plat::Driver3D{};
    c.change(d3d().driver);
    EXPECT_EQ(orvel::el4D::Init(engine()), 0);
    EXPECT_FALSE(d3d().d3dDevice);
    EXPECT_FALSE(orvel::el4D::BeginScene(engine()));
    if (*c.message)
      EXPECT_EQ(e.host.messages, std::vector<std::string>{c.message});
    else
      EXPECT_TRUE(e.host.messages.empty());
  }
}

TEST_P(ThreeD, HardwareDevicesComeFirstAndTheirRulesShapeTextures) {
  plat::DeviceDescription software{"soft"}, hardware{"hard"};
  hardware.hardwareRasterisation = hardware.hardwareTransformAndLighting = true;
  hardware.texturePowerOfTwo = hardware.textureSquare = true;
  hardware.destBlendCaps &= ~plat::BlendCap(plat::BlendFactor::One);
  orvel::el4D::Shutdown(engine());
  d3d().driver.devices = {software, hardware};
  ASSERT_EQ(orvel::el4D::Init(engine()), 1);
  EXPECT_EQ(d3d().chosenDevice, 1u);
  EXPECT_EQ(d3d().deviceFlags, 7);
  EXPECT_EQ(d3d().textureCaps, 3);
  EXPECT_EQ(d3d().canBlendAdd, 0);
  EXPECT_EQ(d3d().canBlendAlpha, 1);
  // A 100 x 60 image becomes a 128 x 128 texture holding all of it; its own size stays.
  fixture::GameFolder folder;
  support::InFolder in(folder.path());
  folder.write("t.png",
               fixture::PngBytes({100, 60, std::vector<uint32_t>(6000, 0xFF0000FF)}, 2, 8));
  int32_t own = -1;
  const int t = orvel::el4D::LoadTexture(engine(), "t.png", 1, &own);
  ASSERT_GE(t, orvel::kFirstObjectSurface);
  EXPECT_EQ(engine().draw.surfaces[static_cast<size_t>(t)].surfaceWidth, 128);
  EXPECT_EQ(engine().draw.surfaces[static_cast<size_t>(t)].surfaceHeight, 128);
  EXPECT_EQ(engine().draw.surfaceImageWidths[static_cast<size_t>(t)], 100);
  EXPECT_EQ(engine().draw.surfaceImageHeights[static_cast<size_t>(t)], 60);
  // Add without a ONE factor: the factors are set, blending stays off.
  orvel::el4D::SetBlendMode(engine(), orvel::BlendModeAdd);
  EXPECT_FALSE(d3d().d3dDevice->state().alphaBlendEnable);
  EXPECT_EQ(d3d().d3dDevice->state().destBlend, plat::BlendFactor::One);
  // Only software devices: the second pass takes one.
  orvel::el4D::Shutdown(engine());
  d3d().driver.devices = {software};
  ASSERT_EQ(orvel::el4D::Init(engine()), 1);
  EXPECT_EQ(d3d().deviceFlags, 1);
  EXPECT_EQ(d3d().devicePreference, 1);
}

TEST_P(ThreeD, TheTextureFormatForAlphaFollowsTheScreensBitCount) {
  auto f = plat::DescribeFormat;
  plat::TextureFormatDescription palette = f(PixelFormat::Argb1555), luminance = palette;
  palette.palette8 = true;
  luminance.luminance = true;
  const struct {
    const char* name;
    int displayBits;
    std::vector<plat::TextureFormatDescription> formats;
    int32_t want;
  } cases[] = {
      {"1-bit alpha over 4-bit",
       16,
       {f(PixelFormat::Argb4444), f(PixelFormat::Argb1555), f(PixelFormat::Rgb565)},
       1},
      {"4-bit alpha when alone", 16, {f(PixelFormat::Argb4444), f(PixelFormat::Rgb565)}, 0},
      {"no alpha format", 16, {f(PixelFormat::Rgb565), f(PixelFormat::Xrgb8888)}, -1},
      {"32 bits on a 32-bit screen", 32, {f(PixelFormat::Argb1555), f(PixelFormat::Argb8888)}, 1},
      {"any when no bit count fits", 32, {palette, luminance, f(PixelFormat::Argb4444)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    orvel::el4D::Shutdown(engine());
    d3d().driver.textureFormats = c.formats;
    engine().draw.displayBitDepth = c.displayBits;
    ASSERT_EQ(orvel::el4D::Init(engine()), 1);
    EXPECT_EQ(d3d().textureFormatIndex, c.want);
  }
  // Without an alpha format the alpha operations change nothing.
  ASSERT_EQ(d3d().textureFormatCount, 1);
}

TEST_P(ThreeD, DeviceStateOperations) {
  orvel::el4D::SetProjection(engine(), 1, 1000, 0.75f, 1.0471976f);
  EXPECT_NEAR(d3d().projectionMatrix[1][1], 1.7320508f, 1e-6);
  EXPECT_NEAR(d3d().projectionMatrix[0][0], 1.2990381f, 1e-6);
  EXPECT_NEAR(d3d().projectionMatrix[2][2], 1.001001f, 1e-6);
  EXPECT_EQ(d3d().projectionMatrix[2][3], 1.0f);
  EXPECT_NEAR(d3d().projectionMatrix[3][2], -1.001001f, 1e-6);
  plat::RenderState& s = d3d().d3dDevice->state();
  orvel::el4D::SetTextureFilter(engine(), 1, -1);
  EXPECT_EQ(s.minFilter, plat::TextureFilter::Point);
  EXPECT_EQ(s.magFilter, plat::TextureFilter::Point);
  orvel::el4D::SetTextureFilter(engine(), 2, 7);
  EXPECT_EQ(s.minFilter, plat::TextureFilter::Linear);
  EXPECT_EQ(s.magFilter, plat::TextureFilter::Point);
  orvel::el4D::SetClearColor(engine(), 1, 0.5f, 0);
  EXPECT_EQ(d3d().clearColor, 0xFFFF7F00u);
  orvel::el4D::Clear(engine());
  EXPECT_EQ(at(5, 5), screen(0x007FFF));
}

// --- flats

TEST_P(ThreeD, FlatsAreTakenFromOneAndTheTableHolds4095) {
  EXPECT_EQ(Flat::Create(engine()), 1);
  for (int i = 2; i < orvel::kFlatCount; ++i) ASSERT_EQ(Flat::Create(engine()), i);
  EXPECT_TRUE(e.host.messages.empty());
  EXPECT_EQ(Flat::Create(engine()), 0);
  EXPECT_EQ(e.host.messages, std::vector<std::string>{"オブジェクト数が多過ぎます"});
  // A reset record is taken again first.
  Flat::Reset(engine(), 77);
  EXPECT_EQ(Flat::Load(engine(), 0), 77);
}

TEST_P(ThreeD, FlatVerticesFromColoursCornersAndSourceRectangles) {
  const int32_t flat = Flat::Load(engine(), texture(64, 64, [](int, int) { return 0xFFFFFFFF; }));
  const orvel::FlatRecord& f = d3d().flats[static_cast<size_t>(flat)];
  auto vertices = [&] { return f.vertexBuffer->data(); };
  Flat::SetAlpha(engine(), flat, 0.5f);
  EXPECT_EQ(vertices()[0].diffuse, 0x7FFFFFFFu);
  // Colours beyond 0..1 are held within a byte.
  Flat::SetColor(engine(), flat, 2, -1, 0.5f);
  EXPECT_EQ(vertices()[3].diffuse, 0x7FFF007Fu);
  Flat::SetRotatedRect(engine(), 10, 20, 0, flat, 0, 0, 32, 32, 64, 32, 0);
  const float corners[4][2] = {{10, 52}, {10, 20}, {74, 52}, {74, 20}};  // vertices 0..3
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(vertices()[v].x, corners[v][0]) << v;
    EXPECT_FLOAT_EQ(vertices()[v].y, corners[v][1]) << v;
  }
  EXPECT_FLOAT_EQ(vertices()[1].tu, 0.5f / 64.5f);
  EXPECT_FLOAT_EQ(vertices()[1].tv, 0.5f / 64.5f);
  EXPECT_FLOAT_EQ(vertices()[2].tu, 32.5f / 64.5f);
  EXPECT_FLOAT_EQ(vertices()[2].tv, 32.5f / 64.5f);
  // Nested locks reach the buffer once.
  ASSERT_EQ(Flat::Lock(engine(), flat), 1);
  Flat::SetColor(engine(), flat, 1, 1, 1);
  Flat::SetColor(engine(), flat, 1, 0, 1);
  EXPECT_TRUE(f.vertexBuffer->locked());
  EXPECT_EQ(f.lockCount, 0);
  Flat::Unlock(engine(), flat);
  EXPECT_FALSE(f.vertexBuffer->locked());
  EXPECT_EQ(f.lockCount, -1);
  EXPECT_EQ(vertices()[0].diffuse, 0x7FFF00FFu);
  // Flat 0 and below name none.
  Flat::SetColor(engine(), 0, 0, 0, 0);
  Flat::SetColor(engine(), -5, 0, 0, 0);
  EXPECT_EQ(d3d().flats[0].fvf, orvel::kFvfReservedFlat);
}

TEST_P(ThreeD, AFlatWithoutABufferIsTakenButNeverWritten) {
  d3d().driver.vertexBufferLimit = 0;
  orvel::el4D::Shutdown(engine());
  ASSERT_EQ(orvel::el4D::Init(engine()), 1);
  const int32_t flat = Flat::Create(engine());
  EXPECT_EQ(flat, 1);
  EXPECT_EQ(e.host.messages, std::vector<std::string>{"頂点バッファを生成できません"});
  EXPECT_EQ(Flat::Lock(engine(), flat), 0);
  Flat::SetAlpha(engine(), flat, 0.25f);
  const orvel::FlatRecord& f = d3d().flats[1];
  EXPECT_EQ(f.lockCount, -1);
  EXPECT_FLOAT_EQ(f.vertexAlpha[0], 0.25f);  // the record is still kept
  Flat::Draw(engine(), flat);
  EXPECT_EQ(Flat::Create(engine()), 2);
}

// --- the 3-D draw types

TEST_P(ThreeD, ZoomAndExplicitSizeKeepTheFrameCentred) {
  const int tex = texture(64, 32, [](int, int) { return 0xFFFFFFFF; });
  Event& ev = sprite(1, 35, tex, 100, 50, 64, 32);
  ev.set(fld::dZoom, 50.0f);
  orvel::DrawFlatAlpha(engine(), 1);
  EXPECT_EQ(drawn(), (plat::Rect{116, 58, 148, 74}));
  clear();
  ev.set(fld::dZoom, 9999.0f);
  ev.set(fld::dSXsiz, 100.0f);
  ev.set(fld::dSYsiz, 10.0f);
  orvel::DrawFlatAlpha(engine(), 1);
  EXPECT_EQ(drawn(), (plat::Rect{82, 61, 182, 71}));
}

TEST_P(ThreeD, AQuarterTurnIsClockwiseAndTheAngleIsMasked) {
  // Red at the top-left corner of a white frame.
  const int tex =
      texture(16, 16, [](int x, int y) { return x < 4 && y < 4 ? 0xFFFF0000 : 0xFFFFFFFF; });
  Event& ev = sprite(1, 35, tex, 100, 100, 16, 16);
  ev.set(fld::dAngle, 64 + 256);
  orvel::DrawFlatAlpha(engine(), 1);
  EXPECT_EQ(ev.get(fld::dAngle), 64);
  EXPECT_EQ(drawn(), (plat::Rect{100, 100, 116, 116}));
  EXPECT_EQ(at(114, 101), 0x0000FFu);  // now at the top right
  EXPECT_EQ(at(101, 101), screen(0xFFFFFF));
  ev.set(fld::dAngle, 300);
  orvel::DrawFlatAlpha(engine(), 1);
  EXPECT_EQ(ev.get(fld::dAngle), 44);
}

TEST_P(ThreeD, DigitsRunLeftFromTheOnesWithTheMinusBeyond) {
  // Glyphs 0..10, 4 x 4 each in one row, glyph g coloured with red g * 20 + 20.
  const int tex = texture(44, 4, [](int x, int) {
    return 0xFF000000u | static_cast<uint32_t>((x / 4) * 20 + 20) << 16;
  });
  Event& ev = sprite(1, 42, tex, 100, 10, 4, 4);
  ev.set(fld::framesPerRow, 11);
  ev.set(fld::dGapSz, 2);
  ev.set(fld::l(0), -105);
  orvel::DrawFlatDigitsAlpha(engine(), 1);
  auto glyphAt = [&](int x) { return static_cast<int>(((at(x + 1, 11) & 0xFF) - 20 + 10) / 20); };
  EXPECT_EQ(glyphAt(100), 5);
  EXPECT_EQ(glyphAt(94), 0);
  EXPECT_EQ(glyphAt(88), 1);
  EXPECT_EQ(glyphAt(82), 10);
  EXPECT_EQ(at(77, 11), 0u);
  clear();
  ev.set(fld::l(0), 0);
  orvel::DrawFlatDigitsAlpha(engine(), 1);
  EXPECT_EQ(drawn(), (plat::Rect{100, 10, 104, 14}));
}

TEST_P(ThreeD, FlashAddsOrInvertsASecondPass) {
  const int tex = texture(8, 8, [](int, int) { return 0xFF404040; });
  Event& ev = sprite(1, 48, tex, 10, 10, 8, 8);
  const struct {
    int32_t blend;
    uint32_t under, want;
  } cases[] = {
      {0, 0xC0C0C0, 0x404040},
      {50, 0, 0x606060},    // 0x40 + half of 0x40
      {-50, 0, 0x303030},   // 0x40 over 0x40 inverted: 0x40 * (1 - 0x40 / 255)
      {-100, 0, 0x303030},  // the inverting factors ignore alpha
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blend);
    e.back().fill(nullptr, plat::PixelFromColor(e.back().format(), c.under));
    ev.set(fld::dBlend, c.blend);
    orvel::DrawFlatFlash(engine(), 1);
    EXPECT_NEAR(static_cast<int>(at(12, 12) & 0xFF), static_cast<int>(screen(c.want) & 0xFF), 4);
  }
}

TEST_P(ThreeD, FreeCornersWeighTheirTextureInPerspective) {
  float w[4];
  const orvel::el4D::QuadPoint trapezoid[4] = {{0, 0}, {100, 0}, {25, 50}, {75, 50}};
  orvel::el4D::ComputeQuadWeights(w, trapezoid);
  EXPECT_NEAR(w[0] / w[2], 2.0, 1e-4);  // 100 : 50
  EXPECT_NEAR(w[1] / w[3], 2.0, 1e-4);
  EXPECT_NEAR(w[0], w[1], 1e-4);
  const orvel::el4D::QuadPoint parallelogram[4] = {{10, 0}, {60, 0}, {0, 40}, {50, 40}};
  orvel::el4D::ComputeQuadWeights(w, parallelogram);
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(w[i], w[0], 1e-4);
  // Drawn: the weights reach the vertices and go back to 1 afterwards.
  const int tex = texture(8, 8, [](int, int) { return 0xFFFFFFFF; });
  Event& ev = sprite(1, 44, tex, 0, 0, 8, 8);
  const float corners[8] = {100, 100, 200, 100, 125, 150, 175, 150};
  for (int k = 0; k < 8; ++k) ev.set(fld::f(k), corners[k]);
  orvel::DrawFlatQuadAlpha(engine(), 1);
  EXPECT_EQ(at(150, 125), screen(0xFFFFFF));
  EXPECT_EQ(at(110, 140), 0u);
  EXPECT_FLOAT_EQ(d3d()
                      .flats[static_cast<size_t>(orvel::FlatOf(engine().events, 1))]
                      .vertexBuffer->data()[1]
                      .rhw,
                  1.f);
}

TEST_P(ThreeD, TextOnAFlatFormatsTheLabel) {
  // Cells for the characters 32..127, 16 a row, 2 x 2 each; the digits' cells are red
  // by digit.
  const int tex = texture(32, 12, [](int x, int y) {
    const int c = 32 + (y / 2) * 16 + x / 2;
    return c >= '0' && c <= '9' ? 0xFF000000u | static_cast<uint32_t>((c - '0') * 20 + 20) << 16
                                : 0xFFFFFFFF;
  });
  Event& ev = sprite(1, 46, tex, 50, 50, 2, 2);
  ev.set(fld::framesPerRow, 16);
  ev.set(fld::l(0), 42);
  const char label[12] = "%05dXXXXXXX";
  std::memcpy(ev.bytes.data() + fld::label, label, 12);
  ev.bytes[fld::label + 11] = 'Z';
  orvel::DrawFlatTextAlpha(engine(), 1);
  EXPECT_EQ(ev.bytes[fld::label + 11], 0);
  const int want[5] = {0, 0, 0, 4, 2};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(static_cast<int>(((at(50 + 2 * i, 50) & 0xFF) - 20 + 10) / 20), want[i]) << i;
  EXPECT_EQ(at(60, 50), screen(0xFFFFFF));  // the first X
}

TEST_P(ThreeD, TheFadeBrightensOrDarkensTheView) {
  d3d().fadeFlat = Flat::Create(engine());
  const struct {
    int32_t level;
    uint32_t under, want;
  } cases[] = {{150, 0x000000, 0xFFFFFF}, {50, 0x000000, 0x7F7F7F},  {50, 0x808080, 0xFFFFFF},
               {0, 0x808080, 0x808080},   {-50, 0xFFFFFF, 0x808080}, {-100, 0xFFFFFF, 0x000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    e.back().fill(nullptr, plat::PixelFromColor(e.back().format(), c.under));
    EXPECT_EQ(orvel::el4D::DrawFade(engine(), 0, 0, 320, 240, c.level), 1);
    EXPECT_NEAR(static_cast<int>(at(5, 5) & 0xFF), static_cast<int>(screen(c.want) & 0xFF), 8);
  }
  // Without 3-D the fade draws nothing.
  d3d().use3D = 0;
  clear();
  orvel::el4D::DrawFade(engine(), 0, 0, 320, 240, 100);
  EXPECT_EQ(at(5, 5), 0u);
}

TEST_P(ThreeD, MapFlatsInsetTheirTilesByZoomAndFilter) {
  Event& layer = mapLayer(1);
  const int32_t flat = orvel::FlatOf(engine().events, 1);
  const orvel::FlatRecord& f = d3d().flats[static_cast<size_t>(flat)];
  const struct {
    float zoom;
    int32_t linearX;
    float uLeft, uRight;  // of tile 2, the last drawn
  } cases[] = {{100, 0, 32.5f / 64.5f, 48.5f / 64.5f},
               {50, 0, 32.5f / 64.5f, 48.0f / 64.5f},
               {50, 1, 33.0f / 64.5f, 47.6f / 64.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    layer.set(fld::dZoom, c.zoom);
    layer.set(fld::dWaveWt, c.linearX);
    orvel::DrawMapFlat(engine(), 1, 0, 0, -1, -1, 0, 0, 320, 240);
    EXPECT_NEAR(f.vertexBuffer->data()[1].tu, c.uLeft, 1e-5);
    EXPECT_NEAR(f.vertexBuffer->data()[3].tu, c.uRight, 1e-5);
    EXPECT_EQ(d3d().minFilterMode, c.linearX ? 2 : 1);
  }
  // At 100 % the tiles sit at their cells: tile 1 at x 0, tile 2 at x 16.
  clear();
  layer.set(fld::dZoom, 100.0f);
  layer.set(fld::dWaveWt, 0);
  orvel::DrawMapFlat(engine(), 1, 0, 0, -1, -1, 0, 0, 320, 240);
  EXPECT_EQ(at(8, 8), screen(0x00005A));
  EXPECT_EQ(at(24, 8), screen(0x000096));
  EXPECT_EQ(at(40, 8), 0u);
  // A zoom of 0 or below draws nothing.
  clear();
  layer.set(fld::dZoom, 0.0f);
  orvel::DrawMapFlat(engine(), 1, 0, 0, -1, -1, 0, 0, 320, 240);
  EXPECT_EQ(drawn().right, -1);
}

TEST_P(ThreeD, LayersDrawTheirFlatMapsInTheirRectangleAndScaleFlatsByTheirZoom) {
  orvel::SetAngleSteps(engine().sceneFile, 256);
  orvel::InstallDispatchTables(engine());  // with 3-D on: the flat map and flat types
  engine().scene.sceneViewRect = {0, 0, 320, 240};
  Event& layer = mapLayer(1);
  layer.set(fld::moveType, 4);  // still
  layer.set(fld::dDwType, 1);
  layer.set(fld::dDrawX1, 8);
  layer.set(fld::dDrawY1, 4);
  layer.set(fld::dDrawX2, 30);
  layer.set(fld::dDrawY2, 20);
  orvel::CallEventKind(engine(), orvel::MapLayerEvent, 1);
  EXPECT_EQ(at(8, 8), screen(0x00005A));
  EXPECT_EQ(at(24, 8), screen(0x000096));
  EXPECT_EQ(drawn(), (plat::Rect{8, 4, 30, 16}));  // the tiles cut by the rectangle
  const plat::Rect& view = engine().scene.sceneViewRect;
  EXPECT_EQ(d3d().viewportRight, view.right);  // given back to the scene's view
  EXPECT_EQ(d3d().viewportBottom, view.bottom);

  // A camera at 200 % doubles a flat's distance from its centre and its size, and its
  // dWaveWt asks for linear minification.
  clear();
  const int white = texture(16, 16, [](int, int) { return 0xFFFFFFFFu; });
  Event& camera = engine().events.eventTable[2];
  camera = fixture::MakeEvent(orvel::ZoomLayerEvent);
  camera.set(fld::moveType, 4);
  camera.set(fld::dLayer, 1);
  camera.set(fld::dZoom, 200.0f);
  camera.set(fld::dWaveWt, 1);
  Event& flat = sprite(3, 35, white, 0, 0, 16, 16);
  flat.set(fld::dLayer, 1);
  flat.set(fld::cXnpos, 10.0f);
  flat.set(fld::cYnpos, 10.0f);
  flat.set(fld::centreOffsetX, 8);
  flat.set(fld::centreOffsetY, 8);
  engine().events.layerEventFirst = 3;
  engine().events.layerEventCount = 1;
  engine().events.eventCount = 8;
  orvel::CallEventKind(engine(), orvel::ZoomLayerEvent, 2);
  // Placed at (8 + 10) x 2 - 8 = 28: the frame's centre at 36, 32 pixels wide.
  EXPECT_EQ(drawn(), (plat::Rect{20, 20, 52, 52}));
  EXPECT_FLOAT_EQ(flat.get(fld::dZoom), 100);
  EXPECT_EQ(d3d().minFilterMode, 2);
  EXPECT_EQ(d3d().magFilterMode, 1);
}

INSTANTIATE_TEST_SUITE_P(Depths, ThreeD, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Depth32" : "Depth16";
                         });

// --- textures with alpha, from files: the program directory holds the BMP images, the
// current directory the PNG images and the masks.

struct Folder {
  fixture::GameFolder folder;
};

class Textures : public Folder, public ThreeD {
 protected:
  Textures() : ThreeD(0, folder.path() + "/"), in(folder.path()) {}
  support::InFolder in;

  uint32_t alphaAt(int surface, int x, int y) {
    plat::Surface& s = e.surface(surface);
    return s.pixelAt(x, y) & plat::MasksOf(s.format()).alpha;
  }
  uint32_t opaque(int surface) { return plat::MasksOf(e.surface(surface).format()).alpha; }
};

TEST_P(Textures, AMaskIsTheImagesNameFollowedByAPng) {
  fixture::Picture image{4, 1, {0x0000FF, 0x0000FF, 0x000000, 0x0000FF}};
  fixture::Picture mask{4, 1, {0xFFFFFF, 0x000000, 0xFFFFFF, 0x080000}};  // blue 1 of 31
  folder.write("chara.bmp", fixture::BmpBytes(image));
  folder.write("charaa.png", fixture::PngBytes(mask, 2, 8));
  int32_t own = -1;
  // Not its mask: the key (black) decides.
  int t = orvel::el4D::LoadTexture(engine(), "chara.bmp", 1, &own);
  ASSERT_GE(t, orvel::kFirstObjectSurface);
  EXPECT_EQ(own, 0);
  EXPECT_EQ(alphaAt(t, 1, 0), opaque(t));
  EXPECT_EQ(alphaAt(t, 2, 0), 0u);
  // Its mask: black is transparent; a blue of 1 keeps a 16-bit pixel opaque.
  folder.write("chara.bmpa.png", fixture::PngBytes(mask, 2, 8));
  t = orvel::el4D::LoadTexture(engine(), "chara.bmp", 1, &own);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(alphaAt(t, 0, 0), opaque(t));
  EXPECT_EQ(alphaAt(t, 1, 0), 0u);
  EXPECT_EQ(alphaAt(t, 2, 0), opaque(t));
  EXPECT_NE(alphaAt(t, 3, 0), 0u);
  // The mask was released: only the texture records are taken.
  int taken = 0;
  for (const auto& r : engine().draw.surfaces) taken += !r.objectName.empty();
  EXPECT_EQ(taken, orvel::kFirstObjectSurface + 2);
}

TEST_P(Textures, ReKeyingRecomputesTheAlphaOfKeyedTexturesOnly) {
  folder.write("k.bmp", fixture::BmpBytes({2, 1, {0x000000, 0xFF00FF}}));
  orvel::SceneState& s = engine().scene;
  s.imageTextures.resize(1);
  s.imageTextures[0].textureSurface =
      orvel::el4D::LoadTexture(engine(), "k.bmp", 1, &s.imageTextures[0].hasAlpha);
  const int t = s.imageTextures[0].textureSurface;
  orvel::el4D::KeySceneTextures(engine(), 0, 0, orvel::el4D::KeyPixelSource::Texture);
  EXPECT_EQ(alphaAt(t, 0, 0), 0u);
  EXPECT_EQ(alphaAt(t, 1, 0), opaque(t));
  orvel::el4D::KeySceneTextures(engine(), 2, 0xFF00FF, orvel::el4D::KeyPixelSource::ImageSurface);
  EXPECT_EQ(alphaAt(t, 0, 0), opaque(t));
  EXPECT_EQ(alphaAt(t, 1, 0), 0u);
  // The top-left pixel: the texture's own, or the image surface's (none here: black).
  orvel::el4D::KeySceneTextures(engine(), 1, 0, orvel::el4D::KeyPixelSource::Texture);
  EXPECT_EQ(alphaAt(t, 0, 0), 0u);
  orvel::el4D::KeySceneTextures(engine(), 2, 0xFF00FF, orvel::el4D::KeyPixelSource::ImageSurface);
  orvel::el4D::KeySceneTextures(engine(), 1, 0, orvel::el4D::KeyPixelSource::ImageSurface);
  EXPECT_EQ(alphaAt(t, 0, 0), 0u);
  // A texture with alpha of its own keeps it.
  s.imageTextures[0].hasAlpha = 1;
  orvel::el4D::KeySceneTextures(engine(), 2, 0xFF00FF, orvel::el4D::KeyPixelSource::Texture);
  EXPECT_EQ(alphaAt(t, 0, 0), 0u);
}

TEST_P(Textures, A32BitPictureKeepsItsAlphaOnlyInA32BitFormat) {
  fixture::Picture rgba{2, 1, {0x800000FF, 0xFF000000}};
  folder.write("a.png", fixture::PngBytes(rgba, 6, 8));
  int32_t own = -1;
  const int t = orvel::el4D::LoadTexture(engine(), "a.png", 1, &own);
  if (GetParam()) {
    // A8R8G8B8: the picture's alpha, black included.
    EXPECT_EQ(own, 1);
    EXPECT_EQ(alphaAt(t, 0, 0) >> 24, 0x80u);
    EXPECT_EQ(alphaAt(t, 1, 0) >> 24, 0xFFu);
  } else {
    // A1R5G5B5: the colour key decides.
    EXPECT_EQ(own, 0);
    EXPECT_EQ(alphaAt(t, 0, 0), opaque(t));
    EXPECT_EQ(alphaAt(t, 1, 0), 0u);
  }
}

TEST_P(Textures, EventFlatsFollowTheDrawTypesAndTheirTextures) {
  folder.write("k.bmp", fixture::BmpBytes({2, 1, {0x000000, 0xFF00FF}}));
  orvel::SceneState& s = engine().scene;
  s.imageTextures.resize(2);  // image 1 has no texture
  s.imageTextures[0].textureSurface = orvel::el4D::LoadTexture(engine(), "k.bmp", 1, nullptr);
  orvel::EventTableState& t = engine().events;
  orvel::AllocateEventTable(t, 5);
  t.eventCount = 5;
  const int32_t types[5] = {27, 27, 35, 0, 48};
  const int32_t images[5] = {0, 1, 1, 0, 0};
  for (int i = 0; i < 5; ++i) {
    t.eventTable[static_cast<size_t>(i)].set(fld::kind, orvel::SpriteEvent);
    t.eventTable[static_cast<size_t>(i)].set(fld::dDrawFn, types[i]);
    t.eventTable[static_cast<size_t>(i)].set(fld::dBMPID, images[i]);
  }
  orvel::CreateEventFlats(engine());
  EXPECT_GT(t.eventFlats[0], 0);
  EXPECT_EQ(t.eventFlats[1], 0);  // 27 without a texture
  ASSERT_GT(t.eventFlats[2], 0);  // 35 gets a flat of surface 0
  EXPECT_EQ(d3d().flats[static_cast<size_t>(t.eventFlats[2])].texture, 0);
  EXPECT_EQ(t.eventFlats[3], 0);
  EXPECT_GT(t.eventFlats[4], 0);
  // A flat of surface 0 draws nothing.
  t.eventTable[2].set(fld::frameWidth, 8);
  t.eventTable[2].set(fld::frameHeight, 8);
  t.eventTable[2].set(fld::dDrawX2, 8);
  t.eventTable[2].set(fld::dDrawY2, 8);
  t.eventTable[2].set(fld::dZoom, 100.0f);
  t.eventTable[2].set(fld::dBlend, 100);
  e.surface(0).fill(nullptr, plat::PixelFromColor(e.surface(0).format(), 0xFFFFFF));
  orvel::DrawFlatAlpha(engine(), 2);
  EXPECT_EQ(drawn().right, -1);
  orvel::ReleaseEventFlats(engine());
  EXPECT_EQ(t.eventFlats, std::vector<int32_t>(t.eventTable.size(), 0));
  EXPECT_EQ(Flat::Create(engine()), 1);
}

INSTANTIATE_TEST_SUITE_P(Depths, Textures, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Depth32" : "Depth16";
                         });

}  // namespace
