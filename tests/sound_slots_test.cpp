// The sound slots: selectors and round-robin plays, the clamps of volume, pan and
// frequency, WAV and Ogg loading with their broken files, and a machine without a sound
// device.
#include <gtest/gtest.h>

#include "audio/sound.h"
#include "audio/sound_loader.h"
#include "engine/system_services.h"
#include "fixture/sound_files.h"
#include "functions/event_function_table.h"
#include "platform/cp932.h"
#include "tests/support/loaded_game.h"
#include "tests/support/log_lines.h"

namespace {

namespace elSound = orvel::elSound;
using orvel::SoundSelectAll;
using orvel::SoundSelectNext;

// Starts a whole game before each test body. The base class is built first, so the folder and the
// log path exist when `log` is set up on the same file the host writes to.
struct SoundGame : support::LoadedGame {
  explicit SoundGame(plat::HeadlessConfig config = {})
      : LoadedGame({{1, 600, "s.evt"}}, config), log(dir.file("log")) {}
  orvel::Engine& e() { return engine(); }
  // A mono 22050 Hz WAV file of `frames` frames, loaded with `mix`.
  int load(int mix, const std::string& name = "a.wav", int frames = 2205) {
    // The file goes into the game's folder, which LoadedGame has made the current directory, so
    // the bare name is enough for LoadObject. Loading the same name again overwrites the file.
    dir.write(name, fixture::WavBytes(fixture::Tone(frames, 1, 440, 22050)));
    return elSound::LoadObject(e(), name, mix);
  }
  // Counts from the last mark; with no mark set it also covers the boxes of start-up.
  std::vector<std::string> boxes() const { return log.since("messagebox"); }
  support::LogLines log;
};

// Builds an expected log line. An empty `rest` adds no trailing tab, so Line("stop", 2, 0) is
// "sound", "stop", "2", "0" joined by tabs.
std::string Line(const std::string& op, int slot, int buffer, const std::string& rest = "") {
  return "sound\t" + op + "\t" + std::to_string(slot) + "\t" + std::to_string(buffer) +
         (rest.empty() ? "" : "\t" + rest);
}

// The buffers that "play" lines name, in order.
std::vector<int> PlayedBuffers(const std::vector<std::string>& lines) {
  // The prefix takes characters 0 to 10, the slot is at 11 and the buffer at 13. This holds only
  // while slot and buffer are one digit each.
  std::vector<int> out;
  for (const std::string& l : lines)
    if (l.rfind("sound\tplay\t", 0) == 0) out.push_back(l[13] - '0');
  return out;
}

TEST(SoundSlots, SelectorsAndRoundRobinPlays) {
  SoundGame g;
  // Declarators are initialised from left to right, so the loads take slots 0, 1 and 2 in this
  // order. Later lines read soundSlots[0] directly and depend on it.
  const int three = g.load(3, "three.wav"), minus = g.load(-3, "minus.wav"), one = g.load(1);
  ASSERT_EQ(three, 0);
  ASSERT_EQ(minus, 1);
  ASSERT_EQ(one, 2);
  g.log.mark();
  // Even with SoundSelectAll a play starts one copy, the next in turn: after buffer 2 the fourth
  // play wraps to 0.
  for (int i = 0; i < 4; ++i) elSound::Play(g.e(), three, SoundSelectAll);
  EXPECT_EQ(PlayedBuffers(g.log.since()), (std::vector<int>{0, 1, 2, 0}));
  // Stop, rewind and play: one buffer's three lines.
  g.log.mark();
  // With a single copy both selectors lead to the same three lines, and SoundSelectNext restores
  // nothing first.
  elSound::Play(g.e(), one, SoundSelectNext);
  elSound::Play(g.e(), one, SoundSelectAll);
  EXPECT_EQ(g.log.since(), (std::vector<std::string>{
                               Line("stop", one, 0), Line("position", one, 0, "0"),
                               Line("play", one, 0, "once"), Line("stop", one, 0),
                               Line("position", one, 0, "0"), Line("play", one, 0, "once")}));

  // Mix 3: a play with SoundSelectNext first restores every copy.
  g.log.mark();
  elSound::Play(g.e(), three, SoundSelectNext);
  const auto reset = g.log.since();
  ASSERT_EQ(reset.size(), 9u + 3u);
  EXPECT_EQ(reset[0], Line("frequency", three, 0, "22050"));
  EXPECT_EQ(reset[1], Line("pan", three, 0, "0"));
  EXPECT_EQ(reset[2], Line("volume", three, 0, "-1000"));
  EXPECT_EQ(reset[11], Line("play", three, 1, "once"));
  // The play leaves resetState at 1, and stopping all copies puts it back to 0.
  EXPECT_EQ(g.e().sound.soundSlots[0].resetState, 1);
  elSound::Stop(g.e(), three, SoundSelectAll);
  EXPECT_EQ(g.e().sound.soundSlots[0].resetState, 0);
  // Mix -3: never reset.
  g.log.mark();
  // The negative mix also made a slot, but here SoundSelectNext writes no frequency line, where
  // the slot of mix 3 wrote one for each copy.
  elSound::Play(g.e(), minus, SoundSelectNext);
  EXPECT_EQ(g.log.since("sound\tfrequency").size(), 0u);
  // A selector past the copies does nothing.
  g.log.mark();
  // Copies count from 0, so selector 1 is one past the single copy and selector 3 one past the
  // three.
  elSound::Play(g.e(), one, 1);
  elSound::SetPan(g.e(), three, 100, 3);
  elSound::Stop(g.e(), 70, SoundSelectAll);
  elSound::Stop(g.e(), 5, SoundSelectAll);  // a free slot
  EXPECT_TRUE(g.log.since().empty());
}

TEST(SoundSlots, VolumePanAndFrequencyAreKeptInTheirRanges) {
  SoundGame g;
  const int slot = g.load(1);
  // The expected values follow from a base of 22050 with 100 Hz a step: 10 gives 23050, -221 gives
  // -50 and is raised to 100, 800 gives 102050 and is cut to 100000. Volume is level times scale
  // minus 10000: 5000 at 0.9 gives 4500 - 10000 = -5500. ApplyMasterVolume works from the full
  // level 10000: at 1.5 it gives 0 although the last SetVolume passed 5000.
  struct Case {
    float scale;
    void (*call)(orvel::Engine&, int);
    std::string line;
  } cases[] = {
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetFrequency(e, s, -300, -1); },
       "frequency\t0\t0\t100"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetFrequency(e, s, -221, -1); },
       "frequency\t0\t0\t100"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetFrequency(e, s, 800, -1); },
       "frequency\t0\t0\t100000"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetFrequency(e, s, 10, -1); },
       "frequency\t0\t0\t23050"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetPan(e, s, 20000, -1); }, "pan\t0\t0\t10000"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetPan(e, s, -20000, -1); },
       "pan\t0\t0\t-10000"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetVolume(e, s, 5000, -1); },
       "volume\t0\t0\t-5500"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetVolume(e, s, 10000, -1); },
       "volume\t0\t0\t-1000"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::ApplyMasterVolume(e, s, -1); },
       "volume\t0\t0\t-1000"},
      {0.0f, [](orvel::Engine& e, int s) { elSound::SetVolume(e, s, 5000, -1); },
       "volume\t0\t0\t-10000"},
      {0.0f, [](orvel::Engine& e, int s) { elSound::ApplyMasterVolume(e, s, -1); },
       "volume\t0\t0\t-10000"},
      // Above full level the device gets its full level.
      {1.5f, [](orvel::Engine& e, int s) { elSound::ApplyMasterVolume(e, s, -1); },
       "volume\t0\t0\t0"},
      {1.5f, [](orvel::Engine& e, int s) { elSound::SetVolume(e, s, 10000, -1); },
       "volume\t0\t0\t0"},
      {0.9f, [](orvel::Engine& e, int s) { elSound::SetVolume(e, s, -5, -1); },
       "volume\t0\t0\t-10000"},
  };
  for (const Case& c : cases) {
    // All cases share one game, so the scale is set anew before each call and the mark leaves out
    // what earlier cases logged.
    g.e().app.soundVolumeScale = c.scale;
    g.log.mark();
    c.call(g.e(), slot);
    // One copy means exactly one line; a second device call would fail the case too.
    EXPECT_EQ(g.log.since(), std::vector<std::string>{"sound\t" + c.line});
  }
}

