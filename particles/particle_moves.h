// The move modes of particles: one step of a live particle of an emitter by the
// emitter's moveMode, tile-map collision and its reactions included.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

constexpr int32_t kParticleMoveModeCount = 13;

// Moves the particle in the slot of the emitter once. Nothing moves for an index that
// names no particle event with an array, a slot outside the array, or a mode outside
// 0..12.
void MoveParticle(Engine& engine, int32_t emitterIndex, int32_t slot);
// The same with the emitter's particles already taken (ParticlesIn).
struct EmitterParticles;
void MoveParticleIn(Engine& engine, int32_t emitterIndex, const EmitterParticles& particles,
                    int32_t slot);

}  // namespace orvel
