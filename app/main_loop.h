// The main loop, its two run states, the game start and the frame pacing.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Runs passes until the quit message; returns the program's exit code (exitCode).
int RunMessageLoop(Engine& engine);
// Handles every waiting message; false when the quit message came. pump: let the host
// deliver its new events first.
bool DispatchPendingMessages(Engine& engine, bool pump);

void RunBootState(Engine& engine);
void RunGameFrame(Engine& engine);
void InitializeGame(Engine& engine);
void ResetFrameClock(Engine& engine);

// The interval of the next paced frame: 14 ms with vertical sync, else 17, 16, 17.
int32_t NextFrameInterval(Engine& engine);
// Waits until the frame interval has passed since frameStart, in the given sleep mode.
void WaitForFrame(Engine& engine, uint32_t frameStart, int32_t interval, int32_t sleepMode);

}  // namespace orvel
