/*
 * Mixes sound buffers and added sources in software into interleaved stereo 16-bit output. A
 * buffer's bytes are changed through lock and unlock, which work on a copy, while play, stop and
 * the setters only change state that the next mix reads. mix and advance both run mixLocked, which
 * moves the play cursors on; mix turns the float sum into samples and advance throws it away.
 * Buffers, sources, posted messages and the float accumulator share one non-recursive mutex, so
 * code called during a mix must not call a method that takes it.
 */
#include "platform/sound_device.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/id_table.h"

namespace plat {

static_assert(std::endian::native == std::endian::little,
              "sound buffers hold little-endian samples as they stand");

namespace {

// Turns the low 32 bits of a position into the fraction between two frames.
constexpr float kFractionScale = 1.0f / 4294967296.0f;  // 2^-32
constexpr float kSampleScale = 1.0f / 32768.0f;

float DecibelGain(int32_t hundredths) {
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

bool ValidFormat(const WaveFormat& f) {
  if (f.formatTag != 1) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSecond < SoundDevice::kMinFrequency ||
      f.samplesPerSecond > SoundDevice::kMaxFrequency)
    return false;
  // The two derived fields must agree with the others, because frame counts and cursor offsets are
  // computed from blockAlign. 16-bit stereo needs 2 * 16 / 8 = 4.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
  return f.avgBytesPerSecond == f.samplesPerSecond * f.blockAlign;
}

}  // namespace

WaveFormat Pcm16Format(int channels, uint32_t rate) {
  WaveFormat f;
  f.channels = static_cast<uint16_t>(channels);
  f.samplesPerSecond = rate;
  f.bitsPerSample = 16;
  f.blockAlign = static_cast<uint16_t>(channels * 2);
  f.avgBytesPerSecond = rate * f.blockAlign;
  return f;
}

// Pan never raises a side; it only lowers the opposite one. With volume 0 and pan 1000, right
// stays at 1.0 and left falls to about 0.316.
void VolumePanGains(int32_t volume, int32_t pan, float& left, float& right) {
  const float level = DecibelGain(volume);
  left = right = level;
  if (pan > 0) left = level * DecibelGain(-pan);
  if (pan < 0) right = level * DecibelGain(pan);
}

// The store is made of int16_t so that 16-bit data can be mixed straight from it, while writers
// reach it as bytes. For 8-bit data the mixer reads `wide` instead, so each write to the store
// must go through copyIn to keep the two in step.
struct SoundDevice::Buffer {
  WaveFormat format;
  uint32_t bytes = 0;
  uint32_t frames = 0;
  std::vector<int16_t> store;  // the bytes as written; for 16-bit also what is mixed
  std::vector<int16_t> wide;   // 8-bit samples widened to 16 bits
  bool globalFocus = false;
  bool playing = false, looping = false;
  // The high half is the frame and the low half the fraction: 0x2'80000000 is halfway between
  // frames 2 and 3.
  uint64_t position = 0;  // frames, 32.32 fixed point
  uint32_t frequency = 0;
  int32_t volume = 0, pan = 0;
  float gainLeft = 1, gainRight = 1;
  bool locked = false;
  uint32_t lockOffset = 0, lockBytes = 0;
  std::vector<uint8_t> scratch;

  uint8_t* byteData() { return reinterpret_cast<uint8_t*>(store.data()); }
  const int16_t* samples() const { return format.bitsPerSample == 16 ? store.data() : wide.data(); }
  // 8-bit samples are unsigned with silence at 128: byte 0 becomes -32768, 128 becomes 0 and 255
  // becomes 32512.
  void widen(uint32_t from, uint32_t count) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(store.data());
    for (uint32_t i = from; i < from + count; ++i)
      wide[i] = static_cast<int16_t>((static_cast<int>(b[i]) - 128) << 8);
  }
  void copyIn(uint32_t at, const uint8_t* from, uint32_t count) {
    std::memcpy(byteData() + at, from, count);
    if (format.bitsPerSample == 8) widen(at, count);
  }
};

SoundDevice::SoundDevice() = default;
SoundDevice::~SoundDevice() = default;

void SoundDevice::setPresent(bool present) {
  std::lock_guard<std::mutex> g(mutex_);
  present_ = present;
}
bool SoundDevice::present() const {
  return present_;
}

