// The direction commands at both angle units: velocity in a direction, set or added,
// the direction to an event and of the own velocity, turning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/function_numbers.h"
#include "tests/support/script_engine.h"

namespace {

namespace fn = support::fn;

using orvel::Event;
using support::Line;
using support::VB0;
using support::VF0;
using support::VRetVal;
namespace fld = orvel::fld;

// kMe makes each call; kOther is there as a target.
constexpr int32_t kMe = 1, kOther = 2;

// The parameter steps is the number of angle units in a full turn, 256 or 4096. Cases build a
// fresh game, so no velocity or variable carries over from the one before.
struct DirectionGame : support::ScriptEngine {
  explicit DirectionGame(int32_t steps) : ScriptEngine(4, steps) {
    sprite(kMe);
    sprite(kOther);
  }
  Event& me() { return at(kMe); }
  // Sets the current position only. The previous one, cXpos and cYpos, is left as it was, which
  // matters when an event takes the direction to itself.
  void place(int32_t i, float x, float y) {
    at(i).set(fld::cXnpos, x);
    at(i).set(fld::cYnpos, y);
  }
};

TEST(MoveByDir, VelocityAndPolarMotionInEveryStepCount) {
  struct Case {
    Line line;
    // Direction 0 is up and the numbers grow clockwise, while y grows downwards: an eighth of a
    // turn, 32 of 256, gives a positive vx and a negative vy.
    double vx, vy;  // at speed 2
    // The same angle in both units, 4096 being 16 times finer: 8 of 32 steps is a quarter turn, so
    // 64 or 1024. For 2063 the coarse value is 2063 / 16, cut to 128.
    int32_t angle256, angle4096;
  } cases[] = {
      {{fn::MoveByDir256, 64 + 256}, 2, 0, 64, 1024},
      {{fn::MoveByDir256, 32}, 2 * 0.70710678, -2 * 0.70710678, 32, 512},
      {{fn::MoveByDir128, 32}, 2, 0, 64, 1024},
      {{fn::MoveByDir64, 48}, -2, 0, 192, 3072},
      {{fn::MoveByDir32, 8}, 2, 0, 64, 1024},
      {{fn::MoveByDir16, 20}, 2, 0, 64, 1024},  // 20 is 4: right
      {{fn::MoveByDir16, 2}, 2 * 0.7071, -2 * 0.7071, 32, 512},
      {{fn::MoveByDir4096, 1024}, 2, 0, 64, 1024},
      // 256 steps drop the fine part of the angle.
      {{fn::MoveByDir4096, 2048 + 15},
       2 * std::sin(2063 * M_PI / 2048),
       -2 * std::cos(2063 * M_PI / 2048),
       128,
       2063},
  };
  for (int32_t steps : {256, 4096}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(steps) + ": " + std::to_string(c.line.function) + " " +
                   std::to_string(c.line.a1));
      DirectionGame g(steps);
      Line l = c.line;
      // A speed given as a number is in hundredths, so 200 is 2.
      l.a3 = 200;
      g.call(kMe, l);
      // One expected velocity serves both step counts: it keeps the fine angle even where the
      // stored angle loses it.
      EXPECT_NEAR(g.me().get(fld::cXadd), c.vx, 1e-5);
      EXPECT_NEAR(g.me().get(fld::cYadd), c.vy, 1e-5);
      EXPECT_EQ(g.me().get(fld::cMAngle), steps == 256 ? c.angle256 : c.angle4096);
      EXPECT_EQ(g.me().get(fld::cMSpeed), 2.0f);
    }
  }
  // The direction and the speed from variables.
  DirectionGame g(256);
  // The direction is cut to 8 of 16, straight down. A speed from a variable is taken in whole
  // units, so 0.5 stays 0.5, and the 900 beside it is ignored.
  g.setVar(kMe, VF0, 8.9f);
  g.setVar(kMe, VF0 + 1, 0.5f);
  g.call(kMe, {fn::MoveByDir16, 0, VF0, 900, VF0 + 1});
  EXPECT_NEAR(g.me().get(fld::cYadd), 0.5, 1e-6);
  EXPECT_EQ(g.me().get(fld::cMAngle), 128);
}

