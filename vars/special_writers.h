// The writers of the variables with a writing rule of their own: event fields that move
// others with them or belong to the running event, the cursor, and the engine settings.
// The variable table names them by number.
#pragma once
#include <cstdint>

#include "engine/engine.h"
#include "engine/event_record.h"
#include "engine/hundredths.h"
#include "events/animation_steppers.h"
#include "events/path_follower.h"
#include "input/cursor.h"
#include "platform/crt.h"

namespace orvel {

// --- fields of the event with their own writing rule
// Moves the initial source rectangle and the current source rows to a new top.
inline void WriteAnimationTop(Engine&, Event& e, float v) {
  const int32_t top = plat::TruncToInt32(v);
  const int64_t height = static_cast<int64_t>(e.get(fld::initRectBottom)) - e.get(fld::cAnimY);
  e.set(fld::cAnimY, top);
  e.set(fld::initRectBottom, static_cast<int32_t>(top + height));
  SetSourceRows(e, e.get(fld::cNowFrm));
}
inline void WriteAlternateFrame(Engine& engine, Event&, float v) {
  engine.app.alternateFrame = v != 0 ? 1 : 0;
}
// The state of the running event, whatever record is given.
inline void WriteCurrentState(Engine& engine, Event&, float v) {
  if (Event* e = EventAt(engine.events, engine.events.currentEvent))
    e->set(fld::state, plat::TruncToInt32(v));
}
// Moves the event so that its centre is at v.
template <I32Field Offset, F32Field Position>
void WriteCentrePosition(Engine&, Event& e, float v) {
  e.set(Position, static_cast<float>(v - static_cast<double>(e.get(Offset))));
}
// The parent given by its absolute index.
inline void WriteParentIndex(Engine& engine, Event& e, float v) {
  e.set(fld::cParent, static_cast<int32_t>(static_cast<int64_t>(plat::TruncToInt32(v)) -
                                           engine.events.currentEvent));
}
// Only a path event other than the present path is attached.
inline void WritePathEvent(Engine& engine, Event& e, float v) {
  const int32_t path = plat::TruncToInt32(v);
  if (path != e.get(fld::cPthEvt) && EventHasKind(engine.events, path, PathEvent))
    AttachPath(engine.events, e, path);
}

// --- mouse: the cursor follows the new position
inline void WriteMouseX(Engine& engine, Event&, float v) {
  engine.app.mouseX = plat::TruncToInt32(v);
  MoveCursorTo(engine, engine.app.mouseX, engine.app.mouseY);
}
inline void WriteMouseY(Engine& engine, Event&, float v) {
  engine.app.mouseY = plat::TruncToInt32(v);
  MoveCursorTo(engine, engine.app.mouseX, engine.app.mouseY);
}
inline void WriteCursorConfined(Engine& engine, Event&, float v) {
  if (v != 0) {
    ConfineCursorToScreen(engine);
  } else {
    ReleaseCursor(engine);
    engine.system.cursorConfined = 0;
  }
}

// --- engine settings
template <auto Member>
void WriteAppInt(Engine& engine, Event&, float v) {
  engine.app.*Member = plat::TruncToInt32(v);
}
// "-novsync" keeps vertical sync off; the write counts as the option given either way.
inline void WriteVsync(Engine& engine, Event&, float v) {
  AppState& a = engine.app;
  if (!a.noVsyncOption) a.vsyncEnabled = plat::TruncToInt32(v);
  a.vsyncOptionGiven = 1;
}
inline void WriteHitCompare(Engine& engine, Event&, float v) {
  engine.app.hitCompare = v;
}

// Values 0..6 choose the window modes window, full screen, w2, w3, w4, wh, wq; a mode
// the program already runs in is not asked for again.
inline void WriteScreenMode(Engine& engine, Event&, float v) {
  static constexpr int32_t kModes[] = {2, 1, 3, 4, 5, 6, 7};
  AppState& a = engine.app;
  const int32_t choice = plat::TruncToInt32(v);
  if (choice < 0 || choice > 6) return;
  const int32_t mode = kModes[choice];
  if (mode == 1) {
    if (!a.fullScreenChosen) a.screenModeRequest = mode;
  } else if (a.fullScreenChosen || a.windowModeOption != mode) {
    a.screenModeRequest = mode;
  }
}
inline void WriteReload(Engine& engine, Event&, float v) {
  engine.app.reloadFlag = v != 0 ? 1 : 0;
}
// Asks for the other colour depth when the value differs from the present one.
inline void WriteColor(Engine& engine, Event&, float v) {
  AppState& a = engine.app;
  if (v != 0 && !a.colorDepth32)
    a.colorDepthRequest = 2;
  else if (v == 0 && a.colorDepth32)
    a.colorDepthRequest = 1;
}
// Volumes are written in percent, without a clamp.
inline void WriteSoundVolume(Engine& engine, Event&, float v) {
  engine.app.soundVolumeScale = static_cast<float>(Hundredths(v));
}
inline void WriteMusicVolume(Engine& engine, Event&, float v) {
  engine.app.musicVolumeScale = static_cast<float>(Hundredths(v));
}

}  // namespace orvel