SoundDevice::Buffer* SoundDevice::find(SoundBufferId id) {
  return FindId(buffers_, id);
}

SoundBufferId SoundDevice::createBuffer(const WaveFormat& format, uint32_t bytes,
                                        bool globalFocus) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!present_ || !ValidFormat(format) || bytes < kMinBufferBytes || bytes > kMaxBufferBytes)
    return 0;
  auto b = std::make_unique<Buffer>();
  b->format = format;
  b->bytes = bytes;
  // Rounds down, so trailing bytes that do not fill a frame can be locked and written but are not
  // played.
  b->frames = bytes / format.blockAlign;
  // The element count rounds up to hold an odd byte count. -32640 is 0x8080, which puts the 8-bit
  // silence value in both bytes of an element.
  b->store.assign((bytes + 1) / 2, format.bitsPerSample == 8 ? int16_t{-32640} : int16_t{0});
  if (format.bitsPerSample == 8) b->wide.assign(bytes, 0);  // 0x80 bytes: silence
  b->globalFocus = globalFocus;
  b->frequency = format.samplesPerSecond;
  return TakeId(buffers_, std::move(b));
}

void SoundDevice::release(SoundBufferId id) {
  std::lock_guard<std::mutex> g(mutex_);
  // The slot is emptied, not erased: an id is its index plus one, so erasing would shift the ids
  // of later buffers. The mixer skips empty slots.
  if (find(id)) buffers_[id - 1].reset();
}

uint32_t SoundDevice::bufferBytes(SoundBufferId id) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  return b ? b->bytes : 0;
}

// Hands out a scratch copy, so the mixer goes on playing the old bytes until unlock. A buffer
// takes one lock at a time, and the pointers are good only until unlock or release. On failure
// `out` is left in its default state.
bool SoundDevice::lock(SoundBufferId id, uint32_t offset, uint32_t bytes, bool entire,
                       BufferLock& out) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  out = BufferLock{};
  if (!b || b->locked) return false;
  if (entire) {
    offset = 0;
    bytes = b->bytes;
  }
  if (offset >= b->bytes || bytes == 0 || bytes > b->bytes) return false;
  b->locked = true;
  b->lockOffset = offset;
  b->lockBytes = bytes;
  b->scratch.resize(bytes);
  // A range past the end wraps to the start. In a 1000-byte buffer, offset 900 with 200 bytes
  // gives 100 bytes in part1 and bytes 0 to 99 in part2.
  const uint32_t first = std::min(bytes, b->bytes - offset);
  // The current contents are copied in because unlock writes the whole range back; bytes the
  // caller leaves alone thus keep their value.
  std::memcpy(b->scratch.data(), b->byteData() + offset, first);
  std::memcpy(b->scratch.data() + first, b->byteData(), bytes - first);
  out.part1 = b->scratch.data();
  out.bytes1 = first;
  if (bytes > first) {
    out.part2 = b->scratch.data() + first;
    out.bytes2 = bytes - first;
  }
  return true;
}

void SoundDevice::unlock(SoundBufferId id) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  if (!b || !b->locked) return;
  // The same split as in lock, worked out again from the stored offset and size.
  const uint32_t first = std::min(b->lockBytes, b->bytes - b->lockOffset);
  b->copyIn(b->lockOffset, b->scratch.data(), first);
  b->copyIn(0, b->scratch.data() + first, b->lockBytes - first);
  b->locked = false;
  b->scratch.clear();
  b->scratch.shrink_to_fit();
}

// Playback goes on from the current position, which is 0 after a buffer has run to its end. On a
// buffer already playing, only the looping flag can change.
bool SoundDevice::play(SoundBufferId id, bool looping) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  if (!b) return false;
  b->playing = true;
  b->looping = looping;
  return true;
}

bool SoundDevice::stop(SoundBufferId id) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  if (!b) return false;
  b->playing = false;
  return true;
}

// The offset is rounded down to a whole frame: with 4-byte frames, 10 becomes frame 2 and reads
// back as 8. An offset equal to the size is accepted; the next mix then wraps or ends the buffer.
bool SoundDevice::setPosition(SoundBufferId id, uint32_t bytes) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  if (!b || bytes > b->bytes) return false;
  b->position = uint64_t{bytes / b->format.blockAlign} << 32;
  return true;
}

uint32_t SoundDevice::position(SoundBufferId id) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  return b ? static_cast<uint32_t>(b->position >> 32) * b->format.blockAlign : 0;
}

