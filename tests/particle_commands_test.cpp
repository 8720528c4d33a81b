// Particle commands: firing emitters, setting their targets, and the particle hit tests
// with their edges, reactions, bounces, trails, groups and zoomed shapes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/support/particle_scene.h"

namespace {

using orvel::Event;
using orvel::Particle;
using support::ParticleScene;
namespace fld = orvel::fld;

// A command goes out as {number, event, three more arguments}. The single-emitter hit tests read
// them as margin, bounce factor and reaction. The range, group and zoom tests read the second as
// the last event of a range, then margin and reaction, with no room for a factor. Keep the numbers
// as they are: one test below tells the two layouts apart by comparing them.
enum : int32_t {
  FEmitterFire = 118,
  FEmitterFireAt = 119,
  FHitParticlesBox = 188,
  FEmitterSetHomingTarget = 189,
  FEmitterFireWith = 190,
  FHitParticlesCircle = 191,
  FHitParticlesBoxTrail = 203,
  FEmitterSetAimTarget = 240,
  FHitParticlesRangeBox = 243,
  FHitParticlesRangeCircle = 244,
  FHitParticlesGroupBox = 253,
  FHitParticlesGroupCircle = 254,
  FHitParticlesZoomBox = 255,
  FHitParticlesZoomCircle = 256,
};
// VF0 and VF1 must stay neighbours: the trail test is given VF0 alone and takes the bounce factor
// from it and the point count from the variable after it.
enum : int32_t { VRetVal = 1, VF0 = 400, VF1 = 401, VG0 = 500 };
// With reaction 6 a hit is counted but the particle's age and speed stay as they were, so a test
// can repeat a command on the same particles.
enum : int32_t { kNoReaction = 6, kVanish = 1 };

constexpr int32_t kCaller = 1, kEmitter = 2, kTemplate = 3, kOther = 4, kChild = 5;

// The caller: an active sprite at (100, 100) with the hit box (0, 0)-(20, 20), where it
// also was a frame ago, its hit circle of radius 10 about (110, 110), drawn unzoomed.
struct HitScene : ParticleScene {
  // The trail length sets the age a vanishing particle gets, -1 - trail: -3 with the default of 2,
  // -4 with 3.
  explicit HitScene(int32_t trail = 2) {
    Event& c = sprite(kCaller);
    // The n positions are where the caller stands now, the others where it stood a frame ago. Hits
    // use the first pair and box bounces the second, so a test of either has to move the right
    // one.
    c.set(fld::cXnpos, 100);
    c.set(fld::cYnpos, 100);
    c.set(fld::cXpos, 100);
    c.set(fld::cYpos, 100);
    c.set(fld::cHitX2, 20);
    c.set(fld::cHitY2, 20);
    c.set(fld::centreOffsetX, 10);
    c.set(fld::centreOffsetY, 10);
    c.set(fld::cHitRan, 10);
    // A value no test here expects as a count: still finding 7 means the command wrote no result,
    // while 0 means it ran and counted nothing.
    c.set(fld::cRetVal, 7);
    c.set(fld::dZoom, 100.0f);  // its frame (0, 0)-(20, 20) at full size
    c.set(fld::dDrawX2, 20);
    c.set(fld::dDrawY2, 20);
    emitter(kEmitter, 1, 4, trail);
    allocate();
  }
  int32_t retVal() { return at(kCaller).get(fld::cRetVal); }
  // The result is not reset first, so a command that writes nothing returns the previous one.
  // Tests that call this twice put 7 back in between where a leftover could pass for a result.
  int32_t hits(const support::Line& l) {
    call(kCaller, l);
    return retVal();
  }
  // A template with the hit box (x1, y1)-(x2, y2) less its centre offset (1, 1), and a
  // hit radius.
  Event& templateOf(int32_t emitterIndex, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    int32_t radius = 0) {
    // The corners are stored one higher because the centre offset of 1 is taken off again in the
    // test: -4..4 is stored as -3..5. Each call writes the same event, so a scene has one template
    // at a time.
    Event& t = sprite(kTemplate);
    t.set(fld::centreOffsetX, 1);
    t.set(fld::centreOffsetY, 1);
    t.set(fld::cHitX1, x1 + 1);
    t.set(fld::cHitY1, y1 + 1);
    t.set(fld::cHitX2, x2 + 1);
    t.set(fld::cHitY2, y2 + 1);
    t.set(fld::cHitRan, radius);
    at(emitterIndex).set(fld::templateEvent, kTemplate);
    return t;
  }
};

// --- what the commands leave alone

TEST(ParticleCommands, AnEventThatIsNoParticleEventIsLeftAloneAndSoIsCRetVal) {
  for (int32_t function : {FEmitterFire, FEmitterFireAt, FEmitterFireWith, FHitParticlesBox,
                           FHitParticlesCircle, FHitParticlesBoxTrail}) {
    // A sprite, the caller itself, event 0, and two numbers outside the table.
    for (int32_t target : {kOther, kCaller, 0, 999, -1}) {
      HitScene s;
      s.sprite(kOther);
      // This particle lies in the middle of the caller's shapes, so a command that fell back to
      // the real emitter would count it and change cRetVal.
      s.place(kEmitter, 0, 110, 110);
      // 999 and -1 name no event that could be read, so for them the copy comes from kOther and
      // the comparison below is skipped.
      const Event before = s.at(target < 0 || target > 16 ? kOther : target);
      EXPECT_EQ(s.hits({function, target, 3, 0, kVanish}), 7) << function << " at " << target;
      // For kCaller the comparison covers its whole record, the result field included.
      if (target >= 0 && target <= 16) {
        EXPECT_EQ(s.at(target).bytes, before.bytes) << function << " at " << target;
      }
    }
  }
  for (int32_t function : {FEmitterSetHomingTarget, FEmitterSetAimTarget}) {
    HitScene s;
    const Event before = s.at(kCaller);
    s.call(kCaller, {function, kCaller, 0, 9});
    EXPECT_EQ(s.at(kCaller).bytes, before.bytes) << function;
  }
}

TEST(ParticleCommands, TheRangeTestsStartAtZeroAndAnEmptyRangeTestsNothing) {
  for (int32_t function :
       {FHitParticlesRangeBox, FHitParticlesRangeCircle, FHitParticlesGroupBox,
        FHitParticlesGroupCircle, FHitParticlesZoomBox, FHitParticlesZoomCircle}) {
    HitScene s;
    s.place(kEmitter, 0, 110, 110);
    // The last event comes before the first, so nothing is tested, yet the result becomes 0
    // instead of staying 7. The particle keeps its age of 2 although the reaction is to vanish.
    EXPECT_EQ(s.hits({function, kEmitter, kEmitter - 1, 0, kVanish}), 0) << function;
    EXPECT_EQ(s.particle(kEmitter, 0).age, 2) << function;
    s.at(kCaller).set(fld::cRetVal, 7);
    EXPECT_EQ(s.hits({function, kCaller, kCaller, 0, kVanish}), 0) << function;  // a sprite
    s.at(kCaller).set(fld::cRetVal, 7);
    // The range runs past both ends of the table; the one particle is still found, and counted
    // once.
    EXPECT_EQ(s.hits({function, -50, 50, 0, kNoReaction}), 1) << function;  // clipped
  }
}

TEST(ParticleCommands, AParticleEventWithoutAnArrayCountsNothing) {
  HitScene s;
  s.emitter(kOther, 1, 0, 0);
  s.allocate();
  // Unlike an event of another kind, an emitter with no ring still gets its result written: 0
  // replaces the 7.
  EXPECT_EQ(s.hits({FHitParticlesBox, kOther, 0, 0, kVanish}), 0);
  s.at(kCaller).set(fld::cRetVal, 7);
  EXPECT_EQ(s.hits({FHitParticlesBoxTrail, kOther, 0, 0, kVanish}), 0);
}

// --- the shapes

TEST(ParticleHits, BoxEdgesAreIncludedAndTheMarginGrowsOrShrinksTheBox) {
  // The caller's box spans 100..120 and a particle without a template is a point. Margin 5 widens
  // that to 95..125 and -3 narrows it to 103..117. With a template of -4..4, margin -1 does not
  // shrink anything: the reach is 100 - 4 = 96 to 120 + 4 = 124.
  struct Case {
    float x;
    int32_t margin;
    bool hit;
    bool withTemplate = false;
  } cases[] = {
      {120, 0, true},
      {120.5f, 0, false},
      {100, 0, true},
      {99.5f, 0, false},
      {125, 5, true},
      {125.5f, 5, false},
      {117, -3, true},
      {117.5f, -3, false},
      {103, -3, true},
      {124, -1, true, true},
      {124.5f, -1, false, true},
      {96, -1, true, true},
      {95.5f, -1, false, true},
      {124.5f, 0, false, true},
  };
  for (const Case& c : cases) {
    HitScene s;
    if (c.withTemplate) s.templateOf(kEmitter, -4, -4, 4, 4);
    s.place(kEmitter, 0, c.x, 110);
    EXPECT_EQ(s.hits({FHitParticlesBox, kEmitter, c.margin, 0, kNoReaction}), c.hit ? 1 : 0)
        << c.x << " margin " << c.margin << (c.withTemplate ? " template" : "");
  }
}

TEST(ParticleHits, TheRimOfTheCircleDoesNotHit) {
  // The distance to (110, 110) must be below the sum of the radii. Margin 5 gives 15, so 124.9
  // hits and 125 misses; -6 leaves 4, and 116 is 6 away. With the template's radius of 3, margin
  // -1 takes nothing off: 10 + 3 = 13 puts the rim at 123.
  struct Case {
    float x;
    int32_t radius;
    bool hit;
    bool withTemplate = false;
  } cases[] = {
      {120, 0, false},          {119.9f, 0, true},      {124.9f, 5, true}, {125, 5, false},
      {122.9f, -1, true, true}, {123, -1, false, true}, {115, -1, true},   {116, -6, false},
  };
  for (const Case& c : cases) {
    HitScene s;
    if (c.withTemplate) s.templateOf(kEmitter, 0, 0, 0, 0, 3);
    s.place(kEmitter, 0, c.x, 110);
    EXPECT_EQ(s.hits({FHitParticlesCircle, kEmitter, c.radius, 0, kNoReaction}), c.hit ? 1 : 0)
        << c.x << " radius " << c.radius;
    s.at(kCaller).set(fld::cRetVal, 7);
    // The range form must agree with the single one on the same particle; its margin is one
    // argument further on, after the last event.
    EXPECT_EQ(s.hits({FHitParticlesRangeCircle, kEmitter, kEmitter, c.radius, kNoReaction}),
              c.hit ? 1 : 0)
        << c.x << " radius " << c.radius;
  }
}

TEST(ParticleHits, OnlyParticlesThatHaveBeenThroughAnUpdateAreTested) {
  HitScene s;
  for (int32_t slot = 0; slot < 4; ++slot) s.place(kEmitter, slot, 110, 110);
  // Age 1 is a particle just born, 0 a free slot and a negative age a fading trail. Only slot 3,
  // still at the age of 2 that it was placed with, is left to count.
  s.particle(kEmitter, 0).age = 1;
  s.particle(kEmitter, 1).age = 0;
  s.particle(kEmitter, 2).age = -2;
  EXPECT_EQ(s.hits({FHitParticlesBox, kEmitter, 0, 0, kNoReaction}), 1);
  // The loops go by the smaller of the record's and the array's counts.
  s.at(kEmitter).set(fld::particleCount, 3);
  // A record count of 3 shuts out slot 3, the only one that qualifies. A count of 1000 is held to
  // the ring's four slots, so the loop does not run past the array.
  EXPECT_EQ(s.hits({FHitParticlesBox, kEmitter, 0, 0, kNoReaction}), 0);
  s.at(kEmitter).set(fld::particleCount, 1000);
  EXPECT_EQ(s.hits({FHitParticlesRangeBox, kEmitter, kEmitter, 0, kNoReaction}), 1);
}

TEST(ParticleHits, VanishingParticlesAreCountedAndTheirTrailsFadeOut) {
  for (int32_t function : {FHitParticlesBox, FHitParticlesCircle, FHitParticlesRangeBox,
                           FHitParticlesZoomBox, FHitParticlesGroupBox}) {
    HitScene s(3);
    s.place(kEmitter, 0, 110, 110);
    s.place(kEmitter, 1, 111, 111);
    s.place(kEmitter, 2, 500, 110);
    // This relies on the order of the command numbers: from 243 up, the commands in this list take
    // a last event where the others take a margin.
    const bool range = function >= FHitParticlesRangeBox;
    EXPECT_EQ(s.hits({function, kEmitter, range ? kEmitter : 0, 0, kVanish}), 2) << function;
    EXPECT_EQ(s.particle(kEmitter, 0).age, -4) << function;
    EXPECT_EQ(s.particle(kEmitter, 1).age, -4) << function;
    EXPECT_EQ(s.particle(kEmitter, 2).age, 2) << function;
  }
}

TEST(ParticleHits, ReactionsByFamily) {
  // Bounce shows as the speed halved; vanish as the fading age.
  struct Case {
    // The age and speed are the expected ones, from a start of 2 and 2. The same reaction differs
    // by command: 5 makes a particle vanish in the box test but does nothing in the trail test,
    // and 0 and 3 bounce in the box test but not in the range test.
    int32_t function, reaction, age;
    float speed;
  } cases[] = {
      {FHitParticlesBox, 0, 2, 1},       {FHitParticlesBox, 2, -3, 2},
      {FHitParticlesBox, 3, 2, 1},       {FHitParticlesBox, 5, -3, 2},
      {FHitParticlesBox, 6, 2, 2},       {FHitParticlesBoxTrail, 0, 2, 1},
      {FHitParticlesBoxTrail, 2, -3, 2}, {FHitParticlesBoxTrail, 5, 2, 2},
      {FHitParticlesRangeBox, 0, 2, 2},  {FHitParticlesRangeBox, 3, 2, 2},
      {FHitParticlesRangeBox, 4, -3, 2}, {FHitParticlesCircle, 4, -3, 2},
  };
  for (const Case& c : cases) {
    HitScene s;
    s.setVar(kCaller, VF0, 50);  // the trail test's factor; its point count stays 0
    Particle& p = s.place(kEmitter, 0, 110, 110);
    p.speed = 2;
    // The trail test wants the number of the variable that holds the factor; the others get 50
    // itself. For the range test that 50 is the margin, which does no harm to a particle already
    // inside.
    const int32_t a3 = c.function == FHitParticlesBoxTrail ? VF0 : 50;
    const int32_t a2 = c.function == FHitParticlesRangeBox ? kEmitter : 0;
    EXPECT_EQ(s.hits({c.function, kEmitter, a2, a3, c.reaction}), 1)
        << c.function << " reaction " << c.reaction;
    EXPECT_EQ(p.age, c.age) << c.function << " reaction " << c.reaction;
    EXPECT_FLOAT_EQ(p.speed, c.speed) << c.function << " reaction " << c.reaction;
  }
}

// --- bounces

TEST(ParticleBounces, TheBoxSideComesFromTheNewestTrailPoint) {
  // The particle is at (110, 101), inside the box 100..120, and the newest trail point tells which
  // side it crossed. A turn has 256 steps, and the new direction is taken from the sum for that
  // side and wrapped: from above, 384 - 100 = 284, which is 28. Only the velocity component across
  // the crossed side is turned and scaled, while the speed is always scaled unless the factor is
  // negative.
  struct Case {
    float fromX, fromY;
    int32_t factor;
    float vx, vy, direction, speed;
  } cases[] = {
      {110, 95, 50, 1, -1, 28, 1},       // from above: 1.5 turns - 100
      {125, 110, 50, -0.5f, 2, 156, 1},  // from the right: -100
      {125, 95, 50, -0.5f, -1, 92, 1},   // top right: 1.75 turns - 100
      {95, 125, 50, -0.5f, -1, 92, 1},   // bottom left: 0.75 turns - 100
      {110, 110, 50, 1, 2, 100, 1},      // already inside: the speed alone
      {110, 95, 0, 1, 0, 28, 0},         // factor 0 stops the side's component
      {110, 95, -1, 1, 2, 100, 2},       // a negative factor bounces nothing
  };
  for (const Case& c : cases) {
    HitScene s;
    Particle& p = s.place(kEmitter, 0, 110, 101, 1, 2);
    p.direction = 100;
    p.speed = 2;
    // Index 0 is the newest point. It is set after placing the particle so that it overrides the
    // point the bounce would otherwise see.
    s.trail(kEmitter, 0)[0] = {c.fromX, c.fromY};
    EXPECT_EQ(s.hits({FHitParticlesBox, kEmitter, 0, c.factor, 0}), 1) << c.fromX << "," << c.fromY;
    EXPECT_FLOAT_EQ(p.vx, c.vx) << c.fromX << "," << c.fromY << " factor " << c.factor;
    EXPECT_FLOAT_EQ(p.vy, c.vy) << c.fromX << "," << c.fromY << " factor " << c.factor;
    EXPECT_FLOAT_EQ(p.direction, c.direction) << c.fromX << "," << c.fromY;
    EXPECT_FLOAT_EQ(p.speed, c.speed) << c.fromX << "," << c.fromY;
    // A box bounce changes the motion and leaves the position; the circle bounce below moves the
    // particle too.
    EXPECT_FLOAT_EQ(p.x, 110);
    EXPECT_FLOAT_EQ(p.y, 101);
  }
}

TEST(ParticleBounces, TheMarginMovesTheSidesAndTheBoxIsWhereTheCallerWas) {
  HitScene s;
  // Only the earlier position moves, so the two tops differ: 100 now and 90 a frame ago. Were the
  // present top used, 87 + 3 = 90 would already lie above it and the first call would bounce.
  s.at(kCaller).set(fld::cYpos, 90);  // a frame ago its top was at 90
  Particle& p = s.place(kEmitter, 0, 110, 101, 0, 2);
  s.trail(kEmitter, 0)[0] = {110, 87};
  s.call(kCaller, {FHitParticlesBox, kEmitter, 3, 100, 0});  // 3 + 87 = 90: not above
  EXPECT_FLOAT_EQ(p.vy, 2);
  // Half a unit higher, 86.5 + 3 = 89.5 is above 90, and factor 100 turns the speed round at full
  // strength.
  s.trail(kEmitter, 0)[0] = {110, 86.5f};
  s.call(kCaller, {FHitParticlesBox, kEmitter, 3, 100, 0});
  EXPECT_FLOAT_EQ(p.vy, -2);
}

TEST(ParticleBounces, TheCircleBouncePutsTheParticleOnTheRimMirrored) {
  HitScene s;
  // It is 8 from the centre (110, 110), straight up, so the normal is direction 0 and the rim
  // point is (110, 100). The mirrored direction is half a turn plus twice the normal, less the old
  // direction: 128 + 0 - 128 = 0.
  Particle& p = s.place(kEmitter, 0, 110, 102);
  p.direction = 128;  // moving down, toward the centre
  p.speed = 2;
  EXPECT_EQ(s.hits({FHitParticlesCircle, kEmitter, 0, 100, 0}), 1);
  EXPECT_NEAR(p.x, 110, 1e-4);
  EXPECT_FLOAT_EQ(p.y, 100);
  EXPECT_FLOAT_EQ(p.direction, 0);
  // The velocity is made again from the new direction and speed: 2 straight up is (0, -2), as y
  // grows downward.
  EXPECT_NEAR(p.vx, 0, 1e-6);
  EXPECT_FLOAT_EQ(p.vy, -2);
  // A glancing one, with half the speed kept: 64 steps from the normal each way.
  Particle& q = s.place(kEmitter, 1, 117, 110);  // right of the centre
  q.direction = 32;
  q.speed = 2;
  // The first particle now sits 10 from the centre, within this radius of 15, and is bounced
  // again. Its checks therefore have to come before this call.
  s.call(kCaller, {FHitParticlesCircle, kEmitter, 5, 50, 0});  // radius 15
  EXPECT_FLOAT_EQ(q.x, 125);
  EXPECT_NEAR(q.y, 110, 1e-4);
  EXPECT_FLOAT_EQ(q.direction, 224);  // 192 - 32 + 64
  EXPECT_FLOAT_EQ(q.speed, 1);
}

// --- trails

TEST(ParticleTrails, TrailPointsCountUpToTheGivenNumber) {
  struct Case {
    // A float, because the command reads it from a variable of the caller.
    float n;
    int32_t hits;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 3}, {4, 3}, {99, 3}};
  for (const Case& c : cases) {
    HitScene s(4);
    s.setVar(kCaller, VF1, c.n);
    s.place(kEmitter, 0, 500, 500);  // the head far away
    orvel::TrailPoint* t = s.trail(kEmitter, 0);
    // Points 0, 1 and 3 are inside the caller's box and point 2 is not, so a count of 3 adds
    // nothing to a count of 2. Each point inside counts by itself, and so one particle can give
    // three hits. A negative number, or one above the trail length, means the whole trail of 4.
    t[0] = {105, 105};
    t[1] = {110, 110};
    t[2] = {300, 300};
    t[3] = {115, 115};
    t[4] = {116, 116};  // the extra point is never tested
    EXPECT_EQ(s.hits({FHitParticlesBoxTrail, kEmitter, 0, VF0, kNoReaction}), c.hits) << c.n;
  }
}

