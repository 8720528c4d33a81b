// MIDI and CD audio through the command strings: what MidiPlay and CdPlay send, the
// end of a play arriving as the notify message, and the shut-down.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "app/window_proc.h"
#include "fixture/game_data.h"
#include "fixture/sound_files.h"
#include "functions/event_function_table.h"
#include "tests/support/loaded_game.h"
#include "tests/support/log_lines.h"

namespace {

// Function numbers as call() takes them. The tests start and stop music through these, so the
// decoding of the arguments is covered along with the strings sent.
enum Function : int32_t { MidiStop = 95, CdPlay = 96, CdStop = 97, MidiPlay = 124 };

// A loaded game with one sprite event and a log of what the engine sends. A test marks the log,
// acts through call() or lets time pass with wait(), then compares mci(), which returns the
// command lines since the last mark. The base class is built first, so its dir already exists when
// log takes its path from it.
struct MusicGame : support::LoadedGame {
  explicit MusicGame(plat::HeadlessConfig config = {})
      : LoadedGame({{1, 600, "s.evt"}}, config), log(dir.file("log")) {
    fixture::EventFileSpec s;
    s.events = {fixture::MakeEvent(orvel::SpriteEvent)};
    // The scene list names s.evt, so the file must be in the directory before load() runs.
    dir.write("s.evt", fixture::EventDataFile(s));
    load();
  }
  orvel::Engine& e() { return engine(); }
  std::vector<std::string> mci() { return log.since("mci"); }
  support::LogLines log;
};

// Builds one log line: command, error number and reply, separated by tabs. The last tab stays when
// the reply is empty, so Mci("stop midi") ends in "0" and a tab.
std::string Mci(const std::string& command, int error = 0, const std::string& reply = "") {
  return "mci\t" + command + "\t" + std::to_string(error) + "\t" + reply;
}

TEST(Midi, PlaySendsTheSequencerStringsAndItsEndLoopsOrCloses) {
  MusicGame g;
  g.dir.write("music3.mid", fixture::MidiBytes({60, 64}));  // 0.5 s
  const std::string open = "open \"" + g.dir.path() + "/music3.mid\" type sequencer alias midi";
  for (int loop : {1, 0}) {
    g.log.mark();
    g.call(MidiPlay, 3, 0, loop);
    std::vector<std::string> expected = {Mci(open), Mci("seek midi to start"),
                                         Mci("play midi notify")};
    // 400 ms is short of the 0.5 s end, so only the three start commands may be there. The mark is
    // not moved, so after the next wait mci() returns these lines again and expected grows instead
    // of starting afresh.
    g.wait(400);
    EXPECT_EQ(g.mci(), expected);
    g.wait(300);  // past its end
    // The mode is asked before anything else. A looping play then rewinds and plays on the open
    // device, while a single play stops and closes it.
    expected.push_back(Mci("status midi mode", 0, "stopped"));
    expected.push_back(Mci(loop ? "seek midi to start" : "stop midi"));
    expected.push_back(Mci(loop ? "play midi notify" : "close midi"));
    EXPECT_EQ(g.mci(), expected) << loop;
    EXPECT_EQ(g.e().music.midiOpen, loop);
    // Closes the looping device. Left open, it would put a stop and a close in front of the open
    // that the second pass expects.
    g.call(MidiStop);
  }
}

TEST(Midi, ANewPlayStopsTheOldOneAndNumbersComeFromVariables) {
  MusicGame g;
  g.dir.write("music2.mid", fixture::MidiBytes({60}));
  g.dir.write("music7.mid", fixture::MidiBytes({62}));
  g.call(MidiPlay, 7, 0, 1);
  g.e().events.eventTable[0].set(orvel::fld::b(0), 2.9f);
  g.log.mark();
  // With 100 as the second argument the first is the index of a variable, not the number itself.
  // The fraction of 2.9 is dropped, giving 2 and not 3.
  g.call(MidiPlay, 0, 100, 1);  // b0 holds 2.9: music2.mid
  const auto lines = g.mci();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], Mci("stop midi"));
  EXPECT_EQ(lines[1], Mci("close midi"));
  EXPECT_NE(lines[2].find("/music2.mid\" type sequencer alias midi\t0\t"), std::string::npos);
  // A missing file plays nothing and shows nothing.
  g.log.mark();
  g.call(MidiPlay, 9, 0, 0);
  // The looping music2 is stopped and closed first, so the failed open is the third line, with 275
  // in its error field.
  EXPECT_NE(g.mci()[2].find("alias midi\t275\t"), std::string::npos);
  EXPECT_TRUE(g.log.since("messagebox").empty());
}

