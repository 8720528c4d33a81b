/*
 * Drives the program pass by pass: waiting messages, clock and input poll, then the current run
 * state, then the music check and the cursor. The boot state takes two passes, one to set the game
 * up and one to switch to the game state or shut down. In the game state a pending scene load
 * takes the place of the frame, and FinishSceneLoad completes it. Shutting down does not leave the
 * loop directly: it leads through the window's Close and Destroy messages to Quit, which
 * DispatchPendingMessages reports.
 */
#include "app/main_loop.h"

#include <algorithm>

#include "app/dispatch_tables.h"
#include "app/window_proc.h"
#include "audio/music.h"
#include "audio/pxtone.h"
#include "d3d/d3d_device.h"
#include "d3d/event_flats.h"
#include "d3d/flat_drawing.h"
#include "d3d/flats.h"
#include "d3d/texture_alpha.h"
#include "data/save_cache.h"
#include "data/save_file.h"
#include "data/scene_loader.h"
#include "draw/present.h"
#include "draw/primitives.h"
#include "draw/scene_color_keys.h"
#include "draw/surfaces.h"
#include "draw/view_clip.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "events/event_pass.h"
#include "input/input_system.h"
#include "platform/bytes.h"

namespace orvel {
namespace {

// Cap for one two-second count, so the measured rate tops out at 499.5.
constexpr int32_t kMaxFpsCount = 999;

// Safe to repeat: ShutdownApplication calls ShutdownEngine itself, and the flags both set turn
// later calls into early returns.
void ShutDownInOrder(Engine& engine) {
  ShutdownEngine(engine);
  ShutdownApplication(engine);
}

// Runs once LoadSceneResources has returned 1. A relaunch restore goes before a load request, so
// at most one save file is read here.
void FinishSceneLoad(Engine& engine) {
  AppState& a = engine.app;
  const SceneState& s = engine.scene;
  CreateEventFlats(engine);
  RestoreCarryOverData(engine);
  elDraw::KeySceneImages(engine, s.sceneColorKeyMode, s.sceneColorKey);
  el4D::KeySceneTextures(engine, s.sceneColorKeyMode, s.sceneColorKey,
                         el4D::KeyPixelSource::Texture);
  ResetViewClip(engine);
  if (a.relaunchRestorePending) {
    if (!ReadSaveFile(engine, kTempSaveName)) {
      ShowFatalMessage(
          engine, Sjis("一時退避データの読込みに失敗しました。\nアプリケーションを終了します。"));
    }
    a.relaunchRestorePending = 0;
  } else if (a.loadGameRequest) {
    // The name is copied so that the pointer passed on stays valid whatever the read does to
    // loadGameFileName. An empty name goes in as nullptr.
    const std::string file = a.loadGameFileName;
    if (!ReadSaveFile(engine, file.empty() ? nullptr : file.c_str())) {
      ShowFatalMessage(engine,
                       Sjis("データの読込みに失敗しました。\nアプリケーションを終了します。"));
    }
    a.loadGameRequest = 0;
    a.loadGameFileName.clear();
  }
  // engineBusy stays set on this path, so key commands remain off while the program ends.
  if (a.fatalError) {
    ShutDownInOrder(engine);
    a.sceneLoadPending = 0;
    return;
  }
  // From here HandleKeyCommand and RelaunchWithDisplayOptions act again.
  a.engineBusy = 0;
  a.sceneLoadPending = 0;
}

}  // namespace

// Messages are handled in the order the host gives them. On Quit the function returns at once, and
// anything behind it stays in the queue.
bool DispatchPendingMessages(Engine& engine, bool pump) {
  plat::Message m;
  while (engine.host.peekMessage(m, pump)) {
    if (m.type == plat::MsgType::Quit) return false;
    WindowProc(engine, m);
  }
  return true;
}

// Called when the game becomes active again, so that the time spent away does not show up as one
// huge frameDelta.
void ResetFrameClock(Engine& engine) {
  engine.app.frameDelta = 0;
  engine.app.lastFrameTime = engine.host.timeMs();
}

int RunMessageLoop(Engine& engine) {
  AppState& a = engine.app;
  plat::Host& host = engine.host;
  for (;;) {
    // Every waiting message.
    if (!DispatchPendingMessages(engine, true)) return a.exitCode;
    // A run limited to a number of frames ends like a quit from the game.
    if (host.frameLimitReached() && !a.shutdownDone) {
      // The shutdown sets shutdownDone, so this branch runs once. The loop goes on only to deliver
      // the closing messages that lead to Quit.
      ShutDownInOrder(engine);
      continue;
    }
    // Idle while inactive (unless "-nostop") or minimised.
    if ((a.appActive == 0 && (a.activeWindowFlags & kWindowFlagNoStop) == 0) ||
        a.windowVisible == 0) {
      // Blocks instead of spinning. lastFrameTime is not advanced meanwhile, which is why
      // reactivation calls ResetFrameClock.
      host.waitMessage();
      continue;
    }
    // The frame time and the input poll.
    const uint32_t now = host.timeMs();
    // The unsigned difference survives a wrap of the millisecond clock: from 0xFFFFFFF0 to 0x10 is
    // 32 ms, giving 0.032 seconds.
    a.frameDelta = static_cast<float>(static_cast<uint32_t>(now - a.lastFrameTime) * 0.001);
    a.lastFrameTime = now;
    elSystem::PollDevices(engine);
    a.inputTimeNow = host.timeMs();
    // The run state.
    if (a.runState == RunStateBoot)
      RunBootState(engine);
    else if (a.runState == RunStateGame)
      RunGameFrame(engine);
    // Whether the music still plays.
    elMusic::CheckEnd(engine);
    // Run state history, blink, per-pass mouse flags.
    a.previousRunState = a.runState;
    const uint32_t t = host.timeMs();
    // The blink is uneven: on for 1000 ms, off for 200 ms.
    if (t >= a.blinkTimer) {
      a.blinkOn = !a.blinkOn;
      a.blinkTimer = t + (a.blinkOn ? 1000 : 200);
    }
    // Must follow the run state, because RunGameFrame first merges these flags into
    // mouseFrameFlags. Clicks that arrive while a scene loads are dropped here.
    a.mouseButtonState &= ~MousePassFlags;
    // The cursor disappears over a window's client area.
    if (a.exclusiveMode == 0 && host.windowExists()) {
      const plat::Point c = host.cursorPos();
      const bool inside = c.x >= a.windowX && c.x < a.windowX + a.startScreenWidth &&
                          c.y >= a.windowY && c.y < a.windowY + a.startScreenHeight;
      // The host is called only when the cursor crosses the edge, with cursorShown remembering the
      // last state.
      if (inside && a.cursorShown == 1) {
        host.showCursor(false);
        a.cursorShown = 0;
      } else if (!inside && a.cursorShown == 0) {
        host.showCursor(true);
        a.cursorShown = 1;
      }
    }
  }
}

// The first pass sets up and returns with bootDone set. The next one either shuts down or enters
// the game state, picking the scene to resume after a relaunch.
void RunBootState(Engine& engine) {
  AppState& a = engine.app;
  if (!a.bootDone && !a.screenInitFailed) {
    if (a.commandLine.find("-no3d") != std::string::npos) {
      engine.d3d.use3D = 0;
    } else {
      engine.d3d.currentTexture = 65535;
      // A trial scene decides whether 3-D is used; failure is no error. It has to come before
      // InitializeGame, which creates the fade flat only when use3D is set.
      if (el4D::BeginScene(engine)) {
        engine.d3d.use3D = 1;
        el4D::Clear(engine);
        el4D::EndScene(engine);
      } else {
        engine.d3d.use3D = 0;
      }
    }
    InitializeGame(engine);
    elDraw::ClearBackBuffer(engine);
    elDraw::Present(engine);
    if (a.fatalError) ShutDownInOrder(engine);
    a.bootDone = 1;
    return;
  }
  if (a.fatalError || a.screenInitFailed) {
    ShutDownInOrder(engine);
    return;
  }
  if (a.relaunchRestorePending) {
    // The scene to resume: the first int32 of the temporary state file.
    auto bytes = plat::ReadFileBytes(kTempSaveName);
    // A missing file or one under four bytes gives 0, which the test below treats as a failure.
    const int32_t scene =
        bytes && plat::HasBytes(*bytes, 0, 4) ? plat::LoadLeI32(bytes->data()) : 0;
    if (scene > 0) {
      // Replaces the scene 1 that InitializeGame chose. relaunchRestorePending stays set, so
      // FinishSceneLoad reads the full state once this scene has loaded.
      a.currentScene = scene;
      a.sceneLoadPending = 1;
    } else {
      ShowFatalMessage(
          engine, Sjis("一時退避データの読込みに失敗しました。\nアプリケーションを終了します。"));
    }
  }
  // In a window vertical sync ends up off whatever -ws asked for. With -novsync InitializeGame has
  // already turned it off.
  if (a.fullScreenChosen == 0 && a.noVsyncOption == 0) a.vsyncEnabled = 0;
  a.previousRunState = 0;
  a.runState = RunStateGame;
}

// Needs the window and screen from start-up, and use3D from RunBootState. It leaves scene 1
// pending, and the first game frames load it.
void InitializeGame(Engine& engine) {
  AppState& a = engine.app;
  DrawState& d = engine.draw;
  // A clean start.
  a.fatalError = 0;
  a.screenInitFailed = 0;
  a.engineDataReleased = 0;
  // Drops all scene state at once by assigning a freshly built value.
  engine.scene = SceneState{};
  // The game's random sequence starts from 1.
  a.randomSeed = 1;
  engine.random.seed(1);
  // The dispatch tables, the direction grids and the sine tables.
  InstallDispatchTables(engine);
  // The scratch surface: a square that holds the whole screen either way.
  a.scratchSurfaceSize = std::max(d.screenWidth, d.screenHeight);
  d.scratchSurface =
      elDraw::CreateObject(engine, a.scratchSurfaceSize, a.scratchSurfaceSize, SystemMemorySurface);
  // The system font.
  d.systemFontSurface = elDraw::LoadObject(engine, "SYSFONT", PlainSurface, nullptr);
  // fatalError was cleared at the top, so a set flag comes from the steps above. Returning leaves
  // no scene pending, and RunBootState shuts down.
  if (a.fatalError) return;
  // The starting state.
  a.sceneLoadPending = 1;
  a.currentScene = 1;
  a.loadGameRequest = 0;
  a.saveGameRequest = 0;
  a.pacingEnabled = 1;
  a.frameSkipEnabled = 0;
  a.showLoadProgress = 0;
  a.screenFade = 0;
  a.hitCompare = 0.999f;
  a.primitiveColor = 0;
  a.frameInterval = 14;
  a.mouseFrameFlags = 0;
  engine.input.virtualInputs.fill(0);
  ResetJoystickStates(engine);
  engine.vars.globalVariables.fill(0);
  // The window title: the last setting 10000 stands.
  for (const SceneRecord& r : engine.sceneFile.records)
    if (r.scene == 0 && r.type == SettingTitle) engine.host.setWindowTitle(r.text());
  if (engine.d3d.use3D) engine.d3d.fadeFlat = el4D::Flat::Create(engine);
  if (a.noVsyncOption) a.vsyncEnabled = 0;
  StartPxtone(engine);
}

// Without vertical sync three frames take 17 + 16 + 17 = 50 ms, which is 60 frames a second on a
// whole-millisecond clock. The phase runs 0 to 1 (17), 1 to 2 (16), 2 to 0 (17).
int32_t NextFrameInterval(Engine& engine) {
  AppState& a = engine.app;
  if (a.vsyncEnabled) return 14;
  if (a.frameIntervalPhase >= 2) {
    a.frameIntervalPhase = 0;
    return 17;
  }
  ++a.frameIntervalPhase;
  return a.frameIntervalPhase == 2 ? 16 : 17;
}

// Mode -1 spins for the closest timing, mode 0 gives up its time slice between checks, and other
// modes sleep once for the remainder.
void WaitForFrame(Engine& engine, uint32_t frameStart, int32_t interval, int32_t sleepMode) {
  plat::Host& host = engine.host;
  auto elapsed = [&] {
    // Subtracts unsigned for clock wraps, then widens so the result compares correctly with a
    // signed interval.
    return static_cast<int64_t>(static_cast<uint32_t>(host.timeMs() - frameStart));
  };
  if (sleepMode == -1) {
    while (elapsed() < interval) {
    }
  } else if (sleepMode == 0) {
    while (elapsed() < interval) host.yieldSlice();
  } else {
    int64_t rest = interval - elapsed();
    // A frame 5 ms late has a rest of -5, which as an unsigned number would be an enormous sleep,
    // hence the floor of 0.
    host.sleepMs(rest > 0 ? static_cast<uint32_t>(rest) : 0);
  }
}

// Does one of two things: a step of a pending scene load, or a full frame with input, event pass,
// saving and pacing.
void RunGameFrame(Engine& engine) {
  AppState& a = engine.app;
  plat::Host& host = engine.host;
  if (a.sceneLoadPending) {
    a.engineBusy = 1;
    const int r = LoadSceneResources(engine);
    // 0 means the load is still going on. Returning lets the main loop handle messages between
    // steps. 1 means done, and other values are failures.
    if (r == 0) {
      elDraw::Present(engine);
      return;
    }
    if (r != 1) {
      a.sceneLoadPending = 0;
      ShowFatalMessage(
          engine,
          Sjis("シーン:#" + std::to_string(a.currentScene) +
               " のイベントファイルの呼び出しに失敗しました。\nアプリケーションを終了します。"));
      ShutDownInOrder(engine);
      return;
    }
    FinishSceneLoad(engine);
    return;
  }

  // The mouse of this frame and the input queue.
  a.mouseFrameFlags |= a.mouseButtonState;
  DrainInputQueue(engine);

  // The frame itself, unless a relaunch is under way.
  if (!a.tempSaveWritten) {
    elDraw::ClearBackBuffer(engine);
    engine.d3d.currentTexture = 65535;
    // The event pass runs with or without a 3-D scene, so scripts keep going; only the fade needs
    // one. It is drawn after the pass to cover what the pass drew.
    if (el4D::BeginScene(engine)) {
      RunEventPass(engine);
      if (a.screenFade != 0) {
        const plat::Rect& v = engine.scene.sceneViewRect;
        el4D::DrawFade(engine, v.left, v.top, v.right, v.bottom, a.screenFade);
      }
      el4D::EndScene(engine);
    } else {
      RunEventPass(engine);
    }
    // Cleared only after an event pass has seen them, so input gathered before that is not lost.
    a.mouseFrameFlags = 0;
    engine.input.virtualInputs.fill(0);
    // The file commands' changes reach the disk once per file, before the frame's save.
    FlushSaveFiles(engine);
    if (a.saveGameRequest) {
      WriteSaveFile(engine, nullptr);
      a.saveGameRequest = 0;
    }
  }

  // Pacing and presentation.
  a.frameInterval = NextFrameInterval(engine);
  if (a.pacingEnabled) {
    // The first paced frame has no earlier start, so it waits a full interval from now.
    if (!a.frameStartSet) {
      a.frameStartTime = host.timeMs();
      a.frameStartSet = true;
    }
    if (!a.skipDrawing) {
      WaitForFrame(engine, a.frameStartTime, a.frameInterval, a.sleepMode);
      elDraw::Present(engine);
    }
    const uint32_t now = host.timeMs();
    // Taken after presenting, so a late frame shifts the following ones instead of making them
    // hurry to catch up.
    a.frameStartTime = now;
    if (now >= a.fpsWindowEnd) {
      // The count covers about two seconds, so 120 frames give 60.
      a.framesPerSecond = static_cast<float>(a.fpsFrameCounter * 0.5);
      a.fpsWindowEnd = now + 2000;
      a.fpsFrameCounter = 0;
    }
    a.fpsFrameCounter = std::min(a.fpsFrameCounter + 1, kMaxFpsCount);
    // A rate above 65, such as 150 frames counted for 75 a second, shows that vertical sync is not
    // holding the pace. NextFrameInterval then falls back to its timed steps.
    if (a.framesPerSecond > 65 && !a.noVsyncOption) a.vsyncEnabled = 0;
  }

  // A fatal error, or a display change asked for by a script.
  if (a.fatalError) {
    ShutDownInOrder(engine);
    return;
  }
  // A display change waits while a scene change is pending.
  if ((a.screenModeRequest > 0 || a.colorDepthRequest > 0) && !a.sceneLoadPending) {
    WriteTempSave(engine);
    RelaunchWithDisplayOptions(engine, a.screenModeRequest, a.colorDepthRequest);
  }
}

}  // namespace orvel
