// Bursts: an emitter's preparation, one burst into its ring of particle slots, the
// spawning of one particle, and the sub-emitters that chain emitters.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Where a sub-emitter is fired from, which names the emitter, count and flags it takes
// and the direction and speed it passes.
enum class SubEmitter { Spawn, DeathOfAge, DeathByReaction, Hit };

// One burst of the particle event with that index (kind and state unchecked).
void EmitParticleBurst(Engine& engine, int32_t eventIndex);

// Fires the sub-emitter of the variant named by the emitter at its particle slot.
void FireSubEmitter(Engine& engine, int32_t emitterIndex, int32_t slot, SubEmitter variant);

}  // namespace orvel
