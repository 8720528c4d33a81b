/*
 * Joins the engine to the host platform for texts, message boxes, paths and the desktop depth.
 * Each box function converts kBanner for the caption but passes its message on unchanged, so
 * callers must hand over text already in code page 932. ShowFatalMessage only sets fields once its
 * box call returns, so its caller goes on running.
 */
#include "engine/system_services.h"

#include "engine/engine.h"
#include "platform/cp932.h"
#include "platform/file_names.h"

namespace orvel {

std::string Sjis(std::string_view utf8) {
  return plat::Utf8ToCp932(utf8);
}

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

void ShowFatalMessage(Engine& engine, std::string_view cp932Text) {
  ShowMessage(engine, true, cp932Text);
  engine.app.fatalError = 1;
  engine.app.exitCode = 1;
}

bool AskYesNo(Engine& engine, std::string_view cp932Text) {
  return engine.host.messageBox(false, plat::BoxIcon::Question, plat::BoxButtons::YesNo,
                                Sjis(kBanner), cp932Text) == plat::BoxAnswer::Yes;
}

const std::string& GetBaseDirectory(Engine& engine) {
  // Refreshed from the process on each call, so the returned reference stays usable while the text
  // behind it follows programDirectory.
  engine.system.baseDirectory = engine.process.programDirectory;
  return engine.system.baseDirectory;
}

std::string BasePath(Engine& engine, std::string_view cp932Name) {
  return plat::ResolveDataPath(cp932Name, GetBaseDirectory(engine));
}

int GetDesktopBitDepth(Engine& engine) {
  return engine.host.desktopMode().depth;
}

}  // namespace orvel
