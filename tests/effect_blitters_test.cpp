// The effect blitters at both depths: the pixel operations against their formulas over
// every pair of channel values, transparency, clipping, lock failures, and the rotation's
// mapping with its one-row and one-column gaps.
#include "draw/effect_blitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "app/startup.h"
#include "draw/screen.h"
#include "engine/engine.h"
#include "tests/support/test_engine.h"

namespace {

using orvel::Engine;
namespace el = orvel::elDraw;

// The blitters of one depth.
struct BlitterSet {
  decltype(&el::BlendHalf16) half;
  decltype(&el::BlendAlpha16) alpha;
  decltype(&el::BlendAdd16) add;
  decltype(&el::BlendAddAlpha16) addAlpha;
  decltype(&el::BlitRotate16) rotate;
  decltype(&el::BlitRotateZoom16) rotateZoom;
  decltype(&el::BlitRotateZoomAlpha16) rotateZoomAlpha;
  decltype(&el::BlitRotateZoomAdd16) rotateZoomAdd;
};
constexpr BlitterSet kSet16{el::BlendHalf16,           el::BlendAlpha16,       el::BlendAdd16,
                            el::BlendAddAlpha16,       el::BlitRotate16,       el::BlitRotateZoom16,
                            el::BlitRotateZoomAlpha16, el::BlitRotateZoomAdd16};
constexpr BlitterSet kSet32{el::BlendHalf32,           el::BlendAlpha32,       el::BlendAdd32,
                            el::BlendAddAlpha32,       el::BlitRotate32,       el::BlitRotateZoom32,
                            el::BlitRotateZoomAlpha32, el::BlitRotateZoomAdd32};

constexpr int kScreen = 256;
constexpr int kSource = 4;  // surface index of the test source

// A screen of one depth (the parameter: 32-bit) and source surfaces made on it.
class EffectBlitters : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    e.app.exclusiveMode = 0;
    e.app.colorDepth32 = GetParam();
    e.app.startScreenWidth = kScreen;
    e.app.startScreenHeight = kScreen;
    ASSERT_TRUE(orvel::CreateGameWindow(e));
    ASSERT_EQ(el::Screen(e, kScreen, kScreen, 1), 1);
    ASSERT_EQ(screen().format() == plat::PixelFormat::Xrgb8888, GetParam());
  }

  const BlitterSet& b() const { return GetParam() ? kSet32 : kSet16; }
  plat::Surface& screen() { return *e.draw.backBuffer; }
  const orvel::DrawState& d() const { return e.draw; }
  uint32_t maxOf(int ch) const {
    return ch == 0 ? d().channels.redMax : ch == 1 ? d().channels.greenMax : d().channels.blueMax;
  }
  uint32_t shiftOf(int ch) const {
    return ch == 0   ? d().channels.redShift
           : ch == 1 ? d().channels.greenShift
                     : d().channels.blueShift;
  }
  uint32_t Pack(uint32_t r, uint32_t g, uint32_t bl) const {
    return (r << d().channels.redShift) | (g << d().channels.greenShift) |
           (bl << d().channels.blueShift);
  }
  uint32_t Channel(uint32_t p, int ch) const { return (p >> shiftOf(ch)) & maxOf(ch); }
  uint32_t White() const { return d().fillColor; }

  // A source object at `index` whose pixel (x, y) is f(x, y).
  plat::Surface& MakeSource(int w, int h, const std::function<uint32_t(int, int)>& f,
                            int index = kSource) {
    auto& rec = e.draw.surfaces[static_cast<size_t>(index)];
    rec.surface = e.draw.directDraw->createSurface(w, h, screen().format());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) rec.surface->setPixelAt(x, y, f(x, y));
    return *rec.surface;
  }
  // Distinct non-zero pixels: red = x + 1, green = y + 1.
  plat::Surface& MakePattern(int w, int h) {
    return MakeSource(w, h, [this](int x, int y) { return Pattern(x, y); });
  }
  uint32_t Pattern(int x, int y) const {
    return Pack(static_cast<uint32_t>(x + 1), static_cast<uint32_t>(y + 1), 0);
  }
  void FillScreen(uint32_t pixel) {
    ASSERT_EQ(screen().fill(nullptr, pixel), plat::SurfaceResult::Ok);
  }

  support::TestEngine t;
  Engine& e = t.engine;
};

