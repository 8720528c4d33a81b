// The readers of the variables with a reading rule of their own: event fields read
// through the running event or combined with others, and the engine and input state.
// The variable table names them by number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/engine.h"
#include "engine/event_record.h"
#include "engine/hundredths.h"
#include "input/input_system.h"

namespace orvel {

inline float FlagValue(bool b) {
  return b ? 1.0f : 0.0f;
}

// --- fields of the event with their own reading rule
inline float ReadAlternateFrame(Engine& engine, Event&) {
  return FlagValue(engine.app.alternateFrame != 0);
}
// The state of the running event, whatever record is given.
inline float ReadCurrentState(Engine& engine, Event&) {
  const Event* e = EventAt(engine.events, engine.events.currentEvent);
  return e ? static_cast<float>(e->get(fld::state)) : 0.0f;
}
inline float ReadCurrentEvent(Engine& engine, Event&) {
  return static_cast<float>(engine.events.currentEvent);
}
// The centre of the event at the positions X and Y.
template <F32Field X, F32Field Y>
float ReadCentreX(Engine&, Event& e) {
  return static_cast<float>(CentreAt(e, X, Y).x);
}
template <F32Field X, F32Field Y>
float ReadCentreY(Engine&, Event& e) {
  return static_cast<float>(CentreAt(e, X, Y).y);
}
// The parent's absolute index.
inline float ReadParentIndex(Engine& engine, Event& e) {
  return static_cast<float>(static_cast<int64_t>(e.get(fld::cParent)) + engine.events.currentEvent);
}

// The left (top) edge of the frame zoomed about its centre.
template <F32Field Position, I32Field FrameSize, F32Field ExplicitSize>
float ReadZoomedEdge(Engine&, Event& e) {
  const float zoom = e.get(fld::dZoom);
  const double frame = e.get(FrameSize);
  double w;
  if (zoom >= 9999)
    w = e.get(ExplicitSize);
  else if (zoom == 100)
    w = frame;
  else
    w = Hundredths(frame * zoom);
  return static_cast<float>(e.get(Position) + frame * 0.5 - w * 0.5);
}

// --- mouse
template <int Bit>
float ReadMouseFlag(Engine& engine, Event&) {
  return FlagValue((engine.app.mouseFrameFlags & Bit) != 0);
}
inline float ReadMouseX(Engine& engine, Event&) {
  return static_cast<float>(engine.app.mouseX);
}
inline float ReadMouseY(Engine& engine, Event&) {
  return static_cast<float>(engine.app.mouseY);
}
inline float ReadCursorConfined(Engine& engine, Event&) {
  return static_cast<float>(engine.system.cursorConfined);
}

// --- keys, joysticks and the virtual inputs
// Directions are InputUp, InputRight, InputDown and InputLeft; the keys below are in the
// order of the virtual inputs.
inline constexpr int32_t InputState::*kInputKeys[] = {
    &InputState::keyUp,    &InputState::keyRight, &InputState::keyDown, &InputState::keyLeft,
    &InputState::keyShift, &InputState::keyZ,     &InputState::keyX,    &InputState::keyC};
static_assert(std::size(kInputKeys) == VirtualInputCount);

// Joystick 1 and 2 are the controller records 1 and 2.
inline const JoystickState& PadRecord(Engine& engine, int record) {
  return engine.input.joystickStates[static_cast<size_t>(record)];
}

template <int32_t InputState::*Key>
float ReadKey(Engine& engine, Event&) {
  return FlagValue(engine.input.*Key != 0);
}
// The virtual input, its key, or joystick 1: a direction, or buttons 1..4 (InputButton1..4).
template <int Input>
float ReadKeyOrPad(Engine& engine, Event&) {
  const InputState& in = engine.input;
  const JoystickState& pad = PadRecord(engine, 1);
  bool padDown;
  if constexpr (Input < InputButton1)
    padDown = PadPoints(pad, Input);
  else
    padDown = pad.logicalButtons[Input - InputButton1] != 0;
  return FlagValue(in.virtualInputs[Input] != 0 || in.*kInputKeys[Input] != 0 || padDown);
}
template <int Record, int Direction>
float ReadPadDirection(Engine& engine, Event&) {
  return FlagValue(PadPoints(PadRecord(engine, Record), Direction));
}
// Button counts from 1.
template <int Record, int Button>
float ReadPadButton(Engine& engine, Event&) {
  return FlagValue(PadRecord(engine, Record).logicalButtons[Button - 1] != 0);
}
// The number (from 1) of the one physical button pressed, else 0.
template <int Record>
float ReadPadSingleButton(Engine& engine, Event&) {
  int pressed = 0, number = 0;
  const JoystickState& p = PadRecord(engine, Record);
  for (size_t k = 0; k < p.physicalButtons.size(); ++k)
    if (p.physicalButtons[k]) {
      ++pressed;
      number = static_cast<int>(k) + 1;
    }
  return pressed == 1 ? static_cast<float>(number) : 0.0f;
}
template <int Record, int32_t JoystickState::*Axis>
float ReadPadAxis(Engine& engine, Event&) {
  return static_cast<float>(PadRecord(engine, Record).*Axis);
}
template <int Counter>
float ReadPressedThisFrame(Engine& engine, Event&) {
  return FlagValue(engine.input.holdCounters[Counter] == 1);
}
template <int Counter>
float ReadHoldCounter(Engine& engine, Event&) {
  return static_cast<float>(engine.input.holdCounters[Counter]);
}

// --- engine settings and status
template <auto Member>
float ReadApp(Engine& engine, Event&) {
  return static_cast<float>(engine.app.*Member);
}
inline float ReadUse3D(Engine& engine, Event&) {
  return FlagValue(engine.d3d.use3D != 0);
}
// 1 in full screen; in a window 2..6 for the window modes 3..7, else 0.
inline float ReadScreenMode(Engine& engine, Event&) {
  const AppState& a = engine.app;
  if (a.fullScreenChosen) return 1;
  if (a.windowModeOption >= 3 && a.windowModeOption <= 7)
    return static_cast<float>(a.windowModeOption - 1);
  return 0;
}
inline float ReadReload(Engine& engine, Event&) {
  return FlagValue(engine.app.reloadFlag != 0);
}
inline float ReadColor(Engine& engine, Event&) {
  return FlagValue(engine.app.colorDepth32 != 0);
}
inline float ReadSoundVolume(Engine& engine, Event&) {
  return static_cast<float>(engine.app.soundVolumeScale * 100.0);
}
inline float ReadMusicVolume(Engine& engine, Event&) {
  return static_cast<float>(engine.app.musicVolumeScale * 100.0);
}

}  // namespace orvel