TEST(MoveAddDir, TheSumGivesThePolarMotion) {
  for (int32_t steps : {256, 4096}) {
    DirectionGame g(steps);
    // Down at 3 plus right at 3 points down-right, three eighths of a turn: 96 of 256 or 1536 of
    // 4096, at a speed of 3 * sqrt(2).
    g.me().set(fld::cYadd, 3.0f);
    g.call(kMe, {fn::MoveAddDir16, 4, 0, 300});  // right at 3
    EXPECT_EQ(g.me().get(fld::cXadd), 3.0f);
    EXPECT_EQ(g.me().get(fld::cYadd), 3.0f);
    EXPECT_EQ(g.me().get(fld::cMAngle), steps == 256 ? 96 : 1536);
    EXPECT_NEAR(g.me().get(fld::cMSpeed), 4.2426, 1e-4);
    // Adding the opposite stops it: the zero velocity points half a turn round.
    g.call(kMe, {fn::MoveAddDir16, 12, 0, 300});
    g.call(kMe, {fn::MoveAddDir256, 0, 0, 300});
    EXPECT_EQ(g.me().get(fld::cMSpeed), 0.0f);
    EXPECT_EQ(g.me().get(fld::cMAngle), steps / 2);
    // Moving up from rest must replace the half turn left by the zero velocity, as the angle is
    // worked out anew from the sum.
    g.call(kMe, {fn::MoveAddDir4096, 0, 0, 100});
    EXPECT_EQ(g.me().get(fld::cMAngle), 0);
  }
}

TEST(DirToEvent, FloatVectorGridAndComputedPaths) {
  struct Case {
    int32_t function;
    float dx, dy;  // the target's centre from the caller's
    int32_t direction;
  } cases[] = {
      {fn::DirToEvent256, 0, 50, 128},     {fn::DirToEvent256, -50, 0, 192},
      {fn::DirToEvent256, -0.01f, -50, 0},  // a hair left of up: a rounded -0 stays 0
      {fn::DirToEvent256, 0, 0, 128},       // the zero vector: half a turn
      {fn::DirToEvent4096, 0, 50, 2048},   {fn::DirToEvent4096, 0, 0, 2048},
      {fn::DirToEvent4096, 10, -10, 512},  {fn::DirToEvent16, 200, -1, 4},  // computed
      {fn::DirToEvent16, 3.9f, 3.9f, 6},                                    // truncated to (3, 3)
      {fn::DirToEvent16, 0.5f, 0.5f, 0},  // truncated to (0, 0): the grid's 0
      {fn::DirToEvent128, -127, 127, 80},  {fn::DirToEvent128, -128, 128, 80},
  };
  for (int32_t steps : {256, 4096}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.function) + " " + std::to_string(c.dx) + "," +
                   std::to_string(c.dy));
      DirectionGame g(steps);
      // Directions run between centres. The target is placed from 20 and its offset of 4 brings
      // the centre to 24 + dx, level with the caller's 24.
      g.at(kOther).set(fld::centreOffsetX, 4);
      g.place(kMe, 24, 40);
      g.place(kOther, 20 + c.dx, 40 + c.dy);
      g.call(kMe, {c.function, kOther, 0, VB0});
      EXPECT_EQ(g.var(kMe, VB0), c.direction);
    }
  }
  // The caller at itself looks back along its last movement; the target from a variable.
  DirectionGame g(256);
  // Both positions are equal, so the vector is zero: the 128-step command answers 0, the 256-step
  // one half a turn.
  g.place(kMe, 5, 5);
  g.me().set(fld::cXpos, 5.0f);
  g.me().set(fld::cYpos, 5.0f);
  g.call(kMe, {fn::DirToEvent128, kMe, 0, VB0});
  EXPECT_EQ(g.var(kMe, VB0), 0);
  g.call(kMe, {fn::DirToEvent256, kMe, 0, VB0});
  EXPECT_EQ(g.var(kMe, VB0), 128);
  // From x 0 to 5 the movement was to the right, so looking back is left, 12 of 16.
  g.me().set(fld::cXpos, 0.0f);  // it moved right
  g.setVar(kMe, VB0 + 1, kMe);
  g.call(kMe, {fn::DirToEvent16, 0, VB0 + 1, VB0});
  EXPECT_EQ(g.var(kMe, VB0), 12);
  // The 99 shows that a missing target leaves the result variable unwritten; a 0 would look like a
  // direction.
  g.setVar(kMe, VB0, 99);
  g.call(kMe, {fn::DirToEvent16, 40, 0, VB0});  // no such target
  EXPECT_EQ(g.var(kMe, VB0), 99);
}