TEST_P(EffectBlitters, HalfMixOfWhiteOnBlackIsHalfOfEveryChannel) {
  MakeSource(4, 4, [this](int, int) { return White(); });
  FillScreen(0);
  EXPECT_EQ(b().half(e, 10, 10, kSource, {0, 0, 4, 4}), 1);
  EXPECT_EQ(screen().pixelAt(10, 10), GetParam() ? 0x7F7F7Fu : 0x7BEFu);
  EXPECT_EQ(screen().pixelAt(13, 13), GetParam() ? 0x7F7F7Fu : 0x7BEFu);
  EXPECT_EQ(screen().pixelAt(14, 13), 0u);
}

// Every straight and rotating blitter leaves the destination alone under source pixel 0.
TEST_P(EffectBlitters, SourcePixelZeroIsTransparentInEveryBlitter) {
  MakeSource(4, 4, [this](int x, int y) { return (x + y) % 2 ? White() : 0; });
  const uint32_t under = Pack(3, 5, 7);
  const std::function<int32_t()> calls[] = {
      [&] {
        return b().half(e, 0, 0, kSource, {0, 0, 4, 4});
      },
      [&] {
        return b().alpha(e, 0, 0, 0.5f, kSource, {0, 0, 4, 4});
      },
      [&] {
        return b().add(e, 0, 0, kSource, {0, 0, 4, 4});
      },
      [&] {
        return b().addAlpha(e, 0, 0, 0.5f, kSource, {0, 0, 4, 4});
      },
      [&] {
        return b().rotate(e, {0, 0, 4, 4}, 0, kSource, {0, 0, 4, 4});
      },
      [&] {
        return b().rotateZoom(e, {0, 0, 4, 4}, 0, 1.0f, kSource, {0, 0, 4, 4});
      },
      [&] {
        return b().rotateZoomAlpha(e, {0, 0, 4, 4}, 0, 1.0f, 0.5f, kSource, {0, 0, 4, 4});
      },
      [&] {
        return b().rotateZoomAdd(e, {0, 0, 4, 4}, 0, 1.0f, 0.5f, kSource, {0, 0, 4, 4});
      },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    FillScreen(under);
    ASSERT_EQ(calls[i](), 1);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if ((x + y) % 2 == 0) {
          EXPECT_EQ(screen().pixelAt(x, y), under) << x << "," << y;
        }
    EXPECT_NE(screen().pixelAt(1, 0), under);
  }
}

TEST_P(EffectBlitters, AdditiveMixSaturatesEachChannel) {
  const uint32_t top = maxOf(0);
  MakeSource(1, 1, [&](int, int) { return Pack(20, 3, top); });
  FillScreen(Pack(20, 4, 1));
  EXPECT_EQ(b().add(e, 0, 0, kSource, {0, 0, 1, 1}), 1);
  EXPECT_EQ(screen().pixelAt(0, 0), Pack(GetParam() ? 40 : 31, 7, maxOf(2)));
}

