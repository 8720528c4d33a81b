/*
 * Pairs a particle event with its array and caps the counts at what the array was allocated with;
 * an empty view means there is nothing to walk.
 */
#include "particles/emitter_particles.h"

#include <algorithm>

#include "engine/engine.h"
#include "particles/particle_arrays.h"

namespace orvel {

EmitterParticles ParticlesOf(Engine& engine, int32_t index) {
  Event* e = EventAt(engine.events, index);
  if (!e || !IsParticleKind(e->get(fld::kind))) return {};
  ParticleArray* a = ParticleArrayOf(engine, index);
  if (!a || a->count <= 0) return {};
  // A record asking for 50 particles over an array of 20 gives 20.
  const int32_t count = std::min(e->get(fld::particleCount), a->count);
  const int32_t trail = std::clamp(e->get(fld::trailLength), int32_t{0}, a->trailLength);
  return {e, a, std::max(count, int32_t{0}), trail};
}

}  // namespace orvel
