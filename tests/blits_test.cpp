/*
 * Checks the copies, row effects, fills, grabs and stretches between sprites, objects and the back
 * buffer by reading pixels back. Sprite pixels carry a number made from their own position, so a
 * value found on the target tells which source pixel landed there. Most tests first fill the back
 * buffer with 0xAA, which marks what a draw left alone. The row effects with chance in them use
 * the engine's generator, and the tests predict them from a copy of it taken before the draw. Each
 * test runs once for 16-bit and once for 32-bit surfaces.
 */
#include "draw/blits.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "draw/present.h"
#include "draw/primitives.h"
#include "draw/surfaces.h"
#include "tests/support/draw_engine.h"

namespace {

using orvel::elDraw::BltFastKeyed;
using orvel::elDraw::BltFastOpaque;
using support::DrawEngine;

// A sprite whose pixel (x, y) is 1 + x + 64 y, with the pixels of column 3 set to the
// colour key 0.
int MakeSprite(DrawEngine& e, int w, int h) {
  // In a 32 x 32 sprite the largest value is 1 + 31 + 64 * 31 = 2016, which fits 16 bits, so both
  // depths read back the same number. The background 0xAA is 170 = 1 + 41 + 64 * 2, column 41, so
  // a sprite must stay narrower than 42 columns to be told from it.
  const int index = orvel::elDraw::CreateObject(e.engine, w, h, orvel::PlainSurface);
  plat::Surface& s = e.surface(index);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.setPixelAt(x, y, x == 3 ? 0 : 1 + x + 64 * y);
  return index;
}

// Every back-buffer pixel equals what the function says (the background is 0xAA).
void ExpectBack(DrawEngine& e, const std::function<uint32_t(int, int)>& expected) {
  // Gives up after five wrong pixels, as a misplaced copy would otherwise report thousands.
  plat::Surface& b = e.back();
  int wrong = 0;
  for (int y = 0; y < b.height() && wrong < 5; ++y)
    for (int x = 0; x < b.width() && wrong < 5; ++x)
      if (b.pixelAt(x, y) != expected(x, y)) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << b.pixelAt(x, y) << ", not "
                      << expected(x, y);
        ++wrong;
      }
}

// The sprite pixel (sx, sy) drawn keyed over the background.
uint32_t Keyed(int sx, int sy) {
  // Holds only over a background of 0xAA. For an opaque copy it is right except in column 3, where
  // the key itself is copied.
  return sx == 3 ? 0xAA : 1 + sx + 64 * sy;
}

class BltFastClip : public ::testing::TestWithParam<bool> {};

