/*
 * Plays, stops and adjusts the sounds held in the engine's slot table, sending each device call to
 * one buffer and logging it. Public calls first turn a slot number into a used slot, then a
 * selector into one buffer, the round-robin one or all. Settings and plays share the slot's
 * round-robin position, but only a round-robin play moves it on. Init has to succeed before sounds
 * are loaded, and Release walks the slots only when it did.
 */
#include "audio/sound.h"

#include <algorithm>

#include "audio/cd_audio.h"
#include "audio/device_log.h"
#include "audio/volume.h"
#include "engine/engine.h"

namespace orvel::elSound {
namespace {

plat::SoundDevice& Device(Engine& engine) {
  return engine.host.audio().device;
}

// With a scale of 0.5 this gives 5000 - 10000 = -5000, that is 50 dB below full.
int32_t MasterVolume(const Engine& engine) {
  return ScaledVolume(kFullLevel, engine.app.soundVolumeScale);
}

// The buffers a setting addresses: one by index, the round-robin one, or all.
template <typename F>
void ForSetting(SoundSlot& s, int32_t selector, F f) {
  // An index past the copies is dropped silently. A negative selector other than SoundSelectNext
  // reaches all copies. The round-robin position is read but not moved, so a setting lands on the
  // buffer the next round-robin play will start.
  if (selector >= 0) {
    if (selector < s.mixCount) f(selector);
  } else if (selector == SoundSelectNext) {
    f(s.nextBuffer);
  } else {
    for (int32_t b = 0; b < s.mixCount; ++b) f(b);
  }
}

void BufferStop(Engine& engine, int32_t slot, SoundSlot& s, int32_t b) {
  Device(engine).stop(s.buffers[static_cast<size_t>(b)]);
  LogSoundCall(engine, "stop", slot, b);
}

void BufferPosition(Engine& engine, int32_t slot, SoundSlot& s, int32_t b, uint32_t bytes) {
  Device(engine).setPosition(s.buffers[static_cast<size_t>(b)], bytes);
  LogSoundCall(engine, "position", slot, b, std::to_string(bytes));
}

void BufferVolume(Engine& engine, int32_t slot, SoundSlot& s, int32_t b, int32_t volume) {
  Device(engine).setVolume(s.buffers[static_cast<size_t>(b)], volume);
  LogSoundCall(engine, "volume", slot, b, std::to_string(volume));
}

void BufferPan(Engine& engine, int32_t slot, SoundSlot& s, int32_t b, int32_t pan) {
  Device(engine).setPan(s.buffers[static_cast<size_t>(b)], pan);
  LogSoundCall(engine, "pan", slot, b, std::to_string(pan));
}

void BufferFrequency(Engine& engine, int32_t slot, SoundSlot& s, int32_t b, int32_t hz) {
  Device(engine).setFrequency(s.buffers[static_cast<size_t>(b)], static_cast<uint32_t>(hz));
  LogSoundCall(engine, "frequency", slot, b, std::to_string(hz));
}

// Stop, rewind and play one buffer.
void Restart(Engine& engine, int32_t slot, SoundSlot& s, int32_t b, bool looped) {
  BufferStop(engine, slot, s, b);
  BufferPosition(engine, slot, s, b, 0);
  Device(engine).play(s.buffers[static_cast<size_t>(b)], looped);
  LogSoundCall(engine, "play", slot, b, looped ? "loop" : "once");
}

// A play by index leaves both the round-robin position and the buffer's settings alone. Any
// negative selector starts exactly one buffer, SoundSelectAll included, but only SoundSelectNext
// can trigger the reset of the copies.
void StartPlay(Engine& engine, int32_t slot, int32_t selector, bool looped) {
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  if (selector >= 0) {
    if (selector < s->mixCount) Restart(engine, slot, *s, selector, looped);
    return;
  }
  // -1 marks a slot whose settings survive a play. In other slots an earlier pan, pitch or volume
  // is wiped here, so it has to be set again after the play.
  if (selector == SoundSelectNext && s->resetState != -1) {
    // Every copy back to its own frequency, the centre and the master volume.
    const int32_t master = MasterVolume(engine);
    for (int32_t b = 0; b < s->mixCount; ++b) {
      BufferFrequency(engine, slot, *s, b, s->baseFrequency);
      BufferPan(engine, slot, *s, b, 0);
      BufferVolume(engine, slot, *s, b, master);
    }
    s->resetState = 1;
  }
  Restart(engine, slot, *s, s->nextBuffer, looped);
  // With 3 copies the plays use buffers 0, 1, 2, 0, so a sound can overlap itself until its oldest
  // copy is needed again.
  if (++s->nextBuffer >= s->mixCount) s->nextBuffer = 0;
}

}  // namespace

SoundSlot* UsedSlot(Engine& engine, int32_t slot) {
  if (slot < 0 || slot >= kSoundSlotCount) return nullptr;
  SoundSlot& s = engine.sound.soundSlots[static_cast<size_t>(slot)];
  return s.used ? &s : nullptr;
}

int Init(Engine& engine) {
  SoundState& st = engine.sound;
  st.soundEnabled = 0;
  if (!Device(engine).present()) return 0;
  // Zero means "no buffer" to ReleaseObject, so the ids must start that way.
  for (SoundSlot& s : st.soundSlots) s.buffers.fill(0);
  st.soundEnabled = 1;
  return 1;
}

void ResetSlots(Engine& engine) {
  for (SoundSlot& slot : engine.sound.soundSlots) slot = SoundSlot{};
}

void ReleaseObject(Engine& engine, int32_t slot) {
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  s->name.clear();
  s->used = 0;
  s->baseFrequency = 0;
  // The walk still needs the old mixCount, which is why it goes back to 1 only after the loop.
  for (int32_t b = 0; b < s->mixCount; ++b) {
    plat::SoundBufferId& id = s->buffers[static_cast<size_t>(b)];
    // A load that broke off midway leaves later copies without a buffer.
    if (!id) continue;
    BufferStop(engine, slot, *s, b);
    Device(engine).release(id);
    LogSoundCall(engine, "release", slot, b);
    id = 0;
  }
  s->mixCount = 1;
}

void Release(Engine& engine) {
  if (engine.sound.soundEnabled)
    for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) ReleaseObject(engine, slot);
  // Outside the condition: the CD device is closed even when sound effects were never enabled.
  CloseCdAudio(engine);
}

