// CD audio through the drive's command strings: the table of contents, plays of a track
// or a range of tracks, and the repeat of a range that has played to its end.
#pragma once
#include <cstdint>

#include "engine/music_state.h"

namespace orvel {

struct Engine;

void ResetCdTracks(Engine& engine);
void ReadCdTableOfContents(Engine& engine);
// Track numbers outside 0..99 play nothing.
void PlayCdTrack(Engine& engine, int32_t track);
void PlayCdTracks(Engine& engine, int32_t first, int32_t last);
// The drive's end of a play: the same range again.
void OnCdNotify(Engine& engine);
// Stops and closes the drive when a play has it open.
void CloseCdAudio(Engine& engine);

}  // namespace orvel
