// The system cursor as the scripts and the input layer move and confine it.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Puts the system cursor at client position (x, y) and, with the mouse device in use,
// asks the next input poll to report it.
void MoveCursorTo(Engine& engine, int32_t x, int32_t y);

void ConfineCursor(Engine& engine, int left, int top, int right, int bottom);
// Keeps the cursor inside the picture: the screen in full screen, else the client area.
void ConfineCursorToScreen(Engine& engine);
void ReleaseCursor(Engine& engine);

}  // namespace orvel
