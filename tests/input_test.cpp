// The input layer: the poll into one queue, its codes, the drain into key, joystick
// and hold-counter states.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "input/input_system.h"
#include "tests/support/test_engine.h"

namespace {

struct InputGame : support::TestEngine {
  explicit InputGame(int joysticks = 0, bool exclusive = false) {
    host.inputDevices().joysticks.resize(static_cast<size_t>(joysticks));
    engine.app.exclusiveMode = exclusive ? 1 : 0;
    EXPECT_EQ(orvel::elSystem::Init(engine), 1);
    orvel::elSystem::Activate(engine, 1);
  }
  plat::InputDevices& devices() { return host.inputDevices(); }
  void frame() {
    orvel::elSystem::PollDevices(engine);
    orvel::DrainInputQueue(engine);
  }
  uint32_t seq = 1;
  void key(uint8_t scan, bool down) {
    devices().keyboard.push({scan, down ? 0x80u : 0u, 0, seq++});
  }
  void joy(int n, uint32_t offset, uint32_t data) {
    devices().joysticks[static_cast<size_t>(n)].device.push({offset, data, 0, seq++});
  }
};

TEST(InputQueue, APressAndReleaseBetweenPollsLeavesTheKeyUp) {
  InputGame g;
  g.key(200, true);
  g.key(200, false);
  g.frame();
  EXPECT_EQ(g.engine.input.keyUp, 0);
  EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldUp], 0);
  g.key(200, true);
  g.frame();
  g.frame();
  EXPECT_EQ(g.engine.input.keyUp, 1);
  EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldUp], 2);
}

TEST(InputQueue, TheEmptyQueueMarkerComesOnce) {
  InputGame g;
  orvel::elSystem::PollDevices(g.engine);
  EXPECT_EQ(orvel::elSystem::PopEvent(g.engine, 1), 1);
  EXPECT_EQ(g.engine.input.inputEvent.type, 0);
  EXPECT_EQ(g.engine.input.inputEvent.code, 0xFFFF);
  EXPECT_EQ(orvel::elSystem::PopEvent(g.engine, 1), 0);

  g.key(57, true);
  orvel::elSystem::PollDevices(g.engine);
  EXPECT_EQ(orvel::elSystem::PopEvent(g.engine, 1), 1);
  EXPECT_EQ(g.engine.input.inputEvent.type, 1);
  EXPECT_EQ(g.engine.input.inputEvent.value, 1);
  EXPECT_EQ(orvel::elSystem::PopEvent(g.engine, 1), 0);  // no marker after real entries
}

TEST(InputQueue, MouseMovementsInExclusiveMode) {
  InputGame g(0, true);
  orvel::InputState& in = g.engine.input;
  in.cursorX = in.cursorY = 100;
  g.engine.system.cursorConfined = 0;
  g.devices().mouse.push({plat::MouseX, 4, 0, 1});
  g.devices().mouse.push({plat::MouseY, static_cast<uint32_t>(-5), 0, 2});
  g.devices().mouse.push({plat::MouseWheel, 3, 0, 3});
  orvel::elSystem::PollDevices(g.engine);
  EXPECT_EQ(in.cursorX, 104);           // 4 stays 4
  EXPECT_EQ(in.cursorY, 100 - 10 + 3);  // -5 doubles; the wheel moves y too
  EXPECT_EQ(in.inputQueue[0].code, 0x1000u);
  EXPECT_EQ(static_cast<int32_t>(in.inputQueue[0].data), 104);
}

TEST(InputQueue, JoystickButtonsAxesAndMasks) {
  InputGame g(7);
  orvel::ResetJoystickStates(g.engine);
  g.joy(0, plat::JoyX, static_cast<uint32_t>(-1000));
  g.joy(0, plat::JoyButton0, 0x80);
  g.joy(0, plat::JoyButton0 + 12, 0x80);  // buttons past 12 are not fed
  g.joy(6, plat::JoyButton0, 0x80);       // a seventh joystick is ignored
  g.frame();
  const orvel::JoystickState& pad1 = g.engine.input.joystickStates[1];
  EXPECT_EQ(pad1.x, -1000);
  EXPECT_EQ(pad1.logicalButtons[0], 1);
  EXPECT_EQ(pad1.physicalButtons[0], 1);
  EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldLeft], 1);
  EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldButton1], 1);
  EXPECT_EQ(orvel::RecordedInputWord(g.engine), 8 | 16);

  // A physical button with mask 0 changes nothing; a released one clears its masks.
  g.engine.input.joystickStates[1].buttonMasks[1] = 0;
  g.joy(0, plat::JoyButton0 + 1, 0x80);
  g.engine.input.joystickStates[1].buttonMasks[2] = 0b101;
  g.joy(0, plat::JoyButton0 + 2, 0x80);
  g.frame();
  EXPECT_EQ(pad1.logicalButtons[1], 0);
  EXPECT_EQ(pad1.logicalButtons[2], 1);
  g.joy(0, plat::JoyButton0 + 2, 0);
  g.frame();
  EXPECT_EQ(pad1.logicalButtons[0], 0);
  EXPECT_EQ(pad1.logicalButtons[2], 0);
}

