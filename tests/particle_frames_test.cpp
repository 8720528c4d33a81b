// The frame functions of emitters and displays on a real screen: emission by interval
// and state, frame parity, wind, trail shift, detach, cull, ageing and death, the lock
// and the additive redirection, echoes, the scripted mode's host, and the path command
// that fires an emitter.
#include "particles/particle_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/dispatch_tables.h"
#include "data/save_file.h"
#include "data/scene_file.h"
#include "draw/surfaces.h"
#include "engine/emitter_fields.h"
#include "events/event_table.h"
#include "events/path_follower.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "particles/particle_bursts.h"
#include "support/draw_engine.h"
#include "support/particle_rings.h"
#include "support/run_program.h"

namespace {

using orvel::Event;
using orvel::Particle;
namespace fld = orvel::fld;

constexpr int32_t kEvents = 12;

struct Frames : support::DrawEngine {
  Frames() : DrawEngine(false, 320, 240) {
    orvel::SetAngleSteps(engine.sceneFile, 256);
    engine.sceneFile.configWidth = 320;
    engine.sceneFile.configHeight = 240;
    engine.scene.sceneViewRect = {0, 0, 320, 240};
    orvel::InstallDispatchTables(engine);
    orvel::AllocateEventTable(engine.events, kEvents);
    engine.events.mainEventCount = kEvents;
    engine.draw.scratchSurface =
        orvel::elDraw::CreateObject(engine, 320, 320, orvel::SystemMemorySurface);
  }
  Event& at(int32_t i) { return engine.events.eventTable[static_cast<size_t>(i)]; }
  // An emitter that bursts one particle every frame while active, long-lived, drawn as
  // dots; its array is made by allocate().
  Event& emitter(int32_t i, int32_t count, int32_t trail = 0) {
    Event& e = support::PlaceEmitter(engine, i, count, trail, 1000);
    e.set(fld::drawStyle, 1);
    return e;
  }
  void allocate() { orvel::AllocateParticleArrays(engine); }
  orvel::ParticleArray& ring(int32_t i) { return support::RingAt(engine, i); }
  Particle& particle(int32_t i, int32_t slot) { return support::ParticleAt(engine, i, slot); }
  void frame(int32_t i) { orvel::CallEventKind(engine, at(i).get(fld::kind), i); }
  void frames(int32_t i, int n) {
    for (int k = 0; k < n; ++k) frame(i);
  }
  int32_t live(int32_t i) { return at(i).get(fld::liveCount); }
};

TEST(ParticleFrames, EmissionByIntervalInTheActiveStateOnly) {
  struct Case {
    int32_t interval, state, frames, live;
  } cases[] = {{0, orvel::EventActive, 4, 4},
               {2, orvel::EventActive, 6, 2},
               {2, orvel::EventActive, 5, 1},
               {0, orvel::EventStopped, 4, 0}};
  for (const Case& c : cases) {
    Frames s;
    Event& e = s.emitter(1, 16);
    e.set(fld::emitInterval, c.interval);
    e.set(fld::state, c.state);
    s.allocate();
    s.frames(1, c.frames);
    EXPECT_EQ(s.live(1), c.live) << c.interval << " " << c.state << " " << c.frames;
  }
}

TEST(ParticleFrames, ParityHalvesTheUpdatesNotTheEmission) {
  Frames s;
  Event& e = s.emitter(1, 16);
  e.set(fld::frameParity, 1);
  s.allocate();
  for (int k = 0; k < 4; ++k) {
    s.engine.app.alternateFrame = k % 2;
    s.frame(1);
  }
  EXPECT_EQ(s.live(1), 4);
  // Born on frames 0..3 before the update of their frame, updated on frames 1 and 3.
  EXPECT_EQ(s.particle(1, 0).age, 3);
  EXPECT_EQ(s.particle(1, 1).age, 3);
  EXPECT_EQ(s.particle(1, 2).age, 2);
  EXPECT_EQ(s.particle(1, 3).age, 2);
}

TEST(ParticleFrames, WindTakesTwoDrawsEveryUpdateAndKeepsItsLimit) {
  Frames s;
  Event& e = s.emitter(1, 4);
  e.set(fld::state, orvel::EventStopped);  // no particles at all
  e.set(fld::windRangeX, 10);
  e.set(fld::windLimitX, 3);
  e.set(fld::windX, 3);
  e.set(fld::windRangeY, 10);
  e.set(fld::windOffsetY, 5);
  s.allocate();
  plat::CrtRandom r = s.engine.random;
  s.frame(1);
  const int32_t changeX = static_cast<int32_t>(r.next() / 32768.0 * 10);
  const int32_t changeY = static_cast<int32_t>(r.next() / 32768.0 * 10 - 5);
  EXPECT_EQ(e.get(fld::windX), changeX > 0 ? 3 - 10 : 3);  // beyond the limit: limit - range
  EXPECT_EQ(e.get(fld::windY), changeY);
  s.frame(1);
  r.next();
  r.next();
  EXPECT_EQ(s.engine.random.next(), r.next());
}

TEST(ParticleFrames, CullAtTheClipRightEdgeAndDrawAtItsLeft) {
  Frames s;
  Event& e = s.emitter(1, 4);
  e.set(fld::state, orvel::EventStopped);
  e.set(fld::cullOutside, 1);
  s.allocate();
  for (int32_t x : {320, 0, 319}) {
    e.set(fld::emitX, x);
    orvel::EmitParticleBurst(s.engine, 1);
  }
  s.frame(1);
  EXPECT_EQ(s.particle(1, 0).age, 0);  // removed with its trail, freed in the same update
  EXPECT_EQ(s.particle(1, 1).age, 2);
  EXPECT_EQ(s.particle(1, 2).age, 2);
  EXPECT_EQ(s.live(1), 2);
  // A margin lets it stay.
  e.set(fld::emitX, 320);
  e.set(fld::cullMargin, 1);
  orvel::EmitParticleBurst(s.engine, 1);
  s.frame(1);
  EXPECT_EQ(s.live(1), 3);
}

TEST(ParticleFrames, TrailShiftAndDetachFromAMovingAnchor) {
  Frames s;
  Event& e = s.emitter(1, 4, 2);
  e.set(fld::state, orvel::EventStopped);
  e.set(fld::emitX, 7);
  e.set(fld::anchorEvent, 5);
  e.set(fld::detachAxes, 2);
  Event& anchor = s.at(5) = fixture::MakeEvent(orvel::SpriteEvent);
  anchor.set(fld::dXdwpos, 100.0f);
  anchor.set(fld::dYdwpos, 50.0f);
  s.allocate();
  s.frame(1);  // takes the anchor
  orvel::EmitParticleBurst(s.engine, 1);
  s.particle(1, 0).x = 9;  // as if it had moved from 7 to 9
  anchor.set(fld::dXdwpos, 105.0f);
  anchor.set(fld::dYdwpos, 58.0f);
  s.frame(1);
  const orvel::TrailPoint* t = s.ring(1).trail(0);
  EXPECT_EQ(t[0].x, 9.0f);  // the position before this update's move
  EXPECT_EQ(t[1].x, 7.0f);
  EXPECT_EQ(t[2].x, 7.0f);
  EXPECT_EQ(s.particle(1, 0).x, 4.0f);  // kept on the screen while the anchor went right
  EXPECT_EQ(s.particle(1, 0).y, 0.0f);  // x only
  EXPECT_EQ(e.get(fld::anchorX), 105);
  EXPECT_EQ(e.get(fld::prevAnchorX), 100);
}

TEST(ParticleFrames, AgeDeathAndFreeing) {
  struct Case {
    int32_t life, trail, deadAfter, freeAfter;
  } cases[] = {{2, 2, 2, 5}, {0, 1, 1, 3}, {-5, 0, 1, 2}};
  for (const Case& c : cases) {
    Frames s;
    Event& e = s.emitter(1, 4, c.trail);
    e.set(fld::particleLife, c.life);
    e.set(fld::deathEmitter, 3);
    e.set(fld::deathEmitterCount, 1);
    s.emitter(3, 8).set(fld::state, orvel::EventStopped);
    s.allocate();
    orvel::EmitParticleBurst(s.engine, 1);
    e.set(fld::state, orvel::EventStopped);
    for (int n = 1; n <= c.freeAfter + 2; ++n) {
      s.frame(1);
      const int32_t age = s.particle(1, 0).age;
      if (n < c.deadAfter) {
        EXPECT_GT(age, 0) << c.life << " frame " << n;
      } else if (n == c.deadAfter) {
        EXPECT_EQ(age, -1 - c.trail) << c.life;
      } else if (n >= c.freeAfter) {
        EXPECT_EQ(age, 0) << c.life << " frame " << n;
      }
    }
    EXPECT_EQ(s.live(1), 0) << c.life;
    EXPECT_EQ(s.live(3), 1) << c.life;  // the death emitter fired once
  }

  // With a life below 0 a freed slot does not die again while others live on.
  Frames s;
  Event& e = s.emitter(1, 4);
  e.set(fld::particleLife, -5);
  e.set(fld::state, orvel::EventStopped);
  e.set(fld::deathEmitter, 3);
  e.set(fld::deathEmitterCount, 1);
  s.emitter(3, 8).set(fld::state, orvel::EventStopped);
  s.allocate();
  for (int n = 0; n < 4; ++n) {
    orvel::EmitParticleBurst(s.engine, 1);
    s.frame(1);
  }
  s.frames(1, 2);
  EXPECT_EQ(s.live(1), 0);
  EXPECT_EQ(s.live(3), 4);
  for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(s.particle(1, slot).age, 0);
}

TEST(ParticleFrames, NothingHappensWhereTheStyleCannotDraw) {
  // A sprite style without a template; a pixel style whose lock fails (a 32-bit lock of
  // a 16-bit screen), also when additive.
  struct Case {
    int32_t style, templateEvent, depth32;
    bool updated;
  } cases[] = {{16, 0, 0, false}, {16, 4, 0, true}, {2, 0, 1, false},
               {20, 0, 1, false}, {20, 0, 0, true}, {2, 0, 0, true}};
  for (const Case& c : cases) {
    Frames s;
    Event& e = s.emitter(1, 4, 1);
    e.set(fld::drawStyle, c.style);
    e.set(fld::templateEvent, c.templateEvent);
    s.at(4) = fixture::MakeEvent(orvel::SpriteEvent);
    s.allocate();
    plat::Surface* back = s.engine.draw.backBuffer;
    s.engine.app.colorDepth32 = c.depth32;
    s.frame(1);
    EXPECT_EQ(s.particle(1, 0).age, c.updated ? 2 : 1) << c.style << " " << c.depth32;
    EXPECT_EQ(s.engine.draw.backBuffer, back) << c.style;  // the render target is back
    EXPECT_EQ(s.engine.draw.lockSurface, nullptr) << c.style;
  }
}

TEST(ParticleFrames, EchoesPrepareFromTheirSourceAndNeverEmit) {
  Frames s;
  Event& source = s.emitter(1, 4, 3);
  source.set(fld::particleLife, 10);
  Event& echo = s.emitter(2, 4, 0);
  echo.set(fld::moveMode, 11);
  echo.set(fld::sourceEmitter, 1);
  echo.set(fld::startRed, 200);
  s.allocate();
  s.frame(1);
  s.frames(2, 3);
  EXPECT_EQ(echo.get(fld::prepared), 1);
  EXPECT_EQ(echo.get(fld::trailStepRed), 50.0f);  // the source's trail of 3 points
  EXPECT_EQ(echo.get(fld::lifeStepRed), 20.0f);   // and its life of 10
  EXPECT_EQ(echo.get(fld::liveCount), 0);
  EXPECT_EQ(s.live(1), 1);
  EXPECT_EQ(s.particle(1, 0).age, 2);  // the echo moves and ages nothing
}

TEST(ParticleFrames, DisplaysDrawWithoutChangingParticlesOrDrawing) {
  Frames s;
  Event& e = s.emitter(1, 4, 2);
  e.set(fld::windRangeX, 100);
  s.allocate();
  s.frame(1);
  e.set(fld::kind, orvel::ParticleDisplayEvent);
  const Particle before = s.particle(1, 0);
  const plat::CrtRandom r = s.engine.random;
  s.frames(1, 3);
  EXPECT_EQ(s.particle(1, 0).age, before.age);
  EXPECT_EQ(s.live(1), 1);
  EXPECT_EQ(s.engine.random.next(), plat::CrtRandom(r).next());  // no wind
}

TEST(ParticleFrames, TheScriptedModePreparesTheSpareEvent) {
  Frames s;
  Event& e = s.emitter(1, 4);
  e.set(fld::moveMode, 12);
  e.set(fld::emitX, 33);
  e.set(fld::anchorEvent, 3);
  e.set(fld::particleScript, 6);
  Event& spare = s.at(kEvents);
  spare.set(fld::b(5), 9);
  spare.set(fld::f(11), 2.0f);
  s.allocate();
  s.frame(1);
  EXPECT_EQ(spare.get(fld::cActEvt), 1);
  EXPECT_EQ(spare.get(fld::cParent), 3 - kEvents);  // relative to the spare itself
  EXPECT_EQ(spare.get(fld::cInitX), 33);
  EXPECT_EQ(spare.get(fld::functionListEvent), 6);
  EXPECT_EQ(spare.get(fld::cHitRan), 1);
  EXPECT_EQ(spare.get(fld::cHitX1), -1);
  EXPECT_EQ(spare.get(fld::cHitY2), 1);
  EXPECT_EQ(spare.get(fld::b(5)), 0);
  EXPECT_EQ(spare.get(fld::f(11)), 0.0f);
  e.set(fld::anchorEvent, 0);
  s.frame(1);
  EXPECT_EQ(spare.get(fld::cParent), 0);
}

TEST(ParticleFrames, AReallocationDuringAWalkWaitsForItsEnd) {
  Frames s;
  s.emitter(1, 4);
  s.allocate();
  s.frame(1);
  const orvel::ParticleArray* walked = &s.ring(1);
  s.engine.particles.walkDepth = 1;  // as inside an emitter's particle loop
  orvel::ReallocateParticleArrays(s.engine);
  EXPECT_EQ(&s.ring(1), walked);
  EXPECT_EQ(s.particle(1, 0).age, 2);
  EXPECT_TRUE(s.engine.particles.reallocationPending);
  s.engine.particles.walkDepth = 0;
  s.frame(1);  // the update ends its walk: now the arrays are made afresh
  EXPECT_FALSE(s.engine.particles.reallocationPending);
  EXPECT_EQ(s.particle(1, 0).age, 0);
}

TEST(ParticleFrames, PathCommandFiresTheEmitterWhereTheFollowerStands) {
  Frames s;
  Event& e = s.emitter(6, 4);
  e.set(fld::state, orvel::EventStopped);
  Event& path = s.at(2) = fixture::MakeEvent(orvel::PathEvent);
  path.set(fld::pathDefaultSpeed, 100.0f);
  path.set(fld::pathCommand(0), int16_t{orvel::PathFireEmitter});
  path.set(fld::pathArgument(0), int16_t{6});
  path.set(fld::pathX(0), int16_t{30});
  path.set(fld::pathY(0), int16_t{-4});
  Event& f = s.at(1) = fixture::MakeEvent(orvel::SpriteEvent);
  f.set(fld::centreOffsetX, 5);
  f.set(fld::centreOffsetY, 2);
  orvel::AttachPath(s.engine.events, f, 2);
  s.allocate();
  orvel::StepPath(s.engine, 1);
  EXPECT_EQ(e.get(fld::emitX), 35);
  EXPECT_EQ(e.get(fld::emitY), -2);
  EXPECT_EQ(s.live(6), 1);
  EXPECT_EQ(s.particle(6, 0).x, 35.0f);
}

TEST(ParticleFrames, LateFramesStillMoveAndAge) {
  Frames s;
  s.emitter(1, 4);
  s.allocate();
  s.engine.app.skipDrawing = 1;
  s.frames(1, 3);
  EXPECT_EQ(s.particle(1, 0).age, 4);
  EXPECT_EQ(s.live(1), 3);
}

// The whole program with an emitter that names itself as its spawn and death emitter,
// bursting every frame: the chain ends each time, and the save of frame 30 holds its
// ring with a live count that matches the slots in use.
TEST(ParticleGame, ACyclicChainEndsAndItsRingIsSaved) {
  fixture::GameFolder game;
  game.writeScene({{0, 10100, "320"}, {0, 10110, "240"}, {1, 600, "s1.evt"}});
  constexpr int32_t kG0 = 500, kEmitter = 2, kCount = 64;
  fixture::EventFileSpec layout;
  layout.events = fixture::ScriptedSprite({{14, kG0, 0, 100, 0}, {39, kG0, 0, 3000, 3}, {137, 1}});
  orvel::Event e = fixture::MakeEmitter(kCount, 3);
  e.set(fld::particleLife, 20);
  e.set(fld::burstCount, 2);
  e.set(fld::timeScalePercent, 100);
  e.set(fld::directionRange, 256);
  e.set(fld::emitSpeed, 100);
  e.set(fld::moveMode, 1);
  e.set(fld::drawStyle, 2);
  e.set(fld::spawnEmitter, kEmitter);
  e.set(fld::spawnEmitterCount, 1);
  e.set(fld::deathEmitter, kEmitter);
  e.set(fld::deathEmitterCount, 1);
  layout.events.push_back(e);
  game.write("s1.evt", fixture::EventDataFile(layout));
  auto run = support::RunProgram(game.path(), {"-wm", "window"}, {{"ORVEL_FRAMES", "60"}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.lines("present").size(), 60u);
  const auto bytes = plat::ReadFileBytes(game.file("save1.dat"));
  ASSERT_TRUE(bytes);
  const auto main = orvel::ParseSaveMain(*bytes);
  ASSERT_TRUE(main);
  const size_t at = main->endOffset;
  ASSERT_TRUE(plat::HasBytes(*bytes, at, 10 + kCount * orvel::kParticleSize));
  EXPECT_EQ((*bytes)[at], 'S');
  EXPECT_EQ((*bytes)[at + 1], 'P');
  EXPECT_EQ(plat::LoadLeI32(bytes->data() + at + 2), kEmitter);
  ASSERT_EQ(plat::LoadLeI32(bytes->data() + at + 6), kCount);
  int32_t used = 0;
  for (int k = 0; k < kCount; ++k)
    used += plat::LoadLeI32(bytes->data() + at + 10 + k * orvel::kParticleSize) != 0;
  EXPECT_GT(used, 0);
  EXPECT_EQ(main->records[kEmitter].get(fld::liveCount), used);
}

}  // namespace
