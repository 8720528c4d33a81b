#include "particles/particle_moves.h"

#include <array>

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "events/numbered_rows.h"
#include "particles/emitter_particles.h"
#include "particles/particle_move_steps.h"
#include "particles/particle_script_move.h"
#include "particles/particle_tile_collision.h"

namespace orvel {
namespace {

using ParticleMove = void (*)(MovingParticle& m);

void StayInPlace(MovingParticle&) {}

// The record's fields are read before the particle is written: a write through a float
// may alias the record's bytes, so a field read after one is loaded again.
void Accelerate(MovingParticle& m) {
  const int32_t ax = m.emitter.get(fld::accelX), ay = m.emitter.get(fld::accelY);
  m.p.vx += ax * 0.01;
  m.p.vy += ay * 0.01;
}

// The speed within maxSpeed and minSpeed (hundredths), when either is set; the lower
// limit wins.
void LimitSpeed(MovingParticle& m) {
  const int32_t most = m.emitter.get(fld::maxSpeed), least = m.emitter.get(fld::minSpeed);
  if (most == 0 && least == 0) return;
  if (m.p.speed > most * 0.01) m.p.speed = static_cast<float>(most * 0.01);
  if (m.p.speed < least * 0.01) m.p.speed = static_cast<float>(least * 0.01);
}

// Speed change, limits, the velocity of the heading, and the step.
void FlyAlongHeading(MovingParticle& m) {
  m.p.speed += m.emitter.get(fld::speedAccel) * 0.01;
  LimitSpeed(m);
  PolarVelocity(m);
  LinearStep(m);
}

void MoveLinear(MovingParticle& m) {
  LinearStep(m);
}

void MoveAccelerated(MovingParticle& m) {
  Accelerate(m);
  LinearStep(m);
  HeadingUpdate(m);
}

void MovePolar(MovingParticle& m) {
  m.p.direction += m.emitter.get(fld::turnRate) * 0.01;
  FlyAlongHeading(m);
}

// One axis of the random walk, wind included, in ten-thousandths: trunc(u x range) -
// offset + wind, summed wide so that no authored value overflows it.
double WalkStep(double u, int32_t range, int32_t offset, int32_t wind) {
  return static_cast<double>(int64_t{plat::TruncToInt32(u * range)} - offset + wind) * 0.0001;
}

void MoveRandomWalk(MovingParticle& m) {
  const Event& e = m.emitter;
  const int32_t rangeX = e.get(fld::walkRangeX), offsetX = e.get(fld::walkOffsetX);
  const int32_t rangeY = e.get(fld::walkRangeY), offsetY = e.get(fld::walkOffsetY);
  const int32_t windX = e.get(fld::windX), windY = e.get(fld::windY);
  const double u = m.engine.random.next() / 32768.0;
  const double v = m.engine.random.next() / 32768.0;
  const double wx = WalkStep(u, rangeX, offsetX, windX);
  const double wy = WalkStep(v, rangeY, offsetY, windY);
  Accelerate(m);
  m.p.vx += wx;
  m.p.vy += wy;
  LinearStep(m);
  HeadingUpdate(m);
}

// Modes 3 and 6: a move, then the tiles, from where the particle stood before it.
template <ParticleMove Move>
void MoveThenCollide(MovingParticle& m) {
  const float x0 = m.p.x, y0 = m.p.y;
  Move(m);
  CollideWithTiles(m, x0, y0);
}

// The homing target when it is active; null otherwise (and for an index outside the
// table).
const Event* ActiveTarget(MovingParticle& m) {
  const Event* t = EventAt(m.engine.events, m.emitter.get(fld::homingTarget));
  return t && t->get(fld::state) == EventActive ? t : nullptr;
}

// Steers one velocity component toward the target's drawn centre on that axis.
void SteerAxis(float position, float& velocity, int32_t strength, const Event& target,
               I32Field centreOffset, F32Field drawn) {
  const double h = strength * 0.01;
  if (position <= target.get(centreOffset) + target.get(drawn))
    velocity += h;
  else
    velocity -= h;
}
void SteerX(MovingParticle& m, const Event& t) {
  SteerAxis(m.p.x, m.p.vx, m.emitter.get(fld::homingX), t, fld::centreOffsetX, fld::dXdwpos);
}
void SteerY(MovingParticle& m, const Event& t) {
  SteerAxis(m.p.y, m.p.vy, m.emitter.get(fld::homingY), t, fld::centreOffsetY, fld::dYdwpos);
}

template <bool X, bool Y>
void MoveHoming(MovingParticle& m) {
  if (const Event* t = ActiveTarget(m)) {
    if constexpr (X) SteerX(m, *t);
    if constexpr (Y) SteerY(m, *t);
  }
  LinearStep(m);
  HeadingUpdate(m);
}

// Turns the heading toward the target's world centre by turnRate, clockwise when the
// target lies on the heading or up to half a turn clockwise of it.
void MoveSteering(MovingParticle& m) {
  if (const Event* t = ActiveTarget(m)) {
    const SceneFileState& s = m.engine.sceneFile;
    const int32_t a =
        AngleFromVector(m.engine, t->get(fld::centreOffsetX) + t->get(fld::cXnpos) - m.p.x,
                        t->get(fld::centreOffsetY) + t->get(fld::cYnpos) - m.p.y);
    const int32_t diff =
        static_cast<int32_t>((int64_t{a} - plat::TruncToInt32(m.p.direction)) & s.angleMask);
    const double turn = m.emitter.get(fld::turnRate) * 0.01;
    if (diff > s.halfAngleSteps)
      m.p.direction -= turn;
    else
      m.p.direction += turn;
  }
  FlyAlongHeading(m);
}

// Every move mode by number; 11 moves nothing (its event draws another's particles).
constexpr std::array<NumberedRow<ParticleMove>, kParticleMoveModeCount> kParticleMoveRows{{
    {0, "ParticleMoveNone", StayInPlace},
    {1, "MoveParticleLinear", MoveLinear},
    {2, "MoveParticleAccelerated", MoveAccelerated},
    {3, "MoveParticleTileCollide", MoveThenCollide<MoveAccelerated>},
    {4, "MoveParticlePolar", MovePolar},
    {5, "MoveParticleRandomWalk", MoveRandomWalk},
    {6, "MoveParticleTileCollideWalk", MoveThenCollide<MoveRandomWalk>},
    {7, "MoveParticleHomingY", MoveHoming<false, true>},
    {8, "MoveParticleHomingX", MoveHoming<true, false>},
    {9, "MoveParticleHomingXY", MoveHoming<true, true>},
    {10, "MoveParticleSteering", MoveSteering},
    {11, "ParticleMoveEcho", StayInPlace},
    {12, "MoveParticleScripted", MoveScriptedParticle},
}};
static_assert(RowsInNumberOrder(kParticleMoveRows));

}  // namespace

void MoveParticle(Engine& engine, int32_t emitterIndex, int32_t slot) {
  MoveParticleIn(engine, emitterIndex, ParticlesOf(engine, emitterIndex), slot);
}

void MoveParticleIn(Engine& engine, int32_t emitterIndex, const EmitterParticles& ps,
                    int32_t slot) {
  if (!ps || slot < 0 || slot >= ps.count) return;
  const int32_t mode = ps.emitter->get(fld::moveMode);
  if (mode < 0 || mode >= kParticleMoveModeCount) return;
  MovingParticle m{engine, emitterIndex, slot, *ps.emitter, ps.at(slot), ps.trail(slot)};
  kParticleMoveRows[static_cast<size_t>(mode)].handler(m);
}

}  // namespace orvel