// Straight additive, alpha and weighted additive mixes of every pair of channel values, each
// channel against its own maximum, compared with the defining formulas.
class PairGrid : public EffectBlitters {
 protected:
  // Source column x holds value x in every channel (x = 0 is transparent); destination
  // row y holds y. Values past a channel's maximum wrap within it.
  void Run(const std::function<int32_t()>& blit,
           const std::function<uint32_t(uint32_t d, uint32_t s, uint32_t max)>& formula,
           const char* what) {
    const int n = static_cast<int>(std::max({maxOf(0), maxOf(1), maxOf(2)})) + 1;
    auto value = [this](int v, int ch) { return static_cast<uint32_t>(v) & maxOf(ch); };
    auto pixel = [&](int v) { return Pack(value(v, 0), value(v, 1), value(v, 2)); };
    MakeSource(n, 1, [&](int x, int) { return pixel(x); });
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) screen().setPixelAt(x, y, pixel(y));
    for (int y = 0; y < n; ++y) ASSERT_EQ(BlitRow(blit, y), 1);
    int wrong = 0;
    for (int y = 0; y < n && wrong < 5; ++y) {
      for (int x = 0; x < n && wrong < 5; ++x) {
        uint32_t want = pixel(y);
        if (x != 0) {
          want = 0;
          for (int ch = 0; ch < 3; ++ch)
            want |= formula(value(y, ch), value(x, ch), maxOf(ch)) << shiftOf(ch);
        }
        const uint32_t got = screen().pixelAt(x, y);
        if (got != want) {
          ++wrong;
          ADD_FAILURE() << what << ": d " << y << " s " << x << " got " << std::hex << got
                        << " want " << want;
        }
      }
    }
  }
  int32_t BlitRow(const std::function<int32_t()>& blit, int y) {
    row_ = y;
    return blit();
  }
  int row_ = 0;
};

uint32_t Clamped(int32_t v, uint32_t max) {
  return std::min(static_cast<uint32_t>(v), max);
}

TEST_P(PairGrid, AdditiveMixSaturatesEveryPair) {
  Run(
      [&] {
        return b().add(e, 0, row_, kSource, {0, 0, kScreen, 1});
      },
      [](uint32_t dv, uint32_t sv, uint32_t max) { return std::min(dv + sv, max); }, "add");
}

TEST_P(PairGrid, AlphaMixMatchesItsFormulaForEveryPair) {
  const float alphas[] = {0.0f,
                          1.0f,
                          0.5f,
                          0.3f,
                          0.7f,
                          0.1f,
                          0.999f,
                          1e-3f,
                          1e-7f,
                          0.99999994f,
                          -0.25f,
                          1.25f,
                          std::numeric_limits<float>::quiet_NaN()};
  for (float alpha : alphas) {
    SCOPED_TRACE(alpha);
    const float inverse = static_cast<float>(1.0 - static_cast<double>(alpha));
    Run(
        [&] {
          return b().alpha(e, 0, row_, alpha, kSource, {0, 0, kScreen, 1});
        },
        [&](uint32_t dv, uint32_t sv, uint32_t max) {
          return Clamped(plat::TruncToInt32(dv * static_cast<double>(inverse) +
                                            sv * static_cast<double>(alpha)),
                         max);
        },
        "alpha");
  }
}

TEST_P(PairGrid, WeightedAddMatchesItsFormulaForEveryPair) {
  const float factors[] = {0.5f, 0.3f, 1.0f, 2.5f, -0.5f, -3.0f, 1e9f};
  for (float factor : factors) {
    SCOPED_TRACE(factor);
    Run(
        [&] {
          return b().addAlpha(e, 0, row_, factor, kSource, {0, 0, kScreen, 1});
        },
        [&](uint32_t dv, uint32_t sv, uint32_t max) {
          return std::min(
              dv + static_cast<uint32_t>(plat::TruncToInt32(sv * static_cast<double>(factor))),
              max);
        },
        "weighted");
  }
}

TEST_P(EffectBlitters, StatedMixValues) {
  // Alpha 0.5 of red 31 over red 0 gives 15; weighted 0.5 of green 31 onto 10 gives 25.
  MakeSource(1, 1, [this](int, int) { return Pack(31, 31, 0); });
  FillScreen(Pack(0, 10, 0));
  EXPECT_EQ(b().alpha(e, 0, 0, 0.5f, kSource, {0, 0, 1, 1}), 1);
  EXPECT_EQ(Channel(screen().pixelAt(0, 0), 0), 15u);
  EXPECT_EQ(b().addAlpha(e, 1, 0, 0.5f, kSource, {0, 0, 1, 1}), 1);
  EXPECT_EQ(Channel(screen().pixelAt(1, 0), 1), 25u);
  // A negative weight that drives a channel below 0 gives its maximum.
  EXPECT_EQ(b().addAlpha(e, 2, 0, -1.0f, kSource, {0, 0, 1, 1}), 1);
  EXPECT_EQ(Channel(screen().pixelAt(2, 0), 1), maxOf(1));
}

