#include "particles/particle_bursts.h"

#include <algorithm>
#include <cmath>

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "events/angle_tables.h"
#include "particles/emitter_particles.h"
#include "particles/particle_arrays.h"
#include "particles/particle_styles.h"

namespace orvel {
namespace {

using plat::TruncToInt32;

// One colour channel (or the blend or zoom) with its start and end and its two steps.
struct Channel {
  I32Field start, end;
  F32Field trailStep, lifeStep;
};
constexpr Channel kChannels[] = {
    {fld::startRed, fld::endRed, fld::trailStepRed, fld::lifeStepRed},
    {fld::startGreen, fld::endGreen, fld::trailStepGreen, fld::lifeStepGreen},
    {fld::startBlue, fld::endBlue, fld::trailStepBlue, fld::lifeStepBlue},
    {fld::startBlend, fld::endBlend, fld::trailStepBlend, fld::lifeStepBlend},
    {fld::startZoom, fld::endZoom, fld::trailStepZoom, fld::lifeStepZoom},
};

// The bursts in progress, counted while one runs.
class BurstScope {
 public:
  explicit BurstScope(ParticleState& ps) : ps_(ps) { ++ps_.burstDepth; }
  ~BurstScope() { --ps_.burstDepth; }
  BurstScope(const BurstScope&) = delete;
  BurstScope& operator=(const BurstScope&) = delete;

