// A whole game with layers on the headless host, at both depths: a map layer scrolls its
// map by one pixel a frame, a sorted layer draws the sprite with the larger
// trunc(cYnpos) + cHitY2 in front, and a sprite falling onto a solid row of another map
// comes to rest on it and saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "data/save_file.h"
#include "draw/surfaces.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "tests/support/run_program.h"

namespace {

namespace fld = orvel::fld;

constexpr int32_t kCXadd = 18, kCYadd = 19, kB0 = 100, kG0 = 500;
constexpr int32_t kPaused = 4, kScripted = 1, kNoDraw = 40;
// Tile colours 1 to 7 and the two sprite colours, all exact at 16 bits.
constexpr uint32_t kColours[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                                 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00;

orvel::Event Layer(int32_t kind, int32_t map, int32_t drawFn) {
  orvel::Event e = fixture::MakeEvent(kind);
  e.set(fld::dLayer, 1);
  e.set(fld::b(0), map);
  e.set(fld::dDrawFn, drawFn);
  e.set(fld::moveType, kPaused);
  return e;
}

orvel::Event LayerSprite(int32_t image, int32_t x, int32_t y, int32_t hitBottom) {
  orvel::Event e = fixture::MakeSprite(0, image, x, y, 8, 8);
  e.set(fld::dLayer, 1);
  e.set(fld::cHitY2, hitBottom);
  return e;
}

void WriteGame(const fixture::GameFolder& game, const char* depth) {
  game.writeScene({{0, 10100, "320"},
                   {0, 10110, "240"},
                   {0, 10300, depth},
                   {1, 100, "tiles.bmp"},
                   {1, 100, "red.bmp"},
                   {1, 100, "green.bmp"},
                   {1, 500, "level.map"},
                   {1, 500, "floor.map"},
                   {1, 600, "s1.evt"}});
  fixture::Picture tiles{64, 32, {}};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) tiles.pixels.push_back(kColours[(y / 16 * 4 + x / 16) % 8]);
  game.write("tiles.bmp", fixture::BmpBytes(tiles));
  game.write("red.bmp", fixture::BmpBytes({8, 8, std::vector<uint32_t>(64, kRed)}));
  game.write("green.bmp", fixture::BmpBytes({8, 8, std::vector<uint32_t>(64, kGreen)}));
  game.write("level.map", fixture::MapFile(3, 2, {1, 2, 3, 4, 5, 6}, 16, 0, 4));
  std::vector<uint8_t> floor(4 * 12, 0);
  for (int c = 0; c < 4; ++c) floor[static_cast<size_t>(10 * 4 + c)] = 1;
  game.write("floor.map", fixture::MapFile(4, 12, floor, 16, 0, 4));

  fixture::EventFileSpec layout;
  // The layer range: the red sprite in front by its key (100 + 20) though it comes first,
  // the green one (104 + 0) behind.
  orvel::Event map = Layer(orvel::MapLayerEvent, 0, 0);
  map.set(fld::moveType, kScripted);
  map.set(fld::functionListEvent, 0);
  orvel::Event faller = fixture::MakeSprite(kNoDraw, 0, 16, 100, 16, 16);
  faller.set(fld::moveType, kScripted);
  faller.set(fld::functionListEvent, 7);
  faller.set(fld::cHitX2, 15);
  faller.set(fld::cHitY2, 15);
  layout.events = {
      fixture::MakeFunctionList({{6, kCXadd, 0, 100, 0}}),  // the map scrolls by 1
      LayerSprite(1, 100, 100, 20),
      LayerSprite(2, 104, 104, 0),
      map,
      Layer(orvel::SortedLayerEvent, 0, 0),
      Layer(orvel::MapLayerEvent, 1, 6),  // the floor, not drawn
      faller,
      fixture::MakeFunctionList({
          {14, kCYadd, 0, 50, 0},  // cYadd += 0.5
          {76, 5, kB0, 1, 1},      // collide with the floor map
          {39, 1, 0, 100, 50},     // landed? else end
          {14, kG0, 0, 100, 0},    // g0 += 1
          {39, kG0, 0, 300, 50},   // the third landing saves
          {137, 1, 0, 0, 0},
      }),
  };
  layout.layerEventFirst = 1;
  layout.layerEventCount = 2;
  game.write("s1.evt", fixture::EventDataFile(layout));
}

TEST(MapGame, TheMapScrollsTheSortedLayerOrdersAndAFallingSpriteRestsOnTheFloor) {
  for (const char* depth : {"0", "1"}) {
    SCOPED_TRACE(depth);
    fixture::GameFolder game;
    WriteGame(game, depth);
    std::filesystem::create_directories(game.file("frames"));
    constexpr int kFrames = 30;
    auto run = support::RunProgram(game.path(), {"-wm", "window"},
                                   {{"ORVEL_FRAMES", std::to_string(kFrames)},
                                    {"ORVEL_BASEDIR", game.path()},
                                    {"ORVEL_CAPTURE", game.file("frames")}});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.lines("messagebox").empty()) << run.lines("messagebox")[0];

    // Where cell (2, 0) begins, frame by frame: one pixel further left each time.
    std::optional<int> previous;
    for (int frame = kFrames - 5; frame <= kFrames; ++frame) {
      SCOPED_TRACE(frame);
      const auto shot =
          orvel::elDraw::LoadPngBitmap(support::CaptureFile(game.file("frames"), frame));
      ASSERT_TRUE(shot);
      int begins = -1;
      for (int x = 0; x < 48 && begins < 0; ++x)
        if (shot->colorAt(x, 4) == kColours[3]) begins = x;
      ASSERT_GT(begins, 0);
      EXPECT_EQ(shot->colorAt(begins - 1, 4), kColours[2]);
      EXPECT_EQ(shot->colorAt(begins + 15, 4), kColours[3]);
      EXPECT_EQ(shot->colorAt(begins + 16, 4), 0u);  // outside the map
      EXPECT_EQ(shot->colorAt(begins, 20), kColours[6]);
      EXPECT_EQ(shot->colorAt(begins - 1, 20), kColours[5]);
      if (previous) {
        EXPECT_EQ(begins, *previous - 1);
      }
      previous = begins;
      EXPECT_EQ(shot->colorAt(105, 105), kRed);  // in front where they overlap
      EXPECT_EQ(shot->colorAt(111, 111), kGreen);
      EXPECT_EQ(shot->colorAt(100, 100), kRed);
    }

    auto bytes = plat::ReadFileBytes(game.file("save1.dat"));
    ASSERT_TRUE(bytes);
    auto save = orvel::ParseSaveMain(*bytes);
    ASSERT_TRUE(save);
    const orvel::Event& e = save->records[6];
    EXPECT_FLOAT_EQ(e.get(fld::cYnpos), 144.5f);  // bottom 159.5, above row 10 at 160
    EXPECT_FLOAT_EQ(e.get(fld::cYadd), 0);
    EXPECT_EQ(e.get(fld::b(0)), 4);
    EXPECT_EQ(save->globals[0], 3);
  }
}

}  // namespace
