// State of the sound-effect layer: whether a sound device exists, and the 70 sound
// slots.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orvel {

constexpr int kSoundSlotCount = 70;
constexpr int kMaxSoundCopies = 10;

struct SoundSlot {
  int32_t used = 0;
  std::string name;  // at most 30 characters; empty when free
  int32_t mixCount = 1;
  int32_t baseFrequency = 0;
  int32_t nextBuffer = 0;
  int32_t resetState = -1;
};

struct SoundState {
  int32_t soundEnabled = 0;
  std::array<SoundSlot, kSoundSlotCount> soundSlots;
  int32_t streamingOn = 0;
};

}  // namespace orvel