TEST(ParticleTrails, ReactionTwoRemovesHeadsQuietlyAndCutsHitTrails) {
  HitScene s(3);
  s.setVar(kCaller, VF1, -1);
  Particle& head = s.place(kEmitter, 0, 110, 110);  // head and trail inside
  Particle& tail = s.place(kEmitter, 1, 500, 500);
  s.trail(kEmitter, 1)[2] = {110, 110};
  Particle& dying = s.place(kEmitter, 2, 110, 110, 0, 0, -2);  // its trail is tested
  Particle& fresh = s.place(kEmitter, 3, 110, 110, 0, 0, 1);   // nothing of it
  // In order: the first head, its three points, the one point of the second, and the three points
  // of the dying one, whose head no longer counts.
  EXPECT_EQ(s.hits({FHitParticlesBoxTrail, kEmitter, 0, VF0, 2}), 1 + 3 + 1 + 3);
  EXPECT_EQ(head.age, -1);
  // One hit trail point is enough to end this particle though its head is far off. The age is -1,
  // not the -1 - 3 = -4 of a trail left to fade.
  EXPECT_EQ(tail.age, -1);
  EXPECT_EQ(dying.age, -1);
  EXPECT_EQ(fresh.age, 1);
  // Variable number 0: factor 0 and no trail point, whatever variable 1 holds.
  HitScene z(3);
  Particle& p = z.place(kEmitter, 0, 110, 110, 3, 3);
  p.speed = 2;
  z.trail(kEmitter, 0)[0] = {110, 90};
  // Variable 1 is cRetVal, which holds 7 here. Read as a point count it would add the trail points
  // inside the box; the result of 1 shows that the head alone was tested.
  EXPECT_EQ(z.hits({FHitParticlesBoxTrail, kEmitter, 0, 0, 0}), 1);
  EXPECT_FLOAT_EQ(p.vy, 0);
  EXPECT_FLOAT_EQ(p.speed, 0);
}

