// The volume a level and a player's volume scale give the devices: trunc(level x scale)
// - 10000 hundredths of a decibel, in single precision, kept within -10000..0 (a scale
// above 100 % plays at full level).
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/crt.h"
#include "platform/sound_device.h"

namespace orvel {

constexpr int32_t kFullLevel = 10000;

inline int32_t ScaledVolume(int32_t level, float scale) {
  const float product = static_cast<float>(level) * scale;
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{plat::TruncToInt32(product)} - kFullLevel,
                                                  plat::SoundDevice::kSilent, 0));
}

}  // namespace orvel
