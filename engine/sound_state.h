// State of the sound-effect layer: whether a sound device exists, the 70 sound slots
// with the device buffers of their copies, and the state of a streamed Ogg file.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ogg_decoder.h"
#include "platform/sound_device.h"

namespace orvel {

constexpr int kSoundSlotCount = 70;
constexpr int kMaxSoundCopies = 10;
constexpr size_t kMaxSoundNameLength = 30;

// Buffer selectors besides an index.
constexpr int32_t SoundSelectAll = -1;
constexpr int32_t SoundSelectNext = -2;

struct SoundSlot {
  int32_t used = 0;
  std::string name;  // at most 30 characters; empty when free
  int32_t mixCount = 1;
  std::array<plat::SoundBufferId, kMaxSoundCopies> buffers{};  // the first mixCount are valid
  int32_t baseFrequency = 0;
  int32_t nextBuffer = 0;
  int32_t resetState = -1;  // -1 plays never reset the slot, 0 a reset is due, 1 reset
};

// An Ogg file streamed through a slot's one-second buffer, half by half.
struct OggStream {
  plat::OggDecoder decoder;
  uint32_t halfBytes = 0;
  int32_t halfFlag = 0;  // 0: the first half is refilled next, 1: the second
};

struct SoundState {
  int32_t soundEnabled = 0;
  std::array<SoundSlot, kSoundSlotCount> soundSlots;
};

}  // namespace orvel
