// The sound device's mixer: volume and pan as gains, resampling at the buffer's
// frequency, the focus, and the end of a buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/sound_device.h"

namespace {

// A buffer of one constant 16-bit sample value in every channel.
plat::SoundBufferId ConstantBuffer(plat::SoundDevice& d, int channels, uint32_t rate,
                                   uint32_t frames, int16_t value, bool globalFocus = false) {
  const plat::WaveFormat f = plat::Pcm16Format(channels, rate);
  // The size is in bytes, two for each 16-bit sample: 1000 mono frames make 2000 bytes, 100 stereo
  // frames make 400.
  const uint32_t bytes = frames * 2 * channels;
  const plat::SoundBufferId id = d.createBuffer(f, bytes, globalFocus);
  const std::vector<int16_t> samples(bytes / 2, value);
  EXPECT_TRUE(plat::FillBuffer(d, id, reinterpret_cast<const uint8_t*>(samples.data()), bytes));
  return id;
}

TEST(Mixer, VolumeAndPanBecomeGainsOfEachChannel) {
  struct Case {
    int32_t volume, pan;
    int16_t left, right;
  } cases[] = {
      {0, 0, 10000, 10000},   {-600, 0, 5012, 5012},  // 10^(-600/2000) of full level
      {0, 600, 5012, 10000},                          // panned right: the left channel lowered
      {0, -600, 10000, 5012}, {-10000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    plat::SoundDevice d;
    const auto id = ConstantBuffer(d, 1, 44100, 1000, 10000);
    ASSERT_TRUE(d.setVolume(id, c.volume));
    ASSERT_TRUE(d.setPan(id, c.pan));
    d.play(id, false);
    int16_t out[8];
    // The count is in stereo frames, so 4 fill all 8 values; out[6] and out[7] are left and right
    // of the last frame.
    d.mix(out, 4);
    // The tolerance of 1 leaves room for rounding: 10000 * 10^(-0.3) is about 5011.9.
    EXPECT_NEAR(out[6], c.left, 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[7], c.right, 1) << c.volume << " " << c.pan;
  }
}

TEST(Mixer, ValuesOutsideTheDeviceRangesAreRefused) {
  plat::SoundDevice d;
  const auto id = ConstantBuffer(d, 2, 22050, 100, 0);
  EXPECT_FALSE(d.setVolume(id, 1));
  EXPECT_FALSE(d.setVolume(id, -10001));
  EXPECT_FALSE(d.setPan(id, 10001));
  EXPECT_FALSE(d.setFrequency(id, 99));
  EXPECT_FALSE(d.setFrequency(id, 100001));
  // The rate, byte rate and block size agree with each other, so the channel count is what gets
  // this format refused.
  plat::WaveFormat threeChannels{1, 3, 22050, 22050 * 6, 6, 16};
  EXPECT_EQ(d.createBuffer(threeChannels, 600, false), 0u);
  plat::WaveFormat slow{1, 1, 99, 198, 2, 16};
  EXPECT_EQ(d.createBuffer(slow, 600, false), 0u);
}

TEST(Mixer, TheCursorMovesAtTheBufferFrequency) {
  plat::SoundDevice d;
  const auto id = ConstantBuffer(d, 2, 22050, 44100, 1000);
  d.play(id, false);
  // 22050 output frames at half the output rate consume 11025 buffer frames, of 4 bytes each in
  // 16-bit stereo.
  d.advance(44100 / 2);  // half a second of output
  EXPECT_EQ(d.position(id), 11025u * 4);
  ASSERT_TRUE(d.setFrequency(id, 44100));
  d.advance(44100 / 4);
  // The new frequency applies from the current position: the next 11025 output frames advance the
  // cursor one for one.
  EXPECT_EQ(d.position(id), (11025u + 11025u) * 4);
  // Played once to its end, it stops; looped, it wraps.
  d.advance(44100);
  EXPECT_FALSE(d.playing(id));
  d.setPosition(id, 0);
  d.play(id, true);
  // Still at 44100, the cursor passes all 44100 frames of the buffer and ends 441 into the second
  // round.
  d.advance(44100 + 441);
  EXPECT_TRUE(d.playing(id));
  EXPECT_EQ(d.position(id), 441u * 4);
}

TEST(Mixer, BuffersWithoutTheGlobalFocusFallSilentWithoutTheFocus) {
  plat::SoundDevice d;
  const auto local = ConstantBuffer(d, 1, 44100, 10000, 8000);
  const auto global = ConstantBuffer(d, 1, 44100, 10000, 2000, true);
  d.play(local, true);
  d.play(global, true);
  int16_t out[4];
  d.mix(out, 2);
  // Both buffers play at full level and add up: 8000 + 2000.
  EXPECT_EQ(out[2], 10000);
  d.setFocus(false);
  d.mix(out, 2);
  EXPECT_EQ(out[2], 2000);
  // Two mixes of 2 mono frames, at 2 bytes a frame, make 8 bytes.
  EXPECT_EQ(d.position(local), 8u);  // silent, it went on
}

TEST(Mixer, LocksWrapRoundTheEnd) {
  plat::SoundDevice d;
  const auto id = ConstantBuffer(d, 1, 44100, 100, 0);
  plat::BufferLock lock;
  // The buffer is 200 bytes long, so 20 bytes are left from offset 180 and the other 20 come from
  // its start.
  ASSERT_TRUE(d.lock(id, 180, 40, false, lock));
  EXPECT_EQ(lock.bytes1, 20u);
  EXPECT_EQ(lock.bytes2, 20u);
  plat::BufferLock again;
  EXPECT_FALSE(d.lock(id, 0, 4, false, again));  // locked already
  // The second part is the start of the buffer, which is what the first mixed frame plays.
  std::memset(lock.part2, 0x11, lock.bytes2);
  d.unlock(id);
  d.play(id, false);
  int16_t out[2];
  d.mix(out, 1);
  EXPECT_EQ(out[0], 0x1111);
  // The earlier lock is released by now, so the offset, one past the last byte, is the reason for
  // the refusal.
  EXPECT_FALSE(d.lock(id, 200, 4, false, again));  // outside the buffer
}

}  // namespace
