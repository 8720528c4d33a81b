// The movement commands: held directions into velocity, acceleration with friction,
// stepping, areas, steering, polar motion, placement and riding on platforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "input/input_system.h"
#include "tests/support/function_numbers.h"
#include "tests/support/script_engine.h"

namespace {

namespace fn = support::fn;

using orvel::Event;
using support::Line;
using support::VB0;
using support::VF0;
namespace fld = orvel::fld;

constexpr int32_t kMe = 1;
constexpr double kDiagonal = 0.7071;

// Held ways as letters, U R D L for keys and u r d l for virtual inputs, and the axes of
// joystick records.
struct Held {
  Held(std::string keys = "", std::vector<std::array<int32_t, 3>> pads = {})
      : keys(std::move(keys)), pads(std::move(pads)) {}
  std::string keys;
  std::vector<std::array<int32_t, 3>> pads;  // record, x, y
};

struct MoveGame : support::ScriptEngine {
  MoveGame() : ScriptEngine(8) { sprite(kMe); }
  Event& me() { return at(kMe); }
  void hold(const Held& h) {
    orvel::InputState& in = engine.input;
    in = orvel::InputState{};
    const std::string ways = "URDL";
    int32_t* keys[] = {&in.keyUp, &in.keyRight, &in.keyDown, &in.keyLeft};
    for (size_t w = 0; w < 4; ++w) {
      if (h.keys.find(ways[w]) != std::string::npos) *keys[w] = 1;
      if (h.keys.find(static_cast<char>(ways[w] + 32)) != std::string::npos)
        in.virtualInputs[w] = 1;
    }
    for (const auto& [record, x, y] : h.pads) {
      in.joystickStates[static_cast<size_t>(record)].x = x;
      in.joystickStates[static_cast<size_t>(record)].y = y;
    }
  }
  void velocity(float x, float y) {
    me().set(fld::cXadd, x);
    me().set(fld::cYadd, y);
  }
  void position(Event& e, float x, float y) {
    e.set(fld::cXnpos, x);
    e.set(fld::cYnpos, y);
  }
};

TEST(MoveByInput, WaysSourcesAndDiagonals) {
  struct Case {
    Line line;
    Held held;
    double vx, vy;  // times the speed
  } cases[] = {
      // Both keys of a pair cancel it; up before down; a joystick cannot cancel.
      {{fn::Move4ByInput}, {"UDR"}, 1, 0},
      {{fn::Move4ByInput}, {"Ud"}, 0, -1},
      {{fn::Move4ByInput}, {"U", {{1, 0, 500}}}, 0, -1},
      {{fn::Move4ByInput}, {"", {{1, -5, 5}}}, 0, 1},  // 4 ways: vertical wins
      {{fn::Move4ByInput}, {"ud"}, 0, 0},
      {{fn::Move8ByInput}, {"UR"}, kDiagonal, -kDiagonal},
      {{fn::Move8ByInput}, {"dl"}, -kDiagonal, kDiagonal},
      {{fn::Move8ByInput}, {"LRu"}, 0, -1},
      {{fn::Move8ByInput}, {"", {{2, 1, 0}}}, 0, 0},  // joystick 2 is not a source
      {{fn::Move4ByKeys}, {"dr", {{1, 0, -1}}}, 0, 0},
      {{fn::Move4ByKeys}, {"L"}, -1, 0},
      {{fn::Move4ByJoy1}, {"U", {{1, 9, 0}}}, 1, 0},
      {{fn::Move8ByKeys}, {"DR"}, kDiagonal, kDiagonal},
      {{fn::Move8ByJoy2}, {"U", {{2, -1, -1}}}, -kDiagonal, -kDiagonal},
      {{fn::Move4ByPad, 0, 0, 3}, {"", {{3, 0, 1}}}, 0, 1},
      {{fn::Move8ByPad, 0, 0, 3}, {"", {{3, 2, 1}}}, kDiagonal, kDiagonal},
  };
  for (double speed : {1.0, 2.5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.line.function) + " " + c.held.keys);
      MoveGame g;
      g.hold(c.held);
      g.velocity(7, 7);
      Line l = c.line;
      l.a1 = static_cast<int32_t>(speed * 100);
      g.call(kMe, l);
      EXPECT_NEAR(g.me().get(fld::cXadd), c.vx * speed, 1e-6);
      EXPECT_NEAR(g.me().get(fld::cYadd), c.vy * speed, 1e-6);
    }
  }
}

