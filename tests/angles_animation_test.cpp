/*
 * Checks how directions become whole angle steps and back, and how sprites step through their
 * animation frames. Angle 0 points up and angles grow clockwise, with 256 or 4096 steps to the
 * turn as the engine's second constructor argument sets. The angle tests go from single
 * conversions and a broad comparison with a reference formula to the lookup tables and to aiming
 * and moving. The stepper tests share a fixture whose sprite keeps its state between calls, so
 * their order within a test matters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "events/angle_tables.h"
#include "events/animation_steppers.h"
#include "functions/angle_moves.h"
#include "support/script_engine.h"

namespace {

using orvel::Event;
using support::ScriptEngine;
namespace fld = orvel::fld;

// A quarter turn is 64 of 256 steps. The zero vectors need a case of their own: atan2 tells signed
// zeros apart, and atan2(0, -0.0) is pi, which would turn "no direction" into 128.
TEST(Angles, FromVector) {
  ScriptEngine s256(4, 256);
  struct Case {
    double dx, dy;
    int32_t angle;
  } cases[] = {{1, 0, 64}, {0, 1, 128},    {-1, 0, 192},   {0, -1, 0},
               {0, 0, 0},  {-0.0, 0.0, 0}, {0.0, -0.0, 0}, {-0.0, -0.0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(orvel::AngleFromVector(s256.engine, c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
  ScriptEngine s4096(4, 4096);
  EXPECT_EQ(orvel::AngleFromVector(s4096.engine, 1, 1), 1536);
  // A zero velocity has no direction, so the last argument comes back in its place; any other
  // velocity ignores it.
  EXPECT_EQ(orvel::AngleFromVelocity(s4096.engine, 0, 0, 77), 77);
  EXPECT_EQ(orvel::AngleFromVelocity(s4096.engine, 1, 0, 77), 1024);
}

// Velocity angles take the arc tangent in double like vector angles; only the step is
// the float one. In float this vector gives 1376 at 4096 steps.
TEST(Angles, FromVelocityInDouble) {
  // This vector points to about step 1375.5, right beside a rounding boundary, where a small error
  // in the arc tangent changes the answer.
  ScriptEngine s4096(4, 4096);
  EXPECT_EQ(orvel::AngleFromVelocity(s4096.engine, 0x1.d97aep+2f, 0x1.1b4cb4p+2f, 0), 1375);
  EXPECT_EQ(orvel::AngleFromVelocity(s4096.engine, -0x1.95b55p+1f, 0x1.aa5ba8p+2f, 0), 2338);
}

// The result is wrapped into 0 to 255 after rounding: -0.6 rounds to -1 and becomes 255, while
// -0.4 gives 0.
TEST(Angles, RoundingHalfAwayFromZero) {
  EXPECT_EQ(orvel::RoundAngle(-0.4, 256), 0);
  EXPECT_EQ(orvel::RoundAngle(-0.6, 256), 255);
  EXPECT_EQ(orvel::RoundAngle(0.5, 256), 1);
  EXPECT_EQ(orvel::RoundAngle(0.49, 256), 0);
}

// The velocity angle against its exact form, the arc tangent in double over the float
// step: on random bit patterns (every exponent, NaN and infinities among them), on
// velocities of everyday sizes, on vectors a few float steps from every rounding
// boundary, and on every pair of signed zeros, denormals, axes, the largest floats,
// infinities and NaN.
TEST(Angles, FromVelocityMatchesTheExactArcTangent) {
  for (const int32_t steps : {256, 4096}) {
    ScriptEngine s(4, steps);
    // The float step is widened, not computed again in double; a more precise step would shift the
    // rounding boundaries and make the reference disagree.
    const double step = static_cast<double>(s.engine.sceneFile.radiansPerStepF);
    int failures = 0;
    const auto check = [&](float vx, float vy) {
      // -7 is passed as the fallback because no angle is negative, so a zero velocity cannot be
      // mistaken for a real result. The comparison with 0 also catches -0.0.
      const int32_t want =
          vx == 0 && vy == 0
              ? -7
              : orvel::RoundAngle(
                    std::atan2(static_cast<double>(vx), -static_cast<double>(vy)) / step, steps);
      const int32_t got = orvel::AngleFromVelocity(s.engine, vx, vy, -7);
      // Every mismatch is counted but only the first ten for each step count are printed.
      if (got != want && ++failures <= 10)
        ADD_FAILURE() << steps << " steps: " << std::hexfloat << vx << ", " << vy << " gives "
                      << got << ", not " << want;
    };
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 bits(static_cast<uint32_t>(steps));
    std::uniform_real_distribution<float> everyday(-50.0f, 50.0f);
    for (int k = 0; k < 1'000'000; ++k) {
      check(std::bit_cast<float>(static_cast<uint32_t>(bits())),
            std::bit_cast<float>(static_cast<uint32_t>(bits())));
      check(everyday(bits), everyday(bits));
    }
    // Two full turns of boundaries, each half a step past a whole angle. Around each point the
    // loops try the 7 by 7 neighbours up to three float steps away, at four distances from the
    // origin.
    for (int32_t k = -steps; k < steps; ++k) {
      const double boundary = (k + 0.5) * step;
      for (const double radius : {1e-3, 0.7, 3.0, 1e4}) {
        const float x0 = static_cast<float>(std::sin(boundary) * radius);
        const float y0 = static_cast<float>(-std::cos(boundary) * radius);
        for (int dx = -3; dx <= 3; ++dx)
          for (int dy = -3; dy <= 3; ++dy) {
            float x = x0, y = y0;
            for (int n = 0; n < std::abs(dx); ++n) x = std::nextafter(x, dx < 0 ? -1e30f : 1e30f);
            for (int n = 0; n < std::abs(dy); ++n) y = std::nextafter(y, dy < 0 ? -1e30f : 1e30f);
            check(x, y);
          }
      }
    }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float edges[] = {0.0f,
                           -0.0f,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           0x1.fffffcp-127f,
                           std::numeric_limits<float>::min(),
                           1.0f,
                           -1.0f,
                           3.0f,
                           -3.0f,
                           std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(),
                           kInf,
                           -kInf,
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float x : edges)
      for (const float y : edges) check(x, y);
  }
}

TEST(Angles, SineTablesAndUnitVectors) {
  ScriptEngine s(4, 256);
  const orvel::AngleTables& t = s.engine.angles;
  EXPECT_EQ(t.sineTable256[64], 1);
  // Index 319 is 256 + 63: the table runs a quarter turn past the full circle, so the sine a
  // quarter turn on, which is the cosine, can be read without wrapping. 5119 is the same for 4096
  // steps.
  EXPECT_EQ(t.sineTable256[319], std::sin(319 * 2 * M_PI / 256));
  EXPECT_EQ(t.sineTable4096[5119], std::sin(5119 * 2 * M_PI / 4096));
  EXPECT_EQ(orvel::SinOfAngle(s.engine, -1), t.sineTable256[255]);
  EXPECT_EQ(orvel::NegCosOfAngle(s.engine, 0), -1);  // angle 0 points up
  ScriptEngine s4096(4, 4096);
  EXPECT_EQ(orvel::SinOfAngle(s4096.engine, 1024), 1);
  EXPECT_EQ(orvel::SinOfAngle(s4096.engine, -1), s4096.engine.angles.sineTable4096[4095]);
}

TEST(Angles, DirectionTablesAndGrids) {
  // Components are scaled by 10000 and start at up, going clockwise: entry 1 is up and right, 7071
  // and -7071.
  const orvel::DirectionTable d8 = orvel::DirectionTableFor(8);
  EXPECT_EQ(std::vector<int32_t>(d8.x.begin(), d8.x.end()),
            (std::vector<int32_t>{0, 7071, 10000, 7071, 0, -7071, -10000, -7071}));
  EXPECT_EQ(std::vector<int32_t>(d8.y.begin(), d8.y.end()),
            (std::vector<int32_t>{-10000, -7071, 0, 7071, 10000, 7071, 0, -7071}));
  EXPECT_EQ(orvel::DirectionTableFor(128).x.size(), 128u);
  // A step count without a table gives empty lists, not an error.
  EXPECT_TRUE(orvel::DirectionTableFor(100).x.empty());

  ScriptEngine s;
  // The grid is stored row by row with the zero offset in the middle, so dx and dy from -127 to
  // 127 are shifted by 127. For (1, -1) that is row 126, column 128.
  const auto cell = [&](int steps, int dx, int dy) {
    const auto& g = s.engine.angles.directionGrids[orvel::DirectionGridIndex(steps)];
    return g[(dy + 127) * orvel::kGridSide + (dx + 127)];
  };
  EXPECT_EQ(cell(8, 127, 0), 2);
  EXPECT_EQ(cell(8, 1, -1), 1);
  EXPECT_EQ(cell(8, 0, 0), 0);
  EXPECT_EQ(cell(128, 0, 127), 64);
  EXPECT_EQ(cell(16, -1, -127), 0);    // just left of up rounds to up
  EXPECT_EQ(cell(128, -127, -1), 96);  // just above left
}

TEST(Angles, AimAndMove) {
  ScriptEngine s(4, 256);
  Event& e = s.sprite(1);
  e.set(fld::cXpos, 0.0f);
  e.set(fld::cXnpos, 5.0f);  // moved right
  // An event that aims at itself gets the direction from its current to its previous position.
  orvel::AimAtEvent(s.engine, 1, 1, 0, 400);
  EXPECT_EQ(s.var(1, 400), 192);  // back along its movement
  Event& t = s.sprite(2);
  t.set(fld::cXnpos, 5.0f);
  t.set(fld::cYnpos, 10.0f);
  s.setVar(1, 201, 2);
  // Variable 201 holds 2 and takes the place of target 0. Event 2 is straight below, 10 pixels
  // down, so the angle is 128.
  orvel::AimAtEvent(s.engine, 1, 0, 201, 401);  // target from a variable
  EXPECT_EQ(s.var(1, 401), 128);
  // Angle 320 wraps to 64, and the speed is in hundredths: 150 moves x from 5 to 6.5.
  orvel::MoveByAngle(s.engine, 1, 64 + 256, 0, 150, 0);  // right, 1.5 pixels
  EXPECT_FLOAT_EQ(e.get(fld::cXnpos), 6.5f);
  EXPECT_NEAR(e.get(fld::cYnpos), 0, 1e-6);
}

// Animation steppers on the table 3, 7: animation 0 is frames 0-3, animation 1 4-7.
struct StepperFixture : ScriptEngine {
  StepperFixture() {
    // Each entry holds the last frame of its animation; the next animation starts one frame later.
    at(3).set(fld::animationEntry(0), 3);
    at(3).set(fld::animationEntry(1), 7);
    Event& e = sprite(1);
    e.set(fld::animTableEvent, 3);
    e.set(fld::framesPerRow, 4);
    e.set(fld::frameWidth, 32);
    e.set(fld::frameHeight, 48);
  }
  // Sets lastAnim together with cNowAnm so that the stepper sees no change of animation. cAnmCnt
  // is not reset, so a count left by an earlier call carries over.
  std::vector<int> steps(int (*stepper)(orvel::Engine&, Event&), int anim, int frame, int count) {
    Event& e = at(1);
    e.set(fld::cNowAnm, static_cast<int16_t>(anim));
    e.set(fld::lastAnim, anim);
    e.set(fld::cNowFrm, static_cast<int16_t>(frame));
    std::vector<int> out;  // frame, result pairs
    for (int k = 0; k < count; ++k) {
      const int r = stepper(engine, e);
      EXPECT_EQ(e.get(fld::cRetVal), r);
      out.push_back(e.get(fld::cNowFrm));
      out.push_back(r);
    }
    return out;
  }
};

TEST(AnimationSteppers, TheFourSteppers) {
  StepperFixture s;
  using V = std::vector<int>;
  // From 6 the animation goes to 7, wraps to 4 with result 0, then goes on to 5. A frame outside
  // the animation, as in the next check, is brought to its first frame with result 1.
  EXPECT_EQ(s.steps(orvel::StepAnimationForward, 1, 6, 3), (V{7, 1, 4, 0, 5, 1}));
  EXPECT_EQ(s.steps(orvel::StepAnimationForward, 1, 2, 1), (V{4, 1}));
  // Once at the last frame it stays there, and 0 reports that nothing moved.
  EXPECT_EQ(s.steps(orvel::StepAnimationForwardOnce, 1, 6, 3), (V{7, 1, 7, 0, 7, 0}));
  EXPECT_EQ(s.steps(orvel::StepAnimationForwardOnce, 1, 30, 1), (V{4, 1}));
  EXPECT_EQ(s.steps(orvel::StepAnimationBackwardOnce, 0, 1, 2), (V{0, 1, 0, 0}));
  EXPECT_EQ(s.steps(orvel::StepAnimationBackward, 0, 0, 1), (V{3, 0}));
  // Going backwards, a frame outside the range enters at the last frame, 3.
  EXPECT_EQ(s.steps(orvel::StepAnimationBackward, 0, 6, 1), (V{3, 1}));
  EXPECT_EQ(s.steps(orvel::StepAnimationForward, 300, 6, 1), (V{6, 1}));  // no such animation
}

TEST(AnimationSteppers, HoldAndSourceRectangle) {
  StepperFixture s;
  Event& e = s.at(1);
  e.set(fld::cAnimSp, 2);
  e.set(fld::cAnimY, 10);
  // The first call steps at once (no count); then every third call.
  EXPECT_EQ(s.steps(orvel::StepAnimationForward, 1, 5, 4),
            (std::vector<int>{6, 1, 6, 1, 6, 1, 7, 1}));
  e.set(fld::cNowFrm, int16_t{5});
  e.set(fld::cAnmCnt, 0);
  orvel::StepAnimationForward(s.engine, e);
  // Frame 6 with four frames to a row is column 2, row 1: x = 2 * 32 = 64 and y = 10 + 48 = 58,
  // with cAnimY added to the row.
  EXPECT_EQ(e.get(fld::dDrawX1), 64);
  EXPECT_EQ(e.get(fld::dDrawY1), 58);
  EXPECT_EQ(e.get(fld::dDrawX2), 96);
  EXPECT_EQ(e.get(fld::dDrawY2), 106);
  // A change of animation takes effect at once, whatever the count.
  e.set(fld::cAnmCnt, 5);
  e.set(fld::cNowAnm, int16_t{0});
  orvel::StepAnimationForward(s.engine, e);
  EXPECT_EQ(e.get(fld::cNowFrm), 0);
  // Zero frames per row: one row.
  e.set(fld::framesPerRow, 0);
  // All frames count as one row, so no division by zero takes place: x = 6 * 32 = 192, and y is
  // cAnimY alone.
  orvel::SetSourceRect(e, 6);
  EXPECT_EQ(e.get(fld::dDrawX1), 192);
  EXPECT_EQ(e.get(fld::dDrawY1), 10);
}

}  // namespace