// --- groups

TEST(ParticleGroups, AParticleInTwoMembersCountsOnceAndStrangersDoNotCount) {
  HitScene s;
  Event& child = s.sprite(kChild);  // (110, 110)-(130, 130), its parent the caller
  child.set(fld::cXnpos, 110);
  child.set(fld::cYnpos, 110);
  child.set(fld::cHitX2, 20);
  child.set(fld::cHitY2, 20);
  child.set(fld::cHitRan, 10);
  child.set(fld::centreOffsetX, 10);
  child.set(fld::centreOffsetY, 10);
  // The parent is stored relative to the event's own index: 1 - 5 = -4. Zero means no parent.
  child.set(fld::cParent, kCaller - kChild);
  Event& stranger = s.sprite(kOther);  // the same box, no parent link
  stranger.set(fld::cXnpos, 200);
  stranger.set(fld::cYnpos, 200);
  stranger.set(fld::cHitX2, 20);
  stranger.set(fld::cHitY2, 20);
  // The caller's circle is centred at (110, 110) and the child's at (120, 120), both of radius 10.
  // This point is about 7.1 from each, and (125, 105) is about 15.8 from each, so it is outside
  // both circles as well.
  s.place(kEmitter, 0, 115, 115);  // in both boxes and both circles
  s.place(kEmitter, 1, 125, 125);  // the child's alone
  s.place(kEmitter, 2, 125, 105);  // in the union box, in no member's box
  s.place(kEmitter, 3, 210, 210);  // the stranger's
  // Slots 0 and 1 make the 2. Testing one box around the whole group would add slot 2, and adding
  // up the members' hits would count slot 0 twice.
  EXPECT_EQ(s.hits({FHitParticlesGroupBox, kEmitter, kEmitter, 0, kNoReaction}), 2);
  EXPECT_EQ(s.hits({FHitParticlesGroupCircle, kEmitter, kEmitter, 0, kNoReaction}), 2);
  EXPECT_EQ(s.hits({FHitParticlesGroupCircle, kEmitter, kEmitter, 0, kVanish}), 2);
  EXPECT_EQ(s.particle(kEmitter, 0).age, -3);
  EXPECT_EQ(s.particle(kEmitter, 2).age, 2);
  // A caller that is not an active sprite has no group.
  s.at(kCaller).set(fld::state, orvel::EventStopped);
  s.at(kChild).set(fld::cParent, 0);
  EXPECT_EQ(s.hits({FHitParticlesGroupBox, kEmitter, kEmitter, 0, kNoReaction}), 0);
}