TEST_P(EffectBlitters, StraightBlitsAreClipped) {
  MakePattern(8, 8);
  e.draw.clipLeft = 0;
  e.draw.clipTop = 2;
  e.draw.clipRight = 20;
  e.draw.clipBottom = 6;
  FillScreen(0);
  // Left of the clip: the source from its fourth column on, at clipLeft; rows above
  // clipTop and below clipBottom are cut; so is the part right of clipRight.
  ASSERT_EQ(b().add(e, -3, 0, kSource, {0, 0, 8, 8}), 1);
  ASSERT_EQ(b().add(e, 16, 0, kSource, {0, 0, 8, 8}), 1);
  EXPECT_EQ(screen().pixelAt(0, 2), Pattern(3, 2));
  EXPECT_EQ(screen().pixelAt(4, 5), Pattern(7, 5));
  EXPECT_EQ(screen().pixelAt(5, 5), 0u);
  EXPECT_EQ(screen().pixelAt(0, 1), 0u);
  EXPECT_EQ(screen().pixelAt(0, 6), 0u);
  EXPECT_EQ(screen().pixelAt(19, 3), Pattern(3, 3));
  EXPECT_EQ(screen().pixelAt(20, 3), 0u);
}

TEST_P(EffectBlitters, SourceRectanglesAreCutToTheSourceSurface) {
  MakePattern(8, 8);
  FillScreen(0);
  // Columns -2 and -1 and rows 8 and 9 do not exist: the rest lands where it would have.
  ASSERT_EQ(b().add(e, 10, 10, kSource, {-2, 6, 3, 10}), 1);
  EXPECT_EQ(screen().pixelAt(11, 10), 0u);
  EXPECT_EQ(screen().pixelAt(12, 10), Pattern(0, 6));
  EXPECT_EQ(screen().pixelAt(14, 11), Pattern(2, 7));
  EXPECT_EQ(screen().pixelAt(15, 11), 0u);
  EXPECT_EQ(screen().pixelAt(12, 12), 0u);
  // Wholly outside: nothing, and still a success.
  EXPECT_EQ(b().half(e, 0, 0, kSource, {100, 100, 108, 108}), 1);
  EXPECT_EQ(screen().pixelAt(0, 0), 0u);
}

// A clip rectangle larger than the render target (a scratch target smaller than the
// screen) lets nothing past the target's edges.
TEST_P(EffectBlitters, DestinationsAreCutToTheRenderTarget) {
  MakePattern(8, 8);
  auto small = e.draw.directDraw->createSurface(6, 6, screen().format());
  plat::Surface* saved = e.draw.backBuffer;
  e.draw.backBuffer = small.get();
  EXPECT_EQ(b().half(e, 2, 2, kSource, {0, 0, 8, 8}), 1);
  EXPECT_EQ(b().rotate(e, {-4, -4, 12, 12}, 33, kSource, {0, 0, 8, 8}), 1);
  e.draw.backBuffer = saved;
  EXPECT_NE(small->pixelAt(5, 5), 0u);
}

