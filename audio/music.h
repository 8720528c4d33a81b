// Music: MIDI through the music device or the sequencer, and CD audio.
#pragma once
#include <cstdint>

#include "engine/music_state.h"

namespace orvel {

struct Engine;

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