TEST(DirOfVelocity, TenthsTwoPixelStepsAndNoDirection) {
  // The limits lie between neighbouring cases: 0.05 is too slow for a direction and 0.1 is enough;
  // 255 still has one and 256 does not.
  struct Case {
    int32_t function;
    float vx, vy;
    int32_t retVal, direction;  // direction -1: the variable keeps its value
  } cases[] = {
      {fn::DirOfVelocity16, 0.05f, 0.05f, 0, -1}, {fn::DirOfVelocity16, 20, 0, 1, 4},
      {fn::DirOfVelocity16, 0.1f, 0, 1, 4},       {fn::DirOfVelocity8, 1, 1, 1, 3},
      {fn::DirOfVelocity32, -3, 0, 1, 24},        {fn::DirOfVelocity8, 255, -255, 1, 1},
      {fn::DirOfVelocity8, 256, 0, 0, -1},        {fn::DirOfVelocity8, 0, -300, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.function) + " " + std::to_string(c.vx) + "," +
                 std::to_string(c.vy));
    DirectionGame g(256);
    // 77 is no direction expected in the table, so finding it afterwards proves that nothing was
    // written.
    g.setVar(kMe, VB0, 77);
    g.me().set(fld::cXadd, c.vx);
    g.me().set(fld::cYadd, c.vy);
    g.call(kMe, {c.function, VB0});
    EXPECT_EQ(g.var(kMe, VRetVal), c.retVal);
    EXPECT_EQ(g.var(kMe, VB0), c.direction < 0 ? 77 : c.direction);
  }
}

TEST(MoveTurn, AngleWrapsAndSpeedChanges) {
  for (int32_t steps : {256, 4096}) {
    DirectionGame g(steps);
    g.me().set(fld::cMSpeed, 1.0f);
    // One step back from angle 0 wraps to the last one, and 50 hundredths raise the speed from 1
    // to 1.5.
    g.call(kMe, {fn::MoveTurn, -1, 0, 50});
    EXPECT_EQ(g.me().get(fld::cMAngle), steps - 1);
    EXPECT_EQ(g.me().get(fld::cMSpeed), 1.5f);
    g.setVar(kMe, VB0, 3);
    g.setVar(kMe, VB0 + 1, -2);
    // Here both changes come from variables: 255 + 3 wraps to 2 at 256 steps, and the speed
    // changes by whole units, 1.5 - 2 = -0.5. A negative speed is kept, not cut to 0.
    g.call(kMe, {fn::MoveTurn, 0, VB0, 0, VB0 + 1});
    EXPECT_EQ(g.me().get(fld::cMAngle), 2);
    EXPECT_EQ(g.me().get(fld::cMSpeed), -0.5f);
    EXPECT_EQ(g.me().get(fld::cXadd), 0.0f);  // the velocity is not touched
  }
}

}  // namespace