void Stop(Engine& engine, int32_t slot, int32_t selector) {
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  if (selector >= 0) {
    if (selector >= s->mixCount) return;
    BufferStop(engine, slot, *s, selector);
    BufferPosition(engine, slot, *s, selector, 0);
    return;
  }
  // Both SoundSelectNext and SoundSelectAll end up here and stop every copy.
  for (int32_t b = 0; b < s->mixCount; ++b) {
    BufferStop(engine, slot, *s, b);
    BufferPosition(engine, slot, *s, b, 0);
  }
  if (s->resetState != -1) s->resetState = 0;
}

void SetFrequency(Engine& engine, int32_t slot, int32_t step, int32_t selector) {
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  // Worked out in 64 bits, as 100 x step can pass the 32-bit range. From a base of 22050, step 5
  // gives 22550, while step -300 gives -7950 and is raised to the minimum.
  const int64_t hz =
      std::clamp<int64_t>(int64_t{s->baseFrequency} + int64_t{100} * step,
                          plat::SoundDevice::kMinFrequency, plat::SoundDevice::kMaxFrequency);
  ForSetting(*s, selector,
             [&](int32_t b) { BufferFrequency(engine, slot, *s, b, static_cast<int32_t>(hz)); });
}

void SetPan(Engine& engine, int32_t slot, int32_t pan, int32_t selector) {
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  const int32_t p = std::clamp(pan, -10000, 10000);
  ForSetting(*s, selector, [&](int32_t b) { BufferPan(engine, slot, *s, b, p); });
}

void SetVolume(Engine& engine, int32_t slot, int32_t level, int32_t selector) {
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  // The level needs no clamp of its own, because ScaledVolume limits the result.
  const int32_t volume = ScaledVolume(level, engine.app.soundVolumeScale);
  ForSetting(*s, selector, [&](int32_t b) { BufferVolume(engine, slot, *s, b, volume); });
}

void ApplyMasterVolume(Engine& engine, int32_t slot, int32_t selector) {
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  const int32_t volume = MasterVolume(engine);
  ForSetting(*s, selector, [&](int32_t b) { BufferVolume(engine, slot, *s, b, volume); });
}

void Play(Engine& engine, int32_t slot, int32_t selector) {
  StartPlay(engine, slot, selector, false);
}

void PlayLooped(Engine& engine, int32_t slot, int32_t selector) {
  StartPlay(engine, slot, selector, true);
}

}  // namespace orvel::elSound
