/*
 * Picks a decoder from a file's leading bytes, wraps it as a source of 16-bit frames, and
 * resamples the running streams into the float mix. Each stream owns its decoder, a chunk of
 * decoded frames, a fixed-point cursor and a queue of events. The control methods change these
 * under the sound device's mutex; mixInto takes no lock and relies on its caller holding it. There
 * it refills chunks as the cursor moves on and, at the end, queues a completion event that
 * takeEvent later hands out.
 */
#include "platform/media_streams.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "platform/bytes.h"
#include "platform/id_table.h"
#include "platform/midi_file.h"
#include "platform/midi_synth.h"
#include "platform/ogg_decoder.h"
#include "platform/wave_file.h"

namespace plat {
namespace {

// --- the decoders

class WavePcm : public PcmSource {
 public:
  // The format must have passed Accepts, since blockAlign is a divisor here. Dividing first drops
  // an incomplete last block. 8-bit samples are unsigned around 128, so 0 becomes -32768, 128
  // becomes 0 and 255 becomes 32512.
  explicit WavePcm(WaveFile w) : format_(w.format) {
    const size_t count = w.samples.size() / format_.blockAlign * format_.channels;
    samples_.resize(count);
    for (size_t i = 0; i < count; ++i)
      samples_[i] = format_.bitsPerSample == 8
                        ? static_cast<int16_t>((static_cast<int>(w.samples[i]) - 128) << 8)
                        : static_cast<int16_t>(LoadLe16(w.samples.data() + 2 * i));
  }
  // The blockAlign test ties the block size to channels and bits (16-bit stereo must have 4),
  // which the constructor's indexing depends on.
  static bool Accepts(const WaveFormat& f) {
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSecond >= 100 &&
           f.samplesPerSecond <= 192000;
  }
  int channels() const override { return format_.channels; }
  uint32_t rate() const override { return format_.samplesPerSecond; }
  int64_t frames() const override { return static_cast<int64_t>(samples_.size()) / channels(); }
  size_t read(int16_t* out, size_t n) override {
    // Cannot go negative: read and seek both keep at_ between 0 and frames().
    const size_t left = static_cast<size_t>(frames() - at_);
    n = std::min(n, left);
    std::copy_n(samples_.data() + at_ * channels(), n * channels(), out);
    at_ += static_cast<int64_t>(n);
    return n;
  }
  bool seek(int64_t frame) override {
    at_ = std::clamp<int64_t>(frame, 0, frames());
    return true;
  }

 private:
  WaveFormat format_;
  std::vector<int16_t> samples_;
  int64_t at_ = 0;
};

class OggPcm : public PcmSource {
 public:
  bool open(std::span<const uint8_t> bytes) {
    if (!decoder_.openBytes(bytes)) return false;
    const int c = decoder_.channels();
    const int32_t r = decoder_.rate();
    if (c < 1 || c > 2 || r < 100 || r > 192000) return false;
    total_ = std::max<int64_t>(decoder_.pcmTotal(), 0);
    return true;
  }
  int channels() const override { return decoder_.channels(); }
  uint32_t rate() const override { return static_cast<uint32_t>(decoder_.rate()); }
  int64_t frames() const override { return total_; }
  size_t read(int16_t* out, size_t n) override {
    const int frameBytes = 2 * channels();
    size_t done = 0;
    // The decoder may return fewer bytes than asked for, so this repeats until n frames are filled
    // or it reports an end or an error. Its counts are in bytes, the method's in frames: a stereo
    // request is at most 1024 * 4 = 4096 bytes.
    while (done < n) {
      const int want = static_cast<int>(std::min<size_t>(n - done, 1024)) * frameBytes;
      const long got = decoder_.read(reinterpret_cast<uint8_t*>(out + done * channels()), want);
      if (got <= 0) break;
      done += static_cast<size_t>(got) / frameBytes;
    }
    return done;
  }
  bool seek(int64_t frame) override { return decoder_.pcmSeek(frame); }

