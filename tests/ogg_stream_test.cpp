// Ogg streams: the buffer of one second in two halves, the refill of the half the
// cursor has left on the virtual clock, the loop at the end, and the stop.
#include "audio/ogg_stream.h"

#include <gtest/gtest.h>

#include "audio/sound.h"
#include "audio/sound_loader.h"
#include "fixture/sound_files.h"
#include "tests/support/loaded_game.h"
#include "tests/support/log_lines.h"

namespace {

namespace elSound = orvel::elSound;

struct StreamGame : support::LoadedGame {
  StreamGame() : LoadedGame({{1, 600, "s.evt"}}), log(dir.file("log")) {}
  orvel::Engine& e() { return engine(); }
  int open(int frames, int channels, int rate) {
    dir.write("m.ogg",
              fixture::OggBytes(fixture::Tone(frames, channels, 330, rate), channels, rate));
    return elSound::LoadObjectOgg(e(), "m.ogg", stream, 1);
  }
  // One frame of the game: the stream is serviced, then 1/60 s passes.
  void frame(bool loop) {
    elSound::ServiceStream(e(), slot, stream.get(), loop, orvel::SoundSelectAll);
    t->host.waitVerticalBlank();
  }
  std::unique_ptr<orvel::OggStream> stream;
  int slot = -1;
  support::LogLines log;
};

TEST(OggStream, TheBufferHoldsOneSecondInTwoHalvesOfWholeFrames) {
  struct Case {
    int channels, rate;
    std::string create;
    uint32_t half;
  } cases[] = {
      {2, 44100, "44100\t16\t2\t176400", 88200},
      {1, 22050, "22050\t16\t1\t44100", 22050},
      {2, 11025, "11025\t16\t2\t44096", 22048},  // rounded down to whole frames
  };
  for (const Case& c : cases) {
    StreamGame g;
    ASSERT_EQ(g.open(c.rate / 2, c.channels, c.rate), 0);
    ASSERT_TRUE(g.stream);
    EXPECT_EQ(g.stream->halfBytes, c.half);
    const auto lines = g.log.since("sound");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "sound\tcreate\t0\t0\t" + c.create);
    // The whole buffer is filled at once: half a second of sound, silence after it.
    EXPECT_EQ(lines[1], "sound\twrite\t0\t0\t0\t" + std::to_string(2 * c.half) + "\t" +
                            std::to_string(c.rate / 2));
  }
}

TEST(OggStream, HalvesAreRefilledOnceTheCursorHasLeftThem) {
  StreamGame g;
  g.slot = g.open(44100 * 3, 2, 44100);
  ASSERT_EQ(g.slot, 0);
  g.log.mark();
  for (int f = 0; f < 150; ++f) g.frame(false);  // 2.5 s
  EXPECT_EQ(g.log.since("sound\twrite"), (std::vector<std::string>{
                                             "sound\twrite\t0\t0\t0\t88200\t66150",
                                             "sound\twrite\t0\t0\t88200\t88200\t88200",
                                             "sound\twrite\t0\t0\t0\t88200\t110250",
                                             "sound\twrite\t0\t0\t88200\t88200\t132300",
                                         }));
  // Exactly at the half, not before.
  plat::SoundDevice& d = g.e().host.audio().device;
  const plat::SoundBufferId id = g.e().sound.soundSlots[0].buffers[0];
  g.stream->halfFlag = 0;
  d.setPosition(id, 88200 - 4);
  g.log.mark();
  elSound::ServiceStream(g.e(), 0, g.stream.get(), false, orvel::SoundSelectAll);
  EXPECT_TRUE(g.log.since("sound\twrite").empty());
  d.setPosition(id, 88200);
  elSound::ServiceStream(g.e(), 0, g.stream.get(), false, orvel::SoundSelectAll);
  EXPECT_EQ(g.log.since("sound\twrite").size(), 1u);
}

TEST(OggStream, ALoopingStreamGoesOnFromItsStartWithinTheHalf) {
  for (bool loop : {true, false}) {
    StreamGame g;
    g.slot = g.open(55125, 1, 44100);  // 1.25 s
    g.log.mark();
    for (int f = 0; f < 40; ++f) g.frame(loop);
    // The first refill takes the last 11025 frames and, looping, 11025 from the start.
    EXPECT_EQ(g.log.since("sound\twrite"),
              std::vector<std::string>{"sound\twrite\t0\t0\t0\t44100\t" +
                                       std::string(loop ? "11025" : "55125")});
  }
}

TEST(OggStream, AStopRewindsTheStreamAndAPlayStartsAtItsFirstSample) {
  StreamGame g;
  g.slot = g.open(44100 * 3, 2, 44100);
  for (int f = 0; f < 40; ++f) g.frame(true);
  g.log.mark();
  elSound::StopStream(g.e(), 0, g.stream.get());
  EXPECT_EQ(g.log.since("sound"), (std::vector<std::string>{
                                      "sound\tstop\t0\t0",
                                      "sound\tposition\t0\t0\t0",
                                      "sound\twrite\t0\t0\t0\t176400\t44100",
                                  }));
  EXPECT_EQ(g.stream->halfFlag, 0);
  g.log.mark();
  g.frame(true);
  EXPECT_EQ(g.log.since("sound\tplay"), std::vector<std::string>{"sound\tplay\t0\t0\tloop"});
  // A slot that is not the stream's, or none, is left alone.
  g.log.mark();
  elSound::StopStream(g.e(), 69, g.stream.get());
  elSound::ServiceStream(g.e(), 0, nullptr, true, orvel::SoundSelectAll);
  EXPECT_TRUE(g.log.since().empty());
}

TEST(OggStream, ALoopingDecodeOfAStreamWithoutSamplesEnds) {
  orvel::OggStream s;
  const plat::Bytes empty = fixture::OggBytes({}, 1, 22050);
  if (!s.decoder.openBytes(empty)) GTEST_SKIP() << "the decoder takes no empty stream";
  uint8_t out[4096];
  bool ended = false;
  EXPECT_EQ(elSound::DecodeOgg(&s, out, sizeof out, true, &ended), 0u);
  EXPECT_TRUE(ended);
}

TEST(OggStream, AFailedOpenLeavesNoStreamAndNoSlot) {
  StreamGame g;
  g.dir.write("m.ogg", plat::Bytes{'O', 'g', 'g', 'S', 0, 0});
  EXPECT_EQ(elSound::LoadObjectOgg(g.e(), "m.ogg", g.stream, 1), -1);
  EXPECT_FALSE(g.stream);
  EXPECT_EQ(g.e().sound.soundSlots[0].used, 0);
  EXPECT_TRUE(g.log.since("messagebox").empty());
}

}  // namespace