TEST(SoundLoader, WavFileVariantsAndBrokenFiles) {
  const std::vector<int16_t> tone = fixture::Tone(1000, 2, 440, 22050);
  auto wav = [&](auto change) {
    // Two channels are set before `change` runs, to match the interleaved stereo tone, and a case
    // alters only the option it is about.
    fixture::WavOptions o;
    o.channels = 2;
    change(o);
    return fixture::WavBytes(tone, o);
  };
  const std::string missing = "WAVEリソースが見つかりません";
  // The create fields are rate, bits, channels and bytes: 1000 frames of 2 channels at 2 bytes are
  // 4000, and at 8 bits 2000. A format tag of 2 fails with the buffer message, not with the one
  // for a missing part.
  struct Case {
    const char* what;
    plat::Bytes bytes;
    std::string create;  // the create line's fields, empty when nothing loads
    std::string message;
  } cases[] = {
      {"plain", wav([](auto&) {}), "22050\t16\t2\t4000", ""},
      {"QAVE", wav([](auto& o) { o.form = "QAVE"; }), "22050\t16\t2\t4000", ""},
      {"data first", wav([](auto& o) { o.dataFirst = true; }), "22050\t16\t2\t4000", ""},
      {"chunk between", wav([](auto& o) { o.chunkBetween = true; }), "22050\t16\t2\t4000", ""},
      {"8-bit", wav([](auto& o) { o.bits = 8; }), "22050\t8\t2\t2000", ""},
      {"fmt of 14", wav([](auto& o) { o.fmtSize = 14; }), "", missing},
      {"no data", wav([](auto& o) { o.withData = false; }), "", missing},
      {"other form", wav([](auto& o) { o.form = "AVI "; }), "", missing},
      {"not PCM", wav([](auto& o) { o.formatTag = 2; }), "", "サウンドバッファが生成できません"},
      {"empty", {}, "", missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case keeps slot 0 the expected slot, whatever the case before loaded.
    SoundGame g;
    g.dir.write("s.wav", c.bytes);
    g.log.mark();
    const int slot = elSound::LoadObject(g.e(), "s.wav", 1);
    const auto creates = g.log.since("sound\tcreate");
    if (c.create.empty()) {
      EXPECT_EQ(slot, -1);
      EXPECT_TRUE(creates.empty());
      // A refused file must leave its slot free for the next load.
      EXPECT_EQ(g.e().sound.soundSlots[0].used, 0);
    } else {
      EXPECT_EQ(slot, 0);
      EXPECT_EQ(creates, std::vector<std::string>{Line("create", 0, 0, c.create)});
    }
    const auto boxes = g.boxes();
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      // The tabs on both sides make the message match a whole field, not a part of a longer text.
      EXPECT_NE(boxes[0].find("\t" + c.message + "\t"), std::string::npos) << boxes[0];
    }
  }
}

