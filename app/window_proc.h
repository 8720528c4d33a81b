// The game window's procedure, the key commands, the relaunch for display changes and
// the ordered shut-down.
#pragma once
#include "platform/messages.h"

namespace orvel {

struct Engine;

void WindowProc(Engine& engine, const plat::Message& message);
void HandleKeyCommand(Engine& engine, int virtualKey);
void RelaunchWithDisplayOptions(Engine& engine, int mode, int colour);
// Releases the game data and the tune library; runs its work at most once.
void ShutdownEngine(Engine& engine);
// Releases every device layer in order and closes the window; runs at most once.
int ShutdownApplication(Engine& engine);

}  // namespace orvel