bool SoundDevice::playing(SoundBufferId id) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  return b && b->playing;
}

// Shared by setVolume and setPan, with `field` choosing the member to set. Both gains depend on
// both values, so they are recomputed together here, which spares the mixer the powers of ten.
bool SoundDevice::setLevel(SoundBufferId id, int32_t value, int32_t low, int32_t high,
                           int32_t Buffer::*field) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  if (!b || value < low || value > high) return false;
  b->*field = value;
  VolumePanGains(b->volume, b->pan, b->gainLeft, b->gainRight);
  return true;
}

bool SoundDevice::setVolume(SoundBufferId id, int32_t volume) {
  return setLevel(id, volume, kSilent, 0, &Buffer::volume);
}

bool SoundDevice::setPan(SoundBufferId id, int32_t pan) {
  return setLevel(id, pan, -10000, 10000, &Buffer::pan);
}

bool SoundDevice::setFrequency(SoundBufferId id, uint32_t hz) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  if (!b || hz < kMinFrequency || hz > kMaxFrequency) return false;
  b->frequency = hz;
  return true;
}

uint32_t SoundDevice::frequency(SoundBufferId id) {
  std::lock_guard<std::mutex> g(mutex_);
  Buffer* b = find(id);
  return b ? b->frequency : 0;
}

void SoundDevice::setFocus(bool focused) {
  std::lock_guard<std::mutex> g(mutex_);
  focused_ = focused;
}

namespace {

// One frame of a buffer into the mix, interpolated between frames `at` and `next`.
template <int Channels>
inline void MixFrame(const int16_t* s, uint32_t at, uint32_t next, float f, float gl, float gr,
                     float* out) {
  // Stereo samples are interleaved, left first. A mono frame is interpolated once and goes to both
  // sides with their own gains.
  if constexpr (Channels == 2) {
    const float l0 = s[2 * at], r0 = s[2 * at + 1];
    out[0] += (l0 + (s[2 * next] - l0) * f) * gl;
    out[1] += (r0 + (s[2 * next + 1] - r0) * f) * gr;
  } else {
    const float m0 = s[at];
    const float m = m0 + (s[next] - m0) * f;
    out[0] += m * gl;
    out[1] += m * gr;
  }
}

// One buffer into the mix: linear interpolation between neighbouring frames at the
// buffer's frequency. Returns the new position, or sets `playing` false at the end.
template <int Channels>
uint64_t MixBuffer(const int16_t* s, uint32_t frameCount, bool looping, bool& playing, uint64_t pos,
                   uint64_t step, float gainLeft, float gainRight, float* out, size_t frames) {
  const uint64_t end = uint64_t{frameCount} << 32;
  // Needs at least one frame, or the subtraction wraps round; mixLocked skips buffers with none.
  const uint64_t lastStart = uint64_t{frameCount - 1} << 32;  // below it, `next` is at + 1
  const float gl = gainLeft * kSampleScale, gr = gainRight * kSampleScale;
  size_t i = 0;
  while (i < frames) {
    if (pos >= end) {
      if (!looping) {
        playing = false;
        return 0;
      }
      // The remainder keeps the fraction, so a loop does not drift: in a 4-frame buffer, 4.5
      // becomes 0.5. It also copes with a step longer than the buffer.
      pos %= end;
    }
    // The run length is the distance to the last frame divided by the step, rounded up. From 0
    // with a step of 1.5 and the last frame at 3, that is 2 outputs, at 0 and 1.5.
    if (pos < lastStart) {
      // The frames before the last one: no wrap to look after.
      const size_t run = std::min<uint64_t>(frames - i, (lastStart - pos + step - 1) / step);
      for (size_t k = 0; k < run; ++k, pos += step) {
        const uint32_t at = static_cast<uint32_t>(pos >> 32);
        const float f = static_cast<float>(static_cast<uint32_t>(pos)) * kFractionScale;
        MixFrame<Channels>(s, at, at + 1, f, gl, gr, out + 2 * (i + k));
      }
      i += run;
      continue;
    }
    const uint32_t at = static_cast<uint32_t>(pos >> 32);
    const float f = static_cast<float>(static_cast<uint32_t>(pos)) * kFractionScale;
    // The last frame has no successor: a looping buffer blends towards frame 0, any other holds
    // its last sample.
    MixFrame<Channels>(s, at, looping ? 0 : at, f, gl, gr, out + 2 * i);
    pos += step;
    ++i;
  }
  // The last step may have crossed the end, so the position is wrapped or the buffer stopped now,
  // not at the next mix.
  if (pos >= end) {
    if (!looping) {
      playing = false;
      return 0;
    }
    pos %= end;
  }
  return pos;
}

}  // namespace