TEST(SoundLoader, SizesThatRunPastTheBytesRefuseTheFile) {
  // 100 mono frames are 200 bytes of samples after a 44-byte header, so the cuts fall within the
  // header as well as within the samples.
  plat::Bytes good = fixture::WavBytes(fixture::Tone(100, 1, 440, 22050));
  // Every cut of the file, and a data size claiming more than there is.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    SoundGame g;
    g.dir.write("s.wav", plat::Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
    EXPECT_EQ(elSound::LoadObject(g.e(), "s.wav", 1), -1) << cut;
  }
  SoundGame g;
  plat::Bytes big = good;
  // Offset 40 holds the data chunk's size. The value is still positive as a signed 32-bit number,
  // so a check for negative sizes alone would let it through.
  plat::StoreLe32(&big[40], 0x7FFFFFF0);
  g.dir.write("s.wav", big);
  EXPECT_EQ(elSound::LoadObject(g.e(), "s.wav", 1), -1);
}

TEST(SoundLoader, OggFilesDecodeWhole) {
  SoundGame g;
  // 88200 frames of 2 channels at 2 bytes decode to 352800 bytes; the short file gives 500 * 2 =
  // 1000, with no padding.
  g.dir.write("long.ogg", fixture::OggBytes(fixture::Tone(88200, 2, 440, 44100), 2, 44100));
  g.dir.write("short.ogg", fixture::OggBytes(fixture::Tone(500, 1, 440, 22050), 1, 22050));
  EXPECT_EQ(elSound::LoadObject(g.e(), "long.ogg", 1), 0);
  EXPECT_EQ(elSound::LoadObject(g.e(), "short.ogg", 1), 1);
  EXPECT_EQ(g.log.since("sound\tcreate"),
            (std::vector<std::string>{Line("create", 0, 0, "44100\t16\t2\t352800"),
                                      Line("create", 1, 0, "22050\t16\t1\t1000")}));
  EXPECT_EQ(g.e().sound.soundSlots[0].baseFrequency, 44100);
  // A decode past the sound budget is the load's memory failure.
  g.e().budget.soundBytes = 352800 - 1;
  g.log.mark();
  EXPECT_EQ(elSound::LoadObject(g.e(), "long.ogg", 1), -1);
  EXPECT_EQ(g.boxes(), std::vector<std::string>{
                           "messagebox\twarning\tok\towner\tOrvel-Engine v2.4.4\t"
                           "メモリが確保できないため、Oggファイルの読み込みに失敗しました。\tok"});
  EXPECT_EQ(g.e().sound.soundSlots[2].used, 0);
}

