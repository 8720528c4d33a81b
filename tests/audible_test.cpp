// A player hears the game: the real host writes what it plays through SDL's file-writing
// audio driver, and the samples show a sound effect, an Ogg stream and a MIDI tune, each
// in its turn, with silence between them and after the last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "fixture/sound_files.h"
#include "tests/support/run_program.h"
#include "tests/support/sound_game.h"

namespace {

enum Function : int32_t {
  AudioPlay = 2,
  AudioStop = 3,
  SoundWavPlay = 13,
  VarAdd = 14,
  Goto = 5,
  IfEqual = 39,
  IfGreaterEqual = 42,
  IfLess = 43,
  MidiPlay = 124,
};
constexpr int32_t kG0 = 500;
constexpr int kRate = 44100;

// Runs of sound in the samples (stereo 16-bit): [start, end) in seconds, runs closer
// than 0.2 s joined.
std::vector<std::pair<double, double>> SoundRuns(const plat::Bytes& raw) {
  const size_t frames = raw.size() / 4;
  constexpr size_t kWindow = kRate / 100;
  std::vector<std::pair<double, double>> runs;
  for (size_t w = 0; w * kWindow < frames; ++w) {
    bool loud = false;
    for (size_t i = w * kWindow; i < std::min(frames, (w + 1) * kWindow) && !loud; ++i) {
      const int16_t l = static_cast<int16_t>(plat::LoadLe16(&raw[4 * i]));
      const int16_t r = static_cast<int16_t>(plat::LoadLe16(&raw[4 * i + 2]));
      loud = std::abs(l) > 64 || std::abs(r) > 64;
    }
    if (!loud) continue;
    const double from = double(w * kWindow) / kRate, to = double((w + 1) * kWindow) / kRate;
    if (!runs.empty() && from - runs.back().second < 0.2)
      runs.back().second = to;
    else
      runs.push_back({from, to});
  }
  return runs;
}

TEST(Audible, AnEffectAStreamAndATuneSoundInTurnAndThenSilence) {
  fixture::GameFolder game;
  game.write("music1.mid", fixture::MidiBytes({60, 64}));  // 0.5 s
  // Frame 30: the effect; frames 60-89: the stream; frame 90: its stop; frame 120: the tune.
  support::WriteSoundGame(game, {
                                    {VarAdd, kG0, 0, 100, 0},
                                    {IfEqual, kG0, 0, 3000, 3},
                                    {SoundWavPlay, 0, 0, 0, 0},
                                    {IfGreaterEqual, kG0, 0, 6000, 9},
                                    {IfLess, kG0, 0, 9000, 7},
                                    {AudioPlay, 0, 0, 1, 0},
                                    {Goto, 9, 0, 0, 0},
                                    {IfEqual, kG0, 0, 9000, 9},
                                    {AudioStop, 0, 0, 0, 0},
                                    {IfEqual, kG0, 0, 12000, 11},
                                    {MidiPlay, 1, 0, 0, 0},
                                });
  const std::string out = game.file("out.raw");
  auto run = support::RunProgram(game.path(), {"-wm", "window"},
                                 {{"ORVEL_HOST", "sdl"},
                                  {"ORVEL_FRAMES", "250"},
                                  {"ORVEL_BASEDIR", game.path()},
                                  {"SDL_VIDEODRIVER", "offscreen"},
                                  {"SDL_AUDIODRIVER", "disk"},
                                  {"SDL_DISKAUDIOFILE", out},
                                  {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(run.exitCode, 0);
  auto raw = plat::ReadFileBytes(out);
  ASSERT_TRUE(raw);
  const auto runs = SoundRuns(*raw);
  std::ostringstream seen;
  for (const auto& [from, to] : runs) seen << " " << from << "-" << to;
  ASSERT_EQ(runs.size(), 3u) << "runs of sound:" << seen.str();
  // The effect and the tune last as long as their files; the stream as long as the
  // frames that keep it going, longer on a busy machine.
  const double lengths[] = {0.25, 0.5, 0.5};
  for (size_t i = 0; i < 3; ++i) {
    const double length = runs[i].second - runs[i].first;
    EXPECT_GT(length, lengths[i] * 0.6) << i << seen.str();
    if (i != 1) {
      EXPECT_LT(length, lengths[i] + 0.3) << i << seen.str();
    }
  }
  // From half a second after the tune ended, every sample is zero, to the end of the run.
  const double end = double(raw->size() / 4) / kRate;
  ASSERT_GT(end - runs[2].second, 0.6);
  for (size_t i = static_cast<size_t>((runs[2].second + 0.5) * kRate) * 4; i < raw->size(); ++i)
    ASSERT_EQ((*raw)[i], 0) << "sound at " << double(i / 4) / kRate << " s";
}

}  // namespace
