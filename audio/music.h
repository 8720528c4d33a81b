// Music: MIDI through the music device or the sequencer, and CD audio.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

struct MusicState {
  int32_t directMusicReady = 0;
  int32_t midiOpen = 0;
  int32_t midiLoop = 0;
  int32_t cdOpen = 0;
};

namespace elMusic {
// 1 when the MIDI music device is ready; 0 lets MIDI fall back to the sequencer.
int Init(Engine& engine);
void Release(Engine& engine);
// Once a second while a MIDI file plays once: stops it when it has ended.
void CheckEnd(Engine& engine);
}  // namespace elMusic

void ResetCdTracks(Engine& engine);
void CloseCdAudio(Engine& engine);

}  // namespace orvel
