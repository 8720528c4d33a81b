// The raster effects at both depths: wave shifts and their wrapping, the alternating
// sign, jitter from the engine's generator, tiled scrolling with and without its block
// (also under a clip away from the origin, and onto the scratch surface itself), the
// vertical squeeze's row mapping, and the effect state after frames of a fixed clock.
#include "draw/raster_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "draw/surfaces.h"
#include "engine/event_record.h"
#include "tests/support/draw_engine.h"

namespace {

namespace fld = orvel::fld;
namespace el = orvel::elDraw;
using orvel::Event;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kBackground = 0x00AA00;
constexpr float kFrame = 1.0f / 60;

class RasterEffects : public ::testing::TestWithParam<bool> {
 protected:
  RasterEffects() : e(GetParam(), kWidth, kHeight) {}
  void SetUp() override {
    ASSERT_TRUE(e.ok);
    engine().draw.scratchSurface =
        el::CreateObject(engine(), kWidth, kWidth, orvel::SystemMemorySurface);
    engine().app.frameDelta = kFrame;
    event.set(fld::waveSign, 1);
    back().fill(nullptr, pixel(kBackground));
  }
  orvel::Engine& engine() { return e.engine; }
  plat::Surface& back() { return e.back(); }
  uint32_t pixel(uint32_t colour) const {
    return plat::PixelFromColor(e.engine.draw.backBuffer->format(), colour);
  }
  // A source whose pixel (x, y) is Texel(x, y), never the key 0.
  int source(int w, int h) {
    const int index = el::CreateObject(engine(), w, h, orvel::PlainSurface);
    plat::Surface& s = e.surface(index);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.setPixelAt(x, y, Texel(x, y));
    return index;
  }
  // Raw pixel values, distinct for the sizes used (x < 32, y < 128 or x = 0).
  static uint32_t Texel(int x, int y) { return 1 + (static_cast<uint32_t>(x) << 7) + y; }
  // The screen column where source row r's pixel 0 landed, -1 when it is not there.
  int columnOf(int y, uint32_t value) {
    for (int x = 0; x < kWidth; ++x)
      if (back().pixelAt(x, y) == value) return x;
    return -1;
  }

