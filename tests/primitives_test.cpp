/*
 * Checks the line, ellipse and pixel routines at 16 and 32 bits, plus the clip rectangle, the back
 * buffer lock and the closed form of the circle stepping. Plain step-by-step walks in 64-bit
 * integers build the expected set of pixels. The fixture picks the routine for the depth under
 * test, then reads the back buffer into a set of the same type, so the two can be compared
 * directly. A test must take the lock before it draws, and each reading also blanks the buffer for
 * the next figure.
 */
#include "draw/primitives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

#include "tests/support/draw_engine.h"

namespace {

using namespace orvel::elDraw;
using support::DrawEngine;
using Points = std::set<std::pair<int64_t, int64_t>>;

// The walks as the drawing rules state them, over every step, for comparison.
Points ReferenceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  Points p;
  const int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  // Equal extents go to the vertical walk, which leaves out its last point: (0,0)-(3,3) ends at
  // (2,2), while a horizontal walk draws both ends.
  if (dx > dy) {
    // The ends are put in order of the longer axis, so a line and its reverse give the same
    // points.
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    const int64_t step = y2 > y1 ? 1 : -1;
    int64_t err = dx >> 1, y = y1;
    p.insert({x1, y});
    for (int64_t x = x1 + 1; x <= x2; ++x) {
      err -= dy;
      // The error starts at half of dx. For (0,2)-(9,0) it runs 4, 2, 0, then -2 at x = 3, which
      // becomes 7 and moves y to 1.
      if (err < 0) err += dx, y += step;
      p.insert({x, y});
    }
  } else {
    if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
    const int64_t step = x2 > x1 ? 1 : -1;
    int64_t err = dy >> 1, x = x1;
    p.insert({x, y1});
    for (int64_t y = y1 + 1; y < y2; ++y) {
      err -= dx;
      if (err < 0) err += dy, x += step;
      p.insert({x, y});
    }
  }
  return p;
}

// Steps an eighth of a circle whose radius is the larger half-extent, mirrors it into the four
// quadrants and shrinks the shorter axis by the ratio of the radii. Points that coincide after
// mirroring or integer division merge in the set. An empty set means that a radius fell to 0.
Points ReferenceEllipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t clipRight,
                        int64_t clipBottom) {
  Points p;
  const int64_t cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  int64_t rx = std::llabs(x2 - x1) / 2, ry = std::llabs(y2 - y1) / 2;
  // Only the right and bottom limits shorten a radius; the left and top ones do not. For x from
  // 600 to 640 the centre is 620 and the radius 20, which reaches 640 and so becomes 19.
  if (cx + rx >= clipRight) rx -= 1;
  if (rx <= 0) return p;
  if (cy + ry >= clipBottom) ry -= 1;
  if (ry <= 0) return p;
  const int64_t R = ry < rx ? rx : ry;
  int64_t x = 0, y = R, d = R;
  do {
    if (ry < rx) {
      for (int64_t sx : {-1, 1})
        for (int64_t sy : {-1, 1}) {
          p.insert({cx + sx * y, cy + sy * (x * ry / rx)});
          p.insert({cx + sx * x, cy + sy * (y * ry / rx)});
        }
    } else {
      for (int64_t sx : {-1, 1})
        for (int64_t sy : {-1, 1}) {
          p.insert({cx + sx * (y * rx / ry), cy + sy * x});
          p.insert({cx + sx * (x * rx / ry), cy + sy * y});
        }
    }
    // Both updates of d use the values from before x and y move, so this order matters. With R =
    // 5, d runs 5, 6, 5, 2, then -3, which becomes 5 as y drops to 4.
    d += 1 - 2 * x;
    x += 1;
    if (d < 0) d += 2 * y - 2, y -= 1;
  } while (x <= y);
  return p;
}

