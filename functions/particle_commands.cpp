#include "functions/particle_commands.h"

#include <utility>

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "engine/hundredths.h"
#include "events/angle_tables.h"
#include "functions/arguments.h"
#include "functions/event_ranges.h"
#include "functions/hit_geometry.h"
#include "functions/hit_group.h"
#include "particles/emitter_particles.h"
#include "particles/particle_bursts.h"
#include "particles/particle_move_steps.h"
#include "vars/variables.h"

namespace orvel {
namespace {

Event* ParticleEventAt(Engine& engine, int32_t index) {
  Event* e = EventAt(engine.events, index);
  return e && IsParticleKind(e->get(fld::kind)) ? e : nullptr;
}

// A variable of the caller as an integer; numbers past the last variable read 0.
int32_t VarAt(Engine& engine, Event& self, int64_t number) {
  return plat::TruncToInt32(ReadVariable(engine, self, number));
}

// --- firing

// Sets the emitter up from the caller's variables, bursts it and reports the particles
// added.
template <typename SetUp>
LineStep Fire(Engine& engine, int32_t caller, int32_t emitter, SetUp setUp) {
  Event* e = ParticleEventAt(engine, emitter);
  Event* self = EventAt(engine.events, caller);
  if (!e || !self) return kNextLine;
  setUp(*self, *e);
  const int64_t before = e->get(fld::liveCount);
  EmitParticleBurst(engine, emitter);
  self->set(fld::cRetVal, static_cast<int32_t>(e->get(fld::liveCount) - before));
  return kNextLine;
}

// The emitter point from the variable pair a3, a3 + 1; the origin for a3 = 0.
void SetPointFromPair(Engine& engine, Event& self, Event& e, int32_t a3) {
  e.set(fld::emitX, a3 != 0 ? VarAt(engine, self, a3) : 0);
  e.set(fld::emitY, a3 != 0 ? VarAt(engine, self, int64_t{a3} + 1) : 0);
}

// --- targets

LineStep SetTarget(Engine& engine, int32_t caller, int32_t emitter, I32Field target, int32_t a2,
                   int32_t a3) {
  Event* e = ParticleEventAt(engine, emitter);
  Event* self = EventAt(engine.events, caller);
  if (e && self) e->set(target, IntOrLiteral(engine, *self, a2, a3));
  return kNextLine;
}

// --- reactions

// What a particle that hits does, in this order: the death sub-emitter, the hit
// sub-emitter, then it vanishes (its trail fading out) or bounces.
struct Reaction {
  bool death = false, hit = false, vanish = false, bounce = false;
};
// The single-emitter tests bounce, the trail test has no death burst, the range tests
// do not bounce.
enum class HitFamily { Single, Trail, Range };

Reaction ReactionOf(HitFamily family, int32_t a4) {
  const bool bounces = family != HitFamily::Range;
  switch (a4) {
    case 0:
      return {.bounce = bounces};
    case 1:
      return {.vanish = true};
    case 2:
      return {.death = family != HitFamily::Trail, .vanish = true};
    case 3:
      return {.hit = true, .bounce = bounces};
    case 4:
      return {.hit = true, .vanish = true};
    case 5:
      if (family == HitFamily::Trail) return {};
      return {.death = true, .hit = true, .vanish = true};
  }
  return {};
}

template <typename Bounce>
void React(Engine& engine, int32_t emitter, const EmitterParticles& ps, int32_t slot,
           const Reaction& r, Bounce bounce) {
  if (r.death) FireSubEmitter(engine, emitter, slot, SubEmitter::DeathByReaction);
  if (r.hit) FireSubEmitter(engine, emitter, slot, SubEmitter::Hit);
  Particle& p = ps.at(slot);
  if (r.vanish) p.age = ps.fadingAge();
  if (r.bounce) bounce(slot, p);
}
inline void NoBounce(int32_t, Particle&) {}

// Calls test(slot, particle) for every particle that has been through an update (age 2
// or more), in array order; the particles it answers true for.
template <typename Test>
int64_t CountParticles(const EmitterParticles& ps, Test test) {
  int64_t n = 0;
  for (int32_t k = 0; k < ps.count; ++k) {
    Particle& p = ps.at(k);
    if (p.age >= 2 && test(k, p)) ++n;
  }
  return n;
}

// The particles that hit, each reacting before the next is tested.
template <typename Hits, typename Bounce>
int64_t TestParticles(Engine& engine, int32_t emitter, const EmitterParticles& ps, Reaction r,
                      Hits hits, Bounce bounce) {
  return CountParticles(ps, [&](int32_t k, Particle& p) {
    if (!hits(p)) return false;
    React(engine, emitter, ps, k, r, bounce);
    return true;
  });
}

// --- shapes

// How far a particle reaches beyond its position on each side, for the box test: it
// hits when x + left >= the box's left, y + top >= its top, x + right <= its right and
// y + bottom <= its bottom.
struct Reach {
  double left, top, right, bottom;
};
bool Inside(const HitBox& b, const Reach& r, double x, double y) {
  return x + r.left >= b.left && y + r.top >= b.top && x + r.right <= b.right &&
         y + r.bottom <= b.bottom;
}

// The emitter's template event, when it names one (above 0, within the table).
const Event* TemplateOf(Engine& engine, const Event& emitter) {
  const int32_t t = emitter.get(fld::templateEvent);
  return t > 0 ? EventAt(engine.events, t) : nullptr;
}

// The margin on every side; a negative margin with a template: the template's hit box
// less its centre offset, so that the test is an overlap of the two boxes.
Reach BoxReach(Engine& engine, const Event& emitter, int32_t margin) {
  const Event* t = margin < 0 ? TemplateOf(engine, emitter) : nullptr;
  if (!t) {
    const double m = margin;
    return {m, m, -m, -m};
  }
  const double cx = t->get(fld::centreOffsetX), cy = t->get(fld::centreOffsetY);
  return {t->get(fld::cHitX2) - cx, t->get(fld::cHitY2) - cy, t->get(fld::cHitX1) - cx,
          t->get(fld::cHitY1) - cy};
}
// The same with the template's box zoomed about its frame's centre, relative to its
// position.
Reach ZoomedBoxReach(Engine& engine, const Event& emitter, int32_t margin) {
  const Event* t = margin < 0 ? TemplateOf(engine, emitter) : nullptr;
  if (!t) return BoxReach(engine, emitter, margin);
  const ZoomFrame f = ZoomFrameOf(*t);
  const double right = f.hw - (f.hw - t->get(fld::cHitX1)) * f.z;
  const double bottom = f.hh - (f.hh - t->get(fld::cHitY1)) * f.z;
  const double w = static_cast<double>(int64_t{t->get(fld::cHitX2)} - t->get(fld::cHitX1));
  const double h = static_cast<double>(int64_t{t->get(fld::cHitY2)} - t->get(fld::cHitY1));
  return {right + w * f.z, bottom + h * f.z, right, bottom};
}

// The radius argument; a negative one with a template: the template's hit radius (zoomed
// by its draw zoom for the zoom test).
double RadiusAddition(Engine& engine, const Event& emitter, int32_t radius) {
  const Event* t = radius < 0 ? TemplateOf(engine, emitter) : nullptr;
  return t ? t->get(fld::cHitRan) : radius;
}
double ZoomedRadiusAddition(Engine& engine, const Event& emitter, int32_t radius) {
  const Event* t = radius < 0 ? TemplateOf(engine, emitter) : nullptr;
  return t ? ZoomedCircleOf(*t).r : radius;
}

bool InCircle(const HitCircle& c, const Particle& p) {
  const double dx = c.x - p.x, dy = c.y - p.y;
  return dx * dx + dy * dy < c.r * c.r;
}
HitCircle Widened(HitCircle c, double by) {
  c.r += by;
  return c;
}

// --- bounces

// The particle bounces off the side of the caller's box (where it was at the start of
// the frame) that its newest trail point lay beyond, keeping the factor f of the
// velocity across it and of its speed; its position stays.
void BounceOffBox(const Engine& engine, const Event& self, Particle& p, const TrailPoint& was,
                  int32_t margin, double f) {
  if (f < 0) return;
  const HitBox box = PreviousBoxOf(self);
  const double m = margin;
  int32_t sides = 0;
  if (m + was.y < box.top) {
    sides |= SideTop;
    p.vy = static_cast<float>(-f * p.vy);
  }
  if (was.x - m > box.right) {
    sides |= SideRight;
    p.vx = static_cast<float>(-f * p.vx);
  }
  if (was.y - m > box.bottom) {
    sides |= SideBottom;
    p.vy = static_cast<float>(-f * p.vy);
  }
  if (m + was.x < box.left) {
    sides |= SideLeft;
    p.vx = static_cast<float>(-f * p.vx);
  }
  // The heading mirrored across the side, in turns.
  double turns = -1;
  switch (sides) {
    case SideTop:
      turns = 1.5;
      break;
    case SideRight:
      turns = 0;
      break;
    case SideTop | SideRight:
      turns = 1.75;
      break;
    case SideBottom:
      turns = 0.5;
      break;
    case SideRight | SideBottom:
      turns = 0.25;
      break;
    case SideLeft:
      turns = 1.0;
      break;
    case SideTop | SideLeft:
      turns = 1.25;
      break;
    case SideBottom | SideLeft:
      turns = 0.75;
      break;
  }
  const SceneFileState& s = engine.sceneFile;
  if (turns >= 0)
    p.direction =
        static_cast<float>(plat::TruncToInt32(turns * s.angleSteps - p.direction) & s.angleMask);
  p.speed = static_cast<float>(f * p.speed);
}

// The particle goes onto the rim of the circle on its side, its heading mirrored about
// the normal there, keeping the factor f of its speed.
void BounceOffCircle(const Engine& engine, const HitCircle& c, Particle& p, double f) {
  if (f < 0) return;
  const SceneFileState& s = engine.sceneFile;
  const int32_t a = AngleFromVector(engine, c.x - p.x, c.y - p.y);
  const int32_t b = (a + s.halfAngleSteps) & s.angleMask;
  p.x = static_cast<float>(c.x + c.r * SinOfAngle(engine, b));
  p.y = static_cast<float>(c.y + c.r * NegCosOfAngle(engine, b));
  const float mirrored = static_cast<float>(a) - p.direction + static_cast<float>(b);
  p.direction = static_cast<float>(plat::TruncToInt32(mirrored) & s.angleMask);
  p.speed = static_cast<float>(f * p.speed);
  SetPolarVelocity(engine, p);
}

// --- the tests

// One emitter: nothing at all unless it is a particle event; then cRetVal := the hits
// that test(caller, particles) counts (0 without an array).
template <typename Test>
LineStep TestOneEmitter(Engine& engine, int32_t caller, int32_t emitter, Test test) {
  if (!ParticleEventAt(engine, emitter)) return kNextLine;
  Event* self = ReportingCaller(engine, caller);
  if (!self) return kNextLine;
  if (const EmitterParticles ps = ParticlesOf(engine, emitter))
    self->set(fld::cRetVal, static_cast<int32_t>(test(*self, ps)));
  return kNextLine;
}

// The particle events of first..last in index order: cRetVal := 0, then the hits that
// test(caller, index, particles) counts.
template <typename Test>
LineStep TestEmitterRange(Engine& engine, int32_t caller, int32_t first, int32_t last, Test test) {
  Event* self = ReportingCaller(engine, caller);
  if (!self) return kNextLine;
  const EventRange r = ClipRange(engine.events, first, last);
  int64_t hits = 0;
  for (int32_t j = r.first; j <= r.last && j >= 0; ++j)
    if (const EmitterParticles ps = ParticlesOf(engine, j)) hits += test(*self, j, ps);
  self->set(fld::cRetVal, static_cast<int32_t>(hits));
  return kNextLine;
}

// A range test against one shape of the caller: makeHits(caller, emitter) gives the test
// of a particle with that emitter's reach.
template <typename MakeHits>
LineStep TestRangeShape(Engine& engine, int32_t caller, int32_t first, int32_t last, int32_t a4,
                        MakeHits makeHits) {
  const Reaction r = ReactionOf(HitFamily::Range, a4);
  return TestEmitterRange(
      engine, caller, first, last, [&](Event& self, int32_t j, const EmitterParticles& ps) {
        return TestParticles(engine, j, ps, r, makeHits(self, *ps.emitter), NoBounce);
      });
}

// The group tests: makeTests(emitter) gives the tests of a particle with that emitter's
// reach, near(p) against the group as a whole and touches(member, p) against one member.
// A particle near the group is tested against every member; it reacts once per member
// it touches and counts once.
template <typename MakeTests>
LineStep TestGroupShape(Engine& engine, int32_t caller, Group& group, int32_t first, int32_t last,
                        int32_t a4, MakeTests makeTests) {
  const Reaction r = ReactionOf(HitFamily::Range, a4);
  return TestEmitterRange(engine, caller, first, last,
                          [&](Event&, int32_t j, const EmitterParticles& ps) {
                            const auto tests = makeTests(*ps.emitter);  // {near, touches}
                            return CountParticles(ps, [&](int32_t k, Particle& p) {
                              if (!tests.first(p)) return false;
                              bool any = false;
                              group.forEach([&](const Event& member) {
                                if (!tests.second(member, p)) return;
                                React(engine, j, ps, k, r, NoBounce);
                                any = true;
                              });
                              return any;
                            });
                          });
}

}  // namespace

LineStep EmitterFire(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  return Fire(engine, caller, a1, [&](Event& self, Event& e) {
    e.set(fld::emitX, VarAt(engine, self, a3));
    e.set(fld::emitY, VarAt(engine, self, a4));
    e.set(fld::burstCount, a2);
  });
}

LineStep EmitterFireAt(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  return Fire(engine, caller, a1, [&](Event& self, Event& e) {
    SetPointFromPair(engine, self, e, a3);
    e.set(fld::burstCount, a2);
    e.set(fld::emitDirection, VarAt(engine, self, a4));
  });
}

LineStep EmitterFireWith(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  return Fire(engine, caller, a1, [&](Event& self, Event& e) {
    const int32_t count = a2 != 0 ? a2 : VarAt(engine, self, int64_t{a4} + 6);
    SetPointFromPair(engine, self, e, a3);
    e.set(fld::burstCount, count);
    const I32Field settings[] = {fld::emitDirection, fld::emitSpeed, fld::fanStep,
                                 fld::spawnAngle,    fld::radiusMin, fld::spawnAngleStep};
    int64_t number = a4;
    for (I32Field f : settings) e.set(f, VarAt(engine, self, number++));
  });
}

LineStep EmitterSetHomingTarget(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t) {
  return SetTarget(engine, caller, a1, fld::homingTarget, a2, a3);
}

LineStep EmitterSetAimTarget(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                             int32_t) {
  return SetTarget(engine, caller, a1, fld::aimTarget, a2, a3);
}

LineStep HitParticlesBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  return TestOneEmitter(engine, caller, a1, [&](Event& self, const EmitterParticles& ps) {
    const HitBox box = BoxOf(self);
    const Reach reach = BoxReach(engine, *ps.emitter, a2);
    const double f = Hundredths(a3);
    return TestParticles(
        engine, a1, ps, ReactionOf(HitFamily::Single, a4),
        [&](const Particle& p) { return Inside(box, reach, p.x, p.y); },
        [&](int32_t k, Particle& p) { BounceOffBox(engine, self, p, ps.trail(k)[0], a2, f); });
  });
}