TEST_P(EffectBlitters, LockFailuresReturnZeroAndLeaveNothingLocked) {
  plat::Surface& source = MakePattern(4, 4);
  uint8_t* bits = nullptr;
  int pitch = 0;
  ASSERT_EQ(source.lock(&bits, &pitch), plat::SurfaceResult::Ok);
  EXPECT_EQ(b().half(e, 0, 0, kSource, {0, 0, 4, 4}), 0);
  EXPECT_EQ(b().rotate(e, {0, 0, 4, 4}, 0, kSource, {0, 0, 4, 4}), 0);
  // A destination wholly left of the clip rectangle returns before locking.
  EXPECT_EQ(b().rotate(e, {-10, 0, -6, 4}, 0, kSource, {0, 0, 4, 4}), 1);
  EXPECT_EQ(b().rotateZoom(e, {0, 0, 4, 4}, 0, 0.0f, kSource, {0, 0, 4, 4}), 1);
  source.unlock();

  ASSERT_EQ(screen().lock(&bits, &pitch), plat::SurfaceResult::Ok);
  EXPECT_EQ(b().add(e, 0, 0, kSource, {0, 0, 4, 4}), 0);
  EXPECT_FALSE(source.locked());
  screen().unlock();

  // No object, an index off the table, and the render target as its own source.
  EXPECT_EQ(b().half(e, 0, 0, kSource + 1, {0, 0, 4, 4}), 0);
  EXPECT_EQ(b().half(e, 0, 0, -1, {0, 0, 4, 4}), 0);
  EXPECT_EQ(b().half(e, 0, 0, orvel::kSurfaceCount, {0, 0, 4, 4}), 0);
  plat::Surface* saved = e.draw.backBuffer;
  e.draw.backBuffer = &source;
  EXPECT_EQ(b().half(e, 0, 0, kSource, {0, 0, 4, 4}), 0);
  e.draw.backBuffer = saved;
  EXPECT_FALSE(source.locked());
  EXPECT_FALSE(screen().locked());
}

TEST_P(EffectBlitters, ObjectsOfTheOtherPixelWidthAreRefused) {
  auto& rec = e.draw.surfaces[kSource];
  rec.surface = e.draw.directDraw->createSurface(
      4, 4, GetParam() ? plat::PixelFormat::Rgb565 : plat::PixelFormat::Xrgb8888);
  rec.surface->fill(nullptr, 0xFFFF);
  EXPECT_EQ(b().add(e, 0, 0, kSource, {0, 0, 4, 4}), 0);
  EXPECT_EQ(b().rotate(e, {0, 0, 4, 4}, 0, kSource, {0, 0, 4, 4}), 0);
}

// What each destination pixel of a rotation shows: the source (x, y), or (-1, -1) when
// the pixel was left alone.
struct Shown {
  int x, y;
  bool operator==(const Shown&) const = default;
};

class Rotation : public EffectBlitters {
 protected:
  Shown At(int x, int y) {
    const uint32_t p = screen().pixelAt(x, y);
    if (p == 0) return {-1, -1};
    return {static_cast<int>(Channel(p, 0)) - 1, static_cast<int>(Channel(p, 1)) - 1};
  }
};

TEST_P(Rotation, QuarterTurnsAndTheirGaps) {
  constexpr int N = 8;
  MakePattern(N, N);
  struct Case {
    int angle;
    std::function<Shown(int c, int r)> want;
  };
  const Case cases[] = {
      {0,
       [](int c, int r) {
         return Shown{c, r};
       }},
      // Column 0 and row 0 stay unwritten; source column 0 and row 0 never show.
      {180,
       [](int c, int r) {
         return c == 0 || r == 0 ? Shown{-1, -1} : Shown{N - c, N - r};
       }},
      // (c, r) shows (W - r, c): row 0 stays unwritten.
      {90,
       [](int c, int r) {
         return r == 0 ? Shown{-1, -1} : Shown{N - r, c};
       }},
      {450,
       [](int c, int r) {
         return r == 0 ? Shown{-1, -1} : Shown{N - r, c};
       }},
      {-270,
       [](int c, int r) {
         return r == 0 ? Shown{-1, -1} : Shown{N - r, c};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angle);
    for (bool zoomed : {false, true}) {
      FillScreen(0);
      ASSERT_EQ(
          zoomed ? b().rotateZoom(e, {20, 30, 20 + N, 30 + N}, k.angle, 1.0f, kSource, {0, 0, N, N})
                 : b().rotate(e, {20, 30, 20 + N, 30 + N}, k.angle, kSource, {0, 0, N, N}),
          1);
      for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
          const Shown want = k.want(c, r), got = At(20 + c, 30 + r);
          EXPECT_TRUE(got == want) << "c " << c << " r " << r << " got " << got.x << "," << got.y
                                   << " want " << want.x << "," << want.y;
        }
    }
  }
}

