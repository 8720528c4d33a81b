// The particle arrays of a scene's emitters and displays: one ring of particles per
// event of kind 15 or 16, each particle with its trail, kept beside the event table.
#pragma once
#include <cstdint>

#include "engine/engine.h"
#include "engine/particle_state.h"
#include "platform/bytes.h"

namespace orvel {

// Arrays of particleCount particles (age 0) with trails of trailLength + 1 points for
// every event of kind 15 or 16, in event order within the scene's particle budget;
// counts that cannot be held, or that the budget left cannot hold, give an empty array.
void AllocateParticleArrays(Engine& engine);
void FreeParticleArrays(Engine& engine);
// Free, then allocate, the arrays of every particle event; while an emitter update walks
// an array the two wait until that update ends.
void ReallocateParticleArrays(Engine& engine);
// Inline: every particle moved or drawn looks its array up.
inline ParticleArray* ParticleArrayOf(Engine& engine, int32_t eventIndex) {
  return engine.particles.arrays.find(eventIndex);
}

// The 40-byte file form of a particle; the trail reference is written as 0.
void AppendParticle(plat::Bytes& out, const Particle& p);
Particle ParticleFromBytes(const uint8_t* p);

}  // namespace orvel
