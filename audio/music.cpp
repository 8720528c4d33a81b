#include "audio/music.h"

#include "engine/engine.h"

namespace orvel {
namespace elMusic {

// No MIDI music device exists yet: the layer reports it missing, silently.
int Init(Engine& engine) {
  engine.music.directMusicReady = 0;
  engine.music.midiLoop = 1;
  return 0;
}

void Release(Engine& engine) {
  engine.music.midiOpen = 0;
}

void CheckEnd(Engine& engine) {
  if (!engine.music.directMusicReady || engine.music.midiLoop) return;
}

}  // namespace elMusic

void ResetCdTracks(Engine&) {}

void CloseCdAudio(Engine& engine) {
  engine.music.cdOpen = 0;
}

}  // namespace orvel