TEST(MoveByInput, KeypadDigitsSpeedVariableAndMissingPads) {
  struct Case {
    std::string keys;
    int16_t digit;
  } cases[] = {{"", 5},  {"U", 8},  {"UR", 9}, {"R", 6},  {"DR", 3},
               {"D", 2}, {"DL", 1}, {"L", 4},  {"UL", 7}, {"UDLR", 5}};
  for (const Case& c : cases) {
    MoveGame g;
    g.hold({c.keys});
    g.call(kMe, {fn::Move8ByInputKeypad, 100});
    EXPECT_EQ(g.me().get(fld::cNowAnm), c.digit) << c.keys;
  }
  MoveGame g;
  g.hold({"R"});
  g.setVar(kMe, VF0, 3.5f);
  g.call(kMe, {fn::Move4ByInput, 100, VF0});  // the variable wins
  EXPECT_EQ(g.me().get(fld::cXadd), 3.5f);
  // Controllers 0 and 7 do not exist: the velocity stays.
  g.hold({"", {{1, 1, 1}}});
  for (int32_t pad : {0, 7}) {
    g.velocity(4, 4);
    g.call(kMe, {fn::Move8ByPad, 100, 0, pad});
    EXPECT_EQ(g.me().get(fld::cXadd), 4.0f);
  }
}

// cXadd after each frame of a sequence of held ways.
std::vector<float> Accelerate(const Line& line, const std::vector<Held>& frames, float start,
                              float frictionVariable = 0) {
  MoveGame g;
  g.velocity(start, 9);
  g.setVar(kMe, VB0 + 1, frictionVariable);
  std::vector<float> out;
  for (const Held& h : frames) {
    g.hold(h);
    g.call(kMe, line);
    out.push_back(g.me().get(fld::cXadd));
  }
  EXPECT_EQ(g.me().get(fld::cYadd), 9.0f);  // only x changes
  return out;
}

std::vector<Held> Frames(std::initializer_list<std::pair<int, Held>> runs) {
  std::vector<Held> out;
  for (const auto& [n, h] : runs) out.insert(out.end(), static_cast<size_t>(n), h);
  return out;
}

TEST(MoveAccelX, HardLimitAndFriction) {
  // Maximum 3, acceleration 1, friction half of it.
  const Line keys{fn::MoveAccelXByKeys, 300, 0, 100, 0};
  EXPECT_EQ(Accelerate(keys, Frames({{4, {"R"}}, {7, {""}}}), 0),
            (std::vector<float>{1, 2, 3, 3, 2.5f, 2, 1.5f, 1, 0.5f, 0, 0}));
  EXPECT_EQ(Accelerate(keys, Frames({{4, {"L"}}, {1, {"LR"}}}), 0),
            (std::vector<float>{-1, -2, -3, -3, -2.5f}));  // both keys: none
  // A friction variable; a joystick's x axis; a pad with its maximum in a variable.
  EXPECT_EQ(Accelerate({fn::MoveAccelXByKeys, 300, 0, 100, VB0 + 1}, Frames({{2, {""}}}), 5, 2),
            (std::vector<float>{3, 0}));
  EXPECT_EQ(
      Accelerate({fn::MoveAccelXByJoy1, 200, 0, 150, 0}, Frames({{2, {"R", {{1, -1, 0}}}}}), 0),
      (std::vector<float>{-1.5f, -2}));
  MoveGame g;
  g.setVar(kMe, VF0, 1.25f);
  g.hold({"", {{4, 1, 0}}});
  g.call(kMe, {fn::MoveAccelXByPad, 4, VF0, 100, 0});
  g.call(kMe, {fn::MoveAccelXByPad, 4, VF0, 100, 0});
  EXPECT_EQ(g.me().get(fld::cXadd), 1.25f);
  g.call(kMe, {fn::MoveAccelXByPad, 4, 0, 100, 0});  // no maximum variable: maximum 0
  EXPECT_EQ(g.me().get(fld::cXadd), 0.0f);
  g.velocity(5, 0);
  g.call(kMe, {fn::MoveAccelXByPad, 7, VF0, 100, 0});
  EXPECT_EQ(g.me().get(fld::cXadd), 5.0f);
}

