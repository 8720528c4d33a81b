// What the move modes share: the particle being moved with its emitter, and the steps
// the modes are made of. Real arithmetic follows the types of the fields: float fields
// with float factors stay float, hundredths (x 0.01) widen to double.
#pragma once
#include <cstdint>

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "events/angle_tables.h"
#include "platform/crt.h"

namespace orvel {

// One live particle of an emitter during its move.
struct MovingParticle {
  Engine& engine;
  int32_t emitterIndex;
  int32_t slot;
  Event& emitter;
  Particle& p;
  TrailPoint* trail;  // the particle's trail buffer, point 0 the newest

  float timeScale() const { return emitter.get(fld::timeScale); }
};

// x += vx * t; y += vy * t.
inline void LinearStep(MovingParticle& m) {
  const float t = m.timeScale();
  m.p.x += m.p.vx * t;
  m.p.y += m.p.vy * t;
}

// The heading follows the velocity; a standing particle keeps its heading.
inline void HeadingUpdate(MovingParticle& m) {
  m.p.direction = static_cast<float>(
      AngleFromVelocity(m.engine, m.p.vx, m.p.vy, plat::TruncToInt32(m.p.direction)));
}

// The velocity of the heading at the particle's speed, without the time scale.
inline void SetPolarVelocity(const Engine& engine, Particle& p) {
  const int32_t d = plat::TruncToInt32(p.direction);
  p.vx = static_cast<float>(p.speed * SinOfAngle(engine, d));
  p.vy = static_cast<float>(p.speed * NegCosOfAngle(engine, d));
}
inline void PolarVelocity(MovingParticle& m) {
  SetPolarVelocity(m.engine, m.p);
}

}  // namespace orvel
