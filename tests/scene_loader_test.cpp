// The incremental scene loader: its steps, what it loads in which form, its failures,
// and the release of a scene.
#include "data/scene_loader.h"

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "app/startup.h"
#include "data/scene_file.h"
#include "draw/draw_types.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "tests/support/loaded_game.h"

namespace {

using fixture::SceneEntry;

// An engine after start-up and game start, in a game folder of its own.
struct LoaderGame : support::LoadedGame {
  explicit LoaderGame(const std::vector<SceneEntry>& records) : LoadedGame(records) {
    EXPECT_TRUE(created);
  }
};

// The pair set here decides which forms of an image get loaded. The image number counts the
// scene's image records from 0 and passes over other types: for a.bmp, unused.bmp, s.evt, b.bmp,
// number 2 is b.bmp.
orvel::Event SpriteDrawing(int32_t image, int32_t drawType) {
  orvel::Event e = fixture::MakeEvent(orvel::SpriteEvent);
  e.set(orvel::fld::dBMPID, image);
  e.set(orvel::fld::dDrawFn, drawType);
  return e;
}

void WriteEvents(const fixture::GameFolder& dir, const std::string& name,
                 std::vector<orvel::Event> events) {
  fixture::EventFileSpec layout;
  layout.events = std::move(events);
  dir.write(name, fixture::EventDataFile(layout));
}

fixture::Picture Square() {
  return {4, 4, std::vector<uint32_t>(16, 0x00FF00)};
}

TEST(SceneLoader, AnEventFileAloneTakesFiveCalls) {
  LoaderGame g({{1, 600, "s.evt"}});
  WriteEvents(g.dir, "s.evt", {fixture::MakeEvent(orvel::SpriteEvent)});
  // Each call does one step and returns 0 to be called again, 1 when the scene is ready or -1 on
  // failure. One record gives 2 + 1 + 2 = 5 calls.
  EXPECT_EQ(g.load(), (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(g.engine().events.eventCount, 1);
  EXPECT_EQ(g.engine().scene.loadedScene, 1);
}

TEST(SceneLoader, ImagesLoadInTheFormsTheirEventsNeed) {
  LoaderGame g({{1, 100, "a.bmp"},
                {1, 100, "unused.bmp"},
                {1, 600, "s.evt"},
                {1, 100, "b.bmp"},
                {1, 110, "c.bmp"},
                {2, 100, "other.bmp"},
                {1, 4242, "ignored"}});
  for (const char* name : {"a.bmp", "unused.bmp", "b.bmp", "c.bmp"})
    g.dir.write(name, fixture::BmpBytes(Square()));
  // The needs of events sharing an image add up: image 2 is drawn with types 2 and 0 and gets both
  // forms. Numbers 77 and -1 lie outside the four images and must not mark or index anything.
  WriteEvents(g.dir, "s.evt",
              {SpriteDrawing(0, 0), SpriteDrawing(2, 2), SpriteDrawing(2, 0), SpriteDrawing(3, 35),
               SpriteDrawing(77, 0), SpriteDrawing(-1, 2)});
  const std::vector<int> r = g.load();
  EXPECT_EQ(r.back(), 1);
  // Six of the seven records belong to scene 1, and type 4242 costs a call like the others; the
  // scene 2 record costs none.
  EXPECT_EQ(r.size(), 2u + 6 + 2);  // steps 0-2 and 3, a call per record, the end, step 6
  const orvel::SceneState& s = g.engine().scene;
  ASSERT_EQ(s.sceneImageTotal, 4);
  EXPECT_EQ(s.imageCount, 4);
  // imageSurfaces has two halves of sceneImageTotal entries: surfaces first, then second copies at
  // total + image. 0 means not loaded, and loaded slots start at 4 because 0 to 3 are the internal
  // surfaces.
  EXPECT_GE(s.imageSurfaces[0], 4);  // a surface, no copy
  EXPECT_EQ(s.imageSurfaces[4 + 0], 0);
  EXPECT_EQ(s.imageSurfaces[1], 0);  // no event uses it
  EXPECT_EQ(s.imageSurfaces[4 + 1], 0);
  EXPECT_GE(s.imageSurfaces[2], 4);  // both forms
  EXPECT_GE(s.imageSurfaces[4 + 2], 4);
  EXPECT_EQ(s.imageSurfaces[3], 0);  // a texture only, and no 3-D
  EXPECT_EQ(s.imageTextures[3].textureSurface, 0);
  // The index counts records of all types, so b.bmp is image 2 but record 3.
  EXPECT_EQ(s.imageTextures[2].sceneRecordIndex, 3);
  EXPECT_EQ(g.engine().app.fatalError, 0);

  // The release frees what was loaded and nothing else.
  const int32_t first = s.imageSurfaces[0];
  g.engine().app.randomSeed = 9;
  // Set to a non-zero value so that the check after the release can tell a reset from a field that
  // was 0 all along.
  g.engine().input.keyUp = 1;
  orvel::ReleaseSceneData(g.engine());
  EXPECT_TRUE(g.engine().draw.surfaces[static_cast<size_t>(first)].objectName.empty());
  EXPECT_TRUE(g.engine().draw.surfaces[0].surface);  // the internal surfaces stay
  EXPECT_EQ(g.engine().events.eventCount, 0);
  EXPECT_EQ(g.engine().input.keyUp, 0);
  EXPECT_EQ(g.engine().app.alternateFrame, 1);
  // The release reseeds the generator from randomSeed, so the next number must match a new
  // generator seeded with the same 9.
  plat::CrtRandom expected;
  expected.seed(9);
  EXPECT_EQ(g.engine().random.next(), expected.next());
}

TEST(SceneLoader, FailuresOfTheEventFileAndTheMaps) {
  {
    // Without a type 600 record the very first call fails.
    LoaderGame g({{1, 700, "t.txt"}});  // no event data file
    EXPECT_EQ(g.load(), std::vector<int>{-1});
  }
  {
    LoaderGame g({{1, 500, "missing.map"}, {1, 600, "s.evt"}});
    WriteEvents(g.dir, "s.evt", {fixture::MakeEvent(orvel::SpriteEvent)});
    // The place in the list decides: a missing map listed before the event file stops the load at
    // the second call, while one listed after it, as in the next block, does not.
    EXPECT_EQ(g.load(), (std::vector<int>{0, -1}));
    EXPECT_NE(g.dir.readText("log").find("マップファイルが開けませんでした。"), std::string::npos);
  }
  {
    // A map that fails after the event file lets the load finish; the frame then ends it.
    LoaderGame g({{1, 600, "s.evt"}, {1, 500, "missing.map"}, {1, 700, "missing.txt"}});
    WriteEvents(g.dir, "s.evt", {fixture::MakeEvent(orvel::SpriteEvent)});
    EXPECT_EQ(g.load().back(), 1);
    // A result of 1 alone does not prove success; fatalError has to be read as well. The missing
    // text is logged too, so loading goes on past the failed map.
    EXPECT_EQ(g.engine().app.fatalError, 1);
    EXPECT_NE(g.dir.readText("log").find("テキストファイルが開けませんでした。"),
              std::string::npos);
  }
}

TEST(SceneLoader, MapsTextsAndNamesOfTheScene) {
  LoaderGame g({{1, 500, "a.map"},
                {1, 600, "s.evt"},
                {1, 700, "one.txt"},
                {1, 700, "two.txt"},
                {1, 800, "slot0.sav"},
                {1, 900, "Gothic"},
                {1, 300, "tune.ptcop"},
                {1, 300, "music.ogg"},
                {1, 300, "movie.mpg"}});
  g.dir.write("a.map", fixture::MapFile(2, 2, {1, 2, 3, 4}));
  g.dir.write("one.txt", fixture::TextFile({"x"}));
  g.dir.write("two.txt", fixture::TextFile({"y", "z"}, true));
  WriteEvents(g.dir, "s.evt", {fixture::MakeEvent(orvel::SpriteEvent)});
  EXPECT_EQ(g.load().back(), 1);
  const orvel::SceneState& s = g.engine().scene;
  ASSERT_EQ(s.maps.size(), 1u);
  // The values fill a 2 x 2 map, so the far corner (1, 1) holds the last one.
  EXPECT_EQ(s.maps[0].cell(1, 1), 4);
  // A later text file replaces the strings of an earlier one: the x of one.txt is gone.
  EXPECT_EQ(s.textStrings, (std::vector<std::string>{"y", "z"}));
  // Save slots and fonts are kept as record indexes counted from 0: slot0.sav is record 4 and
  // Gothic record 5.
  EXPECT_EQ(s.saveSlotRecords, std::vector<int32_t>{4});
  EXPECT_EQ(s.fontFaceRecords, std::vector<int32_t>{5});
  ASSERT_EQ(s.audioItems.size(), 3u);
  // All three records share type 300, so the kind has to come from the ending of the file name.
  EXPECT_EQ(s.audioItems[0].kind, orvel::AudioPxtone);
  EXPECT_EQ(s.audioItems[1].kind, orvel::AudioOgg);
  EXPECT_EQ(s.audioItems[2].kind, orvel::AudioMedia);
  EXPECT_EQ(g.engine().app.fatalError, 0);
}

// The result is a set of bits, so one draw type can ask for several forms at once. Type 40 asks
// for none, while -3 and 49 give the same bits as type 5.
TEST(SceneLoader, ImageNumbersOutsideTheListMarkNothing) {
  EXPECT_EQ(orvel::DrawTypeImageUsage(0), orvel::UsageSurface);
  EXPECT_EQ(orvel::DrawTypeImageUsage(5), orvel::UsageSurface | orvel::UsageSecondCopy);
  EXPECT_EQ(orvel::DrawTypeImageUsage(27),
            orvel::UsageSurface | orvel::UsageSecondCopy | orvel::UsageTexture);
  EXPECT_EQ(orvel::DrawTypeImageUsage(41), orvel::UsageTexture);
  EXPECT_EQ(orvel::DrawTypeImageUsage(40), 0);
  EXPECT_EQ(orvel::DrawTypeImageUsage(-3), orvel::UsageSurface | orvel::UsageSecondCopy);
  EXPECT_EQ(orvel::DrawTypeImageUsage(49), orvel::UsageSurface | orvel::UsageSecondCopy);
}

}  // namespace
