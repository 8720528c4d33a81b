// State of the input layer: the devices in use, the input event queue, the read key
// states, the joystick records, the hold counters and the virtual inputs.
#pragma once
#include <array>
#include <cstdint>

namespace orvel {

constexpr int kInputQueueSize = 256;
constexpr int kJoystickRecords = 7;  // record d serves joystick d - 1; record 0 unused

struct InputQueueEntry {
  uint32_t code = 0;
  uint32_t data = 0;
  uint32_t time = 0;
  uint32_t sequence = 0;
};

// The decoded event handed out by PopEvent.
struct InputEvent {
  uint8_t type = 0;  // 0 empty-queue marker, 1 key, 2 mouse, 3 joystick
  uint8_t device = 0;
  uint16_t code = 0;
  int32_t value = 0;
  float age = 0;
};

struct JoystickState {
  int32_t x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
  int32_t slider1 = 0, slider2 = 0;
  int32_t pov1 = 0, pov2 = 0;
  std::array<int32_t, 12> logicalButtons{};
  std::array<int32_t, 12> physicalButtons{};
  std::array<uint32_t, 12> buttonMasks{};
};

// The hold counters, frames held; in the order of the script variables.
enum HoldCounter : int {
  HoldUp,
  HoldRight,
  HoldDown,
  HoldLeft,
  HoldSpace,
  HoldButton1,
  HoldButton2,
  HoldButton3,
  HoldButton4,
  HoldCounterCount,
};

// virtualInputs and InputWord bits.
enum VirtualInput : int {
  InputUp,
  InputRight,
  InputDown,
  InputLeft,
  InputButton1,
  InputButton2,
  InputButton3,
  InputButton4,
  VirtualInputCount,
};

struct InputState {
  bool directInput = false;
  bool keyboardDevice = false, mouseDevice = false;
  int32_t joystickCount = 0;
  uint16_t inputDeviceMask = 0;  // bit 0 keyboard, bit 1 mouse, bit 3 joysticks

  std::array<InputQueueEntry, kInputQueueSize> inputQueue{};
  int32_t inputQueueCount = 0;
  int32_t inputQueuePos = -1;
  std::array<uint8_t, kInputQueueSize> inputQueueDevice{};
  InputEvent inputEvent;
  int32_t sentinelPending = 0;

  int32_t keyUp = 0, keyDown = 0, keyLeft = 0, keyRight = 0, keySpace = 0, keyShift = 0;
  int32_t keyZ = 0, keyX = 0, keyC = 0;
  std::array<JoystickState, kJoystickRecords> joystickStates{};
  std::array<int32_t, HoldCounterCount> holdCounters{};
  std::array<int32_t, VirtualInputCount> virtualInputs{};
  uint8_t lastInputWord = 0;  // the full input word the change test saw last

  int32_t cursorX = 0, cursorY = 0;
  int32_t cursorEventRequest = 0;
};

}  // namespace orvel
