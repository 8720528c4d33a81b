/*
 * Moves, confines and frees the host's cursor, and notes the request, position and rectangle in
 * the engine's state for the input poll to use.
 */
#include "input/cursor.h"

#include "engine/engine.h"

namespace orvel {

void MoveCursorTo(Engine& engine, int32_t x, int32_t y) {
  AppState& a = engine.app;
  engine.host.setCursorPos({a.windowX + x, a.windowY + y});
  if (engine.input.inputDeviceMask & 2) {
    engine.input.cursorEventRequest = 1;
    engine.input.cursorX = x;
    engine.input.cursorY = y;
  }
}

void ConfineCursor(Engine& engine, int left, int top, int right, int bottom) {
  plat::Rect r{left, top, right, bottom};
  engine.host.confineCursor(&r);
  // PollDevices clamps its own cursor to this copy in exclusive mode, right and bottom edges
  // excluded.
  engine.system.cursorClipRect = r;
  engine.system.cursorConfined = 1;
}

void ConfineCursorToScreen(Engine& engine) {
  const AppState& a = engine.app;
  const DrawState& d = engine.draw;
  // In a window the rectangle must be shifted by the window's origin, as the host takes screen
  // coordinates.
  if (a.exclusiveMode)
    ConfineCursor(engine, 0, 0, d.screenWidth, d.screenHeight);
  else
    ConfineCursor(engine, a.windowX, a.windowY, a.windowX + d.screenWidth,
                  a.windowY + d.screenHeight);
}

void ReleaseCursor(Engine& engine) {
  engine.host.confineCursor(nullptr);
  engine.system.cursorConfined = 0;
}

}  // namespace orvel
