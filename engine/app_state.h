// State of the application frame: options, display choices, run states, frame pacing,
// the window's flags and the shut-down progress.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orvel {

// Run states of the main loop.
enum RunState : int32_t { RunStateBoot = 1, RunStateGame = 2 };

// mouseButtonState and mouseFrameFlags bits.
enum MouseFlag : int32_t {
  MouseLeftHeld = 1,
  MouseRightHeld = 2,
  MouseLeftDown = 4,
  MouseRightDown = 8,
  MouseLeftDouble = 16,
  MouseRightDouble = 32,
  MousePassFlags = MouseLeftDown | MouseRightDown | MouseLeftDouble | MouseRightDouble,
};

// windowFlags bit 1: keep running while inactive ("-nostop").
constexpr uint32_t kWindowFlagNoStop = 2;

struct AppState {
  // --- command line and options
  std::string commandLine;  // the arguments, at most 255 characters
  std::string programPath;  // the program part of the full command line, at most 255
  int32_t relaunchRestorePending = 0;
  int32_t reloadFlag = 0;
  int32_t noVsyncOption = 0;
  int32_t sleepMode = 1;  // 1 one sleep, 0 "-sleep0", -1 "-nosleep"
  uint32_t windowFlags = 1;
  uint32_t activeWindowFlags = 0;
  int32_t windowModeOption = 0;  // 0 none, 1..7 "-wm full" .. "-wm wq"
  int32_t colorOption = 0;       // 0 none, 1 "-color 16", 2 "-color 32"
  int32_t vsyncEnabled = 1;
  int32_t vsyncOptionGiven = 0;
  float soundVolumeScale = 0.9f;
  float musicVolumeScale = 0.9f;

  // --- display choices
  int32_t desktopBitDepth = 0;
  int32_t fullScreenChosen = 0;
  int32_t exclusiveMode = 1;
  int32_t borderlessDesktopWindow = 0;
  int32_t startScreenWidth = 0, startScreenHeight = 0;
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t colorDepth32 = 0;
  bool mainWindow = false;  // the game window exists
  int32_t screenInitFailed = 0;
  int32_t runState = 0, previousRunState = 0;

  // --- main loop and frame pacing
  int32_t bootDone = 0;
  uint32_t lastFrameTime = 0;
  float frameDelta = 0;
  uint32_t inputTimeNow = 0;
  int32_t appActive = 0;
  int32_t previousAppActive = 0;
  int32_t windowVisible = 0;
  int32_t engineBusy = 0;
  int32_t fatalError = 0;
  int32_t sceneLoadPending = 0;
  int32_t currentScene = 0;
  int32_t loadGameRequest = 0, saveGameRequest = 0, saveSlot = 0;
  std::string loadGameFileName;  // the save file a load request resolved
  int32_t pacingEnabled = 0;     // sRefrsh
  int32_t frameSkipEnabled = 0;  // sFrmSkp
  int32_t showLoadProgress = 0;  // sLoadIf
  int32_t frameInterval = 14;    // sSleepT
  int32_t frameIntervalPhase = 0;
  uint32_t frameStartTime = 0;
  bool frameStartSet = false;
  int32_t fpsFrameCounter = 0;
  float framesPerSecond = 0;  // sFpsDat
  uint32_t fpsWindowEnd = 0;
  int32_t blinkOn = 1;
  uint32_t blinkTimer = 0;
  uint32_t musicCheckTime = 0;
  int32_t cursorShown = 1;
  int32_t mouseFrameFlags = 0;
  int32_t scratchSurfaceSize = 0;
  uint32_t randomSeed = 1;
  int32_t skipDrawing = 0;  // this frame came late (set by the event pass)
  int32_t alternateFrame = 0;

  // --- set at game start, read by the drawing and hit-test commands
  int32_t screenFade = 0;     // sScrOut
  float hitCompare = 0.999f;  // sHitCom
  int32_t primitiveColor = 0;

  // --- the window
  int32_t windowX = 0, windowY = 0;
  int32_t mouseX = 0, mouseY = 0;
  int32_t mouseButtonState = 0;
  int32_t windowCloseState = 0;  // 0 open, 1 closing, 2 shut down
  int32_t systemKeysEnabled = 0;
  int32_t screenModeRequest = 0, colorDepthRequest = 0;
  int32_t tempSaveWritten = 0;
  int32_t shuttingDown = 0;
  int32_t engineDataReleased = 0;
  int32_t shutdownDone = 0;
  int32_t exitCode = 0;     // the program's result: 1 once a failure has ended the game
  bool quitPosted = false;  // the loop ends at the quit message
};

}  // namespace orvel
