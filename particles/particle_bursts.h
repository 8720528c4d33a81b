// Bursts: an emitter's preparation, one burst into its ring of particle slots, the
// spawning of one particle, and the sub-emitters that chain emitters.
#pragma once
#include <cstdint>

#include "engine/particle_state.h"

namespace orvel {

struct Engine;
struct Event;

// Where a sub-emitter is fired from, which names the emitter, count and flags it takes
// and the direction and speed it passes.
enum class SubEmitter { Spawn, DeathOfAge, DeathByReaction, Hit };

// The ring of a particle event as its loops see it: the smaller of the record's and
// the allocated particle counts, and of the record's and the allocated trail lengths
// (at least 0). count is 0 for an index outside the table, an event of another kind and
// an event without particles.
struct ParticleRing {
  Event* event = nullptr;
  ParticleArray* array = nullptr;
  int32_t count = 0;
  int32_t trailLength = 0;
};
ParticleRing RingOf(Engine& engine, int32_t eventIndex);
// A ring position reduced into 0 .. count - 1 (count above 0), negative ones included.
int32_t RingSlot(int64_t position, int32_t count);

// An int32 sum or difference of settings that data may drive to any value, wrapped as
// the 32-bit machine's arithmetic wraps it.
inline int32_t WrapInt32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// One draw of the engine's random sequence as a real in [0, 1): rand() / 32768.
double RandomUnit(Engine& engine);

// The colour, blend and zoom steps along a trail of trailLength + 1 points and over a
// life of particleLife frames, and the clip rectangle in force; prepared := 1. A burst
// gives its own trail and life, an echo those of its source.
void PrepareSteps(Event& e, int32_t trailLength, int32_t particleLife);

// One burst of the particle event with that index (kind and state unchecked); bursts
// nested kMaxBurstNesting deep do nothing.
void EmitParticleBurst(Engine& engine, int32_t eventIndex);

// Fires the sub-emitter of the variant named by the emitter at its particle slot. A
// sub-emitter that is not a particle event with particles, or one fired while bursts
// are nested as deep as they may be, is skipped: none of its fields change.
void FireSubEmitter(Engine& engine, int32_t emitterIndex, int32_t slot, SubEmitter variant);

}  // namespace orvel