// The caller must hold the mutex. `out` receives frames * 2 floats, where full scale is 1.0, and
// may exceed that until mix clamps it.
void SoundDevice::mixLocked(float* out, size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  for (auto& owned : buffers_) {
    Buffer* b = owned.get();
    if (!b || !b->playing || b->frames == 0) continue;
    // Source frames per output frame in 32.32 fixed point; a buffer at half the output rate steps
    // by 0x80000000, half a frame.
    const uint64_t step = (uint64_t{b->frequency} << 32) / kOutputRate;
    if (!b->globalFocus && !focused_) {
      // Silent, but the cursor goes on.
      const uint64_t end = uint64_t{b->frames} << 32;
      // Moves as far as MixBuffer would and ends or wraps the same way, so the cursor does not
      // depend on focus.
      b->position += step * frames;
      if (b->position >= end) {
        if (b->looping) {
          b->position %= end;
        } else {
          b->playing = false;
          b->position = 0;
        }
      }
      continue;
    }
    b->position = b->format.channels == 2
                      ? MixBuffer<2>(b->samples(), b->frames, b->looping, b->playing, b->position,
                                     step, b->gainLeft, b->gainRight, out, frames)
                      : MixBuffer<1>(b->samples(), b->frames, b->looping, b->playing, b->position,
                                     step, b->gainLeft, b->gainRight, out, frames);
  }
  // Sources are mixed whatever the focus, and run with the mutex held; postLocked is how they can
  // leave a message without taking it again.
  for (MixSource* s : sources_) s->mixInto(out, frames);
}

void SoundDevice::mix(int16_t* out, size_t frames) {
  std::lock_guard<std::mutex> g(mutex_);
  accum_.resize(frames * 2);
  mixLocked(accum_.data(), frames);
  for (size_t i = 0; i < frames * 2; ++i) {
    // The upper limit is one lower because a sum of 1.0 scales to 32768, which does not fit in
    // int16_t.
    const float v = std::clamp(accum_[i] * 32768.0f, -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(v));
  }
}

// Lets time pass without output: cursors move, buffers end and sources run as in mix. Working in
// chunks bounds the accumulator however many frames are asked for.
void SoundDevice::advance(size_t frames) {
  std::lock_guard<std::mutex> g(mutex_);
  constexpr size_t kChunk = 4096;
  accum_.resize(kChunk * 2);
  while (frames > 0) {
    const size_t n = std::min(frames, kChunk);
    mixLocked(accum_.data(), n);
    frames -= n;
  }
}

bool FillBuffer(SoundDevice& device, SoundBufferId id, const uint8_t* bytes, size_t count) {
  BufferLock lock;
  if (!device.lock(id, 0, 0, true, lock)) return false;
  // Locking the entire buffer starts at offset 0, so part1 covers all of it. Extra input is
  // dropped, and with short input the rest of the buffer keeps its contents.
  const size_t first = std::min<size_t>(lock.bytes1, count);
  std::memcpy(lock.part1, bytes, first);
  device.unlock(id);
  return true;
}

// Only the pointer is kept, so the source must stay alive until removeSource. One added twice is
// mixed twice.
void SoundDevice::addSource(MixSource* source) {
  std::lock_guard<std::mutex> g(mutex_);
  sources_.push_back(source);
}

// Removes each entry of that source. Since mixing holds the mutex, no mix is still using the
// source once this returns.
void SoundDevice::removeSource(MixSource* source) {
  std::lock_guard<std::mutex> g(mutex_);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

// Takes no lock itself; the caller must already hold the mutex.
void SoundDevice::postLocked(const Message& m) {
  posted_.push_back(m);
}

// Appends the messages in the order they were posted, then empties the list so that each is
// delivered once.
void SoundDevice::takeMessages(std::deque<Message>& queue) {
  std::lock_guard<std::mutex> g(mutex_);
  for (const Message& m : posted_) queue.push_back(m);
  posted_.clear();
}

}  // namespace plat
