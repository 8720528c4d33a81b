/*
 * Drives a path follower through a script engine one frame at a time and checks where it stands,
 * which point it last reached and how fast it goes. The fixture lays 120 points on a line and
 * resets a follower linked to them. Each test then overwrites the points, speed or position it
 * cares about and calls the step function directly, so the frame count is exactly the number of
 * calls. Edits must come before the step that is to see them.
 */
#include "events/path_follower.h"

#include <gtest/gtest.h>

#include "functions/activation_commands.h"
#include "support/script_engine.h"

namespace {

using orvel::Event;
using support::ScriptEngine;
namespace fld = orvel::fld;

constexpr int32_t kFollower = 1, kPath = 2;

struct PathFixture : ScriptEngine {
  PathFixture() {
    Event& p = at(kPath);
    p.set(fld::kind, orvel::PathEvent);
    // Well above the 10 pixel spacing, so by default each step arrives at the next point.
    p.set(fld::pathDefaultSpeed, 100.0f);  // reaches any near point in one frame
    // Points 0..119 on a line, 10 pixels apart, plain.
    for (int k = 0; k < fld::kPathPointCount; ++k) point(k, orvel::PathPlain, 0, 10 * k, 0);
    Event& f = sprite(kFollower, 0, orvel::PathMotionType);
    f.set(fld::cPthEvt, kPath);
    // Done last, once the path and the link to it are set: tests rely on starting from here with
    // no point reached (-1) and a speed of 100.
    orvel::EventReset(engine, kFollower, 0, 0, 0, 0);
  }
  // Replaces the whole point, command and argument included, so a test that only wants to move a
  // point must still pass its command.
  void point(int k, int16_t command, int16_t arg, int16_t x, int16_t y) {
    Event& p = at(kPath);
    p.set(fld::pathCommand(k), command);
    p.set(fld::pathArgument(k), arg);
    p.set(fld::pathX(k), x);
    p.set(fld::pathY(k), y);
  }
  Event& f() { return at(kFollower); }
  void step(int frames = 1) {
    for (int k = 0; k < frames; ++k) orvel::StepPath(engine, kFollower);
  }
  int reached() { return f().get(fld::cPtNPoi); }
  float x() { return f().get(fld::cXnpos); }
};

TEST(PathFollower, ArrivesOnePointAFrameAndExactly) {
  PathFixture s;
  s.f().set(fld::cInitX, 3);
  s.f().set(fld::pathOffsetX, int16_t{2});
  s.step();
  EXPECT_EQ(s.reached(), 0);
  EXPECT_EQ(s.x(), 5);  // point plus initial position plus offset
  s.step(2);
  EXPECT_EQ(s.reached(), 2);
  EXPECT_EQ(s.x(), 25);
}

// Arrival needs a distance strictly below the speed. At speed 0 even distance 0 fails; at speed 10
// a point 10 away is only moved onto, and the next frame, at distance 0, arrives.
TEST(PathFollower, SpeedZeroAndSpeedEqualToTheDistance) {
  PathFixture s;
  s.f().set(fld::cPtNSpd, 0.0f);
  s.step(3);
  EXPECT_EQ(s.reached(), -1);  // even on point 0 itself
  s.point(0, orvel::PathPlain, 0, 10, 0);
  s.f().set(fld::cPtNSpd, 10.0f);
  s.step();
  EXPECT_EQ(s.x(), 10);
  EXPECT_EQ(s.reached(), -1);  // moved onto it without arriving
  s.step();
  EXPECT_EQ(s.reached(), 0);
}

// The distance to (30, 40) is 50, so a speed of 5 covers a tenth of each axis: (3, 4).
TEST(PathFollower, MovesTowardTheTargetAtItsSpeed) {
  PathFixture s;
  s.point(0, orvel::PathPlain, 0, 30, 40);
  s.f().set(fld::cPtNSpd, 5.0f);
  s.step();
  EXPECT_FLOAT_EQ(s.x(), 3);
  EXPECT_FLOAT_EQ(s.f().get(fld::cYnpos), 4);
}

// Speed arguments are hundredths: 250 gives 2.5. Acceleration takes 100 to 101, which is cut to
// the limit 100.5; deceleration gives 99.75, still above its limit of 99. These values are exact
// in binary, so plain equality works.
TEST(PathFollower, Commands) {
  struct Case {
    const char* what;
    int16_t command, arg;
    int frames;  // after arriving at point 2
    int reached;
    float x, speed;
  } cases[] = {
      {"end: heads for point 0 again", orvel::PathEnd, 0, 0, -1, 20, 100},
      {"end: the next point is 0", orvel::PathEnd, 0, 1, 0, 0, 100},
      {"set speed", orvel::PathSetSpeed, 250, 0, 2, 20, 2.5f},
      {"stop", orvel::PathStop, 0, 3, 2, 20, 0},
      {"accelerate up to the argument", orvel::PathAccelerate, 10050, 0, 2, 20, 100.5f},
      {"decelerate down to the argument", orvel::PathDecelerate, 9900, 0, 2, 20, 99.75f},
      {"jump places on the point", orvel::PathJump, 10, 0, 10, 100, 100},
      {"jump goes on from there", orvel::PathJump, 10, 1, 11, 110, 100},
      {"jump outside the points", orvel::PathJump, 500, 0, 2, 20, 100},
      {"unknown command", 13, 0, 1, 3, 30, 100},
  };
  for (const Case& c : cases) {
    PathFixture s;
    Event& path = s.at(kPath);
    path.set(fld::pathAcceleration, 1.0f);
    path.set(fld::pathDeceleration, 0.25f);
    s.point(2, c.command, c.arg, 20, 0);
    // Three steps arrive at points 0, 1 and 2, and the command runs within the third.
    s.step(3 + c.frames);
    EXPECT_EQ(s.reached(), c.reached) << c.what;
    EXPECT_EQ(s.x(), c.x) << c.what;
    EXPECT_EQ(s.f().get(fld::cPtNSpd), c.speed) << c.what;
  }
}

TEST(PathFollower, AccelerationActsOnEveryFrameOfTheSegment) {
  PathFixture s;
  s.at(kPath).set(fld::pathAcceleration, 1.0f);
  s.f().set(fld::cPtNSpd, 200.0f);
  s.point(0, orvel::PathAccelerate, 30000, 0, 0);  // at most 300
  s.point(1, orvel::PathPlain, 0, 1000, 0);
  s.step();  // arrives at 0: 201
  EXPECT_EQ(s.f().get(fld::cPtNSpd), 201);
  s.step();  // on the way to 1: 202, then moves
  EXPECT_EQ(s.f().get(fld::cPtNSpd), 202);
  EXPECT_EQ(s.x(), 202);
}

// The arrival frame counts as the first of the 3 waiting frames, so two more steps stay put and
// the next one moves on.
TEST(PathFollower, WaitKeepsTheFollowerStill) {
  PathFixture s;
  s.point(2, orvel::PathWait, 3, 20, 0);
  s.step(3);  // the arrival frame
  EXPECT_EQ(s.reached(), 2);
  s.step(2);
  EXPECT_EQ(s.reached(), 2);
  EXPECT_EQ(s.x(), 20);
  s.step();
  EXPECT_EQ(s.reached(), 3);
}

TEST(PathFollower, JumpKeepingThePositionGoesOnInTheSameFrame) {
  PathFixture s;
  s.point(1, orvel::PathJumpKeepPosition, 50, 10, 0);
  s.step(2);
  // At x 10 as if it were point 50 (x 500): offset -490; then on to point 51 (x 510 - 490).
  EXPECT_EQ(s.f().get(fld::pathOffsetX), -490);
  EXPECT_EQ(s.reached(), 51);
  EXPECT_EQ(s.x(), 20);
}

TEST(PathFollower, AChainOfPositionKeepingJumpsEnds) {
  PathFixture s;
  // Each jump leads to point 0 with no distance left to cover, so following jumps within one frame
  // would go on forever without a bound.
  for (int k = 0; k < fld::kPathPointCount; ++k) s.point(k, orvel::PathJumpKeepPosition, 0, 0, 0);
  s.step();  // returns: every point is at the follower's position
  EXPECT_EQ(s.reached(), 0);
}

TEST(PathFollower, PointAfter119IsZero) {
  PathFixture s;
  s.f().set(fld::cPtNPoi, int16_t{119});
  s.f().set(fld::cXnpos, 1190.0f);
  // Puts point 0 within reach, 40 pixels from the follower at speed 100. At its usual x of 0 it
  // would be too far to reach in one step.
  s.at(kPath).set(fld::pathX(0), 1150);
  s.step();
  EXPECT_EQ(s.reached(), 0);
  EXPECT_EQ(s.x(), 1150);
}

TEST(PathFollower, EventCommands) {
  PathFixture s;
  Event& other = s.sprite(5);
  // Differs from the event's position before the start, so finding 77 in the current x later
  // proves that the start command reset it.
  other.set(fld::cInitX, 77);
  other.set(fld::cScrCnt, 9);
  s.point(0, orvel::PathStopEvent, 5, 0, 0);
  s.point(1, orvel::PathStartEvent, 5, 10, 0);
  s.point(2, orvel::PathSuspendEvent, 0, 20, 0);
  s.point(3, orvel::PathFireEmitter, 5, 30, 0);
  s.step();
  EXPECT_EQ(other.get(fld::state), orvel::EventStopped);
  EXPECT_EQ(other.get(fld::cScrCnt), 0);  // the restart flag is set
  s.step();
  EXPECT_EQ(other.get(fld::state), orvel::EventActive);
  EXPECT_EQ(other.get(fld::cXnpos), 77);  // started with a reset
  EXPECT_EQ(other.get(fld::cActEvt), kFollower);
  s.step();
  EXPECT_EQ(s.f().get(fld::state), orvel::EventSuspended);  // arg 0: the follower
  EXPECT_EQ(s.f().get(fld::cNowFlg), 2);
}

TEST(PathFollower, NoPathNoStep) {
  PathFixture s;
  // One fixture serves all four values because a refused step leaves the reached point at -1.
  for (int32_t path : {0, -1, 3, 5000}) {  // 3 is no path event, 5000 no event
    s.f().set(fld::cPthEvt, path);
    s.step();
    EXPECT_EQ(s.reached(), -1) << path;
  }
}

}  // namespace
