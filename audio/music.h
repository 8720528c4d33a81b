// Music: one MIDI file at a time, once or looped. This platform has no MIDI music
// device, so MIDI always plays through the sequencer's command strings.
#pragma once
#include <cstdint>
#include <string>

#include "engine/music_state.h"

namespace orvel {

struct Engine;

namespace elMusic {
// 1 when the MIDI music device is ready; 0 (always here) lets MIDI use the sequencer.
int Init(Engine& engine);
// An output port of the music device; 0 without it.
int CreatePort(Engine& engine, int32_t port, int32_t channels, int32_t rateCode, int32_t bits,
               int32_t effects);
// Plays the file (relative to the program's directory); a playing one stops first.
void PlayMidi(Engine& engine, const std::string& cp932Name, int32_t loop);
void StopMidi(Engine& engine);
// The sequencer's end of a play: again from the start when looping, else closed.
void OnMidiNotify(Engine& engine);
// Once a pass: the music device's end check (nothing without the device).
void CheckEnd(Engine& engine);
void Release(Engine& engine);
}  // namespace elMusic

}  // namespace orvel
