// Start-up: from the program's entry to the first pass of the main loop.
#pragma once

namespace orvel {

struct Engine;

// The program's entry: start-up, then the main loop. Returns the exit code: 0 after a
// normal end, 1 after a failure that ended the game.
int WinMain(Engine& engine);

// Runs start-up; false when the program ends before the main loop (no scene file, no
// window).
bool StartUp(Engine& engine);

// Calls the screen set-up and turns its failure into the fatal message; after a
// screen that works, starts the other device layers.
void StartScreen(Engine& engine);
// The 3-D layer, sound, music, CD audio, input, fonts, joysticks and the network
// providers, in that order.
void StartDeviceLayers(Engine& engine);

// Creates the game window for the settled display mode; false when it cannot be made.
bool CreateGameWindow(Engine& engine);

}  // namespace orvel
