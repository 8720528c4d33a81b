// Bursts of particle emitters: the random draws of a spawn in their order, fans, rings,
// preparation, radial spawns and the chains of sub-emitters.
#include "particles/particle_bursts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/emitter_fields.h"
#include "events/angle_tables.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "support/particle_rings.h"
#include "support/script_engine.h"

namespace {

using orvel::Event;
using orvel::Particle;
namespace fld = orvel::fld;

// An engine of 16 events set up for bursts. A test places emitters, sets their fields, calls
// allocate() and then burst(), and reads the result from the particles and the event's fields.
// Ring sizes are taken when the arrays are allocated, so emitters have to be placed before that.
struct Emitters : support::ScriptEngine {
  Emitters() : ScriptEngine(16, 256) {}
  // count is the number of slots in the emitter's ring and trail the number of trail points for
  // each particle. The tests also pass 0 and -1 to get emitters that cannot spawn.
  Event& emitter(int32_t i, int32_t count, int32_t trail = 0) {
    return support::PlaceEmitter(engine, i, count, trail, 100);
  }
  void allocate() { orvel::AllocateParticleArrays(engine); }
  orvel::ParticleArray& ring(int32_t i) { return support::RingAt(engine, i); }
  Particle& particle(int32_t i, int32_t slot) { return support::ParticleAt(engine, i, slot); }
  // The particles added by one burst.
  int32_t burst(int32_t i) {
    // Counts by the emitter's own liveCount. Particles that a chain adds to other emitters are
    // left out, while those that come back to this one through nested bursts are included.
    const int32_t before = at(i).get(fld::liveCount);
    orvel::EmitParticleBurst(engine, i);
    return at(i).get(fld::liveCount) - before;
  }
  // The ages in slot order. A spawn sets the age to 1 and 0 marks a free slot, so this shows which
  // slots are taken.
  std::vector<int32_t> ages(int32_t i) {
    std::vector<int32_t> a;
    for (const Particle& p : ring(i).particles) a.push_back(p.age);
    return a;
  }
};

// The draws a spawn takes come from the engine's sequence in a fixed order.
struct Draws {
  // Takes a copy of the generator, so a test can read the coming draws without moving the engine's
  // sequence. It must be made right before the burst. Comparing the next number of both afterwards
  // shows a draw too many or too few.
  explicit Draws(const plat::CrtRandom& from) : r(from) {}
  // The generator yields 0 to 32767, so the result lies in 0 to just under 1 and a range's upper
  // end is never reached.
  double next() { return r.next() / 32768.0; }
  plat::CrtRandom r;
};

// The offset is subtracted from the draw, which centres the range on the emitter's value when it
// is half the range: x runs from 10 - 50 = -40 up to 60.
TEST(ParticleBursts, BoxSpawnDrawsXThenYThenDirectionThenSpeed) {
  Emitters s;
  Event& e = s.emitter(1, 4);
  e.set(fld::emitX, 10);
  e.set(fld::emitY, 20);
  e.set(fld::spawnRangeX, 100);
  e.set(fld::spawnOffsetX, 50);
  e.set(fld::spawnRangeY, 40);
  e.set(fld::spawnOffsetY, 20);
  e.set(fld::directionRange, 64);
  e.set(fld::directionOffset, 32);
  e.set(fld::emitSpeed, 200);
  e.set(fld::speedRange, 100);
  e.set(fld::speedOffset, 50);
  e.set(fld::burstCount, 2);
  s.allocate();
  Draws u(s.engine.random);
  ASSERT_EQ(s.burst(1), 2);
  for (int32_t slot = 0; slot < 2; ++slot) {
    const Particle& p = s.particle(1, slot);
    EXPECT_EQ(p.x, static_cast<float>(10 + u.next() * 100 - 50));
    EXPECT_EQ(p.y, static_cast<float>(20 + u.next() * 40 - 20));
    // The fraction is cut toward zero before the wrap into 0..255, so -0.5 gives 0 and -32 gives
    // 224.
    const int32_t d = static_cast<int32_t>(u.next() * 64 - 32) & 255;
    EXPECT_EQ(p.direction, d);
    // Speeds are set in hundredths: 200 with a range of 100 and an offset of 50 gives 1.5 to 2.5.
    // The velocity is worked out from the double, not from the stored float, which the exact
    // comparison of vx depends on.
    const double speed = (200 + u.next() * 100 - 50) * 0.01;
    EXPECT_EQ(p.speed, static_cast<float>(speed));
    EXPECT_EQ(p.vx, static_cast<float>(speed * orvel::SinOfAngle(s.engine, d)));
    EXPECT_EQ(p.age, 1);
  }
  EXPECT_EQ(s.engine.random.next(), u.r.next());  // eight draws, no more
}

TEST(ParticleBursts, RadialSpawnDrawsRadiusThenAngleAndZeroRangesDrawNothing) {
  Emitters s;
  Event& e = s.emitter(1, 4);
  e.set(fld::emitX, 50);
  e.set(fld::emitY, 60);
  e.set(fld::radialSpawn, 1);
  e.set(fld::radiusMin, 5);
  e.set(fld::radiusMax, 15);
  e.set(fld::spawnAngleRange, 64);
  s.allocate();
  Draws u(s.engine.random);
  s.burst(1);
  const Particle& p = s.particle(1, 0);
  const double r = 5 + u.next() * 10;
  // The angle is cut to a whole step before it is used, so the angle found from the position has
  // to match it exactly, while the radius only has to match within float rounding.
  const int32_t a = static_cast<int32_t>(u.next() * 64);
  EXPECT_NEAR(std::hypot(p.x - 50.0, p.y - 60.0), r, 1e-4);
  EXPECT_EQ(orvel::AngleFromVector(s.engine, p.x - 50.0, p.y - 60.0), a);
  EXPECT_EQ(s.engine.random.next(), u.r.next());

  // No ranges: no draws, the particle exactly at the emitter point or on the radius.
  Emitters t;
  Event& plain = t.emitter(1, 2);
  plain.set(fld::emitX, 7);
  plain.set(fld::emitY, -3);
  Event& ring = t.emitter(2, 2);
  ring.set(fld::radialSpawn, 1);
  ring.set(fld::radiusMin, 10);
  ring.set(fld::spawnAngle, 64);  // right
  t.allocate();
  // Copied once before both bursts, so one draw in either of them would show in the last
  // comparison.
  Draws none(t.engine.random);
  t.burst(1);
  t.burst(2);
  EXPECT_EQ(t.particle(1, 0).x, 7.0f);
  EXPECT_EQ(t.particle(1, 0).y, -3.0f);
  EXPECT_EQ(t.particle(2, 0).x, 10.0f);
  EXPECT_EQ(t.engine.random.next(), none.r.next());
}

// The draws alternate: the first particle of emitter 1, then the whole burst of emitter 2 at that
// spot, then the second particle. Spawning all of emitter 1 first would use the same numbers for
// other particles.
TEST(ParticleBursts, SpawnEmitterBurstsBeforeTheNextParticle) {
  Emitters s;
  Event& a = s.emitter(1, 4);
  a.set(fld::spawnRangeX, 1000);
  a.set(fld::burstCount, 2);
  a.set(fld::spawnEmitter, 2);
  a.set(fld::spawnEmitterCount, 1);
  // With these flags both the direction and the speed are handed to the sub-emitter, as the last
  // two checks show.
  a.set(fld::spawnEmitterFlags, 3);
  a.set(fld::emitDirection, 32);
  a.set(fld::emitSpeed, 150);
  Event& b = s.emitter(2, 4);
  b.set(fld::spawnRangeX, 1000);
  s.allocate();
  Draws u(s.engine.random);
  s.burst(1);
  const float a0 = static_cast<float>(u.next() * 1000);
  // The position is handed on as a whole number and the sub-emitter's own draw is added to that: a
  // parent at 412.7 makes its child start from 412.
  const float b0 = static_cast<float>(static_cast<int32_t>(a0) + u.next() * 1000);
  const float a1 = static_cast<float>(u.next() * 1000);
  EXPECT_EQ(s.particle(1, 0).x, a0);
  EXPECT_EQ(s.particle(2, 0).x, b0);
  EXPECT_EQ(s.particle(1, 1).x, a1);
  EXPECT_EQ(b.get(fld::liveCount), 2);
  // The handed position stays in the sub-emitter's fields, so after the burst it is that of the
  // last parent particle.
  EXPECT_EQ(b.get(fld::emitX), static_cast<int32_t>(a1));
  EXPECT_EQ(b.get(fld::emitDirection), 32);  // passed on, with the speed in hundredths
  EXPECT_EQ(b.get(fld::emitSpeed), 150);
}

TEST(ParticleBursts, Fans) {
  struct Case {
    const char* name;
    // Centring moves the start back by half the fan: five particles at a step of 10 begin at 100 -
    // 2 * 10 = 80. It has no effect without fanEach. The pre-step adds one step before the first
    // particle, so two particles from 100 get 110 and 120.
    int32_t fanEach, fanCentred, fanPreStep, burst, start;
    std::vector<float> directions;
    // The direction left in the emitter, from which the next burst goes on. A centred fan puts it
    // back, while the others leave it one step past the last particle. With fanEach off the step
    // is added once, after the burst.
    int32_t after;
  } cases[] = {
      {"centred", 1, 1, 0, 5, 100, {80, 90, 100, 110, 120}, 100},
      {"each", 1, 0, 0, 3, 100, {100, 110, 120}, 130},
      {"once a burst", 0, 1, 0, 3, 100, {100, 100, 100}, 110},
      {"pre-step", 1, 0, 1, 2, 100, {110, 120}, 130},
      {"centred round zero", 1, 1, 0, 3, 0, {246, 0, 10}, 0},
  };
  for (const Case& c : cases) {
    Emitters s;
    Event& e = s.emitter(1, 8);
    e.set(fld::fanStep, 10);
    e.set(fld::fanEach, c.fanEach);
    e.set(fld::fanCentred, c.fanCentred);
    e.set(fld::fanPreStep, c.fanPreStep);
    e.set(fld::burstCount, c.burst);
    e.set(fld::emitDirection, c.start);
    s.allocate();
    s.burst(1);
    std::vector<float> got;
    // The ring is fresh and its cursor at 0, so slot order is spawn order.
    for (int32_t k = 0; k < c.burst; ++k) got.push_back(s.particle(1, k).direction);
    EXPECT_EQ(got, c.directions) << c.name;
    EXPECT_EQ(e.get(fld::emitDirection), c.after) << c.name;
  }
}

// The step is added for each particle within a burst, giving 100, 105 and 110 hundredths, and the
// emitter's own speed is put back at the end.
TEST(ParticleBursts, SpeedStepsAndEmptyBursts) {
  Emitters s;
  Event& e = s.emitter(1, 8);
  e.set(fld::emitSpeed, 100);
  e.set(fld::speedStep, 5);
  e.set(fld::burstCount, 3);
  s.allocate();
  s.burst(1);
  for (int32_t k = 0; k < 3; ++k)
    EXPECT_EQ(s.particle(1, k).speed, static_cast<float>((100 + 5 * k) * 0.01));
  EXPECT_EQ(e.get(fld::emitSpeed), 100);

  // Nothing spawns, yet the once-a-burst steps apply and a one-shot emitter stops.
  for (int32_t count : {0, -2}) {
    e.set(fld::burstCount, count);
    e.set(fld::fanStep, 7);
    e.set(fld::emitDirection, 1);
    e.set(fld::oneShot, 1);
    // The pass before has stopped the emitter, so it must be active again for the stop to be seen.
    // The direction is reset for the same reason: 1 + 7 = 8 in both passes.
    e.set(fld::state, orvel::EventActive);
    EXPECT_EQ(s.burst(1), 0);
    EXPECT_EQ(e.get(fld::emitDirection), 8);
    EXPECT_EQ(e.get(fld::state), orvel::EventStopped);
    // Still where the first burst of three left it.
    EXPECT_EQ(e.get(fld::ringCursor), 3);
  }
}

TEST(ParticleBursts, RingsFullAndPartlyUsed) {
  Emitters s;
  Event& e = s.emitter(1, 4);
  e.set(fld::burstCount, 6);
  s.allocate();
  EXPECT_EQ(s.burst(1), 4);  // six into a ring of four
  EXPECT_EQ(e.get(fld::ringCursor), 0);
  EXPECT_EQ(s.burst(1), 0);  // full: nothing, the cursor where it was
  EXPECT_EQ(e.get(fld::ringCursor), 0);

  // Free slots are filled in ring order from the cursor, which wraps.
  Emitters t;
  Event& r = t.emitter(1, 6);
  t.allocate();
  // The first burst prepares the emitter, which sets the cursor to 0. A cursor set before it would
  // be lost.
  t.burst(1);  // prepares; slot 0
  t.particle(1, 0).age = 0;
  t.particle(1, 1).age = 5;
  t.particle(1, 3).age = 5;
  r.set(fld::ringCursor, 2);
  r.set(fld::burstCount, 4);
  // From slot 2 the search takes 2, passes 3, takes 4 and 5, wraps to 0 and has its four. The
  // cursor is left one past the last slot filled, at 1.
  EXPECT_EQ(t.burst(1), 4);
  EXPECT_EQ(t.ages(1), (std::vector<int32_t>{1, 5, 1, 5, 1, 1}));
  EXPECT_EQ(r.get(fld::ringCursor), 1);

  // A cursor outside the ring, negative ones included, is taken modulo its size.
  for (auto [cursor, slot] : {std::pair{-1, 3}, {9, 1}, {-6, 2}}) {
    Emitters c;
    Event& m = c.emitter(1, 4);
    c.allocate();
    c.burst(1);
    // Frees the slot taken by the preparing burst, so that the ring is empty and the cursor alone
    // picks the slot.
    c.particle(1, 0).age = 0;
    m.set(fld::ringCursor, cursor);
    c.burst(1);
    EXPECT_EQ(c.particle(1, slot).age, 1) << cursor;
    EXPECT_EQ(m.get(fld::ringCursor), (slot + 1) % 4) << cursor;
  }
}

TEST(ParticleBursts, PreparationSteps) {
  Emitters s;
  // Three trail points make the divisor of the trail steps 3 + 1 = 4. They are whole-number
  // divisions cut toward zero, so -255 / 4 gives -63 and 50 / 4 gives 12. The life steps keep
  // their fractions: 255 / 10 is 25.5.
  Event& e = s.emitter(1, 2, 3);
  e.set(fld::startRed, 255);
  e.set(fld::endRed, 0);
  e.set(fld::startGreen, 0);
  e.set(fld::endGreen, 255);
  e.set(fld::startZoom, 100);
  e.set(fld::endZoom, 50);
  e.set(fld::particleLife, 10);
  e.set(fld::timeScalePercent, 150);
  for (int k = 0; k < 4; ++k) e.set(fld::clipRect(k), 10 + k);
  // Off zero on purpose, to show that the preparation moves it back.
  e.set(fld::ringCursor, 1);
  s.allocate();
  s.burst(1);
  EXPECT_EQ(e.get(fld::trailStepRed), 63.0f);  // 255 / 4 truncated
  EXPECT_EQ(e.get(fld::trailStepGreen), -63.0f);
  EXPECT_EQ(e.get(fld::trailStepZoom), 12.0f);
  EXPECT_EQ(e.get(fld::lifeStepRed), 25.5f);
  EXPECT_EQ(e.get(fld::lifeStepZoom), 5.0f);
  EXPECT_EQ(e.get(fld::timeScale), 1.5f);
  EXPECT_EQ(e.get(fld::activeClipRect(3)), 13);
  EXPECT_EQ(e.get(fld::prepared), 1);
  EXPECT_EQ(s.particle(1, 0).age, 1);  // the ring restarted at slot 0

  // A trail of -1 points and a life of 0: no division fault, nothing spawns without an
  // array, and the life steps are those of a real division.
  Emitters t;
  // Here the trail divisor is -1 + 1 = 0, and the step is set to 0 instead of being divided. The
  // life step is a floating-point 9 / 0 and becomes infinite. The preparation runs although the
  // burst spawns nothing.
  Event& odd = t.emitter(1, 2, -1);
  odd.set(fld::startRed, 9);
  odd.set(fld::particleLife, 0);
  t.allocate();
  EXPECT_EQ(t.burst(1), 0);
  EXPECT_EQ(odd.get(fld::trailStepRed), 0.0f);
  EXPECT_TRUE(std::isinf(odd.get(fld::lifeStepRed)));
}

// Each of the three functions clears the flag when its last argument is 1 and keeps it when that
// is 0. A cleared flag makes the next burst prepare the emitter again.
TEST(ParticleBursts, RestartsClearThePreparedFlag) {
  struct Case {
    int32_t function, flag, prepared;
  } cases[] = {{9, 1, 0}, {9, 0, 1}, {10, 1, 0}, {10, 0, 1}, {11, 1, 0}, {11, 0, 1}};
  for (const Case& c : cases) {
    Emitters s;
    Event& e = s.emitter(1, 2);
    e.set(fld::prepared, 1);
    // From another state, so that the function acts.
    e.set(fld::state, c.function == 11 ? orvel::EventStopped : orvel::EventActive);
    s.call(0, {c.function, 1, c.flag});
    EXPECT_EQ(e.get(fld::prepared), c.prepared) << c.function << " " << c.flag;
  }
}

// The particle gets the direction of its offset from the emitter point plus half a turn of 128: 64
// + 128 = 192 on the right. Without an offset just the half turn is added to the emitter's own
// direction, 10 + 128 = 138.
TEST(ParticleBursts, RadialDirectionTurnsTowardTheEmitterPoint) {
  Emitters s;
  Event& on = s.emitter(1, 2);
  on.set(fld::radialDirection, 1);
  on.set(fld::emitDirection, 10);
  Event& right = s.emitter(2, 2);
  right.set(fld::radialDirection, 1);
  right.set(fld::radialSpawn, 1);
  right.set(fld::radiusMin, 20);
  right.set(fld::spawnAngle, 64);
  s.allocate();
  s.burst(1);
  s.burst(2);
  EXPECT_EQ(s.particle(1, 0).direction, 138.0f);  // on the point itself: half a turn
  EXPECT_EQ(s.particle(2, 0).direction, 192.0f);  // right of it: pointing left
}

TEST(ParticleBursts, AimSizeAndTrail) {
  Emitters s;
  Event& e = s.emitter(1, 2, 3);
  e.set(fld::emitX, 10);
  e.set(fld::aimTarget, 2);
  e.set(fld::drawStyle, 17);
  // With this draw style the particle takes its size from the frame of the event named here, 8 by
  // 6.
  e.set(fld::templateEvent, 3);
  Event& target = s.sprite(2);
  target.set(fld::cXnpos, 30.0f);
  target.set(fld::centreOffsetX, 10);
  Event& sprite = s.sprite(3);
  sprite.set(fld::frameWidth, 8);
  sprite.set(fld::frameHeight, 6);
  s.allocate();
  // The trail array has one point more than the three asked for. The mark in it shows whether the
  // spawn touches that one.
  s.ring(1).trail(0)[3] = {99, 99};
  s.burst(1);
  const Particle& p = s.particle(1, 0);
  EXPECT_EQ(p.direction, 64.0f);  // toward the target's centre, to the right
  EXPECT_EQ(p.width, 8.0f);
  EXPECT_EQ(p.height, 6.0f);
  // The written points all start at the spawn position, so nothing from an earlier use of the slot
  // remains in them.
  for (int q = 0; q < 3; ++q) EXPECT_EQ(s.ring(1).trail(0)[q].x, 10.0f);
  EXPECT_EQ(s.ring(1).trail(0)[3].x, 99.0f);  // the last point is not written
}

TEST(ParticleBursts, CyclicChainsEnd) {
  // An emitter that names itself spawns until the nesting limit, one slot at each depth.
  Emitters s;
  // The ring has to be larger than the nesting limit, or it would be full before the limit is
  // reached and the count below would be the ring's size.
  Event& self = s.emitter(1, 100);
  self.set(fld::spawnEmitter, 1);
  self.set(fld::spawnEmitterCount, 1);
  s.allocate();
  EXPECT_EQ(s.burst(1), orvel::kMaxBurstNesting);
  // The depth must return to 0 on the way out. A remainder would shorten the chains of every later
  // burst.
  EXPECT_EQ(s.engine.particles.burstDepth, 0);

  // A smaller ring fills; two emitters naming each other end as well.
  Emitters t;
  Event& small = t.emitter(1, 4);
  small.set(fld::spawnEmitter, 1);
  small.set(fld::spawnEmitterCount, 3);
  Event& a = t.emitter(2, 50);
  a.set(fld::spawnEmitter, 3);
  a.set(fld::spawnEmitterCount, 2);
  Event& b = t.emitter(3, 50);
  b.set(fld::spawnEmitter, 2);
  b.set(fld::spawnEmitterCount, 2);
  t.allocate();
  // Three particles at each level would soon pass four, but a full ring spawns nothing and so
  // fires no further bursts.
  EXPECT_EQ(t.burst(1), 4);
  EXPECT_EQ(t.ages(1), (std::vector<int32_t>{1, 1, 1, 1}));
  t.burst(2);
  EXPECT_GT(a.get(fld::liveCount), 0);
  // How the particles divide between the two emitters depends on the limit, so the test holds them
  // only to what both rings can take.
  EXPECT_LE(a.get(fld::liveCount) + b.get(fld::liveCount), 2 * 50);
}

// Skipped whole means that nothing is written: the position, count, direction and speed that a
// real sub-emitter would receive must leave the target's bytes as they were.
TEST(ParticleBursts, SubEmittersThatAreNoParticleEventsAreSkippedWhole) {
  Emitters s;
  Event& e = s.emitter(1, 8);
  e.set(fld::spawnEmitter, 2);
  e.set(fld::spawnEmitterCount, 5);
  e.set(fld::spawnEmitterFlags, 3);
  s.sprite(2);
  Event& noParticles = s.emitter(3, 0);
  s.allocate();
  // A copy, not a reference, so that it keeps the bytes from before the burst.
  const Event sprite = s.at(2);
  EXPECT_EQ(s.burst(1), 1);
  EXPECT_EQ(s.at(2).bytes, sprite.bytes);
  // Emitter 3 has no particles, 16 is the first index past the 16 events, and 5000 and -1 lie far
  // outside. The ring of 8 takes one particle in each of the five bursts, so it is never full and
  // each burst reaches its sub-emitter.
  for (int32_t target : {3, 16, 5000, -1}) {
    const Event before = s.at(3);
    e.set(fld::spawnEmitter, target);
    s.burst(1);
    EXPECT_EQ(s.at(3).bytes, before.bytes) << target;
  }
  // The handed count of 5 would be here if the emitter had been treated as a target.
  EXPECT_EQ(noParticles.get(fld::burstCount), 1);

  // The reaction emitters take index 0 as event 0.
  Emitters t;
  Event& zero = t.emitter(0, 2);
  Event& firing = t.emitter(1, 2);
  // The index of the hit emitter is left unset at 0, and a count above 0 is enough to fire event
  // 0.
  firing.set(fld::hitEmitterCount, 1);
  t.allocate();
  t.burst(1);
  orvel::FireSubEmitter(t.engine, 1, 0, orvel::SubEmitter::Hit);
  EXPECT_EQ(zero.get(fld::liveCount), 1);
  orvel::FireSubEmitter(t.engine, 1, 0, orvel::SubEmitter::DeathOfAge);  // needs above 0
  EXPECT_EQ(zero.get(fld::liveCount), 1);
}

TEST(ParticleBursts, DeathVariantsPassTheVelocity) {
  Emitters s;
  Event& e = s.emitter(1, 2);
  e.set(fld::emitSpeed, 100);
  e.set(fld::deathEmitter, 2);
  e.set(fld::deathEmitterCount, 1);
  e.set(fld::deathEmitterFlags, 3);
  s.emitter(2, 8);
  s.allocate();
  s.burst(1);
  Particle& p = s.particle(1, 0);
  // The velocity is 5 long, while the speed is set to 2, so the two variants can be told apart:
  // death of age hands on 500 hundredths and death by reaction 200.
  p.vx = 3;
  p.vy = 4;
  p.speed = 2;
  orvel::FireSubEmitter(s.engine, 1, 0, orvel::SubEmitter::DeathOfAge);
  EXPECT_EQ(s.at(2).get(fld::emitSpeed), 500);  // the velocity's length
  EXPECT_EQ(s.at(2).get(fld::emitDirection), orvel::AngleFromVector(s.engine, 3, 4));
  orvel::FireSubEmitter(s.engine, 1, 0, orvel::SubEmitter::DeathByReaction);
  EXPECT_EQ(s.at(2).get(fld::emitSpeed), 200);  // the particle's speed
  // One particle from each of the two calls.
  EXPECT_EQ(s.at(2).get(fld::liveCount), 2);
}

}  // namespace
