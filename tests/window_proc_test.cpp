// The window procedure: key commands, the close path, position, mouse and activation.
#include "app/window_proc.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_loop.h"
#include "app/startup.h"
#include "engine/engine.h"
#include "fixture/game_builder.h"
#include "tests/support/in_folder.h"
#include "tests/support/test_engine.h"

namespace {

using plat::Message;
using plat::MsgType;

// An engine with its window and screen up, as after start-up, in a 320 x 240 window.
struct RunningGame : support::TestEngine {
  // Leaves the engine ready for commands: sizes and depth are set before the window and screen are
  // made, and engineBusy is cleared last, since a busy engine refuses the key commands. The check
  // is an EXPECT because an ASSERT returns from its function, which a constructor does not allow.
  explicit RunningGame(plat::HeadlessConfig config = {}, const std::string& arguments = "")
      : TestEngine(config, arguments) {
    orvel::AppState& a = engine.app;
    a.commandLine = arguments;
    a.programPath = "\"/games/orvel\"";
    a.exclusiveMode = 0;
    a.startScreenWidth = 320;
    a.startScreenHeight = 240;
    a.desktopBitDepth = 32;
    a.colorDepth32 = 1;
    engine.sceneFile.configWidth = 320;
    engine.sceneFile.configHeight = 240;
    EXPECT_TRUE(orvel::CreateGameWindow(engine));
    orvel::StartScreen(engine);
    a.engineBusy = 0;
  }
  // Calls the procedure directly, so its own effects are there when send returns; messages still
  // pending wait for quits().
  void send(MsgType type, uint64_t w = 0, int64_t l = 0) {
    orvel::WindowProc(engine, {type, w, l});
  }
  void key(int vk) { keyWith(vk, false); }
  // Alt is given both as a held key and as the context bit of the message, and let go afterwards
  // so that the next key comes plain.
  void keyWith(int vk, bool alt) {
    if (alt) host.keys().set(plat::VkLMenu, true);
    send(alt ? MsgType::SysKeyDown : MsgType::KeyDown, static_cast<uint64_t>(vk),
         alt ? plat::kAltContextBit : 0);
    if (alt) host.keys().set(plat::VkLMenu, false);
  }
  // Runs the loop's message handling until the quit message; true when it came.
  bool quits() { return !orvel::DispatchPendingMessages(engine, false); }
};

TEST(KeyCommands, EscapeAndAltF4ShutDownInOrder) {
  for (bool altF4 : {false, true}) {
    RunningGame g;
    if (altF4)
      g.keyWith(plat::VkF4, true);
    else
      g.key(plat::VkEscape);
    EXPECT_EQ(g.engine.app.shutdownDone, 1);
    EXPECT_EQ(g.engine.app.engineDataReleased, 1);
    EXPECT_FALSE(g.engine.draw.directDraw);
    // The shutdown is done within the key message; the window is looked for only after the
    // remaining messages have run.
    EXPECT_TRUE(g.quits());
    EXPECT_FALSE(g.host.windowExists());
  }
}

TEST(KeyCommands, RefusedWhileTheEngineIsBusy) {
  RunningGame g;
  g.engine.app.engineBusy = 1;
  g.key(plat::VkEscape);
  g.keyWith(plat::VkF4, true);
  EXPECT_EQ(g.engine.app.shutdownDone, 0);
  // F4 without Alt, and other keys, do nothing either.
  g.engine.app.engineBusy = 0;
  g.key(plat::VkF4);
  g.key(plat::VkA);
  EXPECT_EQ(g.engine.app.shutdownDone, 0);
}

TEST(KeyCommands, SystemKeysWaitForTheInputDevices) {
  RunningGame g;
  // Alt+F4 depends on this flag and Escape does not, so the same engine first refuses one and then
  // obeys the other.
  g.engine.app.systemKeysEnabled = 0;
  g.keyWith(plat::VkF4, true);
  EXPECT_EQ(g.engine.app.shutdownDone, 0);
  g.key(plat::VkEscape);  // Esc still works
  EXPECT_EQ(g.engine.app.shutdownDone, 1);
}

TEST(KeyCommands, AltEnterSavesAndRelaunchesInTheOtherMode) {
  fixture::GameFolder dir;
  // The temporary save goes to the current folder. The game is declared last and so destroyed
  // first, while the folder is still there.
  support::InFolder cwd(dir.path());
  plat::HeadlessConfig config;
  config.logPath = dir.file("log");
  RunningGame g(config, "-wm w3");
  g.keyWith(plat::VkReturn, true);
  EXPECT_EQ(g.engine.app.tempSaveWritten, 1);
  EXPECT_EQ(g.engine.app.shutdownDone, 1);
  EXPECT_TRUE(std::filesystem::exists(dir.file("orvtemp.bin")));
  EXPECT_NE(dir.readText("log").find("relaunch\t\"/games/orvel\" -reload -wm full"),
            std::string::npos);
}

TEST(KeyCommands, AltEnterWithoutATemporarySaveKeepsPlaying) {
  fixture::GameFolder dir;
  support::InFolder cwd(dir.path());
  // A directory takes the name the save is first written under, so the write fails; quitting then
  // would lose the game in progress.
  std::filesystem::create_directory(dir.file("orvtemp.bin.tmp"));  // the save cannot be written
  RunningGame g(plat::HeadlessConfig{}, "-wm w3");
  g.keyWith(plat::VkReturn, true);
  EXPECT_EQ(g.engine.app.shutdownDone, 0);
  EXPECT_EQ(g.engine.app.tempSaveWritten, 0);
}

TEST(CloseRequest, ShutsDownOnceAndDestroysTheWindow) {
  RunningGame g;
  g.send(MsgType::Close);
  EXPECT_EQ(g.engine.app.windowCloseState, 2);
  EXPECT_EQ(g.engine.app.shutdownDone, 1);
  EXPECT_FALSE(g.host.windowExists());
  EXPECT_TRUE(g.quits());
}

TEST(WindowMessages, PositionMouseAndActivation) {
  RunningGame g;
  orvel::AppState& a = g.engine.app;
  g.send(MsgType::Move, 0, plat::PackPoint(-10, 70));
  EXPECT_EQ(a.windowX, -10);
  EXPECT_EQ(a.windowY, 70);
  // 320 x 240 at (-10, 70) ends at (310, 310); the negative x must survive the packing.
  EXPECT_EQ(g.engine.draw.presentDestRect, (plat::Rect{-10, 70, 310, 310}));

  // A window at scale 2 reports back-buffer pixels.
  a.clientWidth = 640;
  a.clientHeight = 480;
  // 640 over 320 is a scale of 2: 101 / 2 = 50 and 51 / 2 = 25, with the halves dropped.
  g.send(MsgType::MouseMove, 0, plat::PackPoint(101, 51));
  EXPECT_EQ(a.mouseX, 50);
  EXPECT_EQ(a.mouseY, 25);

  g.send(MsgType::LButtonDown);
  g.send(MsgType::RButtonDown);
  g.send(MsgType::LButtonUp);
  g.send(MsgType::RButtonDblClk);
  // Letting go of the left button leaves its down bit set, so a press and release between two
  // reads still shows as a click.
  EXPECT_EQ(a.mouseButtonState, orvel::MouseLeftDown | orvel::MouseRightHeld |
                                    orvel::MouseRightDown | orvel::MouseRightDouble);

  g.send(MsgType::ActivateApp, 0);
  EXPECT_EQ(a.appActive, 0);
  g.send(MsgType::Size, plat::SizeMinimized);
  EXPECT_EQ(a.windowVisible, 0);
  // Back from minimised with the focus: active again.
  g.send(MsgType::Size, plat::SizeRestored);
  EXPECT_EQ(a.windowVisible, 1);
  // No ActivateApp came with the restore; the size message alone makes the game active.
  EXPECT_EQ(a.appActive, 1);
}

}  // namespace