 private:
  ParticleState& ps_;
};

bool BurstsAtLimit(const Engine& engine) {
  return engine.particles.burstDepth >= kMaxBurstNesting;
}

// base + u x range - offset with a fresh u when range is nonzero, else base.
double Spread(Engine& engine, double base, int32_t range, int32_t offset) {
  if (range == 0) return base;
  return base + RandomUnit(engine) * range - offset;
}

// The same for an angle: truncated and masked.
int32_t SpreadAngle(Engine& engine, int32_t base, int32_t range, int32_t offset) {
  if (range == 0) return base;
  return TruncToInt32(Spread(engine, base, range, offset)) & engine.sceneFile.angleMask;
}

// Fills the free slot of the emitter's ring; the slot counts as taken before the spawn
// emitter fires, so an emitter that names itself cannot spawn into it again.
void SpawnParticle(Engine& engine, int32_t index, const ParticleRing& ring, int32_t slot) {
  Event& e = *ring.event;
  const SceneFileState& s = engine.sceneFile;
  e.set(fld::emitDirection, e.get(fld::emitDirection) & s.angleMask);
  e.set(fld::spawnAngle, e.get(fld::spawnAngle) & s.angleMask);
  const double ex = e.get(fld::emitX), ey = e.get(fld::emitY);

  Particle& p = ring.array->particles[static_cast<size_t>(slot)];
  if (e.get(fld::radialSpawn) != 0) {
    const int32_t rMin = e.get(fld::radiusMin), rMax = e.get(fld::radiusMax);
    const double r =
        rMax != 0 ? rMin + RandomUnit(engine) * (static_cast<double>(rMax) - rMin) : rMin;
    const int32_t a = SpreadAngle(engine, e.get(fld::spawnAngle), e.get(fld::spawnAngleRange),
                                  e.get(fld::spawnAngleOffset));
    p.x = static_cast<float>(ex + r * SinOfAngle(engine, a));
    p.y = static_cast<float>(ey + r * NegCosOfAngle(engine, a));
  } else {
    p.x = static_cast<float>(Spread(engine, ex, e.get(fld::spawnRangeX), e.get(fld::spawnOffsetX)));
    p.y = static_cast<float>(Spread(engine, ey, e.get(fld::spawnRangeY), e.get(fld::spawnOffsetY)));
  }

  int32_t d = SpreadAngle(engine, e.get(fld::emitDirection), e.get(fld::directionRange),
                          e.get(fld::directionOffset));
  if (e.get(fld::radialDirection) != 0) {
    // Turned by the angle toward the emitter point; a particle on the point itself
    // turns half a turn.
    const double dx = ex - p.x, dy = ey - p.y;
    const int32_t toward = dx == 0 && dy == 0 ? s.halfAngleSteps : AngleFromVector(engine, dx, dy);
    d = WrapInt32(int64_t{toward} + d) & s.angleMask;
  }
  p.direction = static_cast<float>(d);

  const double speed =
      Spread(engine, e.get(fld::emitSpeed), e.get(fld::speedRange), e.get(fld::speedOffset)) * 0.01;
  p.speed = static_cast<float>(speed);
  const double scaled = speed * e.get(fld::timeScale);
  p.vx = static_cast<float>(scaled * SinOfAngle(engine, d));
  p.vy = static_cast<float>(scaled * NegCosOfAngle(engine, d));

  const Event* t = IsSpriteStyle(e.get(fld::drawStyle))
                       ? EventAt(engine.events, e.get(fld::templateEvent))
                       : nullptr;
  p.width = t ? static_cast<float>(t->get(fld::frameWidth)) : 1.0f;
  p.height = t ? static_cast<float>(t->get(fld::frameHeight)) : 1.0f;

  TrailPoint* trail = ring.array->trail(slot);
  for (int32_t q = 0; q < ring.trailLength; ++q) trail[q] = {p.x, p.y};

  p.age = 1;
  if (e.get(fld::spawnEmitter) > 0) FireSubEmitter(engine, index, slot, SubEmitter::Spawn);
}

struct SubEmitterFields {
  I32Field emitter, count, flags;
};
SubEmitterFields FieldsOf(SubEmitter variant) {
  switch (variant) {
    case SubEmitter::Spawn:
      return {fld::spawnEmitter, fld::spawnEmitterCount, fld::spawnEmitterFlags};
    case SubEmitter::DeathOfAge:
    case SubEmitter::DeathByReaction:
      return {fld::deathEmitter, fld::deathEmitterCount, fld::deathEmitterFlags};
    case SubEmitter::Hit:
      break;
  }
  return {fld::hitEmitter, fld::hitEmitterCount, fld::hitEmitterFlags};
}

}  // namespace

ParticleRing RingOf(Engine& engine, int32_t eventIndex) {
  // The view every particle loop takes; a record whose trail length has turned negative
  // besides neither bursts nor updates.
  ParticleRing ring;
  ring.event = EventAt(engine.events, eventIndex);
  const EmitterParticles particles = ParticlesOf(engine, eventIndex);
  if (!particles || ring.event->get(fld::trailLength) < 0) return ring;
  ring.array = particles.array;
  ring.count = particles.count;
  ring.trailLength = particles.trailLength;
  return ring;
}

int32_t RingSlot(int64_t position, int32_t count) {
  const int64_t r = position % count;
  return static_cast<int32_t>(r < 0 ? r + count : r);
}

double RandomUnit(Engine& engine) {
  return engine.random.next() / 32768.0;
}

void PrepareSteps(Event& e, int32_t trailLength, int32_t particleLife) {
  // A trail of -1 points would divide by zero: its steps are 0. A life of 0 gives the
  // infinite or undefined steps of a real division by zero.
  const int64_t points = int64_t{trailLength} + 1;
  for (const Channel& c : kChannels) {
    const int64_t span = int64_t{e.get(c.start)} - e.get(c.end);
    e.set(c.trailStep, points != 0 ? static_cast<float>(span / points) : 0.0f);
    e.set(c.lifeStep, static_cast<float>(span) / static_cast<float>(particleLife));
  }
  for (int k = 0; k < 4; ++k) e.set(fld::activeClipRect(k), e.get(fld::clipRect(k)));
  e.set(fld::prepared, 1);
}

void EmitParticleBurst(Engine& engine, int32_t eventIndex) {
  Event* found = EventAt(engine.events, eventIndex);
  if (!found || BurstsAtLimit(engine)) return;
  const BurstScope scope(engine.particles);
  Event& e = *found;
  if (e.get(fld::prepared) == 0) {
    PrepareSteps(e, e.get(fld::trailLength), e.get(fld::particleLife));
    e.set(fld::timeScale, static_cast<float>(e.get(fld::timeScalePercent) * 0.01));
    e.set(fld::ringCursor, 0);
  }
  const int32_t aim = e.get(fld::aimTarget);
  if (aim > 0)
    if (const Event* target = EventAt(engine.events, aim)) {
      const EventCentre c = CentreOf(*target);
      e.set(fld::emitDirection,
            AngleFromVector(engine, c.x - e.get(fld::emitX), c.y - e.get(fld::emitY)));
    }

  const int32_t burst = e.get(fld::burstCount);
  const bool fanEach = e.get(fld::fanEach) != 0;
  const bool fanCentred = fanEach && e.get(fld::fanCentred) != 0;
  const bool angleEach = e.get(fld::spawnAngleEach) != 0;
  const bool angleCentred = angleEach && e.get(fld::spawnAngleCentred) != 0;
  // Half the spread of the burst before its first particle, when it is centred.
  const auto halfSpread = [burst](int32_t step) {
    return TruncToInt32((static_cast<double>(burst) - 1) * step * 0.5);
  };
  const int32_t keptDirection = e.get(fld::emitDirection);
  const int32_t keptAngle = e.get(fld::spawnAngle);
  const int32_t keptSpeed = e.get(fld::emitSpeed);
  if (fanCentred)
    e.set(fld::emitDirection, WrapInt32(int64_t{keptDirection} - halfSpread(e.get(fld::fanStep))));
  if (angleCentred)
    e.set(fld::spawnAngle, WrapInt32(int64_t{keptAngle} - halfSpread(e.get(fld::spawnAngleStep))));
  const auto advance = [&e](I32Field field, I32Field step) {
    e.set(field, WrapInt32(int64_t{e.get(field)} + e.get(step)));
  };
  if (fanEach && e.get(fld::fanPreStep) != 0) advance(fld::emitDirection, fld::fanStep);

  // The walk: every slot from the cursor on, once, until the burst is complete. Bursts
  // that a spawn fires move the cursor too; the walk goes on from where it is then.
  const ParticleRing ring = RingOf(engine, eventIndex);
  int32_t spawned = 0;
  for (int32_t examined = 0; examined < ring.count && spawned < burst; ++examined) {
    const int32_t slot = RingSlot(e.get(fld::ringCursor), ring.count);
    if (ring.array->particles[static_cast<size_t>(slot)].age == 0) {
      SpawnParticle(engine, eventIndex, ring, slot);
      if (fanEach) advance(fld::emitDirection, fld::fanStep);
      if (angleEach) advance(fld::spawnAngle, fld::spawnAngleStep);
      if (e.get(fld::speedStep) != 0) advance(fld::emitSpeed, fld::speedStep);
      e.set(fld::liveCount, WrapInt32(int64_t{e.get(fld::liveCount)} + 1));
      ++spawned;
    }
    e.set(fld::ringCursor, slot + 1 == ring.count ? 0 : slot + 1);
  }

  if (!fanEach)
    advance(fld::emitDirection, fld::fanStep);
  else if (fanCentred)
    e.set(fld::emitDirection, keptDirection);
  if (!angleEach)
    advance(fld::spawnAngle, fld::spawnAngleStep);
  else if (angleCentred)
    e.set(fld::spawnAngle, keptAngle);
  if (e.get(fld::speedStep) != 0) e.set(fld::emitSpeed, keptSpeed);
  if (e.get(fld::oneShot) != 0) e.set(fld::state, EventStopped);
}

void FireSubEmitter(Engine& engine, int32_t emitterIndex, int32_t slot, SubEmitter variant) {
  const ParticleRing ring = RingOf(engine, emitterIndex);
  if (slot < 0 || slot >= ring.count) return;
  const Particle p = ring.array->particles[static_cast<size_t>(slot)];
  const SubEmitterFields f = FieldsOf(variant);
  const int32_t target = ring.event->get(f.emitter);
  // The spawn and death-of-age emitters are named by an index above 0; the reaction
  // emitters by any index, 0 naming event 0.
  const bool aboveZeroOnly = variant == SubEmitter::Spawn || variant == SubEmitter::DeathOfAge;
  if ((aboveZeroOnly && target <= 0) || BurstsAtLimit(engine)) return;
  const ParticleRing sub = RingOf(engine, target);
  if (sub.count == 0) return;

  int32_t direction, speed;
  if (variant == SubEmitter::Spawn) {
    direction = TruncToInt32(p.direction);
    speed = TruncToInt32(p.speed * 100.0);
  } else {
    direction = AngleFromVector(engine, p.vx, p.vy);
    const double v =
        variant == SubEmitter::DeathOfAge
            ? std::sqrt(static_cast<double>(p.vx) * p.vx + static_cast<double>(p.vy) * p.vy)
            : p.speed;
    speed = TruncToInt32(v * 100.0);
  }
  const int32_t count = ring.event->get(f.count);
  const int32_t flags = ring.event->get(f.flags);
  Event& s = *sub.event;
  s.set(fld::emitX, TruncToInt32(p.x));
  s.set(fld::emitY, TruncToInt32(p.y));
  s.set(fld::burstCount, count);
  if (flags & 1) s.set(fld::emitDirection, direction);
  if (flags & 2) s.set(fld::emitSpeed, speed);
  EmitParticleBurst(engine, target);
}

}  // namespace orvel
