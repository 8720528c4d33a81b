// The sound device: static PCM buffers that play once or looped, each with its own
// volume, pan and frequency, and the mixer that sums them (and the other audio sources:
// the sequencer, the CD timer, media streams) into 44.1 kHz 16-bit stereo for the host's
// output. The host pulls the mix from its audio thread or from the virtual clock, so
// every call here takes the device's lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/messages.h"

namespace plat {

// The format of PCM samples, as a RIFF "fmt " chunk holds it.
struct WaveFormat {
  uint16_t formatTag = 1;  // 1: PCM
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t avgBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// 16-bit PCM of a channel count and rate.
WaveFormat Pcm16Format(int channels, uint32_t rate);

// Names a buffer of the device; 0 names none.
using SoundBufferId = uint32_t;

// The locked part of a buffer: the bytes from the offset to the end, and the rest from
// the start when the lock wraps round. What is written here is in the buffer once it is
// unlocked.
struct BufferLock {
  uint8_t* part1 = nullptr;
  uint32_t bytes1 = 0;
  uint8_t* part2 = nullptr;
  uint32_t bytes2 = 0;
};

// Another input of the mixer. Runs with the device's lock held.
class MixSource {
 public:
  virtual ~MixSource() = default;
  // Adds `frames` frames of 44.1 kHz stereo to `out` (interleaved, full scale 1.0).
  virtual void mixInto(float* out, size_t frames) = 0;
};

class SoundDevice {
 public:
  static constexpr uint32_t kOutputRate = 44100;
  static constexpr int32_t kSilent = -10000;  // volume, hundredths of a decibel
  static constexpr uint32_t kMinBufferBytes = 4, kMaxBufferBytes = 0x0FFFFFFF;
  static constexpr uint32_t kMinFrequency = 100, kMaxFrequency = 100000;

  SoundDevice();
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // A machine without a sound device (a test hook): buffers cannot be made.
  void setPresent(bool present);
  bool present() const;

  // A static buffer of the format, silent, its frequency the format's. 0 when the format
  // is not 8- or 16-bit PCM with 1 or 2 channels at 100..100000 Hz, or the size is outside
  // 4..0x0FFFFFFF bytes. Without the global-focus flag the buffer is silent while the
  // window has no focus.
  SoundBufferId createBuffer(const WaveFormat& format, uint32_t bytes, bool globalFocus);
  void release(SoundBufferId id);
  uint32_t bufferBytes(SoundBufferId id);

  // false when the buffer is locked already or the range does not lie in it.
  bool lock(SoundBufferId id, uint32_t offset, uint32_t bytes, bool entire, BufferLock& out);
  void unlock(SoundBufferId id);

  bool play(SoundBufferId id, bool looping);
  bool stop(SoundBufferId id);
  bool setPosition(SoundBufferId id, uint32_t bytes);
  // The play cursor in bytes.
  uint32_t position(SoundBufferId id);
  bool playing(SoundBufferId id);
  // Each false when the value lies outside its range: volume -10000..0, pan
  // -10000..10000, frequency 100..100000 Hz.
  bool setVolume(SoundBufferId id, int32_t volume);
  bool setPan(SoundBufferId id, int32_t pan);
  bool setFrequency(SoundBufferId id, uint32_t hz);
  uint32_t frequency(SoundBufferId id);

  // Whether the game window has the focus.
  void setFocus(bool focused);

  // --- the output side
  // Mixes the next frames (interleaved 16-bit stereo) and moves every cursor on.
  void mix(int16_t* out, size_t frames);
  // Mixes the next frames into nothing: the clock of an output that plays nothing.
  void advance(size_t frames);

  // --- the other sources, and what they post to the window
  void addSource(MixSource* source);
  void removeSource(MixSource* source);
  // A message for the window; called by a source while it mixes, or with the lock held.
  void postLocked(const Message& m);
  // Moves the posted messages into the queue.
  void takeMessages(std::deque<Message>& queue);
  // The lock the sources' controls take.
  std::mutex& mutex() { return mutex_; }

 private:
  struct Buffer;
  Buffer* find(SoundBufferId id);
  // Sets volume or pan within [low, high] and the gains they give.
  bool setLevel(SoundBufferId id, int32_t value, int32_t low, int32_t high, int32_t Buffer::*field);
  void mixLocked(float* out, size_t frames);

  std::mutex mutex_;
  bool present_ = true;
  bool focused_ = true;
  std::vector<std::unique_ptr<Buffer>> buffers_;  // id = index + 1
  std::vector<MixSource*> sources_;
  std::vector<Message> posted_;
  std::vector<float> accum_;
};

// The whole buffer from `bytes` (as many as it holds): lock, copy, unlock. false when it
// cannot be locked.
bool FillBuffer(SoundDevice& device, SoundBufferId id, const uint8_t* bytes, size_t count);

// The gains of a volume (hundredths of a decibel, 0 full level) and a pan (the far
// channel lowered by |pan| hundredths of a decibel): left, right.
void VolumePanGains(int32_t volume, int32_t pan, float& left, float& right);

}  // namespace plat
