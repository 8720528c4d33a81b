// Media files played as streams of the mix: WAV, Ogg Vorbis, MP3 and MIDI files; other
// formats do not open, as without a decoder for them. A stream runs, pauses and stops;
// its position is in units of 100 ns; rate, volume (hundredths of a decibel) and balance
// change how it sounds; at its end it keeps running silently and posts a completion
// event and the window's media message.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/sound_device.h"

namespace plat {

// What a stream of samples gives the player: 16-bit frames at its own rate.
class PcmSource {
 public:
  virtual ~PcmSource() = default;
  virtual int channels() const = 0;  // 1 or 2
  virtual uint32_t rate() const = 0;
  virtual int64_t frames() const = 0;  // the whole length
  // Up to `frames` frames into out; 0 at the end.
  virtual size_t read(int16_t* out, size_t frames) = 0;
  virtual bool seek(int64_t frame) = 0;
};

// The decoder of a media file's bytes, by what they hold; null for any other format.
std::unique_ptr<PcmSource> OpenMediaDecoder(std::span<const uint8_t> bytes);

enum MediaEventCode : int32_t { MediaComplete = 1, MediaUserAbort = 2 };

using MediaStreamId = uint32_t;  // 0 names none

class MediaStreams : private MixSource {
 public:
  explicit MediaStreams(SoundDevice& device);
  ~MediaStreams() override;
  MediaStreams(const MediaStreams&) = delete;
  MediaStreams& operator=(const MediaStreams&) = delete;

  // A stopped stream at its start; 0 when the file cannot be read or decoded.
  MediaStreamId open(const std::string& path);
  void close(MediaStreamId id);

  void run(MediaStreamId id);
  void pause(MediaStreamId id);
  void stop(MediaStreamId id);  // the position stays
  int64_t duration(MediaStreamId id);
  int64_t position(MediaStreamId id);
  void setPosition(MediaStreamId id, int64_t hundredNanoseconds);
  void setRate(MediaStreamId id, double rate);
  void setVolume(MediaStreamId id, int32_t volume);
  void setBalance(MediaStreamId id, int32_t balance);
  // The next event the stream posted; false when none waits.
  bool takeEvent(MediaStreamId id, int32_t& code);

 private:
  struct Stream;
  void mixInto(float* out, size_t frames) override;
  Stream* find(MediaStreamId id);

  SoundDevice& device_;
  std::vector<std::unique_ptr<Stream>> streams_;  // id = index + 1
};

}  // namespace plat
