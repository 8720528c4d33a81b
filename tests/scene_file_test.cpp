// "scene.scn": the record list, the settings of scene 0 and the refusal of bad files.
#include "data/scene_file.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "fixture/game_builder.h"
#include "tests/support/test_engine.h"

namespace {

using fixture::SceneEntry;

// The order matters: defaults go in before the parsed records are applied, so a setting without a
// scene 0 record keeps its default and one with a record overrides it. The state is returned by
// value because the engine dies with this function.
orvel::SceneFileState Settings(const std::vector<SceneEntry>& records) {
  support::TestEngine t;
  EXPECT_TRUE(orvel::ParseSceneFile(fixture::SceneFileBytes(records), t.engine.sceneFile.records));
  orvel::SetSceneSettingDefaults(t.engine);
  orvel::ApplySceneSettings(t.engine);
  return t.engine.sceneFile;
}

TEST(SceneSettings, DefaultsAndLaterRecordsWin) {
  orvel::SceneFileState s = Settings({{0, 10000, "title only"}});
  EXPECT_EQ(s.configWidth, 640);
  EXPECT_EQ(s.configHeight, 480);
  EXPECT_EQ(s.askFullScreen, 1);
  EXPECT_EQ(s.angleSteps, 256);
  EXPECT_EQ(s.angleMask, 255);
  EXPECT_EQ(s.halfAngleSteps, 128);
  EXPECT_EQ(s.angleShift, 0);

  // The scene 1 record must be skipped, so 123 does not reach the width. Of the two scene 0
  // widths, 320abc replaces 800 because it comes later.
  s = Settings({{0, 10100, "800"}, {1, 10100, "123"}, {0, 10100, "320abc"}, {0, 10110, ""}});
  EXPECT_EQ(s.configWidth, 320);  // the last scene-0 record, its leading digits
  EXPECT_EQ(s.configHeight, 0);   // an empty value reads 0
}

TEST(SceneSettings, AngleUnits) {
  struct Case {
    const char* value;
    int steps, mask, half, shift;
  } cases[] = {
      {"4096", 4096, 4095, 2048, 4},
      {"256", 256, 255, 128, 0},
      {"1000", 256, 255, 128, 0},  // only the units the tables support
      {"0", 256, 255, 128, 0},
  };
  for (const Case& c : cases) {
    orvel::SceneFileState s = Settings({{0, 11000, c.value}});
    EXPECT_EQ(s.angleSteps, c.steps) << c.value;
    EXPECT_EQ(s.angleMask, c.mask) << c.value;
    EXPECT_EQ(s.halfAngleSteps, c.half) << c.value;
    EXPECT_EQ(s.angleShift, c.shift) << c.value;
    // Half the steps make half a turn, so 256 steps give pi / 128 per step. The shift relates the
    // step count to 256: 4096 = 256 << 4.
    EXPECT_FLOAT_EQ(s.radiansPerStepF, static_cast<float>(3.14159265358979 / (c.steps * 0.5)));
  }
}

TEST(SceneFile, RecordsKeepTheirOrderAndTerminate) {
  std::vector<SceneEntry> records = {{2, 100, "b.bmp"}, {1, 100, "a.bmp"}, {2, 600, "s2.evt"}};
  // 128 characters leave no room for a terminator in the value, so the last one gives way and the
  // text read back has 127.
  records.push_back({1, 700, std::string(128, 'x')});  // a full value without terminator
  std::vector<orvel::SceneRecord> parsed;
  ASSERT_TRUE(orvel::ParseSceneFile(fixture::SceneFileBytes(records), parsed));
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[0].scene, 2);
  EXPECT_EQ(parsed[1].text(), "a.bmp");
  EXPECT_EQ(parsed[2].type, 600);
  EXPECT_EQ(parsed[3].text().size(), 127u);
}

TEST(SceneFile, RefusesFilesItCannotTrust) {
  plat::Bytes good = fixture::SceneFileBytes({{0, 10100, "320"}, {0, 10110, "240"}});
  std::vector<orvel::SceneRecord> parsed;
  EXPECT_TRUE(orvel::ParseSceneFile(good, parsed));

  plat::Bytes shortFile(good.begin(), good.end() - 1);
  // parsed still holds the two records of the good file; a refusal has to empty it, or a caller
  // could go on with stale records.
  EXPECT_FALSE(orvel::ParseSceneFile(shortFile, parsed));
  EXPECT_TRUE(parsed.empty());

  plat::Bytes empty;
  EXPECT_FALSE(orvel::ParseSceneFile(empty, parsed));

  plat::Bytes minusOne = {0xFF, 0xFF, 0xFF, 0xFF};  // no records at all
  EXPECT_TRUE(orvel::ParseSceneFile(minusOne, parsed));
  EXPECT_TRUE(parsed.empty());

  // The count is a little-endian signed number, so these bytes mean -2, which is refused although
  // -1 above is accepted.
  plat::Bytes minusTwo = {0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(orvel::ParseSceneFile(minusTwo, parsed));

  plat::Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F};  // a count the file cannot hold
  EXPECT_FALSE(orvel::ParseSceneFile(huge, parsed));
}

TEST(SceneFile, ABadFileIsReportedAsMissing) {
  fixture::GameFolder game;
  // The count says 5 but a single byte follows, so the file exists and fails in parsing; the log
  // still says that it could not be opened.
  game.write("scene.scn", {0x05, 0x00, 0x00, 0x00, 0x01});
  plat::HeadlessConfig config;
  config.logPath = game.file("log");
  support::TestEngine t(config);
  orvel::LoadSceneFile(t.engine, game.file("scene.scn"));
  EXPECT_EQ(t.engine.app.fatalError, 1);
  EXPECT_TRUE(t.engine.sceneFile.records.empty());
  EXPECT_NE(game.readText("log").find("シーンファイルが開けませんでした。"), std::string::npos);
}

}  // namespace
