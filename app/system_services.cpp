/*
 * Thin wrappers over the host for message boxes, the data directory and the cursor. Box texts
 * arrive already encoded in code page 932, with Sjis doing the conversion for callers. The cursor
 * functions also record the confinement in SystemState.
 */
#include "app/system_services.h"

#include "app/engine.h"
#include "platform/cp932.h"
#include "platform/file_names.h"

namespace orvel {

std::string Sjis(std::string_view utf8) {
  return plat::Utf8ToCp932(utf8);
}

// The constant 0 lets a caller report a failure and return it in one statement.
int ShowWarning(Engine& engine, const char* place, std::string_view cp932Text) {
  (void)place;
  // The picture is ours, never an exclusive display surface: the box is always visible.
  engine.host.messageBox(engine.app.mainWindow, plat::BoxIcon::Warning, plat::BoxButtons::Ok,
                         Sjis(kBanner), cp932Text);
  return 0;
}

void ShowMessage(Engine& engine, bool owned, std::string_view cp932Text) {
  engine.host.messageBox(owned && engine.app.mainWindow, plat::BoxIcon::Warning,
                         plat::BoxButtons::Ok, Sjis(kBanner), cp932Text);
}

// An answer other than Yes counts as no.
bool AskYesNo(Engine& engine, std::string_view cp932Text) {
  return engine.host.messageBox(false, plat::BoxIcon::Question, plat::BoxButtons::YesNo,
                                Sjis(kBanner), cp932Text) == plat::BoxAnswer::Yes;
}

// Refreshed from the process data on each call; the reference points into the engine and lives as
// long as it does.
const std::string& GetBaseDirectory(Engine& engine) {
  engine.system.baseDirectory = engine.process.programDirectory;
  return engine.system.baseDirectory;
}

std::string BasePath(Engine& engine, std::string_view cp932Name) {
  return plat::ResolveDataPath(cp932Name, GetBaseDirectory(engine));
}

int GetDesktopBitDepth(Engine& engine) {
  return engine.host.desktopMode().depth;
}

void ConfineCursor(Engine& engine, int left, int top, int right, int bottom) {
  plat::Rect r{left, top, right, bottom};
  engine.host.confineCursor(&r);
  engine.system.cursorClipRect = r;
  engine.system.cursorConfined = 1;
}

// The host takes screen coordinates, so a windowed game adds the window's position. After the
// window moves, the area is right only once this is called again.
void ConfineCursorToScreen(Engine& engine) {
  const AppState& a = engine.app;
  const DrawState& d = engine.draw;
  if (a.exclusiveMode)
    ConfineCursor(engine, 0, 0, d.screenWidth, d.screenHeight);
  else
    ConfineCursor(engine, a.windowX, a.windowY, a.windowX + d.screenWidth,
                  a.windowY + d.screenHeight);
}

// Only the flag is reset; cursorClipRect keeps the last area.
void ReleaseCursor(Engine& engine) {
  engine.host.confineCursor(nullptr);
  engine.system.cursorConfined = 0;
}

// Nothing reads the list of network providers and no session is ever opened.
void EnumNetworkProviders(Engine&) {}
void CloseNetworkSession(Engine&) {}

}  // namespace orvel
