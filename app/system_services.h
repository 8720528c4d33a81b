// Small services that many layers use: the warning and message boxes, the program's
// base directory, the desktop depth, and the confinement of the cursor.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace orvel {

struct Engine;

// The banner: the caption of every message box.
inline constexpr char kBanner[] = "Orvel-Engine v2.4.4";

struct SystemState {
  std::string baseDirectory;  // the program's directory with a trailing separator
  plat::Rect cursorClipRect;
  int32_t cursorConfined = 0;
};

// A UTF-8 text of this program as code page 932, the encoding of everything shown.
std::string Sjis(std::string_view utf8);

// The warning box of the device layers: owned by the game window, banner caption,
// warning icon. place names the reporting operation and is not shown. Returns 0.
int ShowWarning(Engine& engine, const char* place, std::string_view cp932Text);
// A plain warning box with the banner caption, owned by the game window when asked
// for and when it exists.
void ShowMessage(Engine& engine, bool owned, std::string_view cp932Text);
// The Yes/No question box without owner; true for Yes.
bool AskYesNo(Engine& engine, std::string_view cp932Text);

const std::string& GetBaseDirectory(Engine& engine);
// The real path of a data file name relative to the base directory.
std::string BasePath(Engine& engine, std::string_view cp932Name);
int GetDesktopBitDepth(Engine& engine);

void ConfineCursor(Engine& engine, int left, int top, int right, int bottom);
void ConfineCursorToScreen(Engine& engine);
void ReleaseCursor(Engine& engine);

// The network calls of start-up and shut-down: the engine has no network play.
void EnumNetworkProviders(Engine& engine);
void CloseNetworkSession(Engine& engine);

}  // namespace orvel
