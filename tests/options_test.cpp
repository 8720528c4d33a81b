// The command line: program path, options and the display mode they choose.
#include "app/options.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/test_engine.h"

namespace {

using orvel::AppState;

// The blank inside the quoted path is passed over because the closing quote still follows it. The
// blank before -wm has no quote after it, so the path ends there, with its own quotes kept.
TEST(ProgramPath, EndsAtTheFirstBlankWithNoQuoteAfterIt) {
  struct Case {
    const char* line;
    const char* path;
  } cases[] = {
      {"\"/my games/orvel\" -wm w2 -nostop", "\"/my games/orvel\""},
      {"orvel -wm w2", "orvel"},
      {"orvel", "orvel"},
      {"\"/a b/orvel\" ", "\"/a b/orvel\""},
      // A quote later in the arguments keeps the blanks before it in the program part.
      {"orvel -x \"y\" z", "orvel -x \"y\""},
  };
  for (const Case& c : cases) EXPECT_EQ(orvel::ExtractProgramPath(c.line), c.path) << c.line;
  // The result is cut at 255 characters, even when the line has no blank to end it.
  EXPECT_EQ(orvel::ExtractProgramPath(std::string(300, 'p')).size(), 255u);
}

// A command line and the check of the state it leads to. The check is a plain function pointer, so
// the lambdas can capture nothing and see only the AppState passed in.
struct OptionCase {
  const char* line;
  void (*check)(const AppState&);
};

// Every case reads its line into a fresh AppState, so no option carries over from the case before.
// The empty line pins the defaults against which the other cases are to be read.
TEST(ReadOptions, EachOptionAndItsCombinations) {
  const OptionCase cases[] = {
      {"",
       [](const AppState& a) {
         EXPECT_EQ(a.relaunchRestorePending, 0);
         // -sleep0 lowers this to 0 and -nosleep to -1. Given both, -nosleep holds although
         // -sleep0 comes after it.
         EXPECT_EQ(a.sleepMode, 1);
         EXPECT_EQ(a.windowModeOption, 0);
         EXPECT_EQ(a.colorOption, 0);
         EXPECT_EQ(a.vsyncEnabled, 1);
         EXPECT_FLOAT_EQ(a.soundVolumeScale, 0.9f);
         EXPECT_FLOAT_EQ(a.musicVolumeScale, 0.9f);
         // The lowest bit is set by default. -nostop adds the next one and keeps it, hence the 3
         // below.
         EXPECT_EQ(a.windowFlags, 1u);
       }},
      {"-reload",
       [](const AppState& a) {
         EXPECT_EQ(a.relaunchRestorePending, 1);
         EXPECT_EQ(a.reloadFlag, 1);
       }},
      {"-nosleep -sleep0", [](const AppState& a) { EXPECT_EQ(a.sleepMode, -1); }},
      {"-sleep0", [](const AppState& a) { EXPECT_EQ(a.sleepMode, 0); }},
      {"-nostop", [](const AppState& a) { EXPECT_EQ(a.windowFlags, 3u); }},
      {"-wm wq", [](const AppState& a) { EXPECT_EQ(a.windowModeOption, 7); }},
      {"-wm window -wm full", [](const AppState& a) { EXPECT_EQ(a.windowModeOption, 1); }},
      {"-wm bogus", [](const AppState& a) { EXPECT_EQ(a.windowModeOption, 0); }},
      {"-color 32", [](const AppState& a) { EXPECT_EQ(a.colorOption, 2); }},
      {"-color 32 -color 16", [](const AppState& a) { EXPECT_EQ(a.colorOption, 1); }},
      {"-ws novsync",
       [](const AppState& a) {
         EXPECT_EQ(a.vsyncEnabled, 0);
         // Set by either form of -ws, so a -ws vsync that leaves vsyncEnabled at its default can
         // still be told from no option at all.
         EXPECT_EQ(a.vsyncOptionGiven, 1);
       }},
      {"-novsync -ws vsync",
       [](const AppState& a) {
         EXPECT_EQ(a.noVsyncOption, 1);
         EXPECT_EQ(a.vsyncEnabled, 1);  // left alone; the game start forces it off
         EXPECT_EQ(a.vsyncOptionGiven, 1);
       }},
      {"-vs 50 -va 120",
       [](const AppState& a) {
         // The numbers are percentages, multiplied by 0.01 and not capped at 1, so 120 gives 1.2.
         // A number too large for an int is held at 2147483647 before the multiplication, as the
         // last case shows.
         EXPECT_FLOAT_EQ(a.soundVolumeScale, 0.5f);
         EXPECT_FLOAT_EQ(a.musicVolumeScale, 1.2f);
       }},
      // The number starts four characters after the option: "-vs50" reads only the 0.
      {"-vs50", [](const AppState& a) { EXPECT_FLOAT_EQ(a.soundVolumeScale, 0.0f); }},
      // Nothing after the option reads 0.
      {"-va", [](const AppState& a) { EXPECT_FLOAT_EQ(a.musicVolumeScale, 0.0f); }},
      {"-vs 99999999999",
       [](const AppState& a) { EXPECT_FLOAT_EQ(a.soundVolumeScale, 2147483647 * 0.01f); }},
  };
  for (const OptionCase& c : cases) {
    AppState a;
    a.commandLine = c.line;
    orvel::ReadOptions(a);
    // Set before the check runs, so that a failure inside a lambda names the command line it
    // belongs to.
    SCOPED_TRACE(c.line);
    c.check(a);
  }
}

// One row of the table: the options, the configured size, the desktop and the answer to the full
// screen question go in, and the rest is what ChooseDisplayMode must leave in the AppState.
struct ModeCase {
  const char* options;
  int width, height;    // configured size
  const char* desktop;  // ORVEL_DESKTOP form
  bool answerYes;
  // expected
  int fullScreen, exclusive, borderless;
  // A client size of 0 by 0 means that the window is not scaled. A scaled window has the same size
  // here as in the start size.
  int startWidth, startHeight, clientWidth, clientHeight, color32;
};

TEST(ChooseDisplayMode, WindowModesScalesAndFullScreen) {
  // The scale multiplies or divides the configured size: w3 makes 320x240 into 960x720, and wq
  // makes it 80x60. Division drops the remainder, so wh turns 641x481 into 320x240, and wq would
  // turn 2x2 into 0x0 but for the lower bound of 1. A scale that does not fit is dropped, leaving
  // the configured size.
  const ModeCase cases[] = {
      // No option: the question; No gives a window in the desktop's depth.
      {"", 640, 480, "1920x1080x32", false, 0, 0, 0, 640, 480, 0, 0, 1},
      {"", 640, 480, "1920x1080x16", false, 0, 0, 0, 640, 480, 0, 0, 0},
      {"", 640, 480, "1920x1080x32", true, 1, 1, 0, 0, 0, 0, 0, 0},
      {"-wm full", 640, 480, "1920x1080x32", false, 1, 1, 0, 0, 0, 0, 0, 0},
      {"-wm window -color 32", 320, 240, "1920x1080x16", false, 0, 0, 0, 320, 240, 0, 0, 0},
      {"-wm w2", 320, 240, "1920x1080x32", false, 0, 0, 0, 640, 480, 640, 480, 1},
      {"-wm w3", 320, 240, "1920x1080x32", false, 0, 0, 0, 960, 720, 960, 720, 1},
      {"-wm w4", 320, 240, "1920x1080x32", false, 0, 0, 0, 1280, 960, 1280, 960, 1},
      // The fit test is strict: exactly twice the desktop width does not fit.
      {"-wm w2", 960, 540, "1920x1080x32", false, 0, 0, 0, 960, 540, 0, 0, 1},
      {"-wm wh", 641, 481, "1920x1080x32", false, 0, 0, 0, 320, 240, 320, 240, 1},
      {"-wm wq", 320, 240, "1920x1080x32", false, 0, 0, 0, 80, 60, 80, 60, 1},
      // No client size is below 1.
      {"-wm wq", 2, 2, "1920x1080x32", false, 0, 0, 0, 1, 1, 1, 1, 1},
      // Width -1: a borderless window of the desktop's size, never scaled.
      {"-wm w2", -1, 480, "1600x900x32", false, 0, 0, 1, 1600, 900, 0, 0, 1},
      {"-wm wh", -1, 480, "1600x900x32", false, 0, 0, 1, 1600, 900, 0, 0, 1},
      {"-wm window", -1, 480, "1600x900x8", false, 0, 1, 0, 640, 480, 0, 0, 0},
      // Width -1 in full screen takes the desktop's size.
      {"-wm full", -1, 480, "1600x900x32", false, 1, 1, 0, 1600, 900, 0, 0, 0},
  };
  for (const ModeCase& c : cases) {
    plat::HeadlessConfig config;
    // The desktop has to be in the configuration before the engine is built from it.
    plat::ParseMode(c.desktop, config.desktop);
    config.answerYes = c.answerYes;
    support::TestEngine t(config, c.options);
    orvel::Engine& e = t.engine;
    e.app.commandLine = c.options;
    // ChooseDisplayMode works from the fields that ReadOptions fills, so the options must be read
    // first.
    orvel::ReadOptions(e.app);
    e.sceneFile.configWidth = c.width;
    e.sceneFile.configHeight = c.height;
    // The start of the game is not run here, so the test supplies the desktop's depth itself.
    e.app.desktopBitDepth = config.desktop.depth;
    orvel::ChooseDisplayMode(e);
    SCOPED_TRACE(std::string(c.options) + " " + std::to_string(c.width) + " " + c.desktop);
    EXPECT_EQ(e.app.fullScreenChosen, c.fullScreen);
    EXPECT_EQ(e.app.exclusiveMode, c.exclusive);
    EXPECT_EQ(e.app.borderlessDesktopWindow, c.borderless);
    EXPECT_EQ(e.app.startScreenWidth, c.startWidth);
    EXPECT_EQ(e.app.startScreenHeight, c.startHeight);
    EXPECT_EQ(e.app.clientWidth, c.clientWidth);
    EXPECT_EQ(e.app.clientHeight, c.clientHeight);
    // A window follows the desktop: on a 16-bit desktop this stays 0 even with -color 32.
    EXPECT_EQ(e.app.colorDepth32, c.color32);
    // Choosing the mode also takes over the window flags read from the options.
    EXPECT_EQ(e.app.activeWindowFlags, e.app.windowFlags);
  }
}

TEST(ChooseDisplayMode, AsksOnlyWhenSceneZeroSaysSo) {
  support::TestEngine t;
  // With no -wm option the question would otherwise decide, as in the first rows of the table
  // above.
  t.engine.sceneFile.askFullScreen = 0;
  orvel::ChooseDisplayMode(t.engine);
  EXPECT_EQ(t.engine.app.fullScreenChosen, 1);  // full screen without asking
}

}  // namespace
