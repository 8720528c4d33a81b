// The command line: the program part of the full line, the options, the display-mode
// choice they lead to, and the command line of a relaunch.
#pragma once
#include <string>
#include <string_view>

namespace orvel {

struct AppState;
struct Engine;

// The program part of a full command line: it ends at the first blank that has no
// double quote anywhere after it; quotes stay in it; at most 255 characters.
std::string ExtractProgramPath(std::string_view fullCommandLine);

// Sets the option values of the application state from its commandLine.
void ReadOptions(AppState& app);

// Chooses full screen or one of the window modes and settles the client size.
void ChooseDisplayMode(Engine& engine);

// The command line that restarts the program with the given display mode (1-7, 0 the
// current one) and colour (1 16-bit, 2 32-bit, 0 the current option).
std::string BuildRelaunchCommand(const Engine& engine, int mode, int colour);

}  // namespace orvel
