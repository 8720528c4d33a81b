// Whole games on the headless host: scenes load and play, scripts save, change scenes
// and quit, keys quit and relaunch, and a relaunched run resumes where it left off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/save_file.h"
#include "draw/surfaces.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "platform/surface.h"
#include "tests/support/run_program.h"

namespace {

using Line = std::array<int32_t, 5>;
// Script variable 500 is the first global: what a line writes to it comes back as globals[0] in a
// parsed save.
constexpr int32_t kG0 = 500, kG1 = 501;

using fixture::ScriptedSprite;

// Scene 2's script defaults to a single line with function 37, which ends the game. Both event
// files are written whichever scenes a test enters, so the scene list never names a file that is
// absent.
void WriteGame(const fixture::GameFolder& game, const std::vector<Line>& scene1,
               const std::vector<Line>& scene2 = {{37, 0, 0, 0, 0}}) {
  // The entries under 1 and 2 belong to the scene of that number, and 600 names that scene's event
  // file.
  game.writeScene({{0, 10100, "320"}, {0, 10110, "240"}, {1, 600, "s1.evt"}, {2, 600, "s2.evt"}});
  fixture::EventFileSpec s1, s2;
  s1.events = ScriptedSprite(scene1);
  s2.events = ScriptedSprite(scene2);
  game.write("s1.evt", fixture::EventDataFile(s1));
  game.write("s2.evt", fixture::EventDataFile(s2));
}

const std::vector<Line> kCountingScript = {
    {14, kG0, 0, 100, 0},  // g0 += 1
    {39, kG0, 0, 500, 3},  // g0 == 5, else line 3
    {137, 1, 0, 0, 0},     // save to slot 1
    {39, kG0, 0, 800, 5},  // g0 == 8, else line 5
    {36, 2, 0, 0, 0},      // scene 2, whose script quits
};

TEST(Game, AScriptCountsSavesChangesSceneAndQuits) {
  fixture::GameFolder game;
  WriteGame(game, kCountingScript);
  auto run = support::RunProgram(game.path(), {"-wm", "window"}, {{"ORVEL_FRAMES", "100"}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.lines("messagebox").empty()) << run.log.front();
  // 100 frames is just an upper limit, so fewer presented frames show that the quit in scene 2 was
  // reached.
  EXPECT_LT(run.lines("present").size(), 100u);  // the game ended itself
  auto save = plat::ReadFileBytes(game.file("save1.dat"));
  ASSERT_TRUE(save);
  auto main = orvel::ParseSaveMain(*save);
  ASSERT_TRUE(main);
  // The save was made three counts before the scene change, so it names scene 1 and holds 5,
  // although g0 went on to 8.
  EXPECT_EQ(main->scene, 1);
  EXPECT_EQ(main->globals[0], 5);
  ASSERT_EQ(main->records.size(), 2u);
  // The list is data: saved exactly as the event file holds it.
  EXPECT_EQ(main->records[1].bytes, ScriptedSprite(kCountingScript)[1].bytes);
  EXPECT_EQ(save->size(), 428u + 2 * 1032 + 20 + 2);  // no particles, no maps: "SM" last
}

// Eleven glyph colours (digits 0-9 and the minus) whose channels survive 16 bits.
uint32_t GlyphColour(int g) {
  // 0x84 appears in the outer bytes but never in the middle one. A five-bit channel gives it back
  // when its top bits are repeated (132 >> 3 = 16, then 128 + 4 = 132), while a six-bit green
  // would give 134. A new colour has to pass the same test.
  static const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00,
                                     0xFFFFFF, 0x000084, 0x840000, 0x84FF84, 0xFF0084};
  // The index must be 0 to 10, with 10 for the minus; there is no range check.
  return colours[g];
}

TEST(Game, PlainDigitAndAlternatingSpritesAppearInTheCapturedFrames) {
  for (const char* depth : {"0", "1"}) {
    SCOPED_TRACE(depth);
    fixture::GameFolder game;
    // Sprites refer to the images by their order in this list: plain.bmp is 0 and digits.bmp is 1.
    game.writeScene({{0, 10100, "320"},
                     {0, 10110, "240"},
                     {0, 10300, depth},
                     {1, 100, "plain.bmp"},
                     {1, 100, "digits.bmp"},
                     {1, 600, "s1.evt"}});
    fixture::Picture plain{4, 4, std::vector<uint32_t>(16, 0x0000FF)};
    // Eleven glyphs of 4 pixels make the width of 44, and x / 4 gives the glyph that a column
    // belongs to.
    fixture::Picture digits{44, 5, {}};
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 44; ++x) digits.pixels.push_back(GlyphColour(x / 4));
    game.write("plain.bmp", fixture::BmpBytes(plain));
    game.write("digits.bmp", fixture::BmpBytes(digits));
    fixture::EventFileSpec layout;
    // Type 22 draws the number in l(0) with glyphs from image 1. Each glyph is 4 wide with a gap
    // of 1, so the cells step left by 5: the 7 starts at x 200, the 4 at 195 and the minus at 190.
    orvel::Event number = fixture::MakeSprite(22, 1, 200, 50, 4, 5);
    number.set(orvel::fld::l(0), -47);
    number.set(orvel::fld::dGapSz, 1);
    number.set(orvel::fld::framesPerRow, 11);
    layout.events = {fixture::MakeSprite(0, 0, 10, 20, 4, 4), number,
                     fixture::MakeSprite(14, 0, 100, 100, 4, 4),
                     fixture::MakeSprite(15, 0, 120, 100, 4, 4)};
    game.write("s1.evt", fixture::EventDataFile(layout));
    std::filesystem::create_directories(game.file("frames"));
    auto run = support::RunProgram(game.path(), {"-wm", "window"},
                                   {{"ORVEL_FRAMES", "16"},
                                    {"ORVEL_BASEDIR", game.path()},
                                    {"ORVEL_CAPTURE", game.file("frames")}});
    ASSERT_EQ(run.exitCode, 0);
    // The streamed text is evaluated only when the assertion fails, so indexing the first message
    // is fine with an empty list.
    ASSERT_TRUE(run.lines("messagebox").empty()) << run.lines("messagebox")[0];
    // -1 means that no earlier frame has been looked at, so the first one has nothing to alternate
    // with.
    int previousEven = -1;
    for (int frame = 12; frame <= 16; ++frame) {
      SCOPED_TRACE(frame);
      const auto shot =
          orvel::elDraw::LoadPngBitmap(support::CaptureFile(game.file("frames"), frame));
      ASSERT_TRUE(shot);
      // The first and last pixels of the 4 x 4 sprite are set, and the column just right of it is
      // background.
      EXPECT_EQ(shot->colorAt(10, 20), 0x0000FFu);
      EXPECT_EQ(shot->colorAt(13, 23), 0x0000FFu);
      EXPECT_EQ(shot->colorAt(14, 20), 0u);
      // -47 right-aligned at x 200: the 7, the 4 one glyph and the gap left, the minus.
      EXPECT_EQ(shot->colorAt(201, 52), GlyphColour(7));
      EXPECT_EQ(shot->colorAt(196, 52), GlyphColour(4));
      EXPECT_EQ(shot->colorAt(191, 52), GlyphColour(10));
      // The cell left of the minus stays empty, so the number is not padded.
      EXPECT_EQ(shot->colorAt(186, 52), 0u);
      // Types 14 and 15 take turns, frame by frame.
      const bool even = shot->colorAt(101, 101) != 0, odd = shot->colorAt(121, 101) != 0;
      // Exactly one of the two sprites shows in a frame; the check after it makes sure that they
      // swap from one frame to the next.
      EXPECT_NE(even, odd);
      if (previousEven >= 0) {
        EXPECT_NE(even, previousEven == 1);
      }
      previousEven = even ? 1 : 0;
    }
  }
}

