#include "app/startup.h"

#include <ctime>

#include "app/main_loop.h"
#include "app/network_session.h"
#include "app/options.h"
#include "app/window_proc.h"
#include "audio/cd_audio.h"
#include "audio/music.h"
#include "audio/pxtone.h"
#include "audio/sound.h"
#include "d3d/d3d_device.h"
#include "data/scene_file.h"
#include "draw/fonts.h"
#include "draw/screen.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "input/input_system.h"

namespace orvel {

bool CreateGameWindow(Engine& engine) {
  AppState& a = engine.app;
  const plat::SystemMetrics m = engine.host.systemMetrics();
  plat::WindowSpec layout;
  layout.title = kBanner;
  if (a.exclusiveMode || a.borderlessDesktopWindow) {
    layout.kind = a.exclusiveMode ? plat::WindowKind::FullScreen : plat::WindowKind::Borderless;
    layout.x = layout.y = 0;
    layout.width = layout.clientWidth = m.screenWidth;
    layout.height = layout.clientHeight = m.screenHeight;
  } else {
    const int cw = a.clientWidth ? a.clientWidth : a.startScreenWidth;
    const int ch = a.clientHeight ? a.clientHeight : a.startScreenHeight;
    layout.kind = plat::WindowKind::Window;
    layout.clientWidth = cw;
    layout.clientHeight = ch;
    layout.width = cw + m.border + m.fixedFrame + m.edge;
    layout.height = ch + m.caption + m.border + m.edge + m.fixedFrame;
    layout.x = (m.screenWidth - cw - m.border - m.edge - m.fixedFrame) / 2;
    layout.y = (m.screenHeight - ch - m.caption - m.edge - m.border - m.fixedFrame) / 2;
  }
  if (!engine.host.createWindow(layout)) return false;
  a.mainWindow = true;
  // The messages a window receives while it is created are handled at once.
  DispatchPendingMessages(engine, false);
  return true;
}

void StartDeviceLayers(Engine& engine) {
  el4D::Init(engine);
  elSound::Init(engine);
  elSound::ResetSlots(engine);
  elMusic::Init(engine);
  ResetCdTracks(engine);
  elSystem::Init(engine);
  elDraw::InitFonts(engine);
  ResetWinmmJoysticks(engine);
  EnumNetworkProviders(engine);
}

void StartScreen(Engine& engine) {
  DrawState& d = engine.draw;
  AppState& a = engine.app;
  if (a.colorDepth32) {
    d.displayBitDepth = 32;
    d.alternateDepth1 = 24;
    d.alternateDepth2 = 0;
  }
  if (elDraw::Screen(engine, engine.sceneFile.configWidth, engine.sceneFile.configHeight, 1)) {
    // The other device layers; their results do not change the screen's.
    StartDeviceLayers(engine);
  } else {
    ShowMessage(engine, true,
                Sjis("スクリーンの初期化に失敗しました。\nアプリケーションを終了します。"));
    a.screenInitFailed = 1;
    a.exitCode = 1;
  }
  a.runState = RunStateBoot;
  a.previousRunState = 0;
}

bool StartUp(Engine& engine) {
  AppState& a = engine.app;
  // The command line and the program path.
  a.commandLine = engine.process.arguments.substr(0, 255);
  a.programPath = ExtractProgramPath(engine.process.fullCommandLine);
  // Key commands wait for the first scene.
  a.engineBusy = 1;
  a.reloadFlag = 0;
  // The tune library, the options; the clock already counts milliseconds.
  BindPxtone(engine);
  ReadOptions(a);
  // "scene.scn" and the defaults of its settings.
  LoadSceneFile(engine, "scene.scn");
  SetSceneSettingDefaults(engine);
  if (a.fatalError) return false;
  // The settings of scene 0, the colour option, the display mode.
  ApplySceneSettings(engine);
  if (a.colorOption == 1) a.colorDepth32 = 0;
  if (a.colorOption == 2) a.colorDepth32 = 1;
  a.desktopBitDepth = GetDesktopBitDepth(engine);
  ChooseDisplayMode(engine);
  // The window; a program without one has failed.
  if (!CreateGameWindow(engine)) {
    a.exitCode = 1;
    return false;
  }
  // The random sequence until the game starts follows the clock.
  engine.random.seed(static_cast<uint32_t>(std::time(nullptr)));
  // The screen.
  StartScreen(engine);
  // The frame clock and the cursor.
  a.frameDelta = 0;
  a.lastFrameTime = engine.host.timeMs();
  StoreCursorPosition(engine, 0);
  return true;
}

int WinMain(Engine& engine) {
  const uint32_t loadTime = engine.host.timeMs();
  AppState& a = engine.app;
  a.lastFrameTime = loadTime;
  a.fpsWindowEnd = loadTime;
  a.blinkTimer = loadTime + 1000;
  a.musicCheckTime = loadTime + 1000;
  if (!StartUp(engine)) return a.exitCode;
  return RunMessageLoop(engine);
}

}  // namespace orvel