 private:
  mutable OggDecoder decoder_;
  int64_t total_ = 0;
};

// Decodes MP3 from memory: mpg123 pulls the bytes through Read and Seek, which get this object as
// their handle. The object must therefore stay at its address once open has run.
class Mp3Pcm : public PcmSource {
 public:
  ~Mp3Pcm() override {
    if (handle_) mpg123_delete(handle_);
  }
  bool open(std::span<const uint8_t> bytes) {
    // A private copy, because decoding goes on long after the caller's span may be gone.
    bytes_.assign(bytes.begin(), bytes.end());
    int error = 0;
    handle_ = mpg123_new(nullptr, &error);
    if (!handle_) return false;
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    // Allows signed 16-bit output alone, at every rate the library knows, so that what read writes
    // fits int16_t samples.
    for (size_t i = 0; i < count; ++i)
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(handle_, Read, Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, this) != MPG123_OK)
      return false;
    long r = 0;
    int c = 0, encoding = 0;
    if (mpg123_getformat(handle_, &r, &c, &encoding) != MPG123_OK || c < 1 || c > 2) return false;
    // From here on only the format just found is allowed. rate_ and channels_ are fixed for the
    // life of the source, and read sizes its frames by them.
    mpg123_format_none(handle_);
    mpg123_format(handle_, r, c, MPG123_ENC_SIGNED_16);
    rate_ = static_cast<uint32_t>(r);
    channels_ = c;
    // Walks through the whole file so that mpg123_length can report a counted length rather than
    // an estimate. A negative length, meaning an error, becomes 0.
    mpg123_scan(handle_);
    total_ = std::max<int64_t>(mpg123_length(handle_), 0);
    return true;
  }
  int channels() const override { return channels_; }
  uint32_t rate() const override { return rate_; }
  int64_t frames() const override { return total_; }
  size_t read(int16_t* out, size_t n) override {
    size_t done = 0;
    const int frameBytes = 2 * channels_;
    while (done < n) {
      size_t got = 0;
      const int r = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out + done * channels_),
                                (n - done) * frameBytes, &got);
      // Counted before the result is tested, since a call that does not return MPG123_OK may still
      // have delivered data.
      done += got / frameBytes;
      if (r != MPG123_OK || got == 0) break;
    }
    return done;
  }
  bool seek(int64_t frame) override { return mpg123_seek(handle_, frame, SEEK_SET) >= 0; }

 private:
  static ssize_t Read(void* self, void* to, size_t bytes) {
    auto* s = static_cast<Mp3Pcm*>(self);
    // The subtraction cannot wrap, as Seek refuses any position beyond the size. At the end n is
    // 0, which mpg123 takes as the end of the file.
    const size_t n = std::min(bytes, s->bytes_.size() - s->at_);
    std::memcpy(to, s->bytes_.data() + s->at_, n);
    s->at_ += n;
    return static_cast<ssize_t>(n);
  }
  static off_t Seek(void* self, off_t offset, int whence) {
    auto* s = static_cast<Mp3Pcm*>(self);
    const int64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<int64_t>(s->at_)
                                              : static_cast<int64_t>(s->bytes_.size());
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(s->bytes_.size())) return -1;
    s->at_ = static_cast<size_t>(to);
    return static_cast<off_t>(to);
  }

  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  mpg123_handle* handle_ = nullptr;
  uint32_t rate_ = 0;
  int channels_ = 0;
  int64_t total_ = 0;
};

