// A whole game on the headless host with a typewriter and a message window: the saved
// game holds their runs of variables after a page end, a toggle tag and a choice moved
// with the Down key, and the captured frames show the window's text inside its box.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/save_file.h"
#include "draw/surfaces.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "platform/cp932.h"
#include "tests/support/run_program.h"

namespace {

namespace fld = orvel::fld;
using Line = std::array<int32_t, 5>;

constexpr int32_t kI0 = 200, kL0 = 300, kG0 = 500;
constexpr int32_t kWindowX = 0, kWindowY = 200;

// A scripted sprite: the list goes at index `list`.
orvel::Event Scripted(orvel::Event e, int32_t list) {
  e.set(fld::moveType, 1);
  e.set(fld::functionListEvent, list);
  return e;
}

TEST(TextGame, TheTypewriterPagesTheWindowTogglesAndTheChoiceFollowsDown) {
  fixture::GameFolder game;
  game.writeScene({{0, 10100, "320"},
                   {0, 10110, "320"},
                   {1, 100, "window.bmp"},
                   {1, 700, "texts.txt"},
                   {1, 600, "s1.evt"}});
  game.write("window.bmp",
             fixture::BmpBytes({320, 120, std::vector<uint32_t>(320 * 120, 0x402010)}));
  game.write("texts.txt", fixture::TextFile({"AB%pDE", plat::Utf8ToCp932("%b3%0:2はい%1:3いいえ%?"),
                                             "yes", "no"}));

  // The typewriter writes straight onto the screen; its run is i0 .. i16.
  orvel::Event typewriter = Scripted(fixture::MakeSprite(0, -1, 0, 0, 320, 100), 2);
  typewriter.set(fld::cHitX2, 319);
  typewriter.set(fld::cHitY2, 99);
  typewriter.set(fld::i(12), 255);  // green text
  // The window shows its image; its run is i0 .. i60, its text variable l0.
  orvel::Event window = Scripted(fixture::MakeSprite(0, 0, kWindowX, kWindowY, 320, 120), 3);
  window.set(fld::cHitX1, 8);
  window.set(fld::cHitY1, 8);
  window.set(fld::cHitX2, 312);
  window.set(fld::cHitY2, 110);
  window.set(fld::l(0), 1);
  window.set(fld::i(4), 100);  // the whole text in one step
  for (int k : {11, 12, 13}) window.set(fld::i(k), 255);
  const std::vector<Line> typing = {{130, 0, 0, kI0, 0}};
  const std::vector<Line> windowLines = {
      {167, 1, kL0, kI0, 1}, {14, kG0, 0, 100, 0}, {39, kG0, 0, 3000, 4}, {137, 1, 0, 0, 0}};
  fixture::EventFileSpec layout;
  layout.events = {typewriter, window, fixture::MakeFunctionList(typing),
                   fixture::MakeFunctionList(windowLines)};
  game.write("s1.evt", fixture::EventDataFile(layout));
  game.writeText("input.txt", "15 key down Down\n20 key up Down\n");
  std::filesystem::create_directories(game.file("frames"));

  auto run = support::RunProgram(game.path(), {"-wm", "window"},
                                 {{"ORVEL_FRAMES", "40"},
                                  {"ORVEL_BASEDIR", game.path()},
                                  {"ORVEL_INPUT", game.file("input.txt")},
                                  {"ORVEL_CAPTURE", game.file("frames")}});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.lines("messagebox").empty()) << run.lines("messagebox")[0];
  auto save = plat::ReadFileBytes(game.file("save1.dat"));
  ASSERT_TRUE(save);
  auto main = orvel::ParseSaveMain(*save);
  ASSERT_TRUE(main);
  const orvel::Event& t = main->records[0];
  EXPECT_EQ(t.get(fld::i(0)), 3);  // the end of "AB%pDE"
  EXPECT_EQ(t.get(fld::i(3)), 4);  // its second page starts after the tag
  const orvel::Event& w = main->records[1];
  EXPECT_EQ(w.get(fld::b(3)), 1);   // toggled once
  EXPECT_EQ(w.get(fld::i(0)), 4);   // choosing
  EXPECT_EQ(w.get(fld::i(26)), 1);  // Down moved the selection to the second choice
  EXPECT_EQ(w.get(fld::l(0)), 3);   // whose target the text variable holds

  // The window's white text lies inside its box on the screen.
  const auto shot = orvel::elDraw::LoadPngBitmap(game.file("frames/000040.png"));
  ASSERT_TRUE(shot);
  int inside = 0, outside = 0;
  for (int y = 0; y < shot->height; ++y)
    for (int x = 0; x < shot->width; ++x) {
      if (shot->colorAt(x, y) != 0xFFFFFF) continue;
      const bool in =
          x >= kWindowX + 8 && x < kWindowX + 312 && y >= kWindowY + 8 && y < kWindowY + 110;
      ++(in ? inside : outside);
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  // And the typewriter's green text is in its box at the top.
  int green = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < shot->width; ++x) green += shot->colorAt(x, y) == 0x00FF00;
  EXPECT_GT(green, 20);
}

}  // namespace
