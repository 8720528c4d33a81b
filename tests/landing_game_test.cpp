// A whole game on the headless host: a sprite falls under its own script's gravity onto
// two floor sprites, is pushed out of them, and saves once it has come to rest.
#include <gtest/gtest.h>

#include "data/save_file.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "tests/support/run_program.h"

namespace {

namespace fld = orvel::fld;

orvel::Event Sprite(int32_t x, int32_t y, int32_t moveType) {
  orvel::Event e = fixture::MakeEvent(orvel::SpriteEvent);
  e.set(fld::cInitX, x);
  e.set(fld::cInitY, y);
  e.set(fld::cHitX2, 15);
  e.set(fld::cHitY2, 15);
  e.set(fld::moveType, moveType);
  return e;
}

TEST(LandingGame, AFallingSpriteComesToRestOnTwoFloors) {
  fixture::GameFolder game;
  game.writeScene({{0, 10100, "320"}, {0, 10110, "240"}, {1, 600, "s1.evt"}});
  orvel::Event faller = Sprite(8, 0, 1);
  faller.set(fld::functionListEvent, 3);
  fixture::EventFileSpec layout;
  layout.events = {faller, Sprite(0, 100, 0), Sprite(16, 100, 0),
                   fixture::MakeFunctionList({
                       {14, 19, 0, 50, 0},    // cYadd += 0.5
                       {91, 1, 2, 100, 15},   // push out of the floors, sides into b0
                       {39, 1, 0, 200, 50},   // both floors pushed? else end
                       {14, 500, 0, 100, 0},  // g0 += 1
                       {39, 500, 0, 300, 6},  // the third landing saves
                       {137, 1, 0, 0, 0},
                       {39, 500, 0, 400, 50},  // the fourth quits
                       {37, 0, 0, 0, 0},
                   })};
  game.write("s1.evt", fixture::EventDataFile(layout));
  auto run = support::RunProgram(game.path(), {"-wm", "window"}, {{"ORVEL_FRAMES", "300"}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_LT(run.lines("present").size(), 300u);  // the script quit
  auto bytes = plat::ReadFileBytes(game.file("save1.dat"));
  ASSERT_TRUE(bytes);
  auto save = orvel::ParseSaveMain(*bytes);
  ASSERT_TRUE(save);
  ASSERT_EQ(save->records.size(), 4u);
  const orvel::Event& e = save->records[0];
  EXPECT_EQ(e.get(fld::cYnpos) + e.get(fld::cHitY2), 100 - 1);  // one pixel above the floors
  EXPECT_EQ(e.get(fld::cYadd), 0);
  EXPECT_EQ(e.get(fld::cHitEvt), 2);  // the higher floor lifted it
  EXPECT_EQ(e.get(fld::b(0)), 4);     // both floors lie below
  for (int k : {1, 2}) EXPECT_EQ(save->records[static_cast<size_t>(k)].get(fld::cHitDir), 4);
}

}  // namespace
