// The audio commands: their range warnings, the wav plays with their volumes, pxtone
// items, and whole games with sounds on the headless host.
#include <gtest/gtest.h>

#include "audio/pxtone.h"
#include "fixture/game_data.h"
#include "fixture/sound_files.h"
#include "functions/event_function_table.h"
#include "tests/support/loaded_game.h"
#include "tests/support/log_lines.h"
#include "tests/support/run_program.h"
#include "tests/support/sound_game.h"

namespace {

enum Function : int32_t {
  AudioPlay = 2,
  AudioStop = 3,
  SoundWavPlay = 13,
  SoundWavStop = 94,
  AudioPause = 157,
  SoundWavPlayWith = 192,
};

// Tabs separate the fields of a log line. A test appends the text of the box and "\tok" to this
// prefix, and the comparison is exact, so the title counts too.
const std::string kBox = "messagebox\twarning\tok\towner\tOrvel-Engine v2.4.4\t";

// A game folder with one wave file and one sprite event, plus the records a test adds. The base is
// built before the members, so dir exists when log takes its path, and the files are on disk
// before a test calls load().
struct CommandGame : support::LoadedGame {
  explicit CommandGame(const std::vector<fixture::SceneEntry>& extra)
      : LoadedGame(Records(extra)), log(dir.file("log")) {
    dir.write("a.wav", fixture::WavBytes(fixture::Tone(2205, 1, 440, 22050)));
    fixture::EventFileSpec s;
    s.events = {fixture::MakeEvent(orvel::SpriteEvent)};
    dir.write("s.evt", fixture::EventDataFile(s));
  }
  // Static because it runs for the base's constructor argument, before there is an object. It
  // takes the list by value, so the scene record goes in front of a copy and the caller's list
  // stays as it was.
  static std::vector<fixture::SceneEntry> Records(std::vector<fixture::SceneEntry> extra) {
    extra.insert(extra.begin(), {1, 600, "s.evt"});
    return extra;
  }
  orvel::Engine& e() { return engine(); }
  support::LogLines log;
};

TEST(AudioCommands, NumbersOutsideTheListsAreShownOrIgnored) {
  CommandGame g({{1, 200, "a.wav"}, {1, 300, "a.wav"}});
  ASSERT_EQ(g.load().back(), 1);
  const std::string audio =
      kBox + "audio【再生】関数：範囲外のオーディオIDが指定されています。\tok";
  const std::string sound =
      kBox + "sound【wav再生】関数：範囲外のサウンドIDが指定されています。\tok";
  // Each list holds one item, number 0, so -1 and 1 lie just outside it on either side. AudioPlay
  // shows a box for both, SoundWavPlay only for 1, and the stops and the pause stay silent.
  struct Case {
    int32_t function, a1;
    std::vector<std::string> boxes;
  } cases[] = {
      {AudioPlay, -1, {audio}}, {AudioPlay, 1, {audio}},
      {AudioStop, -1, {}},      {AudioStop, 1, {}},
      {AudioPause, 7, {}},      {SoundWavPlay, 1, {sound}},
      {SoundWavPlay, -1, {}},   {SoundWavPlayWith, 1, {sound}},
      {SoundWavStop, 1, {}},    {SoundWavStop, -3, {}},
  };
  for (const Case& c : cases) {
    // Marking before each call keeps the boxes of earlier cases out of this one's list.
    g.log.mark();
    g.call(c.function, c.a1);
    EXPECT_EQ(g.log.since("messagebox"), c.boxes) << c.function << " " << c.a1;
    EXPECT_TRUE(g.log.since("sound").empty());
  }
}

TEST(AudioCommands, WavPlaysSetTheirVolumesFirst) {
  CommandGame g({{1, 200, "a.wav"}});
  ASSERT_EQ(g.load().back(), 1);
  g.log.mark();
  // The 1 in the third argument makes the play a loop; the scene further down passes 0 there and
  // gets "once".
  g.call(SoundWavPlay, 0, 0, 1);
  EXPECT_EQ(g.log.since("sound"),
            (std::vector<std::string>{"sound\tvolume\t0\t0\t-1000", "sound\tstop\t0\t0",
                                      "sound\tposition\t0\t0\t0", "sound\tplay\t0\t0\tloop"}));
  // Volume, frequency and pan from variables; variable 0 reads 0, the silent level.
  g.e().events.eventTable[0].set(orvel::fld::b(1), 3.7f);
  // The frequency is the tone's 22050 plus 100 for each whole unit: 3.7 is cut to 3 and gives
  // 22350, where the uncut value would give 22420. The pan of -2500 arrives unchanged.
  g.e().events.eventTable[0].set(orvel::fld::b(2), -2500.0f);
  g.log.mark();
  g.call(SoundWavPlayWith, 0, 0, 101, 102);
  EXPECT_EQ(
      g.log.since("sound"),
      (std::vector<std::string>{"sound\tvolume\t0\t0\t-10000", "sound\tfrequency\t0\t0\t22350",
                                "sound\tpan\t0\t0\t-2500", "sound\tstop\t0\t0",
                                "sound\tposition\t0\t0\t0", "sound\tplay\t0\t0\tonce"}));
}

// A result of 0 from the pxtone entries is what makes the tune fail.
int32_t Zero() {
  return 0;
}
const char* NoSuchTune() {
  return "no such tune";
}

TEST(AudioCommands, AFailedTuneIsShownOncePerLoopMode) {
  CommandGame g({{1, 300, "song.ptcop"}});
  plat::ModuleLoader::Symbols s;
  for (const char* name : orvel::kPxtoneEntryNames) s[name] = reinterpret_cast<void*>(&Zero);
  // Set after the loop, so that the loop cannot put Zero over it; its text is what the box must
  // show.
  s["pxtone_GetLastError"] = reinterpret_cast<void*>(&NoSuchTune);
  // The module has to be registered before BindPxtone looks for its entries, and both come before
  // load() so that the tune meets them.
  g.t->host.modules().registerModule("pxtone.dll", s);
  orvel::BindPxtone(g.e());
  ASSERT_EQ(g.load().back(), 1);
  const std::string box = kBox + "audio【再生】関数: pxtone: no such tune\tok";
  // Two plays with 1 and two with 0 make four failures but only two boxes: the repeat in each mode
  // is silent.
  for (int i = 0; i < 2; ++i) g.call(AudioPlay, 0, 0, 1);
  for (int i = 0; i < 2; ++i) g.call(AudioPlay, 0, 0, 0);
  EXPECT_EQ(g.log.since("messagebox"), (std::vector<std::string>{box, box}));
  // The 5 makes it visible that AudioPause writes a 0 of its own.
  g.e().events.eventTable[0].set(orvel::fld::cRetVal, 5);
  g.call(AudioPause);
  EXPECT_EQ(g.e().events.eventTable[0].get(orvel::fld::cRetVal), 0);
}

TEST(AudioGame, ASceneWithSoundsLoadsPlaysAndStreams) {
  fixture::GameFolder game;
  // The sound effect on frame 2; the Ogg item kept going every frame.
  support::WriteSoundGame(game, {{14, 500, 0, 100, 0},  // g0 += 1
                                 {39, 500, 0, 200, 3},  // g0 == 2, else line 3
                                 {SoundWavPlay, 0, 0, 0, 0},
                                 {AudioPlay, 0, 0, 1, 0}});
  // The level given with -vs becomes (level - 100) * 100, so 50 gives -5000. By the same sum the
  // default of -1000 corresponds to 90.
  struct Case {
    std::vector<std::string> args;
    std::string volume;
  } cases[] = {{{"-wm", "window"}, "-1000"}, {{"-wm", "window", "-vs", "50"}, "-5000"}};
  for (const Case& c : cases) {
    auto run = support::RunProgram(game.path(), c.args,
                                   {{"ORVEL_FRAMES", "120"}, {"ORVEL_BASEDIR", game.path()}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.lines("messagebox").empty());
    const auto sound = run.lines("sound");
    auto at = std::find(sound.begin(), sound.end(), "sound\tvolume\t0\t0\t" + c.volume);
    ASSERT_NE(at, sound.end()) << c.volume;
    // Guards the reads of at[1] to at[3] below, which expect the lines of one play directly after
    // its volume.
    ASSERT_GE(sound.end() - at, 4);
    EXPECT_EQ(at[1], "sound\tstop\t0\t0");
    EXPECT_EQ(at[2], "sound\tposition\t0\t0\t0");
    EXPECT_EQ(at[3], "sound\tplay\t0\t0\tonce");
    // The stream: filled whole at load, then half by half while it plays.
    std::vector<std::string> writes;
    for (const std::string& l : sound)
      if (l.rfind("sound\twrite\t1\t0\t", 0) == 0) writes.push_back(l);
    ASSERT_GE(writes.size(), 3u);
    // The fields after the two sound numbers are offset, size and a running count of frames. A
    // frame is 4 bytes, so the whole buffer of 176400 bytes is 44100 frames; each half of 88200
    // bytes adds 22050, giving 66150 and then 88200.
    EXPECT_EQ(writes[0], "sound\twrite\t1\t0\t0\t176400\t44100");
    EXPECT_EQ(writes[1], "sound\twrite\t1\t0\t0\t88200\t66150");
    EXPECT_EQ(writes[2], "sound\twrite\t1\t0\t88200\t88200\t88200");
    EXPECT_EQ(run.log.back(), "exit\t0");
  }
}

}  // namespace