TEST(InputQueue, NothingIsReadWhileInactive) {
  InputGame g;
  orvel::elSystem::Activate(g.engine, 0);
  g.key(200, true);  // the device is not acquired: the key goes nowhere
  orvel::elSystem::Activate(g.engine, 1);
  g.frame();
  EXPECT_EQ(g.engine.input.keyUp, 0);
}

// What changed while the game was inactive reaches the states when it is active again.
TEST(InputQueue, ReactivationTakesTheDevicesAsTheyAreNow) {
  InputGame g(2);
  orvel::ResetJoystickStates(g.engine);
  g.host.keys().set(plat::VkRight, true);
  g.key(205, true);
  g.joy(0, plat::JoyButton0 + 2, 0x80);
  g.devices().joysticks[0].buttons[2] = true;
  g.frame();
  orvel::InputState& in = g.engine.input;
  EXPECT_EQ(in.keyRight, 1);
  orvel::elSystem::Activate(g.engine, 0);
  // Released and moved while nobody read the devices; the right Shift is not the left.
  g.host.keys().set(plat::VkRight, false);
  g.host.keys().set(plat::VkRShift, true);
  g.host.keys().set(plat::VkA + 25, true);  // Z
  g.devices().joysticks[0].buttons[2] = false;
  g.devices().joysticks[0].buttons[5] = true;
  g.devices().joysticks[1].axes[1] = -700;
  g.devices().joysticks[1].axes[6] = 65535;
  orvel::elSystem::Activate(g.engine, 1);
  EXPECT_EQ(in.keyRight, 0);
  EXPECT_EQ(in.keyShift, 0);
  EXPECT_EQ(in.keyZ, 1);
  const orvel::JoystickState& pad1 = in.joystickStates[1];
  EXPECT_EQ(pad1.physicalButtons[2], 0);
  EXPECT_EQ(pad1.logicalButtons[2], 0);
  EXPECT_EQ(pad1.logicalButtons[5], 1);
  EXPECT_EQ(in.joystickStates[2].y, -700);
  EXPECT_EQ(in.joystickStates[2].slider1, 65535);
  g.frame();
  EXPECT_EQ(in.keyRight, 0);
  EXPECT_EQ(in.holdCounters[orvel::HoldRight], 0);
}

// Joysticks as the engine sets them up: a dead zone of half the travel on x, y and z,
// the whole travel on rx, ry and rz, and the sliders' own range.
TEST(JoystickAxes, DeadZoneScaleAndSliders) {
  struct Case {
    int axis;
    int32_t raw, value;
  } cases[] = {
      {0, 0, 0},          {0, 16383, 0},    {0, -16384, 0},     {1, 16384, 0},   {1, 24575, 500},
      {1, -24576, -500},  {2, 32767, 1000}, {2, -32768, -1000}, {0, 19661, 200}, {3, 16384, 500},
      {4, -32768, -1000}, {5, 3277, 100},   {6, -32768, 0},     {6, 0, 32768},   {7, 32767, 65535},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::JoystickAxisValue(c.axis, c.raw), c.value) << c.axis << " " << c.raw;
}

TEST(KeyStateMachine, PressedHeldReleased) {
  support::TestEngine t;
  int state = 0;
  std::vector<int> seen;
  for (bool down : {true, true, false, false, true, false, true}) {
    t.host.keys().set(plat::VkSpace, down);
    orvel::UpdateKeyState(t.engine, plat::VkSpace, &state);
    seen.push_back(state);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 2, 0, 1, 2, 3}));
}

}  // namespace