TEST(MoveAccelX, SoftLimitAfterAKnockBack) {
  const Line input{fn::MoveAccelXByInput, 300, 0, 100, 0};
  std::vector<float> expected;
  for (float v = -9.5f; v <= -3.5f; v += 0.5f) expected.push_back(v);
  expected.insert(expected.end(), {-3, -3});
  EXPECT_EQ(Accelerate(input, Frames({{15, {"L"}}}), -10), expected);
  // From rest up to the maximum; the virtual inputs and joystick 1 count too.
  EXPECT_EQ(Accelerate(input, Frames({{2, {"r"}}, {2, {"", {{1, 1, 0}}}}}), 0),
            (std::vector<float>{1, 2, 3, 3}));
  EXPECT_EQ(Accelerate(input, Frames({{1, {"R"}}}), 3.4f), (std::vector<float>{3}));
  EXPECT_EQ(Accelerate(input, Frames({{1, {"R"}}}), 4), (std::vector<float>{3.5f}));
}

TEST(MoveStepping, OwnAndParentVelocity) {
  MoveGame g;
  Event& parent = g.sprite(3);
  parent.set(fld::cXadd, 10.0f);
  parent.set(fld::cZadd, -1.0f);
  g.me().set(fld::cZadd, 0.5f);
  g.velocity(1, 2);
  g.call(kMe, {fn::MoveStep});
  EXPECT_EQ(g.me().get(fld::cXnpos), 1.0f);
  EXPECT_EQ(g.me().get(fld::cYnpos), 2.0f);
  EXPECT_EQ(g.me().get(fld::cZnpos), 0.5f);
  g.me().set(fld::cParent, 2);
  g.call(kMe, {fn::MoveStepWithParent});
  EXPECT_EQ(g.me().get(fld::cXnpos), 12.0f);
  EXPECT_EQ(g.me().get(fld::cZnpos), 0.0f);
  g.me().set(fld::cParent, 100);  // outside the table: only its own velocity
  g.call(kMe, {fn::MoveStepWithParent});
  EXPECT_EQ(g.me().get(fld::cXnpos), 13.0f);
}

TEST(MoveClampToArea, TheSceneViewAndAnAreaEvent) {
  MoveGame g;
  g.engine.scene.sceneViewRect = {0, 0, 320, 240};
  Event& origin = g.at(0);
  g.position(origin, 100, 50);
  g.me().set(fld::frameWidth, 16);
  g.me().set(fld::frameHeight, 8);
  struct Case {
    Line line;
    float x, y;
    float cx, cy;
    bool stopsX, stopsY;
  } cases[] = {
      {{fn::MoveClampToArea, 0, 0, 0}, 90, 40, 100, 50, true, true},
      {{fn::MoveClampToArea, 0, 0, 0}, 500, 300, 404, 282, true, true},
      {{fn::MoveClampToArea, 0, 10, 5}, 95, 300, 95, 287, false, true},  // with margins
      {{fn::MoveClampToArea, 0, 0, 0}, 200, 100, 200, 100, false, false},
  };
  for (const Case& c : cases) {
    g.position(g.me(), c.x, c.y);
    g.velocity(1, 1);
    g.call(kMe, c.line);
    EXPECT_EQ(g.me().get(fld::cXnpos), c.cx) << c.x << "," << c.y;
    EXPECT_EQ(g.me().get(fld::cYnpos), c.cy) << c.x << "," << c.y;
    EXPECT_EQ(g.me().get(fld::cXadd), c.stopsX ? 0.0f : 1.0f);
    EXPECT_EQ(g.me().get(fld::cYadd), c.stopsY ? 0.0f : 1.0f);
  }
  // An area event with its own rectangle, narrower than the frame: flush with the right.
  Event& area = g.sprite(4);
  g.position(area, 10, 10);
  area.set(fld::dDwType, 1);
  area.set(fld::dDrawX1, 0);
  area.set(fld::dDrawY1, 0);
  area.set(fld::dDrawX2, 8);
  area.set(fld::dDrawY2, 100);
  g.position(g.me(), 0, 0);
  g.call(kMe, {fn::MoveClampToArea, 4});  // not yet run a frame: nothing
  EXPECT_EQ(g.me().get(fld::cXnpos), 0.0f);
  area.set(fld::cScrCnt, 1);
  g.call(kMe, {fn::MoveClampToArea, 4});
  EXPECT_EQ(g.me().get(fld::cXnpos), 2.0f);
  EXPECT_EQ(g.me().get(fld::cYnpos), 10.0f);
  g.call(kMe, {fn::MoveClampToArea, 99});  // no such area
  EXPECT_EQ(g.me().get(fld::cXnpos), 2.0f);
}

