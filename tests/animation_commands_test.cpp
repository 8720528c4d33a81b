// The animation commands: stepping, choosing an animation (from its first frame or at the
// same place in it), the timing and limits alone, the drawn size, the perspective zoom
// and the path step.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/function_numbers.h"
#include "tests/support/script_engine.h"

namespace {

namespace fn = support::fn;

using orvel::Event;
using support::Line;
using support::VB0;
namespace fld = orvel::fld;

constexpr int32_t kMe = 1, kTable = 2;

// A sprite of 32 x 48 frames, four a row, over the animation table 3, 7, 12: animation 0
// is frames 0-3, 1 frames 4-7, 2 frames 8-12.
struct AnimGame : support::ScriptEngine {
  AnimGame() : ScriptEngine(4) {
    Event& e = sprite(kMe);
    e.set(fld::animTableEvent, kTable);
    e.set(fld::framesPerRow, 4);
    e.set(fld::frameWidth, 32);
    e.set(fld::frameHeight, 48);
    e.set(fld::cAnimY, 10);
    Event& t = at(kTable);
    int k = 0;
    for (int32_t last : {3, 7, 12}) t.set(fld::animationEntry(k++), last);
  }
  Event& me() { return at(kMe); }
  void show(int16_t anim, int16_t frame, int32_t lastAnim) {
    me().set(fld::cNowAnm, anim);
    me().set(fld::cNowFrm, frame);
    me().set(fld::lastAnim, lastAnim);
  }
  int16_t frame() { return me().get(fld::cNowFrm); }
  std::vector<int32_t> rect() {
    return {me().get(fld::dDrawX1), me().get(fld::dDrawY1), me().get(fld::dDrawX2),
            me().get(fld::dDrawY2)};
  }
};

TEST(AnimStep, TheFourDirectionsAndWhenNothingSteps) {
  struct Case {
    int32_t function;
    int16_t anim, frame;
    std::vector<std::pair<int16_t, int32_t>> steps;  // frame and cRetVal after each call
  } cases[] = {
      {fn::AnimStepForward, 1, 6, {{7, 1}, {4, 0}, {5, 1}}},
      {fn::AnimStepForwardOnce, 1, 6, {{7, 1}, {7, 0}, {7, 0}}},
      {fn::AnimStepBackward, 0, 0, {{3, 0}, {2, 1}}},
      {fn::AnimStepBackwardOnce, 0, 1, {{0, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    AnimGame g;
    g.show(c.anim, c.frame, c.anim);
    for (const auto& [frame, retVal] : c.steps) {
      g.call(kMe, {c.function});
      EXPECT_EQ(g.frame(), frame) << c.function;
      EXPECT_EQ(g.me().get(fld::cRetVal), retVal) << c.function;
    }
  }
  // Table entries are frames in 16 bits: one at the top of int32 is frame -1, so the
  // next animation starts at frame 0.
  AnimGame wide;
  wide.at(kTable).set(fld::animationEntry(0), INT32_MAX);
  wide.show(1, 6, 1);
  wide.call(kMe, {fn::AnimStepBackwardOnce});
  wide.call(kMe, {fn::AnimStepBackward});
  EXPECT_EQ(wide.frame(), 4);
  wide.me().set(fld::cNowFrm, int16_t{0});
  wide.call(kMe, {fn::AnimStepBackwardOnce});
  EXPECT_EQ(wide.frame(), 0);
  EXPECT_EQ(wide.me().get(fld::cRetVal), 0);

  // Without a table, stopped, or with an animation the table does not hold: cRetVal 0
  // and the frame stays.
  for (int variant = 0; variant < 4; ++variant) {
    AnimGame g;
    g.show(1, 6, 1);
    if (variant == 0) g.me().set(fld::animTableEvent, 0);
    if (variant == 1) g.me().set(fld::state, orvel::EventStopped);
    if (variant == 2) g.me().set(fld::animTableEvent, 50);
    if (variant == 3) g.me().set(fld::cNowAnm, int16_t{-1});
    g.me().set(fld::cRetVal, 9);
    g.call(kMe, {fn::AnimStepForward});
    EXPECT_EQ(g.frame(), 6) << variant;
    EXPECT_EQ(g.me().get(fld::cRetVal), 0) << variant;
  }
}

TEST(AnimSet, FirstFrameRectangleAndTiming) {
  AnimGame g;
  g.me().set(fld::cAnimSp, 4);
  g.call(kMe, {fn::AnimSet, 2});
  EXPECT_EQ(g.me().get(fld::cNowAnm), 2);
  EXPECT_EQ(g.frame(), 8);
  EXPECT_EQ(g.me().get(fld::lastAnim), 2);
  EXPECT_EQ(g.me().get(fld::cAnmCnt), 4);
  EXPECT_EQ(g.rect(), (std::vector<int32_t>{0, 10 + 2 * 48, 32, 10 + 3 * 48}));
  g.setVar(kMe, VB0, 65536);  // kept in 16 bits: animation 0
  g.call(kMe, {fn::AnimSet, 2, VB0});
  EXPECT_EQ(g.frame(), 0);
  g.call(kMe, {fn::AnimSet, 300});  // beyond the table: nothing
  g.call(kMe, {fn::AnimSet, -1});
  EXPECT_EQ(g.me().get(fld::cNowAnm), 0);
  // Without frames a row, all frames are in one row.
  g.me().set(fld::framesPerRow, 0);
  g.call(kMe, {fn::AnimSet, 1});
  EXPECT_EQ(g.rect(), (std::vector<int32_t>{4 * 32, 10, 5 * 32, 58}));
  g.me().set(fld::animTableEvent, 0);
  g.call(kMe, {fn::AnimSet, 2});
  EXPECT_EQ(g.frame(), 4);
}

TEST(AnimSetKeepFrame, ThePlaceInsideTheAnimationCarriesOver) {
  struct Case {
    int16_t anim, frame;
    int32_t lastAnim;
    int16_t to, frameAfter;
  } cases[] = {
      {1, 6, 1, 2, 10},  // two frames in: two frames into animation 2
      {2, 12, 2, 1, 4},  // four frames in, animation 1 has fewer: its first frame
      {2, 12, 2, 0, 0}, {0, 2, 0, 1, 6}, {1, 2, 1, 2, 8},  // before the animation: its first frame
      {1, 6, 2, 2, 6},  // already the last animation: nothing more changes
  };
  for (const Case& c : cases) {
    AnimGame g;
    g.show(c.anim, c.frame, c.lastAnim);
    g.me().set(fld::cAnmCnt, 3);
    g.call(kMe, {fn::AnimSetKeepFrame, c.to});
    EXPECT_EQ(g.frame(), c.frameAfter) << c.anim << "/" << c.frame << " to " << c.to;
    EXPECT_EQ(g.me().get(fld::cNowAnm), c.to);
    EXPECT_EQ(g.me().get(fld::cAnmCnt), 3);  // the timing goes on
  }
  AnimGame g;
  g.show(1, 6, 1);
  g.call(kMe, {fn::AnimSetKeepFrame, 2});
  const std::vector<int32_t> rect = g.rect();
  EXPECT_EQ(rect, (std::vector<int32_t>{64, 10 + 2 * 48, 96, 10 + 3 * 48}));
  g.call(kMe, {fn::AnimSetKeepFrame, 2});  // the same again changes nothing
  EXPECT_EQ(g.frame(), 10);
  g.call(kMe, {fn::AnimSetKeepFrame, 300});  // beyond the table
  EXPECT_EQ(g.me().get(fld::cNowAnm), 2);
}

TEST(AnimUpdate, WaitingThenThePhaseOfTheFrame) {
  AnimGame g;
  g.show(1, 5, 1);
  g.me().set(fld::cAnmCnt, 2);
  g.me().set(fld::cAnimSp, 1);
  std::vector<float> phases;
  for (int n = 0; n < 3; ++n) {
    g.call(kMe, {fn::AnimUpdate, VB0});
    phases.push_back(g.var(kMe, VB0));
  }
  EXPECT_EQ(phases, (std::vector<float>{0, 0, 1}));
  EXPECT_EQ(g.me().get(fld::cAnmCnt), 1);
  EXPECT_EQ(g.frame(), 5);  // the script moves the frame itself

  struct Case {
    int16_t anim, frame;
    float phase;
    int16_t frameAfter;
  } cases[] = {{1, 2, 2, 4}, {1, 4, 2, 4}, {1, 9, 3, 7}, {0, -3, 2, 0}, {2, 12, 3, 12}};
  for (const Case& c : cases) {
    AnimGame a;
    a.show(c.anim, c.frame, 99);
    a.me().set(fld::cAnmCnt, 5);  // another animation was stepped last: due at once
    a.call(kMe, {fn::AnimUpdate, VB0});
    EXPECT_EQ(a.var(kMe, VB0), c.phase) << c.anim << "/" << c.frame;
    EXPECT_EQ(a.frame(), c.frameAfter) << c.anim << "/" << c.frame;
    EXPECT_EQ(a.me().get(fld::lastAnim), c.anim);
  }
  // A one-frame animation is due at its last frame; a stopped event reports 0.
  AnimGame a;
  a.at(kTable).set(fld::animationEntry(3), 13);
  a.show(3, 13, 3);
  a.call(kMe, {fn::AnimUpdate, VB0});
  EXPECT_EQ(a.var(kMe, VB0), 3);
  a.me().set(fld::state, orvel::EventStopped);
  a.call(kMe, {fn::AnimUpdate, VB0});
  EXPECT_EQ(a.var(kMe, VB0), 0);
}

TEST(DrawSize, PercentAndPerspectiveZoom) {
  AnimGame g;
  g.call(kMe, {fn::DrawSetSizePercent, 150});
  EXPECT_EQ(g.me().get(fld::dSXsiz), 48.0f);
  EXPECT_EQ(g.me().get(fld::dSYsiz), 72.0f);
  g.setVar(kMe, VB0, -50);
  g.call(kMe, {fn::DrawSetSizePercent, 100, VB0});
  EXPECT_EQ(g.me().get(fld::dSXsiz), 0.0f);
  EXPECT_EQ(g.me().get(fld::dSYsiz), 0.0f);

  struct Case {
    Line line;
    float depth, zoom;
  } cases[] = {{{fn::DrawSetPerspectiveZoom}, 0, 10},
               {{fn::DrawSetPerspectiveZoom}, 90, 100},
               {{fn::DrawSetPerspectiveZoom}, 150, -20},
               {{fn::DrawSetPerspectiveZoom}, 100, 7},  // at the eye: unchanged
               {{fn::DrawSetPerspectiveZoom, 50000, 20000}, 100, 5}};
  for (const Case& c : cases) {
    g.me().set(fld::dZoom, 7.0f);
    g.me().set(fld::cZnpos, c.depth);
    g.call(kMe, c.line);
    EXPECT_EQ(g.me().get(fld::dZoom), c.zoom) << c.depth;
  }
}

TEST(PathStep, OneStepOfThePathEachCall) {
  AnimGame g;
  Event& path = g.at(3);
  path = Event{};
  path.set(fld::kind, orvel::PathEvent);
  path.set(fld::pathCommand(0), int16_t{1});  // a plain point
  path.set(fld::pathX(0), int16_t{100});
  g.me().set(fld::cPthEvt, 3);
  g.me().set(fld::cPtNPoi, int16_t{-1});
  g.me().set(fld::cPtNSpd, 2.0f);
  for (int n = 0; n < 3; ++n) g.call(kMe, {fn::PathStep});
  EXPECT_EQ(g.me().get(fld::cXnpos), 6.0f);
}

}  // namespace
