// The built program on the headless host: what a player sees from start-up to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "platform/cp932.h"
#include "tests/support/run_program.h"

namespace {

using support::RunProgram;

const std::string kBanner = "Orvel-Engine v2.4.4";

// A 320 x 240 game of one scene whose script runs the lines (by default, it quits on its
// first frame).
void WriteSmallGame(const fixture::GameFolder& game, std::vector<fixture::SceneEntry> extra = {},
                    const std::vector<std::array<int32_t, 5>>& lines = {{37, 0, 0, 0, 0}}) {
  std::vector<fixture::SceneEntry> records = {
      {0, 10100, "320"}, {0, 10110, "240"}, {1, 600, "scene1.evt"}};
  records.insert(records.end(), extra.begin(), extra.end());
  game.writeScene(records);
  fixture::EventFileSpec events;
  events.events = fixture::ScriptedSprite(lines);
  game.write("scene1.evt", fixture::EventDataFile(events));
}

TEST(Program, WithoutASceneFileItSaysSoAndEnds) {
  fixture::GameFolder game;
  auto run = RunProgram(game.path(), {});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.lines("messagebox").size(), 1u);
  EXPECT_EQ(run.lines("messagebox")[0],
            "messagebox\twarning\tok\tnoowner\t" + kBanner +
                "\tシーンファイルが開けませんでした。\\nアプリケーションを終了します。\tok");
  EXPECT_TRUE(run.lines("window").empty());
  EXPECT_EQ(run.log.back(), "exit\t1");
}

// 0 after every normal end, 1 after a failure that showed its message; the log's last
// line carries the same code.
TEST(Program, TheExitCodeTellsAFailureFromANormalEnd) {
  const std::vector<std::array<int32_t, 5>> counting = {{14, 500, 0, 100, 0}};
  struct Case {
    const char* what;
    std::vector<std::array<int32_t, 5>> lines;  // empty: the scene has no event data
    const char* input;
    int code;
  } cases[] = {
      {"quit by the script", {{37, 0, 0, 0, 0}}, "", 0},
      {"the frame limit", counting, "", 0},
      {"Esc", counting, "3 key down Escape\n", 0},
      {"Alt+F4", counting, "3 key down Alt\n3 key down F4\n", 0},
      {"the window closed", counting, "3 close\n", 0},
      {"a relaunch", counting, "3 key down Alt\n3 key down Return\n", 0},
      {"a scene that cannot load", {}, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::GameFolder game;
    WriteSmallGame(game, {}, c.lines);
    if (c.lines.empty()) game.writeScene({{0, 10100, "320"}, {0, 10110, "240"}, {1, 100, "a.bmp"}});
    game.writeText("input.txt", c.input);
    auto run = RunProgram(game.path(), {"-wm", "window"},
                          {{"ORVEL_FRAMES", "10"}, {"ORVEL_INPUT", game.file("input.txt")}});
    EXPECT_EQ(run.exitCode, c.code);
    ASSERT_FALSE(run.log.empty());
    EXPECT_EQ(run.log.back(), "exit\t" + std::to_string(c.code));
    EXPECT_EQ(run.lines("messagebox").size(), c.code == 1 ? 1u : 0u);
  }
}

TEST(Program, WindowSizesOfTheWindowModes) {
  fixture::GameFolder game;
  WriteSmallGame(game);
  struct Case {
    const char* option;
    const char* window;
  } cases[] = {
      {"w2", "window\t640\t480\twindow"},   {"wh", "window\t160\t120\twindow"},
      {"w4", "window\t1280\t960\twindow"},  {"w3", "window\t960\t720\twindow"},
      {"wq", "window\t80\t60\twindow"},     {"window", "window\t320\t240\twindow"},
      {"full", "window\t1920\t1080\tfull"},
  };
  for (const Case& c : cases) {
    auto run = RunProgram(game.path(), {"-wm", c.option}, {{"ORVEL_DESKTOP", "1920x1080x32"}});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines("window").size(), 1u) << c.option;
    EXPECT_EQ(run.lines("window")[0], c.window);
    EXPECT_TRUE(run.lines("messagebox").empty() ||
                run.lines("messagebox")[0].find("question") == std::string::npos);
  }
}

