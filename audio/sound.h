// The sound-effect layer: the sound device and the 70 sound slots.
#pragma once
#include <cstdint>
#include <string>

#include "engine/sound_state.h"

namespace orvel {

struct Engine;

namespace elSound {
// 1 when the sound device is ready; 0 leaves every sound operation without effect.
int Init(Engine& engine);
// All slots free and unnamed with one copy each (the screen set-up does this).
void ResetSlots(Engine& engine);
void Release(Engine& engine);
// Loads a sound (WAV or Ogg) into a free slot; the slot, or -1.
int LoadObject(Engine& engine, const std::string& cp932Name, int mix);
// Opens an Ogg stream into a free slot; the slot, or -1.
int LoadObjectOgg(Engine& engine, const std::string& cp932Name, int mix);
void ReleaseObject(Engine& engine, int slot);
// Closes the stream decoder of an Ogg audio item and frees its slot.
void ReleaseOggStream(Engine& engine, int slot);
}  // namespace elSound

}  // namespace orvel
