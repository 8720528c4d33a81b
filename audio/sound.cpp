#include "audio/sound.h"

#include "audio/music.h"
#include "engine/engine.h"

namespace orvel::elSound {

// No sound output device is opened yet: the layer runs as on a machine without one.
int Init(Engine& engine) {
  engine.sound.soundEnabled = 0;
  return 0;
}

void ResetSlots(Engine& engine) {
  for (SoundSlot& slot : engine.sound.soundSlots) slot = SoundSlot{};
  engine.sound.streamingOn = 0;
}

// Without a sound device nothing loads and nothing is shown.
int LoadObject(Engine& engine, const std::string&, int) {
  (void)engine;
  return -1;
}
int LoadObjectOgg(Engine& engine, const std::string&, int) {
  (void)engine;
  return -1;
}

void ReleaseObject(Engine& engine, int slot) {
  if (slot < 0 || slot >= kSoundSlotCount) return;
  SoundSlot& s = engine.sound.soundSlots[static_cast<size_t>(slot)];
  if (!s.used) return;
  s = SoundSlot{};
}

void ReleaseOggStream(Engine& engine, int slot) {
  ReleaseObject(engine, slot);
}

void Release(Engine& engine) {
  // With or without a sound device, an open CD-audio device is closed.
  CloseCdAudio(engine);
}

}  // namespace orvel::elSound