TEST(SoundLoader, NamesCopiesAndFreeSlots) {
  SoundGame g;
  // With ".wav" the name has 30 characters, the longest that loads; the "x" makes it 31.
  const std::string thirty(26, 'n');
  EXPECT_EQ(g.load(1, thirty + ".wav"), 0);
  g.log.mark();
  EXPECT_EQ(g.load(1, thirty + "x.wav"), -1);
  ASSERT_EQ(g.boxes().size(), 1u);
  EXPECT_NE(g.boxes()[0].find("ファイル名またはリソース名が長すぎます"), std::string::npos);
  EXPECT_EQ(g.e().sound.soundSlots[1].used, 0);
  EXPECT_EQ(g.log.since("sound\trelease").size(), 1u);  // the copy it made is gone
  EXPECT_EQ(g.e().sound.soundSlots[0].name, thirty + ".wav");

  g.log.mark();
  EXPECT_EQ(g.load(11), -1);
  EXPECT_NE(g.boxes().at(0).find("ミックス数が多過ぎます"), std::string::npos);
  // Slot 0 is still taken, and the first load here getting slot 1 shows that the two refused loads
  // used up none.
  for (int i = 1; i < orvel::kSoundSlotCount; ++i) ASSERT_EQ(g.load(1), i);
  g.log.mark();
  EXPECT_EQ(g.load(1), -1);
  EXPECT_NE(g.boxes().at(0).find("オブジェクト数が多過ぎます"), std::string::npos);
  // A slot freed in the middle is the one the next load takes.
  elSound::ReleaseObject(g.e(), 5);
  EXPECT_EQ(g.load(1), 5);
}

TEST(SoundDevice, AMachineWithoutOneLoadsNothingAndSkipsTheWavPlay) {
  plat::HeadlessConfig config;
  config.soundDevice = false;
  SoundGame g(config);
  EXPECT_EQ(g.e().sound.soundEnabled, 0);
  // Without a device a load fails silently: -1, no message box, and for the Ogg call a stream
  // pointer that stays null.
  EXPECT_EQ(g.load(1), -1);
  std::unique_ptr<orvel::OggStream> stream;
  g.dir.write("b.ogg", fixture::OggBytes(fixture::Tone(500, 1, 440, 22050), 1, 22050));
  EXPECT_EQ(elSound::LoadObjectOgg(g.e(), "b.ogg", stream, 1), -1);
  EXPECT_FALSE(stream);
  EXPECT_TRUE(g.boxes().empty());
  EXPECT_EQ(g.e().functions.eventFunctionTable[13], &orvel::DoNothing);
}

}  // namespace