  support::DrawEngine e;
  Event event;
};

TEST_P(RasterEffects, WaveShiftsEachRowByTheCosineOfItsDegree) {
  const int src = source(1, 200);
  struct Case {
    int32_t amplitude, period, alternate;
    std::vector<std::pair<int, int>> rowShift;
  } cases[] = {
      {10, 0, 0, {{0, 10}, {60, 5}, {90, 0}, {180, -10}}},
      {10, 4, 0, {{0, 10}, {3, 10}, {4, 9}}},
      {0, 0, 0, {{0, 0}, {45, 0}}},
      {10, 0, 1, {{0, 10}, {1, -9}, {2, 9}, {180, -10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period * 100 + c.amplitude);
    back().fill(nullptr, pixel(kBackground));
    event.set(fld::waveSign, 1);
    event.set(fld::effectPhase, 0.0f);
    el::BlitWave(engine(), 100, 0, c.amplitude, c.period, 0, src, {0, 0, 1, 200}, event,
                 c.alternate);
    for (auto [row, shift] : c.rowShift) EXPECT_EQ(columnOf(row, Texel(0, row)), 100 + shift);
  }
}

TEST_P(RasterEffects, WaveStateAfterFramesOfAFixedClock) {
  const int src = source(1, 8);
  // An even number of rows keeps the sign from call to call, an odd one flips it.
  for (int rows : {4, 5}) {
    event.set(fld::waveSign, 1);
    for (int frame = 1; frame <= 3; ++frame) {
      el::BlitWave(engine(), 0, 0, 3, 0, 0, src, {0, 0, 1, rows}, event, 1);
      EXPECT_EQ(event.get(fld::waveSign), rows % 2 == 0 || frame % 2 == 0 ? 1 : -1);
    }
  }
  // The phase runs on by speed x frame time and wraps once at 360.
  event.set(fld::effectPhase, 359.5f);
  el::BlitWave(engine(), 0, 0, 3, 0, 60, src, {0, 0, 1, 8}, event, 0);
  EXPECT_FLOAT_EQ(event.get(fld::effectPhase), 0.5f);
  event.set(fld::effectPhase, 10.0f);
  for (int frame = 0; frame < 30; ++frame)
    el::BlitWaveWrap(engine(), 0, 0, 3, 0, -60, src, {0, 0, 1, 8}, event, 0);
  EXPECT_NEAR(event.get(fld::effectPhase), -20.0f, 1e-3);  // not wrapped below 0
}

TEST_P(RasterEffects, WrappingRowsReenterOnTheOtherSide) {
  const int src = source(8, 1);
  // Phase 0: shift +3; phase 180: shift -3. The window of the row shows it rotated.
  for (float phase : {0.0f, 180.0f}) {
    const int shift = phase == 0 ? 3 : -3;
    back().fill(nullptr, pixel(kBackground));
    event.set(fld::effectPhase, phase);
    el::BlitWaveWrap(engine(), 50, 0, 3, 0, 0, src, {0, 0, 8, 1}, event, 0);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(back().pixelAt(50 + i, 0), Texel(((i - shift) % 8 + 8) % 8, 0)) << phase << i;
  }
  // Jitter: shifts of -1 or 0 drawn from the engine's generator, one per row.
  const int rows = source(8, 16);
  back().fill(nullptr, pixel(kBackground));
  plat::CrtRandom expected = engine().random;
  el::BlitJitterWrap(engine(), 50, 10, 1, rows, {0, 0, 8, 16});
  for (int r = 0; r < 16; ++r) {
    const int shift = expected.next() % 2 - 1;
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(back().pixelAt(50 + i, 10 + r), Texel(((i - shift) % 8 + 8) % 8, r)) << r;
  }
}

TEST_P(RasterEffects, TiledScrollCoversTheClipWithTheTile) {
  struct Case {
    int tw, th;
    bool padTarget;  // onto the scratch surface itself
    int clipLeft, clipTop;
  } cases[] =
      {
          {16, 16, false, 0, 0},   {10, 40, false, 0, 0}, {32, 32, false, 0, 0},
          {16, 16, false, 40, 30}, {16, 16, true, 0, 0},  {10, 40, true, 40, 30},
          {10, 70, true, 0, 0},  // too tall for the strip
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tw * 1000 + c.th * 10 + c.padTarget);
    const int src = source(c.tw + 3, c.th + 2);  // the tile is (3, 2)-(3 + tw, 2 + th)
    orvel::DrawState& d = engine().draw;
    plat::Surface* screen = d.backBuffer;
    plat::Surface* target = c.padTarget ? &e.surface(d.scratchSurface) : screen;
    target->fill(nullptr, pixel(kBackground));
    d.backBuffer = target;
    d.clipLeft = c.clipLeft;
    d.clipTop = c.clipTop;
    d.clipRight = kWidth;
    d.clipBottom = kHeight;
    Event ev;
    ev.set(fld::scrollOffsetX, -2.0f);
    if (c.padTarget)
      el::BlitTiledScrollTargetPad(engine(), 0, 0, 7, 300, src, {3, 2, 3 + c.tw, 2 + c.th}, ev);
    else
      el::BlitTiledScroll(engine(), 0, 0, 7, 300, src, {3, 2, 3 + c.tw, 2 + c.th}, ev);
    d.backBuffer = screen;
    const int ox = 5 % c.tw - c.tw, oy = 300 % c.th - c.th;
    int wrong = 0;
    for (int y = 0; y < kHeight && wrong < 3; ++y)
      for (int x = 0; x < kWidth && wrong < 3; ++x) {
        const bool inClip = x >= c.clipLeft && y >= c.clipTop;
        const uint32_t want =
            inClip ? Texel(3 + (x - ox) % c.tw, 2 + (y - oy) % c.th) : pixel(kBackground);
        if (target->pixelAt(x, y) != want) {
          ADD_FAILURE() << "pixel " << x << "," << y;
          ++wrong;
        }
      }
  }
}

TEST_P(RasterEffects, TiledScrollOffsetsAfterFramesOfAFixedClock) {
  const int src = source(16, 16);
  struct Case {
    float speed;
    int frames;
    float offset;
  } cases[] = {{30, 1, -15.5f}, {30, 32, 0}, {30, 40, -12}, {-30, 32, -16}, {-30, 33, -0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed * c.frames);
    Event ev;
    for (int i = 0; i < c.frames; ++i)
      el::BlitTiledScroll(engine(), c.speed, c.speed, 0, 0, src, {0, 0, 16, 16}, ev);
    EXPECT_FLOAT_EQ(ev.get(fld::scrollOffsetX), c.offset);
    EXPECT_FLOAT_EQ(ev.get(fld::scrollOffsetY), c.offset);
  }
  // An empty tile draws nothing and leaves the offsets.
  back().fill(nullptr, pixel(kBackground));
  Event ev;
  ev.set(fld::scrollOffsetX, -3.0f);
  el::BlitTiledScroll(engine(), 30, 30, 0, 0, src, {4, 0, 4, 16}, ev);
  EXPECT_EQ(ev.get(fld::scrollOffsetX), -3.0f);
  EXPECT_EQ(back().pixelAt(0, 0), pixel(kBackground));
}

TEST_P(RasterEffects, SqueezeMapsRowsByTheMovingCosine) {
  const int src = source(4, 4);
  el::BlitVerticalSqueeze(engine(), 20, 10, 1, 0, src, {0, 0, 4, 4}, event);
  // Row 0 fills rows 0..4 (t = 4); row 1 drops back (t = 1), row 2 further (cos 240
  // degrees lies just below -0.5: t = 0); row 3 fills 1..4.
  const int expected[] = {0, 3, 3, 3, 3};
  for (int d = 0; d < 5; ++d) EXPECT_EQ(back().pixelAt(21, 10 + d), Texel(1, expected[d])) << d;
  EXPECT_EQ(back().pixelAt(21, 15), pixel(kBackground));

  // One row draws nothing.
  back().fill(nullptr, pixel(kBackground));
  el::BlitVerticalSqueeze(engine(), 20, 10, 1, 0, src, {0, 0, 4, 1}, event);
  EXPECT_EQ(back().pixelAt(21, 10), pixel(kBackground));

  // The phase wraps by the height, down for direction 0, up otherwise.
  event.set(fld::effectPhase, 0.25f);
  el::BlitVerticalSqueeze(engine(), 20, 10, 0, 60, src, {0, 0, 4, 4}, event);
  EXPECT_FLOAT_EQ(event.get(fld::effectPhase), 3.25f);
  event.set(fld::effectPhase, 3.5f);
  el::BlitVerticalSqueeze(engine(), 20, 10, 1, 60, src, {0, 0, 4, 4}, event);
  EXPECT_FLOAT_EQ(event.get(fld::effectPhase), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Depths, RasterEffects, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Depth32" : "Depth16"; });

}  // namespace
