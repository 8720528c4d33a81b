// Hit tests: boxes, depth windows, zoomed shapes, circles, groups, and the answers that
// push boxes apart and bounce circles.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "support/script_engine.h"

namespace {

using namespace support;  // ScriptEngine, Line
using orvel::Event;
namespace fld = orvel::fld;

// These are the function numbers that a script line carries in its first field.
enum : int32_t {
  FHitTestBox = 19,
  FHitTestCircle = 53,
  FHitBounceCircle = 75,
  FHitPushOut = 91,
  FHitPushAway = 93,
  FHitTestBoxDepth = 105,
  FHitBounceRing = 117,
  FHitSetBox = 136,
  FHitTestRect = 175,
  FHitTestZoomBox = 210,
  FHitTestZoomCircle = 211,
  FHitTestZoomBoxDepth = 212,
  FHitTestGroupBox = 251,
  FHitTestGroupCircle = 252,
};
// These are variable numbers, used with var and setVar or passed in a line as the place to read or
// write a value.
enum : int32_t { RetVal = 1, HitEvt = 5, HitCom = 97, I0 = 200, I1 = 201, F0 = 400 };

// The caller is event 1, so a link to it in cHitEvt can be told from 0, which stands for no hit.
constexpr int32_t kCaller = 1;

// An active sprite with a 16 x 16 hit box at (x, y), where it also was a frame ago.
Event& Box(ScriptEngine& s, int32_t i, float x, float y) {
  // cXnpos and cYnpos hold the position in this frame, cXpos and cYpos the one before. Setting
  // both to the same point means no movement. The hit box edges are inclusive, so 0 to 15 covers
  // 16 pixels.
  Event& e = s.sprite(i);
  e.set(fld::cXnpos, x);
  e.set(fld::cYnpos, y);
  e.set(fld::cXpos, x);
  e.set(fld::cYpos, y);
  e.set(fld::cHitX2, 15);
  e.set(fld::cHitY2, 15);
  return e;
}
// Changes the earlier position alone. It has to follow Box, which sets both positions.
void WasAt(Event& e, float x, float y) {
  e.set(fld::cXpos, x);
  e.set(fld::cYpos, y);
}

// An active sprite with a hit circle of radius r centred on (x, y).
Event& Ball(ScriptEngine& s, int32_t i, float x, float y, int32_t r) {
  // A ball also carries the 16 x 16 hit box, but its position is the centre of the circle, not a
  // corner.
  Event& e = Box(s, i, x, y);
  e.set(fld::cHitRan, r);
  return e;
}

// The hit functions leave the number of hits in the caller's return value.
int32_t HitsOf(ScriptEngine& s) {
  return s.at(kCaller).get(fld::cRetVal);
}

// --- boxes
TEST(HitBoxes, ToleranceDecidesWhetherNeighboursTouch) {
  // The boxes touch when the gap between their inclusive edges is no more than the tolerance. The
  // caller ends at 15, so with 0.999 a box at 15.9 is hit (15.9 <= 15.999) and one at 16 is not.
  // On the left, a box at -15.5 ends at -0.5 and is hit, while one at -16 ends at -1 and is
  // missed.
  struct Case {
    float tolerance, x;
    bool hit;
  } cases[] = {
      {0.999f, 16, false}, {0.999f, 15, true},   {0.999f, 15.9f, true},  {0, 15.5f, false},
      {0, 15, true},       {0.999f, -16, false}, {0.999f, -15.5f, true},
  };
  for (const Case& c : cases) {
    ScriptEngine s;
    s.setVar(kCaller, HitCom, c.tolerance);
    Box(s, kCaller, 0, 0);
    Box(s, 2, c.x, 0);
    // The range 0 to 15 includes the caller itself, which is not counted as its own hit.
    s.call(kCaller, {FHitTestBox, 0, 15});
    EXPECT_EQ(HitsOf(s), c.hit ? 1 : 0) << c.tolerance << " at " << c.x;
    EXPECT_EQ(s.at(2).get(fld::cHitEvt), c.hit ? kCaller : 0) << c.x;
  }
}

TEST(HitBoxes, SideBitsComeFromThePreviousBoxes) {
  // The bits are 1 above, 2 right, 4 below and 8 left, and they add up for a corner. At (5, -20)
  // the other box covered y -20 to -5, clear above the caller, but shared its columns, so the
  // result is just 1. Boxes that already overlapped a frame ago give no side at all.
  struct Case {
    const char* what;
    float wasX, wasY;
    int32_t bits;
  } cases[] = {
      {"above", 5, -20, 1},
      {"right", 20, 5, 2},
      {"below", 5, 20, 4},
      {"left", -20, 5, 8},
      {"above right", 20, -20, 3},
      {"below left", -20, 20, 12},
      {"overlapping already", 5, 5, 0},
  };
  for (const Case& c : cases) {
    ScriptEngine s;
    Box(s, kCaller, 0, 0);
    WasAt(Box(s, 2, 5, 5), c.wasX, c.wasY);
    s.call(kCaller, {FHitTestBox, 0, 15});
    EXPECT_EQ(s.at(2).get(fld::cHitDir), c.bits) << c.what;
  }
}

TEST(HitBoxes, HitsAreReportedBothWaysAndCounted) {
  ScriptEngine s;
  Box(s, kCaller, 0, 0);
  for (int32_t i : {3, 6, 9}) Box(s, i, 4, 4);
  // Event 9 is stopped, 7 is not a sprite and 8 is too far away, so of the events in range only 3
  // and 6 count.
  s.at(9).set(fld::state, orvel::EventStopped);
  Box(s, 7, 4, 4).set(fld::kind, orvel::PathEvent);
  Box(s, 8, 40, 0);
  // A stale link is planted here to show that the call overwrites it.
  s.setVar(kCaller, HitEvt, 99);
  // The ends may lie outside the event table; the search still finds the events that exist.
  s.call(kCaller, {FHitTestBox, -3, 1000});
  EXPECT_EQ(HitsOf(s), 2);
  EXPECT_EQ(s.at(kCaller).get(fld::cHitEvt), 6);  // the last hit
  EXPECT_EQ(s.at(3).get(fld::cHitEvt), kCaller);
  EXPECT_EQ(s.at(6).get(fld::cHitEvt), kCaller);
  EXPECT_EQ(s.at(9).get(fld::cHitEvt), 0);
  // Variables replace the ends when their numbers are nonzero.
  s.setVar(kCaller, I0, 3);
  // The range becomes 3 to 5 instead of 6 to 15. Both ranges hold one hit, so the link to event 3
  // is what tells them apart.
  s.setVar(kCaller, I1, 5);
  s.call(kCaller, {FHitTestBox, 6, 15, I0, I1});
  EXPECT_EQ(HitsOf(s), 1);
  EXPECT_EQ(s.at(kCaller).get(fld::cHitEvt), 3);
  // Nothing in range: both results 0.
  s.call(kCaller, {FHitTestBox, 8, 8});
  EXPECT_EQ(HitsOf(s), 0);
  EXPECT_EQ(s.at(kCaller).get(fld::cHitEvt), 0);
}

TEST(HitBoxes, DepthWindowRectangleAndSetBox) {
  ScriptEngine s;
  Box(s, kCaller, 0, 0).set(fld::cZnpos, 10.0f);
  Box(s, 2, 15, 0).set(fld::cZnpos, 11.5f);  // edges touch, depth 1.5 away
  Box(s, 3, 0, 0).set(fld::cZnpos, 8.25f);
  Box(s, 4, 16, 0).set(fld::cZnpos, 10.0f);  // one pixel apart: no tolerance here
  // The depth window is in hundredths and inclusive: 150 means 1.5, which just reaches event 2
  // (11.5 - 10) but not event 3 (10 - 8.25 = 1.75). With 175 both are hit.
  s.call(kCaller, {FHitTestBoxDepth, 0, 15, 150});
  EXPECT_EQ(HitsOf(s), 1);
  EXPECT_EQ(s.at(kCaller).get(fld::cHitEvt), 2);
  s.call(kCaller, {FHitTestBoxDepth, 0, 15, 175});
  EXPECT_EQ(HitsOf(s), 2);

  struct Case {
    Line line;
    // The rectangle's edges are inclusive and are tested against the caller's box of 0 to 15: a
    // left edge of 15 touches and 16 misses, a right edge of 0 touches and -1 misses.
    int32_t hit;
  } rects[] = {{{FHitTestRect, 16, 0, 40, 40}, 0},
               {{FHitTestRect, 15, 15, 40, 40}, 1},
               {{FHitTestRect, -9, -9, -1, 0}, 0},
               {{FHitTestRect, -9, -9, 0, 0}, 1}};
  for (const Case& c : rects) {
    s.call(kCaller, c.line);
    EXPECT_EQ(HitsOf(s), c.hit) << c.line.a1 << "," << c.line.a2;
  }
  s.call(kCaller, {FHitSetBox, -2, -3, 4, 5});
  EXPECT_EQ(s.var(kCaller, 43), -2);
  EXPECT_EQ(s.var(kCaller, 46), 5);
}

TEST(HitBoxes, ZoomedBoxesScaleAboutTheFrameCentre) {
  // The other box: 16 x 16 at x 40, in a 16 x 16 frame.
  struct Case {
    float zoom, x;
    bool hit;
  } cases[] = {
      {100, 25, true}, {100, 24.5f, false},  // as the box test with sHitCom 0
      {200, 17, true}, {200, 16, false},     // spans 32..62
      {50, 29, true},  {50, 28.5f, false},   // spans 44..51.5
  };
  // The frame centre is x 48, and the box reaches from 8 left of it to 7 right of it. Zoom 200
  // makes that 16 and 14, so 32 to 62; zoom 50 makes it 4 and 3.5, so 44 to 51.5. The caller's
  // right edge is x + 15, so 17 reaches 32 while 16 stops at 31.
  for (const Case& c : cases) {
    ScriptEngine s;
    // The caller needs its zoom too, but no frame size: at 100 percent the centre it scales about
    // makes no difference.
    Box(s, kCaller, c.x, 0).set(fld::dZoom, 100.0f);
    Event& other = Box(s, 2, 40, 0);
    other.set(fld::dZoom, c.zoom);
    other.set(fld::dDrawX2, 16);
    other.set(fld::dDrawY2, 16);
    other.set(fld::cHitDir, 77);
    s.call(kCaller, {FHitTestZoomBox, 0, 15});
    EXPECT_EQ(HitsOf(s), c.hit ? 1 : 0) << c.zoom << " at " << c.x;
    EXPECT_EQ(other.get(fld::cHitDir), 77);  // left alone
    // Both events stand at the same depth, so even a window of 0 lets the hit through.
    s.call(kCaller, {FHitTestZoomBoxDepth, 0, 15, 0});
    EXPECT_EQ(HitsOf(s), c.hit ? 1 : 0) << "depth window 0, " << c.zoom;
  }
}

// --- circles
TEST(HitCircles, StrictlyNearerThanTheRadiiAndTheirDirection) {
  // (8, 6) is 10 away, so radii 5 + 5 do not hit and 5 + 6 do. Directions have 256 steps clockwise
  // from up, with 64 right and 128 down. (8, 6) lies 126.9 degrees from up, and 126.9 / 360 * 256
  // gives 90.
  struct Case {
    float x, y;
    int32_t r;
    bool hit;
    int32_t direction;
  } cases[] = {
      {8, 6, 5, false, 0},   // exactly touching
      {8, 6, 6, true, 90},   // (8, 6): down and right
      {10, 0, 6, true, 64},  // right
      {0, 10, 6, true, 128},
  };
  for (const Case& c : cases) {
    ScriptEngine s;
    Ball(s, kCaller, 0, 0, 5);
    // The -1 planted here survives a miss, which shows that the direction is written for hits
    // alone.
    Ball(s, 2, c.x, c.y, c.r).set(fld::cHitDir, -1);
    s.call(kCaller, {FHitTestCircle, 0, 15});
    EXPECT_EQ(HitsOf(s), c.hit ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(s.at(2).get(fld::cHitDir), c.hit ? c.direction : -1) << c.x << "," << c.y;
  }
}

// The centres are 10 apart. At zoom 100 the radii add up to 5 + 6 = 11 and hit; at 50 they are 5 +
// 3 = 8 and miss.
TEST(HitCircles, ZoomScalesTheRadius) {
  for (auto [zoom, hit] : {std::pair{100.0f, 1}, {50.0f, 0}}) {
    ScriptEngine s;
    Ball(s, kCaller, 0, 0, 5).set(fld::dZoom, 100.0f);
    Ball(s, 2, 10, 0, 6).set(fld::dZoom, zoom);
    s.call(kCaller, {FHitTestZoomCircle, 0, 15});
    EXPECT_EQ(HitsOf(s), hit) << zoom;
    if (hit) {
      EXPECT_EQ(s.at(2).get(fld::cHitDir), 64);
    }
  }
}

// --- groups
TEST(HitGroups, ChildrenAreNeverHitsAndEachOtherEventCountsOnce) {
  // cParent is an offset from the child to its parent: -1 on event 2 and -2 on event 3 both lead
  // to the caller. Event 4 starts at 31, the last column of child 2, and is hit through the child
  // alone. Event 5 overlaps both members but adds one to the count.
  ScriptEngine s;
  Box(s, kCaller, 0, 0);
  Box(s, 2, 16, 0).set(fld::cParent, -1);  // a child touching its parent
  Box(s, 3, 0, 30).set(fld::cParent, -2);
  s.at(3).set(fld::state, orvel::EventStopped);  // not in the group, not a candidate
  WasAt(Box(s, 4, 31, 0), 50, 0);                // touches the child, from the right
  Box(s, 5, 8, 8);                               // touches the caller and the child
  Box(s, 6, 100, 100);
  s.call(kCaller, {FHitTestGroupBox, 0, 15});
  EXPECT_EQ(HitsOf(s), 2);
  EXPECT_EQ(s.at(kCaller).get(fld::cHitEvt), 5);
  EXPECT_EQ(s.at(2).get(fld::cHitEvt), 0);
  EXPECT_EQ(s.at(4).get(fld::cHitEvt), kCaller);
  EXPECT_EQ(s.at(4).get(fld::cHitDir), 2);
  EXPECT_EQ(s.at(6).get(fld::cHitEvt), 0);

  // Circles: the direction is measured from the member that touches.
  ScriptEngine c;
  Ball(c, kCaller, 0, 0, 5);
  Ball(c, 2, 20, 0, 5).set(fld::cParent, -1);
  Ball(c, 4, 20, 8, 5);
  Ball(c, 5, 3, 0, 1);
  c.call(kCaller, {FHitTestGroupCircle, 0, 15});
  EXPECT_EQ(HitsOf(c), 2);
  EXPECT_EQ(c.at(2).get(fld::cHitEvt), 0);
  // Event 4 is 8 below the child at (20, 0), so its direction is straight down. Measured from the
  // caller it would be out of reach.
  EXPECT_EQ(c.at(4).get(fld::cHitDir), 128);
  EXPECT_EQ(c.at(5).get(fld::cHitDir), 64);
}

// --- pushing
struct PushCase {
  // A hitDir of -1 means that the planted value is left alone. vx and vy are the caller's velocity
  // after the call.
  const char* what;
  int32_t function, mask;
  float x, y;            // the caller afterwards
  float otherX, otherY;  // the other box afterwards
  int32_t hits, hitDir;
  float vx, vy;
};

TEST(HitPush, OneHitResolvesByItsMaskedSides) {
  // The other box came from above right (bits 3) and now overlaps the caller's corner.
  const PushCase cases[] = {
      {"out, vertical wins", FHitPushOut, 15, 10, 16, 20, 0, 1, 3, 1, 0},
      {"out to the left", FHitPushOut, 2, 4, 10, 20, 0, 1, 2, 0, 1},
      {"out, nothing to resolve", FHitPushOut, 4, 10, 10, 20, 0, 0, -1, 1, 1},
      {"out, no mask", FHitPushOut, 0, 10, 10, 20, 0, 0, -1, 1, 1},
      {"away, upwards", FHitPushAway, 15, 10, 10, 20, -6, 1, 3, 1, 1},
      {"away to the right", FHitPushAway, 2, 10, 10, 26, 0, 1, 2, 1, 1},
  };
  // The caller covers 10 to 25 both ways, the other box x 20 to 35 and y 0 to 15. Pushing out
  // moves the caller: down to 15 + 1 = 16, or left to 20 - 16 = 4, and stops its velocity on that
  // axis. Pushing away moves the other box instead, to y 10 - 16 = -6 or x 25 + 1 = 26, and leaves
  // the velocity alone. With both axes allowed, just the vertical one is resolved.
  for (const PushCase& c : cases) {
    ScriptEngine s;
    Event& self = Box(s, kCaller, 10, 10);
    self.set(fld::cXadd, 1.0f);
    self.set(fld::cYadd, 1.0f);
    Event& other = Box(s, 2, 20, 0);
    WasAt(other, 30, -10);
    other.set(fld::cHitDir, -1);
    s.call(kCaller, {c.function, 0, 15, F0, c.mask});
    EXPECT_EQ(self.get(fld::cXnpos), c.x) << c.what;
    EXPECT_EQ(self.get(fld::cYnpos), c.y) << c.what;
    EXPECT_EQ(other.get(fld::cXnpos), c.otherX) << c.what;
    EXPECT_EQ(other.get(fld::cYnpos), c.otherY) << c.what;
    EXPECT_EQ(HitsOf(s), c.hits) << c.what;
    EXPECT_EQ(other.get(fld::cHitDir), c.hitDir) << c.what;
    EXPECT_EQ(other.get(fld::cHitEvt), c.hits ? kCaller : 0) << c.what;
    EXPECT_EQ(self.get(fld::cHitEvt), c.hits ? 2 : 0) << c.what;
    EXPECT_EQ(self.get(fld::cXadd), c.vx) << c.what;
    EXPECT_EQ(self.get(fld::cYadd), c.vy) << c.what;
    EXPECT_EQ(s.var(kCaller, F0), 3) << c.what;  // the unmasked sides, resolved or not
  }
}

TEST(HitPush, SeveralHitsResolveSingleSidesFromTheHighestIndexDown) {
  // Floors at y 100 lift the caller to 100 - 16 = 84. Both count as hits although the first lift
  // already clears the second. A box that was below and to the right has two side bits; among
  // several hits it is neither resolved nor linked, yet its bits still reach the reported sides (4
  // | 6 = 6). Pushing away puts each floor at 85 + 16 = 101.
  struct Case {
    const char* what;
    int32_t function, first, second;
    float secondWasX;  // the second box was to the right as well as below when 40
    float y;
    int32_t hits, lastHit, firstLink, secondLink, sides;
  } cases[] = {
      {"two floors lift once", FHitPushOut, 2, 3, 16, 84, 2, 3, kCaller, kCaller, 4},
      {"a corner hit is skipped", FHitPushOut, 2, 3, 40, 84, 1, 2, kCaller, 0, 6},
      {"event 0 takes no part", FHitPushOut, 0, 3, 16, 84, 1, 3, 0, kCaller, 4},
      {"away moves each box", FHitPushAway, 2, 3, 16, 85, 2, 2, kCaller, kCaller, 4},
  };
  for (const Case& c : cases) {
    ScriptEngine s;
    Event& self = Box(s, kCaller, 8, 85);  // bottom 100, came down from 80
    WasAt(self, 8, 80);
    self.set(fld::cYadd, 3.0f);
    Box(s, c.first, 0, 100);
    WasAt(Box(s, c.second, 16, 100), c.secondWasX, 100);
    s.call(kCaller, {c.function, 0, 15, F0, 15});
    EXPECT_EQ(self.get(fld::cYnpos), c.y) << c.what;
    // Pushing out stops the fall, while pushing away lets the caller keep its speed of 3.
    EXPECT_EQ(self.get(fld::cYadd), c.function == FHitPushOut ? 0 : 3) << c.what;
    EXPECT_EQ(HitsOf(s), c.hits) << c.what;
    EXPECT_EQ(self.get(fld::cHitEvt), c.lastHit) << c.what;
    EXPECT_EQ(s.at(c.first).get(fld::cHitEvt), c.firstLink) << c.what;
    EXPECT_EQ(s.at(c.second).get(fld::cHitEvt), c.secondLink) << c.what;
    EXPECT_EQ(s.var(kCaller, F0), c.sides) << c.what;
    if (c.function == FHitPushAway) {
      EXPECT_EQ(s.at(c.first).get(fld::cYnpos), 101) << c.what;
      EXPECT_EQ(s.at(c.second).get(fld::cYnpos), 101) << c.what;
    }
  }
}

TEST(HitPush, SeveralHitsStopTheVelocityOnEverySide) {
  // Two walls to the left: the caller is moved right once and its x velocity stops.
  ScriptEngine s;
  // The caller moved from x 20 to 14 and overlaps walls that end at 15, so one push puts it at 16.
  Event& self = Box(s, kCaller, 14, 0);
  WasAt(self, 20, 0);
  self.set(fld::cXadd, -6.0f);
  Box(s, 2, 0, 0);
  Box(s, 3, 0, 8);
  s.call(kCaller, {FHitPushOut, 0, 15, F0, 15});
  EXPECT_EQ(self.get(fld::cXnpos), 16);
  EXPECT_EQ(self.get(fld::cXadd), 0);
  EXPECT_EQ(HitsOf(s), 2);
  EXPECT_EQ(s.at(3).get(fld::cHitDir), 8);
}

// --- bouncing
TEST(HitBounce, OffCirclesAndInsideRings) {
  // Head on, the centres are 8 apart and the radii add up to 10, so the ball moves 2 further away,
  // to y 2, and turns from up (0) to down (128). The speed is multiplied by a3 in hundredths, 2 *
  // 0.5 = 1, unless a4 names a variable: F0 holds 0.25, which gives 0.5 and ignores the 9. In the
  // ring, 18 + 5 passes the radius of 20, so the ball is drawn back to 20 - 5 = 15.
  struct Case {
    const char* what;
    int32_t function;
    float ballX, ballY;
    int32_t angle;
    float otherX, otherY;
    int32_t otherR;
    Line factor;  // a3, a4 of the line
    bool hit;
    float x, y;
    int32_t newAngle;
    float speed;
    int32_t hitDir;
  } cases[] = {
      {"head on", FHitBounceCircle, 0, 0, 0, 0, -8, 5, {0, 0, 0, 50}, true, 0, 2, 128, 1, 0},
      {"grazing", FHitBounceCircle, 0, 0, 64, 0, -8, 5, {0, 0, 0, 100}, true, 0, 2, 64, 2, 0},
      {"factor from a variable",
       FHitBounceCircle,
       0,
       0,
       0,
       0,
       -8,
       5,
       {0, 0, 0, 9, F0},
       true,
       0,
       2,
       128,
       0.5f,
       0},
      {"apart", FHitBounceCircle, 0, 0, 0, 0, -10, 5, {0, 0, 0, 50}, false, 0, 0, 0, 2, -1},
      {"out of the ring",
       FHitBounceRing,
       18,
       0,
       64,
       0,
       0,
       20,
       {0, 0, 0, 100},
       true,
       15,
       0,
       192,
       2,
       64},
      {"inside the ring",
       FHitBounceRing,
       10,
       0,
       64,
       0,
       0,
       20,
       {0, 0, 0, 100},
       false,
       10,
       0,
       64,
       2,
       -1},
  };
  for (const Case& c : cases) {
    ScriptEngine s;
    Event& ball = Ball(s, kCaller, c.ballX, c.ballY, 5);
    ball.set(fld::cMAngle, c.angle);
    ball.set(fld::cMSpeed, 2.0f);
    ball.set(fld::cXadd, 7.0f);
    s.setVar(kCaller, F0, 0.25f);
    Ball(s, 2, c.otherX, c.otherY, c.otherR).set(fld::cHitDir, -1);
    s.call(kCaller, {c.function, 0, 15, c.factor.a3, c.factor.a4});
    EXPECT_EQ(HitsOf(s), c.hit ? 1 : 0) << c.what;
    EXPECT_NEAR(ball.get(fld::cXnpos), c.x, 1e-5) << c.what;
    EXPECT_NEAR(ball.get(fld::cYnpos), c.y, 1e-5) << c.what;
    EXPECT_EQ(ball.get(fld::cMAngle), c.newAngle) << c.what;
    // The factors 1, 0.5 and 0.25 are exact in binary, so the speed can be compared for equality,
    // unlike the positions above.
    EXPECT_EQ(ball.get(fld::cMSpeed), c.speed) << c.what;
    EXPECT_EQ(ball.get(fld::cXadd), 7) << c.what;  // the velocity is not touched
    // For a circle this is the direction from the ball to it; for the ring it points from the
    // centre to the side that was struck.
    EXPECT_EQ(s.at(2).get(fld::cHitDir), c.hitDir) << c.what;
    EXPECT_EQ(s.at(2).get(fld::cHitEvt), c.hit ? kCaller : 0) << c.what;
  }
}

}  // namespace
