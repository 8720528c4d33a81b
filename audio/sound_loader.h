// Putting sounds into the slots: a sound effect whole (a WAV file, or an Ogg Vorbis file
// decoded whole), or an Ogg Vorbis file as a stream through a one-second buffer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound_state.h"

namespace orvel {

struct Engine;

namespace elSound {
// mix: 1..10 or -1..-10 copies; above 1, plays with SoundSelectNext reset the slot. The
// slot, or -1 (with a warning where the player must know).
int LoadObject(Engine& engine, const std::string& cp932Name, int32_t mix);
// The stream goes to `stream` on success; a failed open leaves it empty.
int LoadObjectOgg(Engine& engine, const std::string& cp932Name, std::unique_ptr<OggStream>& stream,
                  int32_t mix);
}  // namespace elSound

}  // namespace orvel