// --- zoom

TEST(ParticleZoom, TheCallersShapesScaleAboutTheCentreOfItsFrame) {
  // At 200 percent the hit box 0..20 grows about the frame's centre 10 to -10..30, which at
  // position 100 is 90..130, and the radius of 10 becomes 20.
  struct Case {
    int32_t function;
    float x;
    int32_t margin;
    bool hit;
    bool withTemplate = false;
  } cases[] = {
      {FHitParticlesZoomBox, 90, 0, true},
      {FHitParticlesZoomBox, 130, 0, true},
      {FHitParticlesZoomBox, 130.5f, 0, false},
      {FHitParticlesZoomBox, 89.5f, 0, false},
      {FHitParticlesZoomBox, 84, -1, true, true},
      {FHitParticlesZoomBox, 83.5f, -1, false, true},
      {FHitParticlesZoomBox, 128, -1, true, true},
      {FHitParticlesZoomBox, 128.5f, -1, false, true},
      {FHitParticlesZoomCircle, 129.9f, 0, true},
      {FHitParticlesZoomCircle, 130, 0, false},
      {FHitParticlesZoomCircle, 131.9f, -1, true, true},
      {FHitParticlesZoomCircle, 132, -1, false, true},
  };
  for (const Case& c : cases) {
    HitScene s;
    s.at(kCaller).set(fld::dZoom, 200.0f);  // box 90..130, circle of 20 about (110, 110)
    if (c.withTemplate) {
      // A box 0..8 in a frame of 8, radius 4, all at half size.
      Event& t = s.templateOf(kEmitter, -1, -1, 7, 7, 4);
      t.set(fld::dDrawX2, 8);
      t.set(fld::dDrawY2, 8);
      t.set(fld::dZoom, 50.0f);
    }
    s.place(kEmitter, 0, c.x, 110);
    EXPECT_EQ(s.hits({c.function, kEmitter, kEmitter, c.margin, kNoReaction}), c.hit ? 1 : 0)
        << c.function << " at " << c.x;
  }
}