TEST(CdAudio, PlayReadsTheDiscAndPlaysToTheNextTrack) {
  plat::HeadlessConfig config;
  // Track lengths in seconds. They add up to 62 + 10 * 30 + 3 = 365, the 06:05:00 reported as the
  // disc's length.
  config.cdTracks = {62, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 3};
  MusicGame g(config);
  g.call(CdPlay, 12);
  std::vector<std::string> expected = {Mci("status cdaudio media present", 0, "true"),
                                       Mci("status cdaudio ready", 0, "true"), Mci("open cdaudio"),
                                       Mci("status cdaudio number of tracks", 0, "12"),
                                       Mci("status cdaudio length", 0, "06:05:00")};
  // Track 1 starts at 2 s, so track 2 starts at 2 + 62 = 64 s, which is 01:04:00, and each later
  // one 30 s after the one before.
  const char* starts[] = {"00:02:00", "01:04:00", "01:34:00", "02:04:00", "02:34:00", "03:04:00",
                          "03:34:00", "04:04:00", "04:34:00", "05:04:00", "05:34:00", "06:04:00"};
  for (int t = 1; t <= 12; ++t) {
    expected.push_back(Mci("status cdaudio position track " + std::to_string(t), 0, starts[t - 1]));
    expected.push_back(Mci("status cdaudio length track " + std::to_string(t), 0,
                           t == 1    ? "01:02:00"
                           : t == 12 ? "00:03:00"
                                     : "00:30:00"));
  }
  // Reading the contents closes the drive, and the play opens it again for itself.
  expected.push_back(Mci("close cdaudio"));
  expected.push_back(Mci("open cdaudio"));
  // Track 12 has no next track whose start could end the play, so the command carries no "to"
  // part.
  expected.push_back(Mci("play cdaudio from 06:04:00 notify"));
  EXPECT_EQ(g.mci(), expected);
  // The table is indexed by track number, not from 0: entry 6 is track 6, starting at 03:04:00,
  // and entry 1 is track 1, 01:02:00 long.
  EXPECT_EQ(g.e().music.cdTracks[6].startMinute, 3);
  EXPECT_EQ(g.e().music.cdTracks[1].lengthSecond, 2);

  // The last track ends after 3 s and plays again; a new play closes the device first.
  g.log.mark();
  g.wait(3100);
  EXPECT_EQ(g.mci(),
            (std::vector<std::string>{Mci("status cdaudio mode", 0, "stopped"), Mci("stop cdaudio"),
                                      Mci("close cdaudio"), Mci("open cdaudio"),
                                      Mci("play cdaudio from 06:04:00 notify")}));
  g.log.mark();
  g.call(CdPlay, 5);
  auto lines = g.mci();
  ASSERT_GE(lines.size(), 4u);
  // Reading the contents closed the drive the play had open.
  EXPECT_EQ(lines[lines.size() - 4], Mci("stop cdaudio", 263));
  // The play ends where track 6 starts: 154 s + 30 s = 184 s, or 03:04:00.
  EXPECT_EQ(lines.back(), Mci("play cdaudio from 02:34:00 to 03:04:00 notify"));
  g.log.mark();
  g.call(CdStop);
  EXPECT_EQ(g.mci(), (std::vector<std::string>{Mci("stop cdaudio"), Mci("close cdaudio")}));
  // A track number outside 0..99 plays nothing.
  g.log.mark();
  g.call(CdPlay, 100);
  EXPECT_TRUE(g.log.since("mci\tplay").empty());
}

TEST(CdAudio, WithoutADiscOnlyThePresenceIsAsked) {
  MusicGame g;
  g.call(CdPlay, 1);
  EXPECT_EQ(g.mci(), std::vector<std::string>{Mci("status cdaudio media present", 0, "false")});
  g.call(CdStop);
  // The log was not marked again, so a count still at 1 shows that the stop sent nothing: no drive
  // had been opened.
  EXPECT_EQ(g.mci().size(), 1u);
}

TEST(Music, TheShutDownClosesTheSequencerBeforeTheSoundAndTheDrive) {
  plat::HeadlessConfig config;
  config.cdTracks = {10};
  MusicGame g(config);
  g.dir.write("music1.mid", fixture::MidiBytes({60}));
  g.call(MidiPlay, 1, 0, 1);
  g.call(CdPlay, 1);
  // Both devices are playing by now. The mark leaves their start commands out, so the comparison
  // holds just what the shut-down sends, in its order.
  g.log.mark();
  orvel::ShutdownApplication(g.e());
  EXPECT_EQ(g.mci(), (std::vector<std::string>{Mci("stop midi"), Mci("close midi"),
                                               Mci("stop cdaudio"), Mci("close cdaudio")}));
}

}  // namespace
