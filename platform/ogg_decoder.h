// An Ogg Vorbis file opened for decoding into 16-bit signed little-endian PCM.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plat {

class OggDecoder {
 public:
  OggDecoder();
  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  // false when the file cannot be opened or holds no Vorbis stream.
  bool open(const std::string& path);
  // The same over bytes held in memory (kept by the decoder).
  bool openBytes(std::span<const uint8_t> bytes);
  bool isOpen() const;
  void close();

  int channels() const;
  int32_t rate() const;
  // Sample frames of the whole stream; negative when unknown.
  int64_t pcmTotal();
  // Up to `bytes` bytes of samples: the bytes written, 0 at the end, negative on an error.
  long read(uint8_t* out, int bytes);
  bool timeSeek(double seconds);
  bool pcmSeek(int64_t frame);
  // The decoder's position in sample frames.
  int64_t pcmTell();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
