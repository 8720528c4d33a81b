/*
 * Turns the command line into application state and back. ReadOptions fills the option fields,
 * ChooseDisplayMode combines them with the scene file's size and the desktop, and
 * BuildRelaunchCommand writes the current choices in words that ReadOptions understands.
 * ChooseDisplayMode also relies on desktopBitDepth, which must be set before it runs.
 */
#include "app/options.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/system_services.h"
#include "platform/crt.h"

namespace orvel {
namespace {

// A plain substring search: options may stand in any order, and text inside another argument
// matches too.
bool Has(const std::string& line, const char* option) {
  return line.find(option) != std::string::npos;
}

// n of "-vs n": the text from four characters after the option's start; nothing there
// reads 0.
int OptionNumber(const std::string& line, const char* option) {
  // For "-vs 80" the number starts four characters on, at the 8, and gives 80, which ReadOptions
  // scales to 0.8.
  size_t at = line.find(option);
  if (at == std::string::npos || at + 4 >= line.size()) return 0;
  return plat::ParseDecimal(std::string_view(line).substr(at + 4));
}

}  // namespace

// In "C:\My Games\a.exe" -wm full, with the path quoted, the blank after My still has a quote
// behind it and is passed over. The one before -wm has none and ends the path.
std::string ExtractProgramPath(std::string_view full) {
  size_t end = full.size();
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i] != ' ') continue;
    if (full.find('"', i + 1) == std::string_view::npos) {
      end = i;
      break;
    }
  }
  std::string path(full.substr(0, end));
  if (path.size() > 255) path.resize(255);
  return path;
}

void ReadOptions(AppState& a) {
  const std::string& c = a.commandLine;
  a.relaunchRestorePending = 0;
  if (Has(c, "-reload")) a.relaunchRestorePending = a.reloadFlag = 1;
  if (Has(c, "-novsync")) a.noVsyncOption = 1;
  if (Has(c, "-sleep0")) a.sleepMode = 0;
  if (Has(c, "-nosleep")) a.sleepMode = -1;
  if (Has(c, "-nostop")) a.windowFlags |= kWindowFlagNoStop;
  if (Has(c, "-wm")) {
    static const char* kModes[] = {"-wm full", "-wm window", "-wm w2", "-wm w3",
                                   "-wm w4",   "-wm wh",     "-wm wq"};
    // The first match wins and its index plus one is the mode, so "-wm w2" gives 3. An unknown
    // word leaves the mode unchanged.
    for (int i = 0; i < 7; ++i)
      if (Has(c, kModes[i])) {
        a.windowModeOption = i + 1;
        break;
      }
  }
  if (Has(c, "-color")) {
    if (Has(c, "-color 16"))
      a.colorOption = 1;
    else if (Has(c, "-color 32"))
      a.colorOption = 2;
  }
  if (Has(c, "-ws")) {
    if (Has(c, "-ws vsync")) {
      // -novsync beats -ws, yet the option still counts as given, so a relaunch passes a -ws word
      // on.
      if (!a.noVsyncOption) a.vsyncEnabled = 1;
      a.vsyncOptionGiven = 1;
    } else if (Has(c, "-ws novsync")) {
      if (!a.noVsyncOption) a.vsyncEnabled = 0;
      a.vsyncOptionGiven = 1;
    }
  }
  // Without the option the scale is 0.9; with the option but no number after it, 0.
  a.soundVolumeScale = Has(c, "-vs") ? OptionNumber(c, "-vs") * 0.01f : 0.9f;
  a.musicVolumeScale = Has(c, "-va") ? OptionNumber(c, "-va") * 0.01f : 0.9f;
}

