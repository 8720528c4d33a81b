// The services every layer uses: the code page of everything shown, the warning and
// message boxes, the program's base directory and the desktop depth.
#pragma once
#include <string>
#include <string_view>

namespace orvel {

struct Engine;

// A UTF-8 text of this program as code page 932, the encoding of everything shown.
std::string Sjis(std::string_view utf8);

// The warning box of the device layers: owned by the game window, banner caption,
// warning icon. place names the reporting operation and is not shown. Returns 0.
int ShowWarning(Engine& engine, const char* place, std::string_view cp932Text);
// A plain warning box with the banner caption, owned by the game window when asked
// for and when it exists.
void ShowMessage(Engine& engine, bool owned, std::string_view cp932Text);
// A failure that ends the game: its message in a plain box owned by the game window,
// fatalError set for the orderly shut-down at the end of the frame, and the program's
// exit code 1.
void ShowFatalMessage(Engine& engine, std::string_view cp932Text);
// The Yes/No question box without owner; true for Yes.
bool AskYesNo(Engine& engine, std::string_view cp932Text);

const std::string& GetBaseDirectory(Engine& engine);
// The real path of a data file name relative to the base directory.
std::string BasePath(Engine& engine, std::string_view cp932Name);
int GetDesktopBitDepth(Engine& engine);

}  // namespace orvel
