// Emitters placed into a test's event table, and the particles of their rings.
#pragma once
#include <cstdint>

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"

namespace support {

// An active emitter at index i that spawns one particle a burst, still, living `life`
// frames; its array is made when the test allocates the arrays.
inline orvel::Event& PlaceEmitter(orvel::Engine& engine, int32_t i, int32_t count, int32_t trail,
                                  int32_t life) {
  orvel::Event& e = engine.events.eventTable[static_cast<size_t>(i)] =
      fixture::MakeEmitter(count, trail);
  e.set(orvel::fld::particleLife, life);
  e.set(orvel::fld::burstCount, 1);
  e.set(orvel::fld::timeScalePercent, 100);
  return e;
}

inline orvel::ParticleArray& RingAt(orvel::Engine& engine, int32_t i) {
  return *orvel::ParticleArrayOf(engine, i);
}
inline orvel::Particle& ParticleAt(orvel::Engine& engine, int32_t i, int32_t slot) {
  return RingAt(engine, i).particles[static_cast<size_t>(slot)];
}

}  // namespace support