TEST_P(Rotation, HalfZoomShowsEveryOtherSourcePixelFromTheCorner) {
  MakePattern(8, 8);
  FillScreen(0);
  ASSERT_EQ(b().rotateZoom(e, {0, 0, 8, 8}, 0, 0.5f, kSource, {0, 0, 8, 8}), 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(At(c, r) == (Shown{2 * c, 2 * r})) << c << "," << r;
  EXPECT_TRUE(At(4, 0) == (Shown{-1, -1}));
  EXPECT_TRUE(At(0, 4) == (Shown{-1, -1}));
}

// A rotation cut by the clip rectangle draws, inside it, exactly what the whole rotation
// draws there, and nothing outside; a zoom of 0 or below draws nothing.
TEST_P(Rotation, ClippedRotationMatchesTheWholeOneInside) {
  MakePattern(16, 12);
  const auto draw = [&] {
    return b().rotateZoomAdd(e, {3, 5, 23, 21}, 37, 1.3f, 0.75f, kSource, {0, 0, 16, 12});
  };
  FillScreen(0);
  ASSERT_EQ(draw(), 1);
  std::vector<uint32_t> whole;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) whole.push_back(screen().pixelAt(x, y));
  FillScreen(0);
  e.draw.clipLeft = 8;
  e.draw.clipTop = 9;
  e.draw.clipRight = 15;
  e.draw.clipBottom = 17;
  ASSERT_EQ(draw(), 1);
  int drawn = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 8 && x < 15 && y >= 9 && y < 17;
      const uint32_t want = inside ? whole[static_cast<size_t>(y * 32 + x)] : 0;
      EXPECT_EQ(screen().pixelAt(x, y), want) << x << "," << y;
      drawn += want != 0;
    }
  EXPECT_GT(drawn, 20);
  for (float zoom : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    FillScreen(0);
    EXPECT_EQ(b().rotateZoomAlpha(e, {0, 0, 32, 32}, 10, zoom, 1.0f, kSource, {0, 0, 16, 12}), 1);
    EXPECT_EQ(screen().pixelAt(12, 12), 0u);
  }
}

// Unturned and unzoomed, the mixing rotations are the straight mixes.
TEST_P(Rotation, MixingRotationsAtAngleZeroAreTheStraightMixes) {
  MakePattern(10, 10);
  const uint32_t under = Pack(9, 20, 3);
  for (int which = 0; which < 2; ++which) {
    FillScreen(under);
    ASSERT_EQ(which ? b().addAlpha(e, 0, 0, 0.6f, kSource, {0, 0, 10, 10})
                    : b().alpha(e, 0, 0, 0.6f, kSource, {0, 0, 10, 10}),
              1);
    ASSERT_EQ(which
                  ? b().rotateZoomAdd(e, {20, 0, 30, 10}, 0, 1.0f, 0.6f, kSource, {0, 0, 10, 10})
                  : b().rotateZoomAlpha(e, {20, 0, 30, 10}, 0, 1.0f, 0.6f, kSource, {0, 0, 10, 10}),
              1);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        EXPECT_EQ(screen().pixelAt(20 + x, y), screen().pixelAt(x, y)) << which << " " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, EffectBlitters, ::testing::Values(false, true));
INSTANTIATE_TEST_SUITE_P(Depths, PairGrid, ::testing::Values(false, true));
INSTANTIATE_TEST_SUITE_P(Depths, Rotation, ::testing::Values(false, true));

}  // namespace