void ChooseDisplayMode(Engine& engine) {
  AppState& a = engine.app;
  const SceneFileState& s = engine.sceneFile;
  const plat::DisplayMode desktop = engine.host.desktopMode();

  // A configured width of -1 swaps the requested size for a borderless desktop-sized window, or
  // for exclusive 640x480 when the desktop has fewer than 16 bits.
  auto window = [&](int w, int h) {
    a.colorDepth32 = a.desktopBitDepth == 32 ? 1 : 0;
    a.fullScreenChosen = 0;
    a.exclusiveMode = 0;
    a.borderlessDesktopWindow = 0;
    if (s.configWidth == -1) {
      if (GetDesktopBitDepth(engine) < 16) {
        w = 640;
        h = 480;
        a.exclusiveMode = 1;
      } else {
        w = desktop.width;
        h = desktop.height;
        a.borderlessDesktopWindow = 1;
      }
    }
    a.startScreenWidth = std::max(w, 1);
    a.startScreenHeight = std::max(h, 1);
  };
  auto fullScreen = [&] {
    a.fullScreenChosen = 1;
    if (s.configWidth == -1) {  // the desktop's size
      a.startScreenWidth = desktop.width;
      a.startScreenHeight = desktop.height;
    }
  };
  // Scaled window modes: with a width of -1 the desktop-sized window takes over.
  auto scaled = [&](int cw, int ch) {
    if (s.configWidth != -1) {
      // Only the scaled modes set the client size here. CreateGameWindow falls back to the start
      // size when it is 0.
      a.clientWidth = std::max(cw, 1);
      a.clientHeight = std::max(ch, 1);
    }
    window(std::max(cw, 1), std::max(ch, 1));
  };

  switch (a.windowModeOption) {
    case 0:
      if (s.askFullScreen == 1) {
        if (AskYesNo(engine, Sjis("フルスクリーンモードで起動しますか？")))
          fullScreen();
        else
          window(s.configWidth, s.configHeight);
      } else {
        fullScreen();
      }
      break;
    case 1:
      fullScreen();
      break;
    case 2:
      window(s.configWidth, s.configHeight);
      break;
    case 3:
    case 4:
    case 5: {
      // Modes 3 to 5 enlarge by 2 to 4. A 640x480 game in mode 3 needs 1280x960, and both sides
      // must be strictly smaller than the desktop, else it opens unscaled. The 64-bit factor keeps
      // the products from overflowing.
      const int64_t k = a.windowModeOption - 1;
      if (k * s.configWidth < desktop.width && k * s.configHeight < desktop.height)
        scaled(static_cast<int>(k * s.configWidth), static_cast<int>(k * s.configHeight));
      else
        window(s.configWidth, s.configHeight);
      break;
    }
    case 6:
    case 7: {
      // Half or quarter size by whole division; scaled raises a result of 0 to 1.
      const int k = a.windowModeOption == 6 ? 2 : 4;
      scaled(s.configWidth / k, s.configHeight / k);
      break;
    }
    default:
      fullScreen();
      break;
  }
  // The main loop tests this copy when it decides whether to idle while inactive.
  a.activeWindowFlags = a.windowFlags;
}

std::string BuildRelaunchCommand(const Engine& engine, int mode, int colour) {
  const AppState& a = engine.app;
  static const char* kWords[] = {"full", "window", "w2", "w3", "w4", "wh", "wq"};
  if (mode == 0) {
    // Mode 0 keeps what is running: exclusive display becomes full, scaled modes stay, and the
    // rest become a plain window.
    if (a.exclusiveMode == 1)
      mode = 1;
    else if (a.windowModeOption >= 3 && a.windowModeOption <= 7)
      mode = a.windowModeOption;
    else
      mode = 2;
  }
  std::string cmd = a.programPath + " -reload -wm ";
  // The word order must match kModes in ReadOptions, or the new process would open in another
  // mode.
  cmd += mode >= 1 && mode <= 7 ? kWords[mode - 1] : "full";
  if (colour == 0) colour = a.colorOption;
  if (colour != 0) cmd += colour == 2 ? " -color 32" : " -color 16";
  if (a.vsyncOptionGiven == 1) cmd += a.vsyncEnabled == 1 ? " -ws vsync" : " -ws novsync";
  if (a.windowFlags & kWindowFlagNoStop) cmd += " -nostop";
  // The volume scales go along whenever they differ from the default, rounded, so that
  // they survive a relaunch unchanged.
  if (a.soundVolumeScale != 0.9f)
    cmd += " -vs " + std::to_string(std::lround(a.soundVolumeScale * 100.0));
  if (a.musicVolumeScale != 0.9f)
    cmd += " -va " + std::to_string(std::lround(a.musicVolumeScale * 100.0));
  return cmd;
}

}  // namespace orvel