LineStep HitParticlesCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4) {
  return TestOneEmitter(engine, caller, a1, [&](Event& self, const EmitterParticles& ps) {
    const HitCircle c = Widened(CircleOf(self), RadiusAddition(engine, *ps.emitter, a2));
    const double f = Hundredths(a3);
    return TestParticles(
        engine, a1, ps, ReactionOf(HitFamily::Single, a4),
        [&](const Particle& p) { return InCircle(c, p); },
        [&](int32_t, Particle& p) { BounceOffCircle(engine, c, p, f); });
  });
}

LineStep HitParticlesBoxTrail(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4) {
  return TestOneEmitter(engine, caller, a1, [&](Event& self, const EmitterParticles& ps) {
    const HitBox box = BoxOf(self);
    const Reach reach = BoxReach(engine, *ps.emitter, a2);
    const double f = a3 != 0 ? ReadVariable(engine, self, a3) * 0.01 : 0;
    // Points 0 .. n - 1 are tested; a count outside 0 .. trailLength - 1 takes them all.
    const int32_t n = a3 != 0 ? VarAt(engine, self, int64_t{a3} + 1) : 0;
    const int32_t points = n >= 0 && n < ps.trailLength ? n : ps.trailLength;
    const Reaction r = ReactionOf(HitFamily::Trail, a4);
    int64_t hits = 0;
    for (int32_t k = 0; k < ps.count; ++k) {
      Particle& p = ps.at(k);
      if (p.age >= 2 && Inside(box, reach, p.x, p.y)) {
        ++hits;
        React(engine, a1, ps, k, r,
              [&](int32_t, Particle& q) { BounceOffBox(engine, self, q, ps.trail(k)[0], a2, f); });
      }
      if (p.age >= 0 && p.age <= 1) continue;
      const TrailPoint* trail = ps.trail(k);
      for (int32_t i = 0; i < points; ++i) {
        if (!Inside(box, reach, trail[i].x, trail[i].y)) continue;
        ++hits;
        if (a4 == 2) p.age = -1;
      }
    }
    return hits;
  });
}

