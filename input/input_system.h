// The input layer: keyboard, mouse and joysticks read in buffered mode into one queue
// a pass, the queue drained into key states, joystick states and hold counters.
#pragma once
#include <array>
#include <cstdint>

namespace orvel {

struct Engine;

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

  int32_t cursorX = 0, cursorY = 0;
  int32_t cursorEventRequest = 0;
};

namespace elSystem {
int Init(Engine& engine);
void Activate(Engine& engine, int active);
void PollDevices(Engine& engine);
int PopEvent(Engine& engine, int wantMarker);
void Release(Engine& engine);
}  // namespace elSystem

// Drains the queue into the key and joystick states, then updates the hold counters.
void DrainInputQueue(Engine& engine);
void ApplyJoystickButton(Engine& engine, int pad, int physical, int value);
// The four-state key machine: 0 up, 1 pressed this time, 3 held, 2 released this time.
void UpdateKeyState(Engine& engine, int virtualKey, int* state);
void StoreCursorPosition(Engine& engine, int request);
// Every JoystickState reset for a game start: axes 0, buttons 0, masks the identity.
void ResetJoystickStates(Engine& engine);
// The 8-bit input words: keys and joystick 1, and that with the virtual inputs.
uint8_t RecordedInputWord(const Engine& engine);
uint8_t FullInputWord(const Engine& engine);
void ResetWinmmJoysticks(Engine& engine);
// A new scene starts with its keys up: the read keys, joystick x and y and the logical
// buttons cleared (the other axes, physical buttons and masks stay).
void ClearSceneInput(Engine& engine);

}  // namespace orvel