TEST(Game, AMissingEventFileEndsWithTwoMessages) {
  fixture::GameFolder game;
  game.writeScene({{1, 600, "none.evt"}});
  auto run = support::RunProgram(game.path(), {"-wm", "window"});
  EXPECT_EQ(run.exitCode, 1);
  // The failed open reports first and the scene that needed the file reports second, so the order
  // of the two messages matters here.
  ASSERT_EQ(run.lines("messagebox").size(), 2u);
  EXPECT_NE(run.lines("messagebox")[0].find("イベントデータファイルが開けませんでした。"),
            std::string::npos);
  // The log keeps a message on one line, so a line break inside it appears as a backslash and an
  // n.
  EXPECT_NE(run.lines("messagebox")[1].find(
                "シーン:#1 "
                "のイベントファイルの呼び出しに失敗しました。\\nアプリケーションを終了します。"),
            std::string::npos);
}

TEST(Game, ASceneWithoutEventFileCannotBeEntered) {
  fixture::GameFolder game;
  game.writeScene({{1, 100, "a.bmp"}});
  auto run = support::RunProgram(game.path(), {"-wm", "window"});
  // With no 600 entry there is no file to open, so the open error is missing and just the scene's
  // message appears.
  ASSERT_EQ(run.lines("messagebox").size(), 1u);
  EXPECT_NE(
      run.lines("messagebox")[0].find("シーン:#1 のイベントファイルの呼び出しに失敗しました。"),
      std::string::npos);
}

TEST(Game, EscapeAndAltF4Quit) {
  // Each input line starts with the frame at which it takes effect. Alt comes before F4 in the
  // same frame, so it is already held when F4 goes down.
  for (const char* input : {"15 key down Escape\n", "15 key down Alt\n15 key down F4\n"}) {
    fixture::GameFolder game;
    WriteGame(game, {{14, kG0, 0, 100, 0}});
    game.writeText("input.txt", input);
    auto run =
        support::RunProgram(game.path(), {"-wm", "window"},
                            {{"ORVEL_FRAMES", "60"}, {"ORVEL_INPUT", game.file("input.txt")}});
    EXPECT_EQ(run.exitCode, 0);
    // The script never quits and the limit is 60 frames, so stopping at 15 can only come from the
    // keys.
    EXPECT_EQ(run.lines("present").size(), 15u) << input;
    EXPECT_TRUE(run.lines("messagebox").empty());
  }
}