TEST(Program, TheFullScreenQuestionDecidesTheWindow) {
  fixture::GameFolder game;
  WriteSmallGame(game);
  const std::string question = "messagebox\tquestion\tyesno\tnoowner\t" + kBanner +
                               "\tフルスクリーンモードで起動しますか？\t";
  auto no = RunProgram(game.path(), {}, {{"ORVEL_DESKTOP", "1920x1080x32"}});
  ASSERT_FALSE(no.lines("messagebox").empty());
  EXPECT_EQ(no.lines("messagebox")[0], question + "no");
  EXPECT_EQ(no.lines("window")[0], "window\t320\t240\twindow");

  auto yes = RunProgram(game.path(), {}, {{"ORVEL_ANSWER", "yes"}});
  EXPECT_EQ(yes.lines("messagebox")[0], question + "yes");
  EXPECT_EQ(yes.lines("window")[0], "window\t1920\t1080\tfull");

  // Setting 10200 other than 1: full screen without asking.
  fixture::GameFolder quiet;
  WriteSmallGame(quiet, {{0, 10200, "0"}});
  auto run = RunProgram(quiet.path(), {});
  for (const std::string& l : run.lines("messagebox"))
    EXPECT_EQ(l.find("question"), std::string::npos);
  EXPECT_EQ(run.lines("window")[0], "window\t1920\t1080\tfull");
}

TEST(Program, TheLastTitleRecordNamesTheWindow) {
  fixture::GameFolder game;
  WriteSmallGame(
      game, {{0, 10000, plat::Utf8ToCp932("最初")}, {0, 10000, plat::Utf8ToCp932("ゲームの題名")}});
  auto run = RunProgram(game.path(), {"-wm", "window"});
  ASSERT_FALSE(run.lines("title").empty());
  EXPECT_EQ(run.lines("title").back(), "title\tゲームの題名");
}

TEST(Program, AFrameLimitEndsTheRunInOrder) {
  fixture::GameFolder game;
  WriteSmallGame(game);
  std::filesystem::create_directories(game.file("frames"));
  auto run = RunProgram(game.path(), {"-wm", "window"},
                        {{"ORVEL_FRAMES", "1"}, {"ORVEL_CAPTURE", game.file("frames")}});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines("present").size(), 1u);
  EXPECT_EQ(run.lines("present")[0].rfind("present\t1\t", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(game.file("frames/000001.png")));
  EXPECT_EQ(run.log.back(), "exit\t0");
}

// The tune library is looked for beside the executable itself, links followed, never in
// the game's folder. A library without all its entry points shows whether it was loaded.
TEST(Program, TheTuneLibraryComesFromBesideTheExecutable) {
  const std::string missing = "messagebox\twarning\tok\tnoowner\t" + kBanner +
                              "\tpxtone.dllを正常に読み込めませんでした。\tok";
  fixture::GameFolder bin, game;
  std::filesystem::copy_file(ORVEL_PROGRAM, bin.file("orvel"));
  std::filesystem::create_symlink(bin.file("orvel"), game.file("orvel"));
  WriteSmallGame(game);
  const std::map<std::string, std::string> env = {{"ORVEL_FRAMES", "1"}};

  // In the game's folder, which is the program directory of a run through the link
  // there: not loaded, whether the program directory comes from the link or is set.
  std::filesystem::copy_file(FAKE_PXTONE_INCOMPLETE, game.file("libpxtone.so"));
  for (const auto& [program, extra] :
       {std::pair{game.file("orvel"), std::map<std::string, std::string>{}},
        std::pair{std::string(ORVEL_PROGRAM),
                  std::map<std::string, std::string>{{"ORVEL_BASEDIR", game.path()}}}}) {
    auto merged = env;
    merged.insert(extra.begin(), extra.end());
    auto run = RunProgram(game.path(), {"-wm", "window"}, merged, 60, program);
    EXPECT_EQ(run.exitCode, 0) << program;
    EXPECT_TRUE(run.lines("messagebox").empty()) << program;
  }

  // Beside the executable: loaded, also when it is started through the link.
  std::filesystem::copy_file(FAKE_PXTONE_INCOMPLETE, bin.file("libpxtone.so"));
  auto run = RunProgram(game.path(), {"-wm", "window"}, env, 60, game.file("orvel"));
  ASSERT_EQ(run.lines("messagebox").size(), 1u);
  EXPECT_EQ(run.lines("messagebox")[0], missing);

  std::filesystem::remove(bin.file("libpxtone.so"));
  std::filesystem::copy_file(FAKE_PXTONE, bin.file("libpxtone.so"));
  auto whole = RunProgram(game.path(), {"-wm", "window"}, env, 60, bin.file("orvel"));
  EXPECT_TRUE(whole.lines("messagebox").empty());
  EXPECT_EQ(whole.exitCode, 0);
}

}  // namespace