class MidiPcm : public PcmSource {
 public:
  bool open(std::span<const uint8_t> bytes) {
    auto timeline = ReadMidiTimeline(bytes);
    if (!timeline || !synth_.load(bytes)) return false;
    timeline_ = *timeline;
    // Rounded up so that the last fraction of a frame is still played.
    total_ = static_cast<int64_t>(std::ceil(timeline_.seconds() * SoundDevice::kOutputRate));
    synth_.start();
    return true;
  }
  int channels() const override { return 2; }
  uint32_t rate() const override { return SoundDevice::kOutputRate; }
  int64_t frames() const override { return total_; }
  size_t read(int16_t* out, size_t n) override {
    // The timeline's length, not the synthesizer, decides the end: once at_ reaches total_, n is 0
    // and the stream is over.
    n = std::min<size_t>(n, static_cast<size_t>(std::max<int64_t>(total_ - at_, 0)));
    mix_.assign(n * 2, 0.0f);
    synth_.render(mix_.data(), n);
    // Full scale 1.0 would become 32768, one more than int16_t holds, so values are clamped before
    // rounding.
    for (size_t i = 0; i < n * 2; ++i)
      out[i] =
          static_cast<int16_t>(std::lrint(std::clamp(mix_[i] * 32768.0f, -32768.0f, 32767.0f)));
    at_ += static_cast<int64_t>(n);
    return n;
  }
  bool seek(int64_t frame) override {
    at_ = std::clamp<int64_t>(frame, 0, total_);
    // The synthesizer is positioned in ticks, so the frame is turned into seconds and then through
    // the timeline into a tick.
    synth_.seekTick(timeline_.tickAt(static_cast<double>(at_) / SoundDevice::kOutputRate));
    return true;
  }

 private:
  MidiSynth synth_;
  MidiTimeline timeline_;
  int64_t total_ = 0, at_ = 0;
  std::vector<float> mix_;
};