TEST_P(BltFastClip, ClipOrderAndRefusals) {
  // Right and bottom edges are exclusive, while the last column and row are inclusive. In "left
  // cut" x is -10, so column 10 is the first on the screen; in "one past the right edge" column 30
  // lands on 609 + 30 = 639 and column 31 is lost. A range of 0 to -1 means that nothing is drawn.
  struct Case {
    const char* what;
    int x, y, l, t, r, b;
    int clipL, clipT, clipR, clipB;
    // destination of source column 0 and row 0, and the visible source columns and rows
    int firstCol, lastCol, firstRow, lastRow;
  } cases[] = {
      {"left cut", -10, 5, 0, 0, 32, 32, 0, 0, 640, 480, 10, 31, 0, 31},
      {"right edge on the clip", 608, 0, 0, 0, 32, 32, 0, 0, 640, 480, 0, 31, 0, 31},
      {"one past the right edge", 609, 0, 0, 0, 32, 32, 0, 0, 640, 480, 0, 30, 0, 31},
      {"top and bottom cut", 0, -4, 0, 0, 32, 32, 0, 0, 640, 20, 0, 31, 4, 23},
      {"inner clip", 100, 100, 0, 0, 32, 32, 110, 105, 120, 400, 10, 19, 5, 31},
      {"sub-rectangle", 50, 60, 4, 2, 12, 10, 0, 0, 640, 480, 4, 11, 2, 9},
      {"wholly left", -40, 0, 0, 0, 32, 32, 0, 0, 640, 480, 0, -1, 0, -1},
      {"wholly above", 0, -33, 0, 0, 32, 32, 0, 0, 640, 480, 0, -1, 0, -1},
      {"wholly right", 700, 0, 0, 0, 32, 32, 0, 0, 640, 480, 0, -1, 0, -1},
      {"source past its surface", 0, 0, 0, 0, 33, 32, 0, 0, 640, 480, 0, -1, 0, -1},
      {"inverted source", 0, 0, 20, 0, 10, 32, 0, 0, 640, 480, 0, -1, 0, -1},
      {"clip past the screen", 620, 470, 0, 0, 32, 32, 0, 0, 100000, 100000, 0, 19, 0, 9},
      {"huge position", std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, 0, 32,
       32, 0, 0, 640, 480, 0, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, so no clip rectangle or pixel carries over from the one before.
    DrawEngine e(GetParam());
    ASSERT_TRUE(e.ok);
    const int sprite = MakeSprite(e, 32, 32);
    e.back().fill(nullptr, 0xAA);
    // The clip does not replace the limits of the surface: with a right edge of 100000 and x at
    // 620, the last column shown is still 19, at pixel 639.
    e.draw().clipLeft = c.clipL;
    e.draw().clipTop = c.clipT;
    e.draw().clipRight = c.clipR;
    e.draw().clipBottom = c.clipB;
    BltFastKeyed(e.engine, c.x, c.y, sprite, {c.l, c.t, c.r, c.b});
    ExpectBack(e, [&](int x, int y) -> uint32_t {
      // In 64 bits because of "huge position": subtracting the smallest int from y would overflow
      // an int.
      const int64_t sx = int64_t{x} - c.x + c.l, sy = int64_t{y} - c.y + c.t;
      const bool shown = sx >= c.firstCol && sx <= c.lastCol && sy >= c.firstRow && sy <= c.lastRow;
      return shown ? Keyed(static_cast<int>(sx), static_cast<int>(sy)) : 0xAA;
    });
  }
}

TEST_P(BltFastClip, OpaqueCopiesTheKeyAndObjectsClipToTheirSize) {
  DrawEngine e(GetParam());
  const int sprite = MakeSprite(e, 32, 32);
  e.back().fill(nullptr, 0xAA);
  BltFastOpaque(e.engine, 0, 0, sprite, {0, 0, 32, 32});
  // The key colour arrives as 0 here; a keyed copy would have left 0xAA.
  EXPECT_EQ(e.back().pixelAt(3, 5), 0u);
  EXPECT_EQ(e.back().pixelAt(4, 5), Keyed(4, 5));
  // An object smaller than the clip rectangle takes what fits.
  const int target = orvel::elDraw::CreateObject(e.engine, 16, 16, orvel::PlainSurface);
  // Drawn at 8,8 in a 16 x 16 object, only source columns and rows 0 to 7 fit, so pixel 15,15
  // holds source 7,7. Pixel 7,7 lies outside the copy and keeps the 0 of the new object.
  orvel::elDraw::BltFastOpaqueToObject(e.engine, target, 8, 8, sprite, {0, 0, 32, 32});
  EXPECT_EQ(e.surface(target).pixelAt(15, 15), Keyed(7, 7));
  EXPECT_EQ(e.surface(target).pixelAt(7, 7), 0u);
}

TEST_P(BltFastClip, RowEffects) {
  DrawEngine e(GetParam());
  const int sprite = MakeSprite(e, 8, 10);
  // Column 0 of source row s holds 1 + 64 * s, so (p - 1) / 64 gives s back: 577 is row 9. The
  // background has to be tested first, since 0xAA would decode as row 2.
  auto drawnRows = [&]() {  // the source row drawn at each destination row of column 0
    std::vector<int> rows;
    for (int y = 0; y < 40; ++y) {
      const uint32_t p = e.back().pixelAt(0, y);
      rows.push_back(p == 0xAA ? -1 : static_cast<int>((p - 1) / 64));
    }
    return rows;
  };
  auto run = [&](const std::function<void()>& draw) {
    e.back().fill(nullptr, 0xAA);
    draw();
    return drawnRows();
  };
  std::vector<int> expected(40, -1);
  for (int s = 0; s < 10; s += 3)
    for (int k = 0; k < 3; ++k) expected[s + k] = s;  // 12 rows: 0 0 0 3 3 3 6 6 6 9 9 9
  // Rows 0, 3, 6 and 9 are each drawn three times, so the last one reaches row 11 although the
  // sprite ends at row 9.
  EXPECT_EQ(run([&] {
              orvel::elDraw::BlitRowRepeat(e.engine, 0, 0, 3, sprite, {0, 0, 8, 10});
            }),
            expected);

  // The first row drawn is the step itself, not 0, so even a step of 1 loses row 0.
  expected.assign(40, -1);
  for (int s = 1; s < 10; ++s) expected[s] = s;
  EXPECT_EQ(run([&] {
              orvel::elDraw::BlitRowSkip(e.engine, 0, 0, 1, sprite, {0, 0, 8, 10});
            }),
            expected);
  expected.assign(40, -1);
  for (int s = 2; s < 10; s += 2) expected[s] = s;
  EXPECT_EQ(run([&] {
              orvel::elDraw::BlitRowSkip(e.engine, 0, 0, 2, sprite, {0, 0, 8, 10});
            }),
            expected);
  // A step of 0 draws nothing at all.
  EXPECT_EQ(run([&] {
              orvel::elDraw::BlitRowSkip(e.engine, 0, 0, 0, sprite, {0, 0, 8, 10});
            }),
            std::vector<int>(40, -1));

  // Random steps of 1..3, drawn from the engine's generator.
  plat::CrtRandom predict = e.engine.random;
  expected.assign(40, -1);
  // A negative step of -3 takes rand() % 3 + 1 before the first row and again after each row
  // drawn, including the number that leads past the end.
  for (int s = predict.next() % 3 + 1; s < 10; s += predict.next() % 3 + 1) expected[s] = s;
  EXPECT_EQ(run([&] {
              orvel::elDraw::BlitRowSkip(e.engine, 0, 0, -3, sprite, {0, 0, 8, 10});
            }),
            expected);
  // Equal states prove that the draw took exactly as many numbers as the prediction, so later
  // users of the generator stay in step.
  EXPECT_EQ(predict.state, e.engine.random.state);

  // Jitter 0 is one keyed copy; jitter n shifts row s by rand() % 2n - n.
  e.back().fill(nullptr, 0xAA);
  orvel::elDraw::BlitRowJitter(e.engine, 20, 20, 0, sprite, {0, 0, 8, 10});
  ExpectBack(e, [](int x, int y) -> uint32_t {
    return x >= 20 && x < 28 && y >= 20 && y < 30 ? Keyed(x - 20, y - 20) : 0xAA;
  });
  // Copied afresh, so the prediction starts from wherever the draws so far have left the
  // generator.
  predict = e.engine.random;
  e.back().fill(nullptr, 0xAA);
  orvel::elDraw::BlitRowJitter(e.engine, 20, 20, 4, sprite, {0, 0, 8, 10});
  for (int s = 0; s < 10; ++s) {
    // The offset runs from -4 to 3, so column 0 lands between 16 and 23. Checking the pixel to its
    // left as well shows that the row starts exactly there.
    const int offset = predict.next() % 8 - 4;
    EXPECT_EQ(e.back().pixelAt(20 + offset, 20 + s), Keyed(0, s)) << s;
    EXPECT_EQ(e.back().pixelAt(20 + offset - 1, 20 + s), 0xAAu) << s;
  }
  // Huge row ranges only walk the rows that exist.
  orvel::elDraw::BlitRowSkip(
      e.engine, 0, 0, -1, sprite,
      {0, std::numeric_limits<int>::min(), 8, std::numeric_limits<int>::max()});
  // Nothing is compared after these two calls; they only have to return.
  orvel::elDraw::BlitRowRepeat(e.engine, 0, 0, std::numeric_limits<int>::max(), sprite,
                               {0, 0, 8, 10});
}

TEST_P(BltFastClip, FillGrabAndStretch) {
  DrawEngine e(GetParam());
  e.back().fill(nullptr, 0xAA);
  // Both corners belong to the box and may come in either order: 10,10 to 5,5 fills columns and
  // rows 5 to 10. The second box is cut at the screen's edge.
  orvel::elDraw::FillBox(e.engine, 10, 10, 5, 5, 0xFFFFFF);
  orvel::elDraw::FillBox(e.engine, 630, 470, 9999, 9999, 0xFFFFFF);
  // Read after the fills, which leave the colour here in the surface's own format; 0xFFFFFF itself
  // does not fit a 16-bit pixel.
  const uint32_t white = e.draw().fillColor;
  ExpectBack(e, [&](int x, int y) -> uint32_t {
    const bool box = x >= 5 && x <= 10 && y >= 5 && y <= 10;
    const bool corner = x >= 630 && y >= 470;
    return box || corner ? white : 0xAA;
  });

  // A grab cut off at the left and top lands further right and down in the object.
  const int sprite = MakeSprite(e, 32, 32);
  BltFastOpaque(e.engine, 0, 0, sprite, {0, 0, 32, 32});
  const int target = orvel::elDraw::CreateObject(e.engine, 32, 32, orvel::PlainSurface);
  e.surface(target).fill(nullptr, 0x55);
  // Four columns and two rows of the rectangle lie off the screen, so screen pixel 0,0 lands on
  // 4,2 of the object and 9,9 on 13,11. The parts with no screen behind them keep 0x55.
  orvel::elDraw::GrabToObject(e.engine, target, {-4, -2, 10, 10});
  EXPECT_EQ(e.surface(target).pixelAt(4, 2), 1u);
  EXPECT_EQ(e.surface(target).pixelAt(13, 11), 1u + 9 + 64 * 9);
  EXPECT_EQ(e.surface(target).pixelAt(14, 12), 0x55u);
  EXPECT_EQ(e.surface(target).pixelAt(3, 2), 0x55u);
  orvel::elDraw::GrabToObject(e.engine, target, {700, 0, 800, 10});  // wholly outside
  EXPECT_EQ(e.surface(target).pixelAt(20, 20), 0x55u);

  // Stretching doubles each pixel; a rectangle outside the target draws nothing.
  e.back().fill(nullptr, 0xAA);
  // Source columns 4 to 7 keep clear of the key in column 3. Both 100 and 101 on the target show
  // column 4, 102 and 103 column 5.
  orvel::elDraw::BlitStretch(e.engine, 100, 100, sprite, {4, 4, 8, 8}, 8, 8);
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx)
      EXPECT_EQ(e.back().pixelAt(100 + dx, 100 + dy), 1u + (4 + dx / 2) + 64 * (4 + dy / 2));
  EXPECT_EQ(e.back().pixelAt(108, 100), 0xAAu);
  // 630 + 16 is 646, past the 640 columns. Unlike the fast copies, a stretch is dropped whole and
  // not clipped, so even pixel 635,5 stays background.
  orvel::elDraw::BlitStretch(e.engine, 630, 0, sprite, {0, 0, 8, 8}, 16, 16);
  EXPECT_EQ(e.back().pixelAt(635, 5), 0xAAu);
}

