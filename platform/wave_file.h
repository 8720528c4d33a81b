// The RIFF WAVE reader: the "fmt " and "data" chunks of a "WAVE" (or "QAVE") form, in any
// order and with other chunks between them, every size checked against the bytes held.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/sound_device.h"

namespace plat {

struct WaveFile {
  WaveFormat format;
  std::vector<uint8_t> extra;  // the bytes after the 16 of a format that is not PCM
  std::vector<uint8_t> samples;
};

// nullopt when the bytes are no RIFF WAVE form, when its "fmt " chunk is missing or
// shorter than 16 bytes, when its "data" chunk is missing, or when a size runs past the
// bytes held.
std::optional<WaveFile> ReadWaveFile(std::span<const uint8_t> bytes);

}  // namespace plat
