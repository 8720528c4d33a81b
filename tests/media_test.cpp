// Media files as audio items: the formats that open, positions and seeks, the end of a
// play once or looped, pause, rate and volume, and the pause of a focus change.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "audio/media_players.h"
#include "fixture/game_data.h"
#include "fixture/sound_files.h"
#include "functions/event_function_table.h"
#include "input/input_system.h"
#include "tests/support/loaded_game.h"
#include "tests/support/log_lines.h"

namespace {

// Passed as the function number to call(), so each value must match the number under which the
// engine dispatches that function.
enum Function : int32_t {
  AudioPlay = 2,
  AudioStop = 3,
  AudioSetVolume = 155,
  AudioPause = 157,
  AudioSeek = 199,
  AudioSetRate = 200,
};

// A loaded game whose only event is one sprite and whose audio items are the names given. The
// files must be in the folder before load(), because the items open during it; the log is set up
// before that, so media() also sees the opening lines until a test calls log.mark().
struct MediaGame : support::LoadedGame {
  explicit MediaGame(const std::vector<std::string>& items)
      : LoadedGame(Records(items)), log(dir.file("log")) {
    // 44100 samples at 22050 Hz; the Ogg file below has half as many and lasts 1 s.
    dir.write("tone.wav", fixture::WavBytes(fixture::Tone(44100, 1, 440, 22050)));  // 2 s
    dir.write("tone.oga", fixture::OggBytes(fixture::Tone(22050, 1, 440, 22050), 1, 22050));
    dir.write("quiet.mp3", fixture::SilentMp3Bytes(40));
    dir.write("tune.mid", fixture::MidiBytes({60, 62}));
    dir.write("movie.mpg", plat::Bytes{0x00, 0x00, 0x01, 0xBA, 0x44, 0x00});
    fixture::EventFileSpec s;
    s.events = {fixture::MakeEvent(orvel::SpriteEvent)};
    dir.write("s.evt", fixture::EventDataFile(s));
    load();
  }
  // Static because it runs for the base class's constructor, before any member exists. An item's
  // index is its place in the list, since the sound records are added in order.
  static std::vector<fixture::SceneEntry> Records(const std::vector<std::string>& items) {
    std::vector<fixture::SceneEntry> r = {{1, 600, "s.evt"}};
    for (const std::string& i : items) r.push_back({1, 300, i});
    return r;
  }
  orvel::Engine& e() { return engine(); }
  std::vector<std::string> media() { return log.since("media"); }
  support::LogLines log;
};

TEST(Media, FilesOpenByWhatTheyHold) {
  // The last name differs from the written file only in case, and still opens.
  MediaGame g({"tone.wav", "tone.oga", "quiet.mp3", "tune.mid", "movie.mpg", "TONE.WAV"});
  EXPECT_EQ(
      g.media(),
      (std::vector<std::string>{
          "media\topen\t0\ttone.wav\tok", "media\tposition\t0\t0", "media\tvolume\t0\t-1000",
          "media\topen\t1\ttone.oga\tok", "media\tposition\t1\t0", "media\tvolume\t1\t-1000",
          "media\topen\t2\tquiet.mp3\tok", "media\tposition\t2\t0", "media\tvolume\t2\t-1000",
          "media\topen\t3\ttune.mid\tok", "media\tposition\t3\t0", "media\tvolume\t3\t-1000",
          "media\topen\t4\tmovie.mpg\tfail",
          // The failed open left its player free: the next item takes it.
          "media\topen\t4\tTONE.WAV\tok", "media\tposition\t4\t0", "media\tvolume\t4\t-1000"}));
  const auto& items = g.e().scene.audioItems;
  EXPECT_EQ(items[4].mediaHandle, 4);
  EXPECT_EQ(items[5].mediaHandle, 4);
  // Durations are in units of 100 ns, so 2 s is 20000000. The MP3's 40 frames of 1152 samples at
  // 44100 Hz give 10448979, the fraction dropped.
  EXPECT_EQ(g.e().media.mediaPlayers[0].duration, 20000000);
  EXPECT_EQ(g.e().media.mediaPlayers[1].duration, 10000000);
  EXPECT_EQ(g.e().media.mediaPlayers[2].duration, 40 * 1152 * 10000000LL / 44100);
  EXPECT_EQ(g.e().media.mediaPlayers[3].duration, 5000000);
}

TEST(Media, SeeksRatesAndVolumes) {
  MediaGame g({"tone.wav"});
  // Variables 100 and 101 in the cases below are these two fields.
  g.e().events.eventTable[0].set(orvel::fld::b(0), 50.0f);
  g.e().events.eventTable[0].set(orvel::fld::b(1), 1.0f);
  // A nonzero a4 names a variable to use in place of a3. The literal a3 counts hundredths of a
  // percent, the variable whole percents: 5000 and a variable of 50 both seek to the middle of the
  // 2 s file. Results are clamped: 12000 seeks to the end, and a rate of 0 becomes 0.0001.
  struct Case {
    int32_t function, a3, a4;
    std::string line;
  } cases[] = {
      {AudioSeek, 5000, 0, "media\tposition\t0\t10000000"},
      {AudioSeek, 2500, 0, "media\tposition\t0\t5000000"},
      {AudioSeek, 12000, 0, "media\tposition\t0\t20000000"},
      {AudioSeek, 0, 100, "media\tposition\t0\t10000000"},  // a variable holding 50
      {AudioSetRate, 0, 0, "media\trate\t0\t0.0001"},
      {AudioSetRate, 20000, 0, "media\trate\t0\t2"},
      {AudioSetRate, 0, 101, "media\trate\t0\t0.01"},  // a variable holding 1.0
      {AudioSetVolume, 10000, 0, "media\tvolume\t0\t-1000"},
      {AudioSetVolume, -5, 0, "media\tvolume\t0\t-10000"},
  };
  for (const Case& c : cases) {
    g.log.mark();
    g.call(c.function, 0, 0, c.a3, c.a4);
    EXPECT_EQ(g.media(), std::vector<std::string>{c.line});
  }
}

TEST(Media, APlayOnceStopsAtTheEndAndALoopedPlayRewinds) {
  MediaGame g({"tone.oga"});  // 1 s (an Ogg file as a media item)
  g.log.mark();
  g.call(AudioPlay, 0, 0, 0);
  // Long enough for one end of the 1 s file.
  g.wait(1100);
  EXPECT_EQ(g.media(), (std::vector<std::string>{"media\tplay\t0", "media\tcomplete\t0",
                                                 "media\tstop\t0", "media\tposition\t0\t0"}));
  g.log.mark();
  g.call(AudioPlay, 0, 0, 1);
  g.call(AudioPlay, 0, 0, 1);  // playing already: left as it is
  // Passes the ends at 1 s and 2 s: each rewinds without a stop, and the second AudioPlay adds no
  // line.
  g.wait(2100);
  EXPECT_EQ(g.media(), (std::vector<std::string>{"media\tplay\t0", "media\tcomplete\t0",
                                                 "media\tposition\t0\t0", "media\tcomplete\t0",
                                                 "media\tposition\t0\t0"}));
  g.log.mark();
  g.call(AudioStop);
  EXPECT_EQ(g.media(), (std::vector<std::string>{"media\tstop\t0", "media\tposition\t0\t0"}));
}

TEST(Media, PauseTogglesAndAPlayLeavesAPausedItemAlone) {
  MediaGame g({"tone.wav"});
  g.call(AudioPlay);
  g.log.mark();
  g.call(AudioPause);
  g.call(AudioPlay);
  g.call(AudioPause);
  // The play line comes from the second AudioPause, which resumes the item; the AudioPlay between
  // them logs nothing.
  EXPECT_EQ(g.media(), (std::vector<std::string>{"media\tpause\t0", "media\tplay\t0"}));
}

TEST(Media, AFocusChangePausesPlayingItemsAndResumesOnlyThose) {
  MediaGame g({"tone.wav", "tone.oga"});
  g.call(AudioPlay, 0);
  g.call(AudioPlay, 1);
  g.call(AudioPause, 1);  // paused by the script
  g.log.mark();
  orvel::elSystem::Activate(g.e(), 0);
  EXPECT_EQ(g.media(), std::vector<std::string>{"media\tpause\t0"});
  g.log.mark();
  orvel::elSystem::Activate(g.e(), 1);
  EXPECT_EQ(g.media(), std::vector<std::string>{"media\tplay\t0"});
  // Regaining focus leaves the script's own pause in place.
  EXPECT_EQ(g.e().media.mediaPlayers[1].instances[0].paused, 1);
  // While a scene loads nothing is touched.
  g.e().app.engineBusy = 1;
  g.log.mark();
  orvel::elSystem::Activate(g.e(), 0);
  // Item 0 is playing again here, so without engineBusy this would log a pause.
  EXPECT_TRUE(g.media().empty());
}

TEST(Media, InstancesAndHandlesOutsideThePlayers) {
  MediaGame g({});
  EXPECT_FALSE(orvel::MediaPlayer::Open(g.e(), 0, "tone.wav", 0));
  // A request for 100 instances is cut to 63, so valid instance indices run from 0 to 62; a
  // request for 0 fails.
  EXPECT_TRUE(orvel::MediaPlayer::Open(g.e(), 0, "tone.wav", 100));
  EXPECT_EQ(g.e().media.mediaPlayers[0].instanceCount, 63);
  g.log.mark();
  orvel::PlayMedia(g.e(), 0, 63);    // no such instance
  orvel::PlayMedia(g.e(), 128, -1);  // no such player
  orvel::PlayMedia(g.e(), 0x8000, -1);
  EXPECT_TRUE(g.media().empty());
  orvel::PlayMedia(g.e(), 0, 5);
  EXPECT_EQ(g.media(), std::vector<std::string>{"media\tplay\t0"});
}

}  // namespace