// --- firing and targets

TEST(EmitterCommands, FiringWritesThePointCountAndSettingsFromTheCallersVariables) {
  HitScene s;
  Event& e = s.emitter(kOther, 1, 0, 0);  // no array: nothing spawns
  // The fractions show that values are cut toward zero, 12.9 to 12 and -7.9 to -7; rounding down
  // would give -8.
  s.setVar(kCaller, VG0, 12.9f);
  s.setVar(kCaller, VG0 + 1, -7.9f);
  // The plain fire command takes X from the variable named; the last argument of 0 leaves Y at 0,
  // so the -7.9 in the next variable must not appear. The fire-at command below reads both as a
  // pair.
  s.call(kCaller, {FEmitterFire, kOther, 5, VG0, 0});
  EXPECT_EQ(e.get(fld::emitX), 12);
  EXPECT_EQ(e.get(fld::emitY), 0);
  EXPECT_EQ(e.get(fld::burstCount), 5);
  EXPECT_EQ(s.retVal(), 0);

  s.setVar(kCaller, VG0 + 2, 33);
  s.call(kCaller, {FEmitterFireAt, kOther, 6, VG0, VG0 + 2});
  EXPECT_EQ(e.get(fld::emitX), 12);
  EXPECT_EQ(e.get(fld::emitY), -7);
  EXPECT_EQ(e.get(fld::burstCount), 6);
  EXPECT_EQ(e.get(fld::emitDirection), 33);

  // Variable 0 names no pair: the origin, not variables 0 and 1 (cRetVal).
  s.at(kCaller).set(fld::cRetVal, 9);
  s.call(kCaller, {FEmitterFireAt, kOther, 6, 0, 0});
  EXPECT_EQ(e.get(fld::emitX), 0);
  EXPECT_EQ(e.get(fld::emitY), 0);

  // The order is fixed: direction, speed, fan step, spawn angle, smallest radius, spawn angle step
  // and burst count. The block starts ten variables after VG0 to stay clear of the position pair
  // and the direction stored there.
  const std::array<float, 7> block = {10, 250, 5, 64, 3, 8, 4.7f};
  for (size_t k = 0; k < block.size(); ++k) s.setVar(kCaller, VG0 + 10 + int32_t(k), block[k]);
  s.call(kCaller, {FEmitterFireWith, kOther, 0, VG0, VG0 + 10});
  EXPECT_EQ(e.get(fld::burstCount), 4);  // the seventh variable
  EXPECT_EQ(e.get(fld::emitX), 12);
  const orvel::I32Field settings[] = {fld::emitDirection, fld::emitSpeed, fld::fanStep,
                                      fld::spawnAngle,    fld::radiusMin, fld::spawnAngleStep};
  // The burst that follows steps the direction by the fan step and the spawn angle by its
  // step once (neither advances per particle here), even when nothing spawns.
  const int32_t afterBurst[] = {10 + 5, 250, 5, 64 + 8, 3, 8};
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(e.get(settings[k]), afterBurst[k]) << k;
  // A count given in the command wins over the seventh variable: 2, not 4. Only a count of 0 falls
  // back to the block.
  s.call(kCaller, {FEmitterFireWith, kOther, 2, 0, VG0 + 10});
  EXPECT_EQ(e.get(fld::burstCount), 2);
  EXPECT_EQ(e.get(fld::emitY), 0);
}

