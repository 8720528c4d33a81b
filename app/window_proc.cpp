/*
 * Translates window messages into application state and carries out the closing of the program.
 * Input messages only set positions and flags, which the main loop and the frame pick up later. An
 * ending started by a key or an error runs ShutdownEngine, then ShutdownApplication, which posts
 * Close; Close destroys the window, and Destroy posts Quit. When the user closes the window, the
 * same chain starts at Close. The flags shuttingDown, engineDataReleased, shutdownDone,
 * windowCloseState and quitPosted let these steps overlap without releasing anything twice.
 */
#include "app/window_proc.h"

#include "app/main_loop.h"
#include "app/network_session.h"
#include "app/options.h"
#include "audio/cd_audio.h"
#include "audio/mci_commands.h"
#include "audio/media_players.h"
#include "audio/music.h"
#include "audio/pxtone.h"
#include "audio/sound.h"
#include "d3d/d3d_device.h"
#include "data/save_cache.h"
#include "data/save_file.h"
#include "data/scene_loader.h"
#include "draw/fonts.h"
#include "draw/present.h"
#include "draw/screen.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "input/input_system.h"
#include "platform/crt.h"

namespace orvel {
namespace {

// The signed type matters: 0xFFF0 becomes -16, as happens for a window partly left of the main
// screen.
int16_t LowWord(int64_t v) {
  return static_cast<int16_t>(v & 0xFFFF);
}
int16_t HighWord(int64_t v) {
  return static_cast<int16_t>((v >> 16) & 0xFFFF);
}

bool AltHeld(Engine& engine) {
  return engine.host.keys().isDown(plat::VkMenu);
}

// Hands Destroy straight to WindowProc, so Quit is posted even if the host sends no such message
// itself.
void DestroyGameWindow(Engine& engine) {
  if (!engine.host.windowExists()) return;
  engine.host.destroyWindow();
  WindowProc(engine, {plat::MsgType::Destroy, 0, 0});
}

// What the system does with a message the window procedure passes on.
void DefaultProcessing(Engine& engine, const plat::Message& m) {
  if (m.type == plat::MsgType::SysKeyDown && m.wParam == plat::VkF4 &&
      (m.lParam & plat::kAltContextBit))
    engine.host.postMessage({plat::MsgType::Close, 0, 0});
}

}  // namespace

void WindowProc(Engine& engine, const plat::Message& m) {
  AppState& a = engine.app;
  DrawState& d = engine.draw;
  using plat::MsgType;
  // Messages for a window that no longer exists go nowhere.
  if (!engine.host.windowExists() && m.type != MsgType::Destroy) return;
  switch (m.type) {
    case MsgType::Destroy:
      // Destroy may arrive more than once; quitPosted keeps it to a single Quit.
      if (!a.quitPosted) engine.host.postMessage({MsgType::Quit, 0, 0});
      a.quitPosted = true;
      return;
    case MsgType::Move:
      a.windowX = LowWord(m.lParam);
      a.windowY = HighWord(m.lParam);
      // The presentation target is in screen coordinates, so it has to follow each move.
      d.presentDestRect = {a.windowX, a.windowY, a.windowX + a.clientWidth,
                           a.windowY + a.clientHeight};
      return;
    case MsgType::Size:
      // With windowVisible at 0 the main loop idles, even under -nostop.
      if (m.wParam == plat::SizeMinimized || m.wParam == plat::SizeMaxHide) {
        elSystem::Activate(engine, 0);
        a.windowVisible = 0;
      } else {
        // Back from minimised with the focus: the game goes on from now.
        if (a.windowVisible == 0 && a.appActive == 0 && engine.host.windowHasFocus()) {
          elSystem::Activate(engine, 1);
          ResetFrameClock(engine);
        }
        a.windowVisible = 1;
      }
      return;
    case MsgType::Paint:
      if (d.primarySurface) elDraw::Repaint(engine);
      return;
    case MsgType::Close:
      // State 0 means the close began here. It becomes 1 first, so ShutdownApplication does not
      // post another Close. State 2 means the shutdown is done and only the window is left.
      if (a.windowCloseState == 0) {
        a.windowCloseState = 1;
        ShutdownApplication(engine);
      } else if (a.windowCloseState == 1) {
        ShutdownApplication(engine);
      }
      DestroyGameWindow(engine);
      return;
    case MsgType::ActivateApp:
      if (m.wParam) {
        elSystem::Activate(engine, 1);
        ResetFrameClock(engine);
        StoreCursorPosition(engine, 1);
      } else {
        elSystem::Activate(engine, 0);
        // The main loop skips its cursor handling while idle, so a hidden cursor must be brought
        // back here for other programs.
        if (a.cursorShown == 0) {
          engine.host.showCursor(true);
          a.cursorShown = 1;
        }
      }
      return;
    case MsgType::SetCursor:
      if (a.exclusiveMode) engine.host.showCursor(false);
      return;
    case MsgType::KeyDown:
      HandleKeyCommand(engine, static_cast<int>(m.wParam));
      DefaultProcessing(engine, m);
      return;
    case MsgType::SysKeyDown:
      // Returning here also keeps Alt+F4 from reaching DefaultProcessing, so it does not close the
      // window.
      if (a.systemKeysEnabled == 0) return;
      HandleKeyCommand(engine, static_cast<int>(m.wParam));
      DefaultProcessing(engine, m);
      return;
    case MsgType::SysCommand:
      return;  // the screen saver never starts; nothing else arrives here
    case MsgType::MouseMove: {
      const int x = LowWord(m.lParam), y = HighWord(m.lParam);
      if (a.exclusiveMode) {
        a.mouseX = x;
        a.mouseY = y;
      } else if (a.clientWidth > 0 && a.clientHeight > 0) {
        // Maps client pixels to game pixels: with a 640-pixel game in a 1280-pixel client area, x
        // = 300 becomes 150. A client size of 0 leaves the old position.
        a.mouseX = plat::TruncToInt32(static_cast<double>(d.screenWidth) / a.clientWidth * x);
        a.mouseY = plat::TruncToInt32(static_cast<double>(d.screenHeight) / a.clientHeight * y);
      }
      return;
    }
    case MsgType::LButtonDown:
      // Up clears only the held flag, so a press and release within one pass still leaves the down
      // flag for the frame.
      a.mouseButtonState |= MouseLeftHeld | MouseLeftDown;
      return;
    case MsgType::LButtonUp:
      a.mouseButtonState &= ~MouseLeftHeld;
      return;
    case MsgType::LButtonDblClk:
      a.mouseButtonState |= MouseLeftDouble;
      return;
    case MsgType::RButtonDown:
      a.mouseButtonState |= MouseRightHeld | MouseRightDown;
      return;
    case MsgType::RButtonUp:
      a.mouseButtonState &= ~MouseRightHeld;
      return;
    case MsgType::RButtonDblClk:
      a.mouseButtonState |= MouseRightDouble;
      return;
    case MsgType::MciNotify: {
      if (m.wParam != plat::MciNotifySuccessful) return;
      // Either device may have sent it: both are asked whether they stopped.
      std::string mode;
      if (engine.music.midiOpen) {
        SendMciCommand(engine, "status midi mode", &mode);
        // Two letters are enough to recognise "stopped". An empty answer compares unequal and is
        // ignored.
        if (mode.compare(0, 2, "st") == 0) elMusic::OnMidiNotify(engine);
      }
      if (engine.music.cdOpen) {
        SendMciCommand(engine, "status cdaudio mode", &mode);
        if (mode.compare(0, 2, "st") == 0) OnCdNotify(engine);
      }
      return;
    }
    case MsgType::MediaEvent:
      PollMediaEvents(engine);
      return;
    default:
      return;
  }
}

// Alt+Enter switches between full screen and window by restarting the program; Escape and Alt+F4
// end it.
void HandleKeyCommand(Engine& engine, int virtualKey) {
  AppState& a = engine.app;
  // Set from start-up until the first scene is ready, and again during later loads, when saving or
  // releasing data would meet a half-loaded scene.
  if (a.engineBusy) return;
  if (virtualKey == plat::VkReturn && AltHeld(engine)) {
    const int mode = a.fullScreenChosen ? 2 : 1;
    // Going to a window takes the desktop's depth; going to full screen passes 0, which keeps the
    // colour option.
    const int colour = a.fullScreenChosen ? (a.desktopBitDepth == 32 ? 2 : 1) : 0;
    if (a.sceneLoadPending) {
      // The state is saved once the new scene has loaded, as a script's request is.
      a.screenModeRequest = mode;
      a.colorDepthRequest = colour;
      return;
    }
    WriteTempSave(engine);
    RelaunchWithDisplayOptions(engine, mode, colour);
  } else if (virtualKey == plat::VkEscape || (virtualKey == plat::VkF4 && AltHeld(engine))) {
    ShutdownEngine(engine);
    ShutdownApplication(engine);
  }
}

// Saves the state, shuts everything down and starts a new process that resumes through -reload.
// Nothing is shut down unless the state has been saved.
void RelaunchWithDisplayOptions(Engine& engine, int mode, int colour) {
  AppState& a = engine.app;
  if (a.tempSaveWritten == 0) {
    if (a.engineBusy || a.shuttingDown) return;
    // A failed save cancels the switch and the game simply goes on.
    if (WriteSaveFile(engine, kTempSaveName) != 1) return;
    // The set flag makes RunGameFrame skip the event pass, so the game cannot move past the saved
    // state.
    a.tempSaveWritten = 1;
  }
  const std::string command = BuildRelaunchCommand(engine, mode, colour);
  ShutdownEngine(engine);
  ShutdownApplication(engine);
  // Comes after the shutdown, so pending file changes are flushed before the new process reads
  // them.
  if (!engine.host.relaunch(command)) {
    ShowMessage(engine, false, Sjis("アプリケーションを再起動できませんでした。"));
    a.exitCode = 1;
  }
}

// Releases the game's data but not the devices, which ShutdownApplication handles afterwards.
void ShutdownEngine(Engine& engine) {
  AppState& a = engine.app;
  a.shuttingDown = 1;
  // Stands before the early return, so changed save files are written on each call, even when the
  // screen never came up.
  FlushSaveFiles(engine);
  if (a.engineDataReleased || a.screenInitFailed) return;
  ReleaseSceneData(engine);
  engine.sceneFile.records.clear();
  // A failed creation left index 0, the internal surface: that one is not ours to free.
  for (int32_t* index : {&engine.draw.scratchSurface, &engine.draw.systemFontSurface}) {
    if (*index >= kFirstObjectSurface) elDraw::ReleaseObject(engine, *index);
    *index = 0;
  }
  ReleasePxtone(engine);
  a.engineDataReleased = 1;
}

int ShutdownApplication(Engine& engine) {
  AppState& a = engine.app;
  // Makes repeated calls harmless; the result is 1 either way.
  if (a.shutdownDone) return 1;
  // Surfaces and scene data must go while the drawing and sound layers still exist.
  ShutdownEngine(engine);
  a.shutdownDone = 1;
  elMusic::Release(engine);
  CloseNetworkSession(engine);
  el4D::Shutdown(engine);
  elSystem::Release(engine);
  elDraw::ReleaseFonts(engine);
  elSound::Release(engine);
  elDraw::Shutdown(engine);
  // Skipped when the shutdown came from a Close message, whose handler destroys the window itself.
  if (a.windowCloseState == 0) engine.host.postMessage({plat::MsgType::Close, 0, 0});
  a.windowCloseState = 2;
  return 1;
}

}  // namespace orvel