TEST(Game, KeysWaitWhileTheSceneLoads) {
  fixture::GameFolder game;
  WriteGame(game, {{14, kG0, 0, 100, 0}});
  game.writeText("input.txt", "0 key down Escape\n");  // pressed during the load
  auto run = support::RunProgram(game.path(), {"-wm", "window"},
                                 {{"ORVEL_FRAMES", "20"}, {"ORVEL_INPUT", game.file("input.txt")}});
  // All 20 frames are presented, so the early Escape ends the game neither during the load nor
  // afterwards.
  EXPECT_EQ(run.lines("present").size(), 20u);
}

TEST(Game, AltEnterRelaunchesAndTheNewRunResumes) {
  fixture::GameFolder game;
  // g0 counts the frames; every frame saves to slot 3, so the file shows the count.
  WriteGame(game, {{14, kG0, 0, 100, 0}, {137, 3, 0, 0, 0}});
  game.writeText("input.txt", "12 key down Alt\n12 key down Return\n");
  auto first =
      support::RunProgram(game.path(), {"-wm", "window"},
                          {{"ORVEL_FRAMES", "60"}, {"ORVEL_INPUT", game.file("input.txt")}});
  EXPECT_EQ(first.exitCode, 0);  // the old process ends normally
  ASSERT_EQ(first.lines("relaunch").size(), 1u);
  const std::string command = first.lines("relaunch")[0];
  // The first run was windowed, so the command for the next one asks for full screen, along with
  // -reload.
  EXPECT_NE(command.find("\" -reload -wm full"), std::string::npos) << command;
  ASSERT_TRUE(std::filesystem::exists(game.file("orvtemp.bin")));
  // The temporary state has the same layout as a save file, so the same parser reads it.
  const int32_t before =
      orvel::ParseSaveMain(*plat::ReadFileBytes(game.file("orvtemp.bin")))->globals[0];
  // The bound is loose because some of the 12 frames before the keys go by while the scene loads.
  EXPECT_GE(before, 5);

  // The relaunch is only logged, so the test starts the second run itself, in a window and with
  // the same folder.
  auto second =
      support::RunProgram(game.path(), {"-reload", "-wm", "window"}, {{"ORVEL_FRAMES", "8"}});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_TRUE(second.lines("messagebox").empty());
  auto save = orvel::ParseSaveMain(*plat::ReadFileBytes(game.file("save3.dat")));
  ASSERT_TRUE(save);
  EXPECT_EQ(save->scene, 1);
  EXPECT_GT(save->globals[0], before);  // counted on from the saved state
}

TEST(Game, AReloadWithoutTheTemporaryStateEnds) {
  fixture::GameFolder game;
  WriteGame(game, {{14, kG0, 0, 100, 0}});
  auto run = support::RunProgram(game.path(), {"-reload", "-wm", "window"});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(run.lines("messagebox").empty());
  EXPECT_NE(run.lines("messagebox")[0].find("一時退避データの読込みに失敗しました。"),
            std::string::npos);
  (void)kG1;
}

}  // namespace

namespace {

TEST(Demo, PlaysThroughItsScenesSavesAndLoads) {
  fixture::GameFolder demo;
  // A separate program builds the demo into the folder, and nothing below can work unless it exits
  // with 0.
  ASSERT_EQ(std::system((std::string(MAKE_DEMO) + " " + demo.path()).c_str()), 0);
  // Long enough for the draw types, the text scene left alone until it moves on, the
  // steered scene (left with Space), the flats, scene 2 and its save, scene 3 and the load
  // back.
  demo.writeText("input.txt", "800 key down Space\n810 key up Space\n");
  auto run = support::RunProgram(demo.path(), {"-wm", "window"},
                                 {{"ORVEL_BASEDIR", demo.path()},
                                  {"ORVEL_FRAMES", "1750"},
                                  {"ORVEL_INPUT", demo.file("input.txt")}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.lines("messagebox").empty()) << run.lines("messagebox")[0];
  // The demo does not end by itself, so the frame limit stops it and the count matches exactly.
  EXPECT_EQ(run.lines("present").size(), 1750u);
  auto save = orvel::ParseSaveMain(*plat::ReadFileBytes(demo.file("save0.dat")));
  ASSERT_TRUE(save);
  // The save belongs to scene 2 although the run went on to scene 3 before loading it back.
  EXPECT_EQ(save->scene, 2);
  EXPECT_EQ(save->globals[0], 180);
}

}  // namespace
