#include "audio/sound.h"

#include "app/engine.h"
#include "audio/music.h"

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

void Release(Engine& engine) {
  // With or without a sound device, an open CD-audio device is closed.
  CloseCdAudio(engine);
}

}  // namespace orvel::elSound