TEST(EmitterCommands, FiringSixIntoARingOfFourAddsFourThenNone) {
  HitScene s;
  // A long life keeps the first four in their slots, so the second burst finds none free. The
  // result is the number really added, not the number asked for.
  s.at(kEmitter).set(fld::particleLife, 100);
  EXPECT_EQ(s.hits({FEmitterFire, kEmitter, 6}), 4);
  EXPECT_EQ(s.hits({FEmitterFire, kEmitter, 6}), 0);
}

// Each reaction's sub-emitters fill their rings.
TEST(ParticleGroups, AParticleInTwoMembersFiresTheHitEmitterTwice) {
  HitScene s;
  Event& child = s.sprite(kChild);
  // The child's box covers the caller's exactly, so the particle is inside both members.
  child.set(fld::cXnpos, 100);
  child.set(fld::cYnpos, 100);
  child.set(fld::cHitX2, 20);
  child.set(fld::cHitY2, 20);
  child.set(fld::cParent, kCaller - kChild);
  // Eight slots leave room for both bursts of three; a ring of fewer than six would hide the
  // second one.
  s.emitter(kOther, 1, 8, 0);
  s.at(kEmitter).set(fld::hitEmitter, kOther);
  s.at(kEmitter).set(fld::hitEmitterCount, 3);
  // The scene made its arrays before this emitter existed, so they are made again, and the
  // particle is placed only afterwards.
  s.allocate();
  s.place(kEmitter, 0, 110, 110);
  // The particle counts once, but reaction 3 fires the hit emitter for each member it touches: 2
  // times 3 is 6.
  EXPECT_EQ(s.hits({FHitParticlesGroupBox, kEmitter, kEmitter, 0, 3}), 1);
  EXPECT_EQ(s.at(kOther).get(fld::liveCount), 6);
}

TEST(EmitterCommands, TargetsComeFromAVariableOrTheLiteral) {
  HitScene s;
  // A variable number other than 0 wins over the literal 9, and its value is cut to 6. With number
  // 0 the literal is used.
  s.setVar(kCaller, VF0, 6.8f);
  s.call(kCaller, {FEmitterSetHomingTarget, kEmitter, VF0, 9});
  s.call(kCaller, {FEmitterSetAimTarget, kEmitter, 0, 9});
  EXPECT_EQ(s.at(kEmitter).get(fld::homingTarget), 6);
  EXPECT_EQ(s.at(kEmitter).get(fld::aimTarget), 9);
  // Setting a target writes no result, so the 7 from the scene is still there.
  EXPECT_EQ(s.retVal(), 7);
}

}  // namespace