TEST(MoveSteering, TowardMouseAndAngleSpeed) {
  MoveGame g;
  Event& target = g.sprite(5);
  target.set(fld::centreOffsetX, 3);
  g.position(target, 10, 24);
  g.me().set(fld::centreOffsetX, 1);
  g.position(g.me(), 0, 20);
  g.setVar(kMe, VB0, 5);
  g.call(kMe, {fn::MoveToward, 0, 0, VB0, VB0});  // the target and the speed from b0: 5
  EXPECT_NEAR(g.me().get(fld::cXadd), 12 * 5 / 12.6491, 1e-4);
  EXPECT_NEAR(g.me().get(fld::cYadd), 4 * 5 / 12.6491, 1e-4);
  g.position(target, -2, 20);  // the same centre: no movement
  g.call(kMe, {fn::MoveToward, 5, 500});
  EXPECT_EQ(g.me().get(fld::cXadd), 0.0f);
  g.velocity(3, 3);
  g.call(kMe, {fn::MoveToward, 50, 500});  // no such target
  EXPECT_EQ(g.me().get(fld::cXadd), 3.0f);

  g.engine.app.mouseX = 33;
  g.engine.app.mouseY = -4;
  g.call(kMe, {fn::MoveToMouse});
  EXPECT_EQ(g.me().get(fld::cXnpos), 33.0f);
  EXPECT_EQ(g.me().get(fld::cYnpos), -4.0f);

  for (int32_t steps : {256, 4096}) {
    MoveGame a;
    orvel::SetAngleSteps(a.engine.sceneFile, steps);
    a.me().set(fld::cMAngle, steps + steps / 4);  // right, once round
    a.me().set(fld::cMSpeed, 2.0f);
    a.call(kMe, {fn::MoveByAngleSpeed});
    EXPECT_EQ(a.me().get(fld::cMAngle), steps / 4);
    EXPECT_EQ(a.me().get(fld::cXadd), 2.0f);
    EXPECT_NEAR(a.me().get(fld::cYadd), 0, 1e-6);
    EXPECT_EQ(a.me().get(fld::cXnpos), 2.0f);
  }
}

TEST(MovePlacement, DirectionsTheFollowingEventAndRiding) {
  MoveGame g;
  g.call(kMe, {fn::MovePosByDir256, 64 + 256, 0, 250});  // right, 2.5
  EXPECT_EQ(g.me().get(fld::cXnpos), 2.5f);
  g.call(kMe, {fn::MovePosByDir4096, 2048, 0, 100});  // down, 1, whatever the unit
  EXPECT_NEAR(g.me().get(fld::cYnpos), 1, 1e-6);
  EXPECT_NEAR(g.me().get(fld::cXnpos), 2.5, 1e-6);

  // The following event is placed, the caller stays; the last event places the spare.
  for (int32_t caller : {kMe, 7}) {
    Event& c = g.sprite(caller);
    g.position(c, 10, 10);
    g.setVar(caller, VB0, 200);
    g.setVar(caller, VB0 + 1, 120);  // 320: 64, right
    g.call(caller, {fn::MovePosBySumDir, VB0, VB0 + 1, 300});
    Event& next = g.at(caller + 1);
    EXPECT_EQ(next.get(fld::cXnpos), 13.0f) << caller;
    EXPECT_NEAR(next.get(fld::cYnpos), 10, 1e-5) << caller;
    EXPECT_EQ(g.var(caller + 1, VB0), 64) << caller;
    EXPECT_EQ(c.get(fld::cXnpos), 10.0f);
  }
  g.call(8, {fn::MovePosBySumDir, VB0, VB0 + 1, 300});  // the spare itself: nothing follows
  EXPECT_EQ(g.engine.events.eventTable.size(), 9u);

  g.setVar(kMe, VF0, 4.5f);
  g.call(kMe, {fn::MoveSetPosition, VF0, 0, 100, -250});
  EXPECT_EQ(g.me().get(fld::cXnpos), 4.5f);
  EXPECT_EQ(g.me().get(fld::cYnpos), -2.5f);
  g.call(kMe, {fn::MoveSetVelocity, 0, VF0, 100, -250});
  EXPECT_EQ(g.me().get(fld::cXadd), 1.0f);
  EXPECT_EQ(g.me().get(fld::cYadd), 4.5f);

  Event& platform = g.sprite(0);
  platform.set(fld::cXlsadd, 2.0f);
  platform.set(fld::cYlsadd, -1.0f);
  g.setVar(kMe, VB0, 0);
  struct Ride {
    Line line;
    float dx, dy;
  } rides[] = {{{fn::MoveRideOn, 0, 0, 0}, 2, -1},
               {{fn::MoveRideOn, 0, 0, 1}, 2, 0},
               {{fn::MoveRideOn, 9, VB0, 2}, 0, -1},  // the platform from b0: event 0
               {{fn::MoveRideOn, 0, 0, 3}, 0, 0},
               {{fn::MoveRideOn, 99, 0, 0}, 0, 0}};
  for (const Ride& r : rides) {
    g.position(g.me(), 0, 0);
    g.call(kMe, r.line);
    EXPECT_EQ(g.me().get(fld::cXnpos), r.dx) << r.line.a3;
    EXPECT_EQ(g.me().get(fld::cYnpos), r.dy) << r.line.a3;
  }
}

