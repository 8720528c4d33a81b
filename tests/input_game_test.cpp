// Whole games played with scripted input on the headless host: held keys steer a sprite,
// the play is recorded with its seed, and a second run replays it into the same game.
#include <gtest/gtest.h>

#include <cmath>

#include "data/record_file.h"
#include "data/save_file.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "tests/support/function_numbers.h"
#include "tests/support/run_program.h"

namespace {

namespace fn = support::fn;

using Line = std::array<int32_t, 5>;

enum : int32_t { kG0 = 500, kG1, kG2, kG3, kHoldRight = 671 };
constexpr int32_t kFrames = 60;  // the game frames a run plays
constexpr float kStart = 100;
constexpr double kSpeed = 2.5;

// A sprite steered 8 ways at 2.5; each frame a random amount is added to g2, g1 counts
// the frames and g3 keeps the longest hold of Right. The first frame starts (or loads) the
// recording, every frame records (or replays) the input, and the last one saves the
// recording and the game into slot `slot`, then quits.
std::vector<Line> SteeredScript(bool replay, int32_t slot) {
  return {
      {fn::IfEqual, kG0, 0, 0, 4},
      {replay ? fn::RecordLoad : fn::RecordClear, 1, 0, 0, 0},
      {replay ? 0 : fn::RandomSeed, 4321, 0, 0, 0},
      {fn::VarSet, kG0, 0, 100, 0},
      {replay ? fn::RecordReplay : fn::RecordInput, 0, 0, 0, 0},
      {fn::Move8ByInput, static_cast<int32_t>(kSpeed * 100), 0, 0, 0},
      {fn::VarAddRandom, kG2, 0, 10000, 0},
      {fn::VarAdd, kG1, 0, 100, 0},
      {fn::IfGreater, kHoldRight, kG3, 0, 10},
      {fn::VarSet, kG3, kHoldRight, 0, 0},
      {fn::IfEqual, kG1, 0, kFrames * 100, 14},
      {replay ? 0 : fn::RecordSave, 1, 0, 0, 0},
      {fn::SaveRequest, slot, 0, 0, 0},
      {fn::SceneQuit, 0, 0, 0, 0},
  };
}

void WriteSteeredGame(const fixture::GameFolder& game, bool replay, int32_t slot) {
  game.writeScene({{0, 10100, "320"}, {0, 10110, "240"}, {1, 600, "s1.evt"}});
  fixture::EventFileSpec scene;
  scene.events = fixture::ScriptedSprite(SteeredScript(replay, slot));
  scene.events[0].set(orvel::fld::cInitX, static_cast<int32_t>(kStart));
  scene.events[0].set(orvel::fld::cInitY, static_cast<int32_t>(kStart));
  game.write("s1.evt", fixture::EventDataFile(scene));
}

orvel::SaveMain Saved(const fixture::GameFolder& game, int32_t slot) {
  const auto bytes = plat::ReadFileBytes(game.file("save" + std::to_string(slot) + ".dat"));
  EXPECT_TRUE(bytes);
  const auto main = bytes ? orvel::ParseSaveMain(*bytes) : std::nullopt;
  EXPECT_TRUE(main);
  return main.value_or(orvel::SaveMain{});
}

TEST(SteeredGame, RightAndUpHeldMoveDiagonallyAndTheReplayRepeatsTheGame) {
  fixture::GameFolder game;
  WriteSteeredGame(game, false, 1);
  game.writeText("input.txt", "10 key down Right\n10 key down Up\n30 key up Right\n30 key up Up\n");
  auto run =
      support::RunProgram(game.path(), {"-wm", "window"},
                          {{"ORVEL_FRAMES", "200"}, {"ORVEL_INPUT", game.file("input.txt")}});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.lines("messagebox").empty()) << run.lines("messagebox")[0];
  const orvel::SaveMain recorded = Saved(game, 1);
  ASSERT_EQ(recorded.records.size(), 2u);
  // The keys were held for g3 frames; each moved the sprite one frame later.
  const int32_t held = recorded.globals[3];
  EXPECT_EQ(held, 20);
  const orvel::Event& sprite = recorded.records[0];
  const double step = 0.7071 * kSpeed;
  EXPECT_NEAR(sprite.get(orvel::fld::cXnpos), kStart + step * held, 1e-3);
  EXPECT_NEAR(sprite.get(orvel::fld::cYnpos), kStart - step * held, 1e-3);

  // The recording: the seed, then no input, up and right for the held frames, no input
  // again, and the end mark.
  const auto file = plat::ReadFileBytes(game.file("record1.dat"));
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), orvel::kRecordHeaderSize + 4 * orvel::kRecordRunSize);
  EXPECT_EQ(plat::LoadLe32(file->data()), 4321u);
  EXPECT_EQ(plat::LoadLe32(file->data() + 4), 4u);
  auto run_ = [&](int k) {
    const uint8_t* p = file->data() + orvel::kRecordHeaderSize + orvel::kRecordRunSize * k;
    return std::pair<int, uint32_t>{p[0], plat::LoadLe32(p + 4)};
  };
  EXPECT_EQ(run_(1), (std::pair<int, uint32_t>{3, static_cast<uint32_t>(held)}));
  EXPECT_EQ(run_(0).second + run_(1).second + run_(2).second, static_cast<uint32_t>(kFrames));
  EXPECT_EQ(run_(3), (std::pair<int, uint32_t>{255, 0}));

  // The replay, with no input of its own, plays the same game: positions, the random
  // amounts and the hold counters.
  WriteSteeredGame(game, true, 2);
  run = support::RunProgram(game.path(), {"-wm", "window"}, {{"ORVEL_FRAMES", "200"}});
  ASSERT_EQ(run.exitCode, 0);
  const orvel::SaveMain replayed = Saved(game, 2);
  ASSERT_EQ(replayed.records.size(), 2u);
  EXPECT_EQ(replayed.records[0].get(orvel::fld::cXnpos), sprite.get(orvel::fld::cXnpos));
  EXPECT_EQ(replayed.records[0].get(orvel::fld::cYnpos), sprite.get(orvel::fld::cYnpos));
  EXPECT_EQ(replayed.globals[2], recorded.globals[2]);
  EXPECT_NE(recorded.globals[2], 0);
  EXPECT_EQ(replayed.globals[3], held);
}

}  // namespace