LineStep HitParticlesRangeBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4) {
  return TestRangeShape(engine, caller, a1, a2, a4, [&](Event& self, const Event& emitter) {
    return [box = BoxOf(self), reach = BoxReach(engine, emitter, a3)](const Particle& p) {
      return Inside(box, reach, p.x, p.y);
    };
  });
}

LineStep HitParticlesRangeCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                 int32_t a4) {
  return TestRangeShape(engine, caller, a1, a2, a4, [&](Event& self, const Event& emitter) {
    return [c = Widened(CircleOf(self), RadiusAddition(engine, emitter, a3))](const Particle& p) {
      return InCircle(c, p);
    };
  });
}

LineStep HitParticlesZoomBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4) {
  return TestRangeShape(engine, caller, a1, a2, a4, [&](Event& self, const Event& emitter) {
    return [box = ZoomedBoxOf(self), reach = ZoomedBoxReach(engine, emitter, a3)](
               const Particle& p) { return Inside(box, reach, p.x, p.y); };
  });
}

LineStep HitParticlesZoomCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t a4) {
  return TestRangeShape(engine, caller, a1, a2, a4, [&](Event& self, const Event& emitter) {
    return [c = Widened(ZoomedCircleOf(self), ZoomedRadiusAddition(engine, emitter, a3))](
               const Particle& p) { return InCircle(c, p); };
  });
}

LineStep HitParticlesGroupBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4) {
  Group group(engine, caller);
  const HitBox all = UnionBoxOf(group);
  return TestGroupShape(engine, caller, group, a1, a2, a4, [&](const Event& emitter) {
    const Reach reach = BoxReach(engine, emitter, a3);
    return std::pair{[&all, reach](const Particle& p) { return Inside(all, reach, p.x, p.y); },
                     [reach](const Event& member, const Particle& p) {
                       return Inside(BoxOf(member), reach, p.x, p.y);
                     }};
  });
}

LineStep HitParticlesGroupCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                 int32_t a4) {
  Group group(engine, caller);
  return TestGroupShape(engine, caller, group, a1, a2, a4, [&](const Event& emitter) {
    const double rp = RadiusAddition(engine, emitter, a3);
    return std::pair{[](const Particle&) { return true; },
                     [rp](const Event& member, const Particle& p) {
                       return InCircle(Widened(CircleOf(member), rp), p);
                     }};
  });
}

}  // namespace orvel