namespace {

TEST(KeyCommands, AltEnterDuringASceneChangeWaitsForTheScene) {
  RunningGame g(plat::HeadlessConfig{}, "-wm window");
  g.engine.app.sceneLoadPending = 1;
  g.keyWith(plat::VkReturn, true);
  EXPECT_EQ(g.engine.app.shutdownDone, 0);
  // The change is left as a request instead of saving and relaunching at once.
  EXPECT_EQ(g.engine.app.screenModeRequest, 1);  // to full screen, once the scene is in
  EXPECT_EQ(g.engine.app.colorDepthRequest, 0);
}

}  // namespace

namespace {

TEST(WindowMessages, NoCursorOverAnExclusiveScreen) {
  plat::HeadlessConfig config;
  config.inputScript = "0 mouse 5 5\n";
  support::TestEngine t(config);
  // RunningGame would clear exclusiveMode, so the plain engine is used and both flags are set
  // before the window is made.
  t.engine.app.exclusiveMode = 1;
  t.engine.app.fullScreenChosen = 1;
  ASSERT_TRUE(orvel::CreateGameWindow(t.engine));
  ASSERT_TRUE(orvel::DispatchPendingMessages(t.engine, true));
  EXPECT_FALSE(t.host.cursorShown());
  // Shows that the scripted move was handled, so the cursor was checked after real mouse input.
  EXPECT_EQ(t.engine.app.mouseX, 5);
}

}  // namespace
