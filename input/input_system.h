// The input layer: keyboard, mouse and joysticks read in buffered mode into one queue
// a pass, the queue drained into key states, joystick states and hold counters.
#pragma once
#include <cstdint>

#include "engine/input_state.h"

namespace orvel {

struct Engine;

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
// The pads of the input commands: joystick records 1 to 6, fed by joysticks 0 to 5.
constexpr int32_t kFirstPad = 1, kLastPad = 6;
inline bool IsPad(int32_t pad) {
  return pad >= kFirstPad && pad <= kLastPad;
}

// Whether a joystick record's axes point a way: InputUp, InputRight, InputDown or InputLeft.
inline bool PadPoints(const JoystickState& p, int direction) {
  switch (direction) {
    case InputUp:
      return p.y < 0;
    case InputRight:
      return p.x > 0;
    case InputDown:
      return p.y > 0;
    default:
      return p.x < 0;
  }
}
// The 8-bit input words: keys and joystick 1, and that with the virtual inputs.
uint8_t RecordedInputWord(const Engine& engine);
uint8_t FullInputWord(const Engine& engine);
// The change test of the input word: true when the full input word differs from the one
// it saw last, which it then keeps.
bool InputWordChanged(Engine& engine);
void ResetWinmmJoysticks(Engine& engine);
// A new scene starts with its keys up: the read keys, joystick x and y and the logical
// buttons cleared (the other axes, physical buttons and masks stay), and the change
// test's word 0.
void ClearSceneInput(Engine& engine);

}  // namespace orvel