TEST_P(BltFastClip, SurfaceRefusalsExclusionAndOverlap) {
  DrawEngine e(GetParam());
  const int sprite = MakeSprite(e, 32, 32);
  plat::Surface& s = e.surface(sprite);
  plat::Surface& b = e.back();
  using R = plat::SurfaceResult;
  // The surface's own copies do not clip: an empty or inverted source, a negative position or one
  // column too many (633 + 8 = 641) refuses the whole call.
  EXPECT_EQ(b.bltFast(0, 0, s, {5, 0, 5, 8}, false), R::Refused);
  EXPECT_EQ(b.bltFast(0, 0, s, {0, 0, 8, -1}, false), R::Refused);
  EXPECT_EQ(b.bltFast(-1, 0, s, {0, 0, 8, 8}, false), R::Refused);
  EXPECT_EQ(b.bltFast(633, 0, s, {0, 0, 8, 8}, false), R::Refused);
  EXPECT_EQ(b.blt({0, 0, 641, 10}, s, {0, 0, 8, 8}), R::Refused);
  const plat::Rect empty{4, 4, 4, 9};
  EXPECT_EQ(b.fill(&empty, 1), R::Refused);
  // Lock and device context exclude each other without blocking.
  uint8_t* bits;
  int pitch;
  // While the device context is held, a lock and even a copy that only reads this surface report
  // Busy. It has to be released before the lock below can succeed.
  ASSERT_EQ(s.getDC(), R::Ok);
  EXPECT_EQ(s.lock(&bits, &pitch), R::Busy);
  EXPECT_EQ(b.bltFast(0, 0, s, {0, 0, 8, 8}, false), R::Busy);
  s.releaseDC();
  ASSERT_EQ(s.lock(&bits, &pitch), R::Ok);
  EXPECT_EQ(s.getDC(), R::Busy);
  s.unlock();
  // A copy within one surface reads the source as it was before.
  EXPECT_EQ(s.bltFast(1, 1, s, {0, 0, 31, 31}, false), R::Ok);
  EXPECT_EQ(s.pixelAt(1, 1), 1u);
  EXPECT_EQ(s.pixelAt(31, 31), 1u + 30 + 64 * 30);
  // Doubles a 16 x 16 part of the shifted sprite over itself. Target 4,2 reads 1 + 4 / 2, 1 + 2 /
  // 2, that is 3,2, which since the shift holds the original 2,1.
  EXPECT_EQ(s.blt({0, 0, 32, 32}, s, {1, 1, 17, 17}), R::Ok);
  EXPECT_EQ(s.pixelAt(1, 1), 1u);
  EXPECT_EQ(s.pixelAt(4, 2), 1u + 2 + 64 * 1);
  // Kept for the end, because from here on copies report Lost and this test does not restore the
  // surfaces.
  e.engine.draw.directDraw->loseAllSurfaces();
  EXPECT_EQ(b.bltFast(0, 0, s, {0, 0, 8, 8}, false), R::Lost);
}

// The parameter is what each test passes to DrawEngine: false for 16-bit surfaces, true for 32-bit
// ones.
INSTANTIATE_TEST_SUITE_P(Depths, BltFastClip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bits32" : "Bits16"; });

}  // namespace