// The parameter selects the depth, true for 32 bits. The helpers pass the call on to the routine
// of that depth, so each test body is written once.
class Primitives : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e.ok);
    // Everything starts at 0 because drawn() takes any other value for a drawn pixel.
    e.back().fill(nullptr, 0);
  }
  bool bits32() const { return GetParam(); }
  int32_t lock() { return bits32() ? LockBackBuffer32(e.engine) : LockBackBuffer16(e.engine); }
  int32_t line(int x1, int y1, int x2, int y2, int32_t c, int mode = 1) {
    return bits32() ? DrawLine32(e.engine, x1, y1, x2, y2, c, mode)
                    : DrawLine16(e.engine, x1, y1, x2, y2, c, mode);
  }
  int32_t ellipse(int x1, int y1, int x2, int y2, int32_t c, int mode = 1) {
    return bits32() ? DrawEllipse32(e.engine, x1, y1, x2, y2, c, mode)
                    : DrawEllipse16(e.engine, x1, y1, x2, y2, c, mode);
  }
  int32_t pixel(int x, int y, int32_t c) {
    return bits32() ? PutPixel32(e.engine, x, y, c) : PutPixel16(e.engine, x, y, c);
  }
  int32_t addPixel(int x, int y, int32_t c) {
    return bits32() ? PutPixelAdd32(e.engine, x, y, c) : PutPixelAdd16(e.engine, x, y, c);
  }
  int32_t smear(int x, int y, int32_t c) {
    return bits32() ? PutPixelAddFromLeft32(e.engine, x, y, c)
                    : PutPixelAddFromLeft16(e.engine, x, y, c);
  }
  // The drawn pixels, cleared again.
  Points drawn() {
    // Only the position is recorded, not the colour, so figures must be drawn in a colour that is
    // not 0 at either depth.
    Points p;
    for (int y = 0; y < e.back().height(); ++y)
      for (int x = 0; x < e.back().width(); ++x)
        if (e.back().pixelAt(x, y)) p.insert({x, y}), e.back().setPixelAt(x, y, 0);
    return p;
  }
  // Keeps the points inside the rectangle; its right and bottom edges are exclusive, like those of
  // the clip rectangle.
  static Points Visible(const Points& all, int64_t l, int64_t t, int64_t r, int64_t b) {
    Points p;
    for (const auto& q : all)
      if (q.first >= l && q.first < r && q.second >= t && q.second < b) p.insert(q);
    return p;
  }
  DrawEngine e{GetParam()};
};

