// The move modes of particles: one step of a live particle of an emitter by the
// emitter's moveMode, tile-map collision and its reactions included.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Moves the particle in the slot of the emitter once (a mode outside 0..12 moves nothing).
void MoveParticle(Engine& engine, int32_t emitterIndex, int32_t slot);

}  // namespace orvel
