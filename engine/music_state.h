// State of the music layer: the MIDI device, the sequencer and CD audio.
#pragma once
#include <cstdint>

namespace orvel {

struct MusicState {
  int32_t directMusicReady = 0;
  int32_t midiOpen = 0;
  int32_t midiLoop = 0;
  int32_t cdOpen = 0;
};

}  // namespace orvel