TEST_P(Primitives, LineCases) {
  ASSERT_EQ(lock(), 1);
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  } cases[] = {
      {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {5, 5, 5, 9, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {7, 7, 7, 7, {{7, 7}}},
      {9, 0, 0, 2, ReferenceLine(0, 2, 9, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line(c.x1, c.y1, c.x2, c.y2, 0xFFFFFF), 1);
    EXPECT_EQ(drawn(), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  // The walk starts at (0,2) after the exchange, and its inclusive end still covers (9,0).
  EXPECT_TRUE(ReferenceLine(9, 0, 0, 2).count({9, 0}));
  // Clip mode 0 refuses a line with an end outside; mode 1 draws what is inside.
  EXPECT_EQ(line(-1, 0, 5, 0, 0xFFFFFF, 0), 0);
  EXPECT_TRUE(drawn().empty());
}

TEST_P(Primitives, LinesWithFarEndsMatchTheFullWalk) {
  ASSERT_EQ(lock(), 1);
  // A clip rectangle away from the screen's edges shows that all four limits are obeyed, not just
  // the buffer's size.
  e.draw().clipLeft = 100;
  e.draw().clipTop = 50;
  e.draw().clipRight = 500;
  e.draw().clipBottom = 400;
  const int ends[][4] = {{-10000, -3000, 9000, 4000},
                         {300, -70001, 250, 90003},
                         {-5, 399, 10000, 52},
                         {499, 50, -7777, 12345},
                         {-20000, -20000, 20000, 20001}};
  for (const auto& l : ends) {
    line(l[0], l[1], l[2], l[3], 0x00FF00);
    EXPECT_EQ(drawn(), Visible(ReferenceLine(l[0], l[1], l[2], l[3]), 100, 50, 500, 400))
        << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
  }
  // Ends at the edge of the 32-bit range finish at once and stay inside.
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
  // These have no reference set: the full walk would take over four billion steps. The difference
  // of the ends does not fit in 32 bits either.
  EXPECT_EQ(line(small, small, big, big, 0xFFFFFF), 1);
  EXPECT_EQ(line(small, 300, big, 200, 0xFFFFFF), 1);
  EXPECT_FALSE(drawn().empty());
}

TEST_P(Primitives, EllipseCases) {
  ASSERT_EQ(lock(), 1);
  EXPECT_EQ(ellipse(0, 0, 10, 6, 0xFFFFFF), 1);
  const Points box = drawn();
  // The centre is (5,3) with radii 5 and 3, so these are the four extreme points.
  for (auto p : {std::pair<int64_t, int64_t>{0, 3}, {10, 3}, {5, 0}, {5, 6}})
    EXPECT_TRUE(box.count(p)) << p.first << "," << p.second;
  EXPECT_EQ(box, ReferenceEllipse(0, 0, 10, 6, 640, 480));
  // Too thin after the reduction.
  EXPECT_EQ(ellipse(10, 10, 11, 40, 0xFFFFFF), 0);
  EXPECT_EQ(ellipse(10, 10, 40, 11, 0xFFFFFF), 0);
  // Reaching clipRight loses one pixel of radius in mode 1 as well.
  EXPECT_EQ(ellipse(600, 100, 640, 140, 0xFFFFFF), 1);
  const Points edge = drawn();
  EXPECT_EQ(edge, ReferenceEllipse(600, 100, 640, 140, 640, 480));
  EXPECT_TRUE(edge.count({639, 120}));
  EXPECT_EQ(ellipse(600, 100, 641, 140, 0xFFFFFF, 0), 0);  // mode 0: corner outside
  // Tall and far-reaching figures equal the full stepping within the clip rectangle.
  const int boxes[][4] = {{100, 20, 140, 300},
                          {-5000, -3000, 9000, 700},
                          {-30000, 200, 30000, 260},
                          {300, -90000, 340, 90000},
                          {-7000, -7000, 7000, 7000}};
  for (const auto& b : boxes) {
    ellipse(b[0], b[1], b[2], b[3], 0xFFFFFF);
    EXPECT_EQ(drawn(), Visible(ReferenceEllipse(b[0], b[1], b[2], b[3], 640, 480), 0, 0, 640, 480))
        << b[0] << "," << b[1] << " " << b[2] << "," << b[3];
  }
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
  // Only the return value is checked here, as stepping a radius of about two billion would take
  // too long.
  EXPECT_EQ(ellipse(small, small, big, big, 0xFFFFFF), 1);
  EXPECT_EQ(ellipse(small, 200, big, 300, 0xFFFFFF), 1);
}

TEST_P(Primitives, PixelsAdditiveAndSmear) {
  ASSERT_EQ(lock(), 1);
  EXPECT_EQ(pixel(639, 479, 0xFFFFFF), 1);
  EXPECT_EQ(pixel(640, 0, 0xFFFFFF), 0);
  EXPECT_EQ(pixel(0, 480, 0xFFFFFF), 0);
  EXPECT_EQ(pixel(-1, 0, 0xFFFFFF), 0);
  const uint32_t white = bits32() ? 0xFFFFFFu : 0xFFFFu;
  // Colours are passed with red in the low byte, while the stored pixel has red in its highest
  // bits.
  const uint32_t red = bits32() ? 0xFF0000u : 0xF800u;
  EXPECT_EQ(e.back().pixelAt(639, 479), white);
  pixel(1, 1, 0x0000FF);
  EXPECT_EQ(e.back().pixelAt(1, 1), red);
  // Red byte 16 adds 2 (of 31) or 16 (of 255) to black; a full red channel stays full.
  EXPECT_EQ(addPixel(2, 2, 0x10), 1);
  EXPECT_EQ(e.back().pixelAt(2, 2), bits32() ? 0x100000u : 0x1000u);
  EXPECT_EQ(addPixel(1, 1, 0x10), 1);
  EXPECT_EQ(e.back().pixelAt(1, 1), red);
  // The smear needs its left neighbour inside.
  e.draw().clipLeft = 2;
  EXPECT_EQ(smear(2, 2, 0x10), 0);
  // The left neighbour (2,2) already holds red 16 of 255, or 2 of 31, and adding the same amount
  // again doubles it.
  EXPECT_EQ(smear(3, 2, 0x10), 1);
  EXPECT_EQ(e.back().pixelAt(3, 2), bits32() ? 0x200000u : 0x2000u);
}

TEST_P(Primitives, ClipRectAndLock) {
  // A rectangle larger than the surface is cut down to 640 x 480.
  SetClipRect(e.engine, -5, -5, 10000, 10000);
  EXPECT_EQ(e.draw().clipLeft, 0);
  EXPECT_EQ(e.draw().clipTop, 0);
  EXPECT_EQ(e.draw().clipRight, 640);
  EXPECT_EQ(e.draw().clipBottom, 480);
  // Without a lock nothing is written; the wrong depth does not lock.
  EXPECT_EQ(pixel(5, 5, 0xFFFFFF), 0);
  EXPECT_EQ(bits32() ? LockBackBuffer16(e.engine) : LockBackBuffer32(e.engine), 0);
  ASSERT_EQ(lock(), 1);
  EXPECT_EQ(lock(), 0);  // already locked
  e.back().unlock();
  EXPECT_EQ(pixel(5, 5, 0xFFFFFF), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, Primitives, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bits32" : "Bits16"; });

// Compares the closed form with the walk at each step for radii 2 to 1200. The final x is one past
// the last step taken, hence x - 1: radius 5 ends with x = 5, and its last step is 4.
TEST(CircleStepping, ClosedFormMatchesTheSteps) {
  for (int64_t r = 2; r <= 1200; ++r) {
    int64_t x = 0, y = r, d = r;
    do {
      ASSERT_EQ(orvel::CircleStepY(r, x), y) << "radius " << r << " step " << x;
      d += 1 - 2 * x;
      x += 1;
      if (d < 0) d += 2 * y - 2, y -= 1;
    } while (x <= y);
    ASSERT_EQ(orvel::CircleLastStep(r), x - 1) << "radius " << r;
  }
}

}  // namespace
