// Ogg streams: a slot's one-second buffer plays looped while the half behind the play
// cursor is refilled from the decoder.
#pragma once
#include <cstdint>

#include "engine/sound_state.h"

namespace orvel {

struct Engine;

namespace elSound {
// Fills `length` bytes from the decoder, silence after the end; with loop the stream
// starts again at its end (but a rewind that yields nothing ends the fill). The bytes
// filled; `ended` (when given) tells whether the stream ran out.
uint32_t DecodeOgg(OggStream* stream, uint8_t* destination, uint32_t length, bool loop,
                   bool* ended);
// Keeps a stream playing and refills the half the cursor has left. Every frame a
// script keeps the stream going.
void ServiceStream(Engine& engine, int32_t slot, OggStream* stream, bool loop, int32_t selector);
// Stops the stream and fills its buffers from the start of the file again.
void StopStream(Engine& engine, int32_t slot, OggStream* stream);
// Buffer b of the slot, whole, from where the decoder stands; false when it cannot be
// locked.
bool FillWholeBuffer(Engine& engine, int32_t slot, int32_t b, OggStream& stream);
}  // namespace elSound

}  // namespace orvel
