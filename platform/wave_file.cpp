#include "platform/wave_file.h"

#include <cstring>

#include "platform/bytes.h"

namespace plat {
namespace {

struct Chunk {
  size_t body = 0;  // offset of the chunk's bytes
  uint32_t size = 0;
};

// The first chunk of the identifier in [from, end), chunks padded to even sizes; a chunk
// whose size runs past the end counts as not found.
std::optional<Chunk> FindChunk(std::span<const uint8_t> b, size_t from, size_t end,
                               const char* id) {
  size_t at = from;
  while (end - at >= 8 && at < end) {
    const uint32_t size = LoadLe32(b.data() + at + 4);
    const size_t body = at + 8;
    if (std::memcmp(b.data() + at, id, 4) == 0) {
      if (size > end - body) return std::nullopt;
      return Chunk{body, size};
    }
    const uint64_t next = uint64_t{body} + size + (size & 1);
    if (next > end) return std::nullopt;
    at = static_cast<size_t>(next);
  }
  return std::nullopt;
}

}  // namespace

std::optional<WaveFile> ReadWaveFile(std::span<const uint8_t> b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return std::nullopt;
  if (std::memcmp(b.data() + 8, "WAVE", 4) != 0 && std::memcmp(b.data() + 8, "QAVE", 4) != 0)
    return std::nullopt;
  // The form ends where its size says, or at the end of the bytes held.
  const uint64_t formEnd = uint64_t{8} + LoadLe32(b.data() + 4);
  const size_t end = formEnd < b.size() ? static_cast<size_t>(formEnd) : b.size();
  const auto fmt = FindChunk(b, 12, end, "fmt ");
  if (!fmt || fmt->size < 16) return std::nullopt;
  WaveFile w;
  const uint8_t* f = b.data() + fmt->body;
  w.format.formatTag = LoadLe16(f);
  w.format.channels = LoadLe16(f + 2);
  w.format.samplesPerSecond = LoadLe32(f + 4);
  w.format.avgBytesPerSecond = LoadLe32(f + 8);
  w.format.blockAlign = LoadLe16(f + 12);
  w.format.bitsPerSample = LoadLe16(f + 14);
  if (w.format.formatTag != 1) {
    if (fmt->size < 18) return std::nullopt;
    const uint16_t extra = LoadLe16(f + 16);
    if (extra > fmt->size - 18) return std::nullopt;
    w.extra.assign(f + 18, f + 18 + extra);
  }
  const auto data = FindChunk(b, 12, end, "data");
  if (!data) return std::nullopt;
  w.samples.assign(b.data() + data->body, b.data() + data->body + data->size);
  return w;
}

}  // namespace plat