bool StartsWith(std::span<const uint8_t> b, const char* magic) {
  const size_t n = std::strlen(magic);
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

// An MPEG audio frame header (layer I to III), or an ID3v2 tag before one.
bool LooksLikeMpegAudio(std::span<const uint8_t> b) {
  if (StartsWith(b, "ID3")) return true;
  // The first 11 bits must be the frame sync. The header's reserved version, layer and rate values
  // and its invalid bitrate are then refused, as they often betray other data. FF FB 90, for
  // example, gives version 3, layer 1, bitrate 9 and rate 0, and passes.
  if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
  const int version = (b[1] >> 3) & 3, layer = (b[1] >> 1) & 3;
  const int bitrate = b[2] >> 4, rate = (b[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

}  // namespace

// The leading bytes settle the choice: a file that starts like one format but fails to open as it
// gives null and is not tried as another.
std::unique_ptr<PcmSource> OpenMediaDecoder(std::span<const uint8_t> bytes) {
  if (StartsWith(bytes, "RIFF")) {
    auto wave = ReadWaveFile(bytes);
    if (!wave || !WavePcm::Accepts(wave->format)) return nullptr;
    return std::make_unique<WavePcm>(std::move(*wave));
  }
  if (StartsWith(bytes, "OggS")) {
    auto ogg = std::make_unique<OggPcm>();
    return ogg->open(bytes) ? std::move(ogg) : nullptr;
  }
  if (StartsWith(bytes, "MThd")) {
    auto midi = std::make_unique<MidiPcm>();
    return midi->open(bytes) ? std::move(midi) : nullptr;
  }
  if (LooksLikeMpegAudio(bytes)) {
    auto mp3 = std::make_unique<Mp3Pcm>();
    return mp3->open(bytes) ? std::move(mp3) : nullptr;
  }
  return nullptr;
}

// --- the streams

struct MediaStreams::Stream {
  enum class State { Stopped, Paused, Running } state = State::Stopped;
  std::unique_ptr<PcmSource> pcm;
  double rate = 1.0;
  int32_t volume = 0, balance = 0;
  float gainLeft = 1, gainRight = 1;
  std::vector<int16_t> chunk;  // decoded frames from chunkStart on
  size_t chunkFrames = 0;
  int64_t chunkStart = 0;
  uint64_t pos = 0;  // within the chunk, frames in 32.32 fixed point
  bool sourceEnded = false;
  bool completed = false;
  std::deque<int32_t> events;

  int64_t frameNow() const { return chunkStart + static_cast<int64_t>(pos >> 32); }
  // Empties the chunk so that the next mix decodes from the new place. Clearing completed lets a
  // finished stream sound again; events already queued stay.
  void seekFrame(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, pcm->frames());
    pcm->seek(frame);
    chunkStart = frame;
    chunkFrames = 0;
    pos = 0;
    sourceEnded = completed = false;
  }
  // Frames at and after the cursor's, while the source has them.
  void refill() {
    constexpr size_t kChunk = 4096;
    // Drops the frames before the cursor and appends up to 4096 new ones. With 4096 frames and the
    // cursor at 4095, one frame is kept, chunkStart grows by 4095 and pos shrinks by the same, so
    // frameNow and the fraction do not change. The kept frame is the left neighbour for
    // interpolating across the border. If a fast stream has stepped past the chunk, nothing is
    // kept and the excess stays in pos.
    const int c = pcm->channels();
    const size_t at = static_cast<size_t>(pos >> 32);
    const size_t keep = at < chunkFrames ? chunkFrames - at : 0;
    std::vector<int16_t> next((keep + kChunk) * c);
    std::copy_n(chunk.data() + (chunkFrames - keep) * c, keep * c, next.data());
    const size_t got = pcm->read(next.data() + keep * c, kChunk);
    if (got == 0) sourceEnded = true;
    chunkStart += static_cast<int64_t>(chunkFrames - keep);
    pos -= uint64_t{chunkFrames - keep} << 32;
    chunkFrames = keep + got;
    next.resize(chunkFrames * c);
    chunk = std::move(next);
  }
};

MediaStreams::MediaStreams(SoundDevice& device) : device_(device) {
  device_.addSource(this);
}

MediaStreams::~MediaStreams() {
  device_.removeSource(this);
}

MediaStreams::Stream* MediaStreams::find(MediaStreamId id) {
  return FindId(streams_, id);
}

MediaStreamId MediaStreams::open(const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return 0;
  auto pcm = OpenMediaDecoder(*bytes);
  if (!pcm) return 0;
  auto s = std::make_unique<Stream>();
  s->pcm = std::move(pcm);
  // Reading and decoding are done before the lock is taken, so that a slow file does not hold up
  // the mixer.
  std::lock_guard<std::mutex> g(device_.mutex());
  return TakeId(streams_, std::move(s));
}

void MediaStreams::close(MediaStreamId id) {
  std::unique_ptr<Stream> closing;
  {
    std::lock_guard<std::mutex> g(device_.mutex());
    // Only the pointer moves under the lock; the stream and its decoder are destroyed after it is
    // released. The slot stays behind as null, which mixInto skips, so other ids keep their index.
    if (find(id)) closing = std::move(streams_[id - 1]);
  }
}

void MediaStreams::run(MediaStreamId id) {
  std::lock_guard<std::mutex> g(device_.mutex());
  // Does not rewind: a stream that has completed stays silent until setPosition clears that flag.
  if (Stream* s = find(id)) s->state = Stream::State::Running;
}

void MediaStreams::pause(MediaStreamId id) {
  std::lock_guard<std::mutex> g(device_.mutex());
  if (Stream* s = find(id)) s->state = Stream::State::Paused;
}

void MediaStreams::stop(MediaStreamId id) {
  std::lock_guard<std::mutex> g(device_.mutex());
  if (Stream* s = find(id)) s->state = Stream::State::Stopped;
}

int64_t MediaStreams::duration(MediaStreamId id) {
  std::lock_guard<std::mutex> g(device_.mutex());
  Stream* s = find(id);
  return s ? s->pcm->frames() * 10000000 / s->pcm->rate() : 0;
}

int64_t MediaStreams::position(MediaStreamId id) {
  std::lock_guard<std::mutex> g(device_.mutex());
  Stream* s = find(id);
  // The last step can carry the cursor past the end, so the position is capped at the length.
  return s ? std::min(s->frameNow(), s->pcm->frames()) * 10000000 / s->pcm->rate() : 0;
}

void MediaStreams::setPosition(MediaStreamId id, int64_t hundredNanoseconds) {
  std::lock_guard<std::mutex> g(device_.mutex());
  Stream* s = find(id);
  if (!s) return;
  const int64_t t = std::max<int64_t>(hundredNanoseconds, 0);
  // Frames = t * rate / 10^7, without overflow for any length a file can have.
  const int64_t frame = t / 10000000 * s->pcm->rate() + t % 10000000 * s->pcm->rate() / 10000000;
  s->seekFrame(frame);
}

void MediaStreams::setRate(MediaStreamId id, double rate) {
  std::lock_guard<std::mutex> g(device_.mutex());
  // Zero, negative, infinite and NaN rates leave the old one in place. The rate scales the
  // resampling step, so pitch changes along with speed.
  if (Stream* s = find(id); s && rate > 0 && std::isfinite(rate)) s->rate = std::min(rate, 100.0);
}

void MediaStreams::setVolume(MediaStreamId id, int32_t volume) {
  std::lock_guard<std::mutex> g(device_.mutex());
  Stream* s = find(id);
  // A value out of range is ignored, not clamped. Both gains depend on volume and balance
  // together, so each setter recomputes them from the two stored values.
  if (!s || volume < SoundDevice::kSilent || volume > 0) return;
  s->volume = volume;
  VolumePanGains(s->volume, s->balance, s->gainLeft, s->gainRight);
}

void MediaStreams::setBalance(MediaStreamId id, int32_t balance) {
  std::lock_guard<std::mutex> g(device_.mutex());
  Stream* s = find(id);
  if (!s || balance < -10000 || balance > 10000) return;
  s->balance = balance;
  VolumePanGains(s->volume, s->balance, s->gainLeft, s->gainRight);
}

bool MediaStreams::takeEvent(MediaStreamId id, int32_t& code) {
  std::lock_guard<std::mutex> g(device_.mutex());
  Stream* s = find(id);
  if (!s || s->events.empty()) return false;
  code = s->events.front();
  s->events.pop_front();
  return true;
}

void MediaStreams::mixInto(float* out, size_t frames) {
  constexpr float kScale = 1.0f / 32768.0f, kFraction = 1.0f / 4294967296.0f;
  for (auto& owned : streams_) {
    Stream* s = owned.get();
    if (!s || s->state != Stream::State::Running || s->completed) continue;
    const int c = s->pcm->channels();
    // Source frames per output frame in 32.32 fixed point. A source at half the output rate,
    // played at rate 1, steps by 0.5, or 2147483648.
    const uint64_t step = static_cast<uint64_t>(
        std::llround(s->rate * s->pcm->rate() / SoundDevice::kOutputRate * 4294967296.0));
    const float gl = s->gainLeft * kScale, gr = s->gainRight * kScale;
    for (size_t i = 0; i < frames; ++i) {
      size_t at = static_cast<size_t>(s->pos >> 32);
      // Interpolation needs the following frame too, so the refill comes while the cursor is still
      // on the chunk's last one.
      if (at + 1 >= s->chunkFrames && !s->sourceEnded) {
        s->refill();
        at = static_cast<size_t>(s->pos >> 32);
      }
      if (at >= s->chunkFrames) {
        // The end: the graph keeps running and says so once.
        s->completed = true;
        s->events.push_back(MediaComplete);
        // The message does not say which stream ended; takeEvent finds that out per stream. The
        // rest of the block gets nothing from this one.
        device_.postLocked({MsgType::MediaEvent, 0, 0});
        break;
      }
      // The very last frame has no successor and is paired with itself.
      const size_t next = at + 1 < s->chunkFrames ? at + 1 : at;
      // The cast keeps the low 32 bits, the fraction between the two frames: halfway between
      // samples 100 and 300 gives 200.
      const float f = static_cast<float>(static_cast<uint32_t>(s->pos)) * kFraction;
      const int16_t* a = s->chunk.data() + at * c;
      const int16_t* b = s->chunk.data() + next * c;
      const float l = a[0] + (b[0] - a[0]) * f;
      const float r = c == 2 ? a[1] + (b[1] - a[1]) * f : l;
      // Added, not assigned, because the buffer also carries the other streams.
      out[2 * i] += l * gl;
      out[2 * i + 1] += r * gr;
      s->pos += step;
    }
  }
}

}  // namespace plat