TEST(MovePolar, AddPolarTruncatesAndThrustSteers) {
  MoveGame g;
  // Up at 1 plus right at 1: the tables put the sum a hair below 32 steps, so 31.
  g.me().set(fld::cMSpeed, 1.0f);
  g.call(kMe, {fn::MoveAddPolar, 64, 0, 100});
  EXPECT_EQ(g.me().get(fld::cMAngle), 31);
  EXPECT_NEAR(g.me().get(fld::cMSpeed), std::sqrt(2.0), 1e-6);
  EXPECT_EQ(g.me().get(fld::cXadd), 0.0f);  // the velocity is not changed
  // A hair left of up is 0, not 255.
  g.me().set(fld::cMAngle, 0);
  g.me().set(fld::cMSpeed, 1.0f);
  g.call(kMe, {fn::MoveAddPolar, 255, 0, 1});
  EXPECT_EQ(g.me().get(fld::cMAngle), 0);
  // The direction from a variable, reduced into the unit.
  g.setVar(kMe, VB0, 64 + 512);
  g.me().set(fld::cMSpeed, 0.0f);
  g.call(kMe, {fn::MoveAddPolar, 0, VB0, 300});
  EXPECT_EQ(g.me().get(fld::cMAngle), 64);
  EXPECT_NEAR(g.me().get(fld::cMSpeed), 3, 1e-6);

  // Thrust right at 2 with the old velocity kept, then with drag, then a full stop.
  g.velocity(0, 2);
  g.setVar(kMe, VB0, 1);
  g.call(kMe, {fn::MoveThrust, 64, 0, 200, VB0});
  EXPECT_EQ(g.me().get(fld::cXadd), 2.0f);
  EXPECT_NEAR(g.me().get(fld::cYadd), 2, 1e-6);
  EXPECT_EQ(g.me().get(fld::cMAngle), 96);
  EXPECT_NEAR(g.me().get(fld::cMSpeed), std::sqrt(8.0), 1e-6);
  g.setVar(kMe, VF0, 0.5f);
  g.call(kMe, {fn::MoveThrust, 0, 0, 100, VF0});
  EXPECT_EQ(g.me().get(fld::cXadd), 1.0f);
  EXPECT_NEAR(g.me().get(fld::cYadd), 0, 1e-6);
  g.call(kMe, {fn::MoveThrust, 0, 0, 0, 0});
  EXPECT_EQ(g.me().get(fld::cXadd), 0.0f);
  EXPECT_EQ(g.me().get(fld::cYadd), 0.0f);
  EXPECT_EQ(g.me().get(fld::cMSpeed), 0.0f);
}

// Held keys reach the 8-way move through the devices: diagonal steps of 0.7071 of the
// speed each frame, added by the motion type one frame after they are set.
TEST(MoveByInput, HeldKeysMoveASpriteFrameByFrame) {
  MoveGame g;
  g.host.inputDevices().keyboard.acquire();
  orvel::AppState& a = g.engine.app;
  a.appActive = 1;
  g.engine.input.inputDeviceMask = 1;
  g.engine.input.directInput = true;
  g.list(2, {{fn::Move8ByInput, 300}});
  g.sprite(kMe, 2).set(fld::cScrCnt, 1);
  auto frame = [&] {
    orvel::elSystem::PollDevices(g.engine);
    orvel::DrainInputQueue(g.engine);
    g.engine.events.motionTable[orvel::ScriptedMotionType](g.engine, kMe);
  };
  uint32_t seq = 1;
  for (uint8_t scan : {205, 200}) g.host.inputDevices().keyboard.push({scan, 0x80, 0, seq++});
  constexpr int kFrames = 10;
  for (int n = 0; n < kFrames; ++n) frame();
  EXPECT_NEAR(g.me().get(fld::cXnpos), kDiagonal * 3 * (kFrames - 1), 1e-4);
  EXPECT_NEAR(g.me().get(fld::cYnpos), -kDiagonal * 3 * (kFrames - 1), 1e-4);
  EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldRight], kFrames);
}

}  // namespace
