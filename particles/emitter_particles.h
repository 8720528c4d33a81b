// The particles of a particle event as every loop over them takes them: the record and
// its array together, with the smaller of the record's and the array's counts, so that
// a script that rewrites particleCount or trailLength never leads a loop outside the
// array.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/engine.h"
#include "engine/event_record.h"
#include "engine/particle_state.h"
#include "particles/particle_arrays.h"

namespace orvel {

struct EmitterParticles {
  Event* emitter = nullptr;  // null: the index names no particle event with an array
  ParticleArray* array = nullptr;
  int32_t count = 0;        // slots a loop takes
  int32_t trailLength = 0;  // trail points a loop takes (the buffer holds one more), >= 0

  explicit operator bool() const { return emitter != nullptr; }
  Particle& at(int32_t slot) const { return array->particles[static_cast<size_t>(slot)]; }
  TrailPoint* trail(int32_t slot) const { return array->trail(slot); }
  // The age of a particle that leaves with its trail fading out.
  int32_t fadingAge() const { return -1 - trailLength; }
};

// The view of a record and array the caller holds (the emitter's own walk looks both up
// once): the record's kind and counts are read again at every call.
inline EmitterParticles ParticlesIn(Event* e, ParticleArray* a) {
  if (!e || !IsParticleKind(e->get(fld::kind))) return {};
  if (!a || a->count <= 0) return {};
  const int32_t count = std::min(e->get(fld::particleCount), a->count);
  const int32_t trail = std::clamp(e->get(fld::trailLength), int32_t{0}, a->trailLength);
  return {e, a, std::max(count, int32_t{0}), trail};
}

// The event at index when it is of kind 15 or 16 and has a particle array; an empty
// view otherwise. Inline: every particle moved takes it.
inline EmitterParticles ParticlesOf(Engine& engine, int32_t index) {
  return ParticlesIn(EventAt(engine.events, index), ParticleArrayOf(engine, index));
}

}  // namespace orvel
