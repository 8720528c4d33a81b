// The sound-effect layer: the sound device and the 70 sound slots, each holding one
// sound as 1 to 10 identical buffers, addressed by a buffer selector (an index,
// SoundSelectNext for the round-robin buffer, SoundSelectAll for all of them).
#pragma once
#include <cstdint>

#include "engine/sound_state.h"

namespace orvel {

struct Engine;

namespace elSound {
// 1 when the sound device is ready; 0 leaves every sound operation without effect.
int Init(Engine& engine);
// All slots free and unnamed with one copy each (the screen set-up does this).
void ResetSlots(Engine& engine);
// Shut-down: every buffer is released, and an open CD-audio device closed.
void Release(Engine& engine);
void ReleaseObject(Engine& engine, int32_t slot);

// Each does nothing for a slot outside 0..69, a free slot or a selector >= mixCount.
void Stop(Engine& engine, int32_t slot, int32_t selector);
// Frequency = base frequency + 100 x step, kept within 100..100000 Hz.
void SetFrequency(Engine& engine, int32_t slot, int32_t step, int32_t selector);
void SetPan(Engine& engine, int32_t slot, int32_t pan, int32_t selector);
// The level 0..10000 scaled by the sound-effect volume.
void SetVolume(Engine& engine, int32_t slot, int32_t level, int32_t selector);
// The sound-effect volume itself.
void ApplyMasterVolume(Engine& engine, int32_t slot, int32_t selector);
void Play(Engine& engine, int32_t slot, int32_t selector);
void PlayLooped(Engine& engine, int32_t slot, int32_t selector);

// The used slot of an index; null outside 0..69 or when free.
SoundSlot* UsedSlot(Engine& engine, int32_t slot);
}  // namespace elSound

}  // namespace orvel
