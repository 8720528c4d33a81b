// State of the music layer: MIDI through the music device or the sequencer, and the
// table of contents and play range of CD audio.
#pragma once
#include <array>
#include <cstdint>

namespace orvel {

// Start and length of a track in minutes, seconds and frames (75 a second).
struct CdTrack {
  int32_t startMinute = 0, startSecond = 0, startFrame = 0;
  int32_t lengthMinute = 0, lengthSecond = 0, lengthFrame = 0;
};

constexpr int32_t kCdTrackRecords = 100;  // record n is track n; record 0 the whole disc

struct MusicState {
  int32_t directMusicReady = 0;
  int32_t midiOpen = 0;
  int32_t midiLoop = 0;
  std::array<CdTrack, kCdTrackRecords> cdTracks{};
  int32_t cdTrackCount = 0;
  int32_t cdPlayFirst = 0, cdPlayLast = 0;
  int32_t cdOpen = 0;
};

}  // namespace orvel
