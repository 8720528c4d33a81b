// Particle move modes: straight, accelerated, polar and steered flight, random walks,
// homing, tile-map collision with its reactions, and the scripted mode on the spare
// event.
#include "particles/particle_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "fixture/game_data.h"
#include "particles/particle_tile_collision.h"
#include "platform/crt.h"
#include "tests/support/loaded_game.h"
#include "tests/support/particle_scene.h"

namespace {

using orvel::Event;
using orvel::Particle;
using support::ParticleScene;
namespace fld = orvel::fld;

// Event slots shared by the scenes. Slot kTarget stays blank until a test makes it a sprite, and
// two tests count on that: one steers without a usable target, the other points the emitter at a
// map event that is no map.
constexpr int32_t kEmitter = 2, kTarget = 3, kMap = 4, kTemplate = 5, kScript = 6;

// Steps one slot exactly once, without the emitter's own update, so the emitter spawns and ages
// nothing between placing a particle and checking it.
void Move(ParticleScene& s, int32_t slot = 0) {
  orvel::MoveParticle(s.engine, kEmitter, slot);
}

// --- flight

TEST(ParticleFlight, EachModeStepsByItsRule) {
  // The expected values hold after one step of half a frame from (10, 20) with velocity (2, -4),
  // heading 7 and speed 3. Linear flight gives 10 + 2 x 0.5 = 11 and 20 - 4 x 0.5 = 18; the modes
  // that do nothing keep every starting value.
  struct Case {
    std::string what;
    int32_t mode;
    std::function<void(Event&, Particle&)> setUp;
    float x, y, vx, vy, direction, speed;
  } cases[] = {
      {"none", 0, [](Event&, Particle&) {}, 10, 20, 2, -4, 7, 3},
      {"echo", 11, [](Event&, Particle&) {}, 10, 20, 2, -4, 7, 3},
      {"outside the table", 13, [](Event&, Particle&) {}, 10, 20, 2, -4, 7, 3},
      {"negative", -1, [](Event&, Particle&) {}, 10, 20, 2, -4, 7, 3},
      {"linear at half time", 1, [](Event&, Particle&) {}, 11, 18, 2, -4, 7, 3},
      // vx 3, vy -6: heading atan2(3, 6) = 18.89 steps, rounded.
      {"accelerated", 2,
       [](Event& e, Particle&) {
         // Accelerations count in hundredths and go onto the velocity whole, not scaled by time: 2
         // + 1 = 3 and -4 - 2 = -6. The position then takes the new velocity at half time: 10 +
         // 1.5 = 11.5 and 20 - 3 = 17.
         e.set(fld::accelX, 100);
         e.set(fld::accelY, -200);
       },
       11.5f, 17, 3, -6, 19, 3},
      // 62.5 + 1.5 = a quarter turn: the velocity points right at the new speed.
      {"polar", 4,
       [](Event& e, Particle& p) {
         // Turn rate and speed change are hundredths too: 1.5 steps of heading and 0.5 of speed.
         // The speed becomes 3.5, so x ends at 10 + 3.5 x 0.5 = 11.75.
         e.set(fld::turnRate, 150);
         e.set(fld::speedAccel, 50);
         p.direction = 62.5f;
       },
       11.75f, 20, 3.5f, 0, 64, 3.5f},
      {"polar held at the lower limit", 4,
       [](Event& e, Particle& p) {
         // With only this limit set by the case, the speed of 3 is expected to drop to 1, while
         // the polar case above, which sets neither limit, keeps its full 3.5.
         e.set(fld::minSpeed, 100);
         p.direction = 64;
       },
       10.5f, 20, 1, 0, 64, 1},
      {"polar above the upper limit", 4,
       [](Event& e, Particle& p) {
         // The limit of 2.00 cuts the speed of 3 before the step is taken. Heading 128 points
         // down, so y ends at 20 + 2 x 0.5 = 21.
         e.set(fld::maxSpeed, 200);
         p.direction = 128;
       },
       10, 21, 0, 2, 128, 2},
  };
  for (const Case& c : cases) {
    ParticleScene s;
    Event& e = s.emitter(kEmitter, c.mode);
    e.set(fld::timeScale, 0.5f);
    s.allocate();
    Particle& p = s.place(kEmitter, 0, 10, 20, 2, -4);
    p.direction = 7;
    p.speed = 3;
    // Runs after the common heading and speed are set, so a case can replace them; it may also
    // change the emitter, because the step has not happened yet.
    c.setUp(e, p);
    Move(s);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.what;
    // The polar velocities come from sines and cosines, which can leave a tiny remainder where the
    // table says 0. A comparison by float spacing would reject that, so an absolute tolerance is
    // used.
    EXPECT_NEAR(p.vx, c.vx, 1e-6) << c.what;
    EXPECT_NEAR(p.vy, c.vy, 1e-6) << c.what;
    EXPECT_FLOAT_EQ(p.direction, c.direction) << c.what;
    EXPECT_FLOAT_EQ(p.speed, c.speed) << c.what;
    EXPECT_EQ(p.age, 2) << c.what;
  }
}

// A zero velocity has no direction to derive a heading from, so accelerated flight must keep the
// old one instead of turning the particle up to 0. It still drops the fraction, 77.9 to 77.
TEST(ParticleFlight, AStandingParticleKeepsItsHeading) {
  ParticleScene s;
  s.emitter(kEmitter, 2);
  s.allocate();
  Particle& p = s.place(kEmitter, 0, 0, 0);
  p.direction = 77.9f;
  Move(s);
  EXPECT_FLOAT_EQ(p.direction, 77);
}

TEST(ParticleFlight, NothingMovesOutsideTheArrayOrWithoutOne) {
  ParticleScene s;
  Event& e = s.emitter(kEmitter, 1, 2);
  s.allocate();
  Particle& p = s.place(kEmitter, 1, 0, 0, 1, 1);
  // The slot must be below both the emitter's count and the array's real size. Here the count
  // alone rules out slot 1, and below a count of 9 leaves the array as the only bound.
  e.set(fld::particleCount, 1);  // the array keeps two slots, loops take one
  Move(s, 1);
  EXPECT_FLOAT_EQ(p.x, 0);
  e.set(fld::particleCount, 9);
  Move(s, 2);  // beyond the array
  Move(s, -1);
  Move(s, 1);
  // Slot 1 passes both bounds again and moves by its velocity of 1, which shows that the earlier
  // standstill came from the count and not from the particle.
  EXPECT_FLOAT_EQ(p.x, 1);
  orvel::MoveParticle(s.engine, 1, 0);  // a blank event: no particles
  // An index past the event table has to return quietly; there is no value to check, only that the
  // call comes back.
  orvel::MoveParticle(s.engine, 999, 0);
}

TEST(ParticleFlight, TheRandomWalkDrawsTwoNumbersAndAddsTheWind) {
  ParticleScene s;
  Event& e = s.emitter(kEmitter, 5);
  e.set(fld::walkRangeX, 10000);
  e.set(fld::walkOffsetX, 5000);
  e.set(fld::walkOffsetY, -100);
  e.set(fld::windX, 20);
  e.set(fld::windY, 200);
  e.set(fld::accelY, 10);
  s.allocate();
  Particle& p = s.place(kEmitter, 0, 0, 0);
  // A copy taken before the step predicts the draws without using up any of the engine's own
  // numbers.
  plat::CrtRandom expected = s.engine.random;
  const double u = expected.next() / 32768.0;
  // The second draw belongs to y. This test sets no y range, so the number adds nothing to vy, yet
  // it must still be consumed or later random results would shift.
  expected.next();
  Move(s);
  EXPECT_EQ(s.engine.random.state, expected.state);
  EXPECT_FLOAT_EQ(p.vx, static_cast<float>((static_cast<int>(u * 10000) - 5000 + 20) * 0.0001));
  // Acceleration counts in hundredths but the walk and wind in ten-thousandths: 10 gives 0.1, and
  // the offset of -100 is subtracted, so 100 + 200 gives 0.03, together 0.13.
  EXPECT_FLOAT_EQ(p.vy, static_cast<float>(0.1 + 300 * 0.0001));
  EXPECT_FLOAT_EQ(p.y, p.vy);
}

// --- homing and steering

TEST(ParticleHoming, StepsTowardTheTargetsDrawnCentreOnlyWhileItIsActive) {
  // Mode 7 steers only vertically, mode 8 only horizontally and mode 9 both ways. The strengths 50
  // and 25 are hundredths, so a step changes vx by 0.5 and vy by 0.25; a stopped or suspended
  // target changes neither.
  struct Case {
    int32_t mode, state;
    float vx, vy;
  } cases[] = {
      {7, orvel::EventActive, 0, -0.25f},    {8, orvel::EventActive, 0.5f, 0},
      {9, orvel::EventActive, 0.5f, -0.25f}, {9, orvel::EventStopped, 0, 0},
      {7, orvel::EventSuspended, 0, 0},
  };
  for (const Case& c : cases) {
    ParticleScene s;
    Event& e = s.emitter(kEmitter, c.mode);
    e.set(fld::homingTarget, kTarget);
    e.set(fld::homingX, 50);
    e.set(fld::homingY, 25);
    Event& t = s.sprite(kTarget);
    t.set(fld::state, c.state);
    t.set(fld::dXdwpos, 5);  // drawn centre (15, 0); its world position is elsewhere
    t.set(fld::centreOffsetX, 10);
    // A decoy far to the left: if homing read the world position, vx would come out as -0.5
    // instead of 0.5.
    t.set(fld::cXnpos, -500);
    s.allocate();
    Particle& p = s.place(kEmitter, 0, 15, 10);  // level with the centre in x: steers right
    Move(s);
    EXPECT_FLOAT_EQ(p.vx, c.vx) << c.mode << " " << c.state;
    EXPECT_FLOAT_EQ(p.vy, c.vy) << c.mode << " " << c.state;
    EXPECT_FLOAT_EQ(p.x, 15 + c.vx) << c.mode;
  }
}

TEST(ParticleHoming, ATargetOutsideTheTableSteersNothing) {
  ParticleScene s;
  s.emitter(kEmitter, 9).set(fld::homingTarget, -3);
  // Strong enough to change vx by a whole 1 in either direction, so an unchanged vx shows that the
  // negative index was rejected and not treated as a position.
  s.at(kEmitter).set(fld::homingX, 100);
  s.allocate();
  Particle& p = s.place(kEmitter, 0, 0, 0, 1, 0);
  Move(s);
  EXPECT_FLOAT_EQ(p.vx, 1);
}

TEST(ParticleSteering, TurnsTowardTheTargetsWorldCentreClockwiseWhenAhead) {
  // The heading starts at 0, which is up, and turns by 2 steps of the 256 in a circle. A target to
  // the left lies 192 steps clockwise, more than 128, so the turn goes the other way and the
  // result stays -2 without wrapping to 254.
  struct Case {
    float tx, ty, direction;
  } cases[] = {
      {0, -50, 2},   // straight ahead: diff 0 turns clockwise
      {50, 0, 2},    // a quarter turn clockwise
      {-50, 0, -2},  // three quarters clockwise: the other way
      {0, 50, 2},    // exactly behind: half a turn is not above half
  };
  for (const Case& c : cases) {
    ParticleScene s;
    Event& e = s.emitter(kEmitter, 10);
    e.set(fld::homingTarget, kTarget);
    e.set(fld::turnRate, 200);
    e.set(fld::minSpeed, 100);
    Event& t = s.sprite(kTarget);
    // The offset of 4 is taken off here because steering adds it back, which puts the target's
    // centre exactly at tx.
    t.set(fld::cXnpos, c.tx - 4);
    t.set(fld::cYnpos, c.ty);
    t.set(fld::centreOffsetX, 4);
    t.set(fld::dXdwpos, 999);  // the drawn position plays no part
    s.allocate();
    Particle& p = s.place(kEmitter, 0, 0, 0);
    Move(s);
    EXPECT_FLOAT_EQ(p.direction, c.direction) << c.tx << "," << c.ty;
    EXPECT_FLOAT_EQ(p.speed, 1);
  }
  // Without an active target the heading stays and the speed still changes.
  ParticleScene s;
  // No sprite is made in slot kTarget for this scene, so the turn rate has nothing to act on. The
  // speed still grows from 0 to 0.25, and heading 0 carries the particle up by that much.
  s.emitter(kEmitter, 10).set(fld::speedAccel, 25);
  s.at(kEmitter).set(fld::turnRate, 200);
  s.at(kEmitter).set(fld::homingTarget, kTarget);
  s.allocate();
  Particle& p = s.place(kEmitter, 0, 0, 0);
  Move(s);
  EXPECT_FLOAT_EQ(p.direction, 0);
  EXPECT_FLOAT_EQ(p.speed, 0.25f);
  EXPECT_FLOAT_EQ(p.y, -0.25f);
}

// --- tile collision

// An emitter of mode 3 over an 8 x 8 map of 16-pixel tiles, cells of value 1 colliding,
// bounces keeping half the velocity.
struct TileScene : ParticleScene {
  // The map layer must exist before the particles move, and the array is allocated last, once the
  // emitter is configured. Tests that add further emitters afterwards have to allocate again.
  explicit TileScene(const std::vector<Cell>& cells, int32_t reaction = orvel::TileBounce) {
    Event& e = emitter(kEmitter, 3);
    e.set(fld::mapEvent, kMap);
    e.set(fld::tileMin, 1);
    e.set(fld::tileMax, 1);
    e.set(fld::bouncePercent, 50);
    e.set(fld::tileReaction, reaction);
    mapLayer(kMap, 8, 8, cells);
    allocate();
  }
  // A sprite-style box from the template's hit box (its centre offset taken off).
  void templateBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The hit box is stored relative to the sprite's corner, so the x values are raised by the
    // centre offset of 3 that the collision takes off again; the caller's numbers are then
    // relative to the particle. Style 17 makes the emitter use this box instead of the particle's
    // own.
    Event& t = sprite(kTemplate);
    t.set(fld::centreOffsetX, 3);
    t.set(fld::cHitX1, x1 + 3);
    t.set(fld::cHitY1, y1);
    t.set(fld::cHitX2, x2 + 3);
    t.set(fld::cHitY2, y2);
    at(kEmitter).set(fld::drawStyle, 17);
    at(kEmitter).set(fld::templateEvent, kTemplate);
  }
};

// Fills all 8 columns, so a vertical hit does not depend on the particle's x and no lone corner
// cell can arise.
std::vector<ParticleScene::Cell> Row(int32_t row, int32_t value = 1) {
  std::vector<ParticleScene::Cell> cells;
  for (int32_t c = 0; c < 8; ++c) cells.push_back({c, row, value});
  return cells;
}

TEST(TileCollision, AFloorStopsTheBoxHalfAPixelAboveItAndACeilingRightUnderIt) {
  TileScene floor(Row(5));  // y 80..95
  // The box reaches 1 pixel to each side. Moving to y 79 puts its bottom at 80, the first pixel of
  // row 5, from row 4 before; it is set back to 78.5 and the speed of 4 becomes -2.
  Particle& p = floor.place(kEmitter, 0, 40, 75, 0, 4);
  Move(floor);
  EXPECT_FLOAT_EQ(p.y + 1, 79.5f);
  EXPECT_FLOAT_EQ(p.vy, -2);
  EXPECT_FLOAT_EQ(p.direction, 0);  // now heading up
  EXPECT_EQ(p.age, 2);

  TileScene ceiling(Row(2));  // y 32..47
  Particle& q = ceiling.place(kEmitter, 0, 40, 50, 0, -4);
  Move(ceiling);
  // No half pixel is needed on this side: a top edge at exactly 48 already falls in row 3, whereas
  // a bottom edge at exactly 80 would still fall in the floor's row 5.
  EXPECT_FLOAT_EQ(q.y - 1, 48);
  EXPECT_FLOAT_EQ(q.vy, 2);
  EXPECT_FLOAT_EQ(q.direction, 128);
}

TEST(TileCollision, WallsPlaceTheBoxBesideTheCellsItCameFrom) {
  std::vector<ParticleScene::Cell> walls;
  for (int32_t r = 0; r < 8; ++r) walls.insert(walls.end(), {{1, r, 1}, {5, r, 1}});
  TileScene s(walls);  // x 16..31 and 80..95
  // Moves to x 80 with its right edge at 81, inside column 5. The other particle moves to 31 with
  // its left edge at 30, inside column 1, so each meets its wall from the free columns between
  // them.
  Particle& right = s.place(kEmitter, 0, 77, 40, 3, 0);
  Particle& left = s.place(kEmitter, 1, 34, 40, -3, 0);
  Move(s, 0);
  Move(s, 1);
  EXPECT_FLOAT_EQ(right.x, 80 - 1 - 0.5f);
  EXPECT_FLOAT_EQ(right.vx, -1.5f);
  EXPECT_FLOAT_EQ(right.direction, 192);
  EXPECT_FLOAT_EQ(left.x, 32 + 1);
  EXPECT_FLOAT_EQ(left.vx, 1.5f);
  EXPECT_FLOAT_EQ(left.direction, 64);
}

TEST(TileCollision, ABoxAlreadyInsideIsRemovedByBothBouncingReactions) {
  for (int32_t reaction : {orvel::TileBounce, orvel::TileHitBounce}) {
    TileScene s(Row(5), reaction);
    // The box lies in row 5 both before and after the step, so there is no free side to place it
    // on. It is ended with the position and velocity of its move, neither set back nor reflected.
    Particle& p = s.place(kEmitter, 0, 40, 86, 0.5f, 1);
    Move(s);
    EXPECT_EQ(p.age, -1) << reaction;
    EXPECT_FLOAT_EQ(p.y, 87) << reaction;  // where it moved to
    EXPECT_FLOAT_EQ(p.vy, 1) << reaction;
  }
}

TEST(TileCollision, ALoneCornerCellBouncesOffTheFasterAxisVerticallyOnATie) {
  // The reflected axis is the slower one: with vx 3.5 over vy 3 it is vy that turns round. In the
  // last case vy is larger by only 0.005 and still counts as a tie, so the comparison must be
  // coarser than one of the raw floats.
  struct Case {
    float vx, vy;
    bool vertical;
  } cases[] = {{3, 3, true}, {3.5f, 3, true}, {3, 3.5f, false}, {3.004f, 3.009f, true}};
  for (const Case& c : cases) {
    TileScene s({{3, 3, 1}});  // x and y 48..63; the particle comes from cell (2, 2)
    Particle& p = s.place(kEmitter, 0, 46, 46, c.vx, c.vy);
    Move(s);
    if (c.vertical) {
      EXPECT_FLOAT_EQ(p.y, 46.5f) << c.vx << "," << c.vy;
      EXPECT_FLOAT_EQ(p.vy, -c.vy * 0.5f) << c.vx;
      // Only one axis may react; the other keeps its full speed, without the halving.
      EXPECT_FLOAT_EQ(p.vx, c.vx) << c.vx;
    } else {
      EXPECT_FLOAT_EQ(p.x, 46.5f) << c.vx << "," << c.vy;
      EXPECT_FLOAT_EQ(p.vx, -c.vx * 0.5f) << c.vx;
      EXPECT_FLOAT_EQ(p.vy, c.vy) << c.vx;
    }
  }
}

TEST(TileCollision, EachCollidingCellAlongACornersRowReflectsOnceMore) {
  // A box 40 wide coming down and left onto a floor: the corner cell (4, 3) and two
  // cells of the bottom row beside it.
  TileScene s({{4, 3, 1}, {5, 3, 1}, {6, 3, 1}});
  s.templateBox(-20, -1, 20, 1);
  // The step takes the box from x 80..120 to 79..119 and from row 2 into row 3, so it enters
  // column 4 and row 3 at once and the cell where they meet is the corner.
  Particle& p = s.place(kEmitter, 0, 100, 46, -1, 3);
  Move(s);
  // Each reflection flips the sign and halves: 3 to -1.5 to 0.75. Three cells collide but only two
  // reflections are expected, so the particle ends above the floor while still heading down.
  EXPECT_FLOAT_EQ(p.vy, 3 * 0.5f * 0.5f);  // reversed twice
  EXPECT_FLOAT_EQ(p.vx, -1);
  EXPECT_FLOAT_EQ(p.y, 48 - 1 - 0.5f);
  EXPECT_FLOAT_EQ(p.x, 99);
}

TEST(TileCollision, ACornerWithAnEdgeCellTakesTheEdgeAlone) {
  // Coming down and right with a 40-wide box: corner (7, 3), column cell (7, 2) above it.
  TileScene s({{7, 3, 1}, {7, 2, 1}});
  s.templateBox(-20, -1, 20, 1);
  Particle& p = s.place(kEmitter, 0, 91, 46, 2, 3);  // box 71..111 -> 73..113
  // Replaces the box set above before anything moves; only this one counts. Its taller top keeps
  // row 2 covered before and after the step, so cell (7, 2) lies on the newly entered column
  // beside the corner.
  s.templateBox(-20, -10, 20, 1);                    // rows 2..3 from rows 2..2
  Move(s);
  // Column 7 starts at x 112, and the box's right side of 20 plus the half pixel leaves 91.5. Only
  // vx is reflected, as if the corner cell were not there.
  EXPECT_FLOAT_EQ(p.x, 7 * 16 - 20 - 0.5f);
  EXPECT_FLOAT_EQ(p.vx, -1);
  EXPECT_FLOAT_EQ(p.vy, 3);
}

TEST(TileCollision, CellIndicesTruncateTowardZeroAtTheLeftEdge) {
  // Column 0 also catches boxes slightly left of the map. At x -10 the right edge is -9, which
  // divided by 16 truncates to 0, where rounding down would give -1. At -17 the right edge is -16,
  // which is column -1, and the particle falls past.
  struct Case {
    float x;
    bool collides;
  } cases[] = {{-10, true}, {-15.5f, true}, {-17, false}, {-40, false}};
  for (const Case& c : cases) {
    TileScene s({{0, 4, 1}});
    Particle& p = s.place(kEmitter, 0, c.x, 60, 0, 4);
    Move(s);
    EXPECT_FLOAT_EQ(p.vy, c.collides ? -2 : 4) << c.x;
  }
}

TEST(TileCollision, ReactionsBounceVanishOrLetThrough) {
  // Reactions 0 and 3 bounce, 1, 2, 4 and 5 end the particle with its velocity untouched, and
  // values outside 0 to 5 let it through.
  struct Case {
    int32_t reaction, age;
    float vy;
  } cases[] = {{0, 2, -2}, {1, -1, 4}, {2, -1, 4}, {3, 2, -2},
               {4, -1, 4}, {5, -1, 4}, {6, 2, 4},  {-1, 2, 4}};
  for (const Case& c : cases) {
    TileScene s(Row(5), c.reaction);
    Particle& p = s.place(kEmitter, 0, 40, 75, 0, 4);
    Move(s);
    EXPECT_EQ(p.age, c.age) << c.reaction;
    EXPECT_FLOAT_EQ(p.vy, c.vy) << c.reaction;
  }
}

TEST(TileCollision, WithoutAUsableMapTheParticleOnlyMoves) {
  std::function<void(TileScene&)> breaks[] = {
      [](TileScene& s) { s.at(kEmitter).set(fld::mapEvent, kTarget); },  // a blank event
      [](TileScene& s) { s.at(kEmitter).set(fld::mapEvent, 9999); },
      [](TileScene& s) { s.at(kMap).set(fld::b(0), 1); },  // no such map
      [](TileScene& s) { s.engine.scene.maps[0].tileSize = 0; },
  };
  for (auto& broken : breaks) {
    TileScene s(Row(5));
    // The scene starts with a floor that would stop this very fall at 78.5, so reaching 79 at full
    // speed can only mean that the broken setting switched the collision off.
    broken(s);
    Particle& p = s.place(kEmitter, 0, 40, 75, 0, 4);
    Move(s);
    EXPECT_FLOAT_EQ(p.y, 79);
    EXPECT_FLOAT_EQ(p.vy, 4);
  }
}

TEST(TileCollision, TheWalkingModeCollidesToo) {
  TileScene s(Row(5));
  s.at(kEmitter).set(fld::moveMode, 6);
  Particle& p = s.place(kEmitter, 0, 40, 75, 0, 4);
  Move(s);
  EXPECT_NEAR(p.y, 78.5f, 1e-3);
  EXPECT_LT(p.vy, 0);
}

// The sub-emitters' rings fill when a reaction fires them.
TEST(TileCollision, ReactionsFireTheirSubEmittersWhereTheParticleMoved) {
  constexpr int32_t kDeath = 7, kHit = 8;
  // The death emitter fires for reactions 2 and 5 and the hit emitter for 3, 4 and 5. Bursts of 2
  // and 3 particles differ so that swapped emitters would show in the counts.
  struct Case {
    int32_t reaction;
    bool death, hit;
  } cases[] = {{0, false, false}, {1, false, false}, {2, true, false},
               {3, false, true},  {4, false, true},  {5, true, true}};
  for (const Case& c : cases) {
    TileScene s(Row(5), c.reaction);
    s.emitter(kDeath, 1, 4, 0);
    s.emitter(kHit, 1, 4, 0);
    Event& e = s.at(kEmitter);
    e.set(fld::deathEmitter, kDeath);
    e.set(fld::deathEmitterCount, 2);
    e.set(fld::hitEmitter, kHit);
    e.set(fld::hitEmitterCount, 3);
    // The constructor allocated before the two sub-emitters existed, so they need this second call
    // to get arrays of their own.
    s.allocate();
    s.place(kEmitter, 0, 40.5f, 75, 0, 4);
    Move(s);
    EXPECT_EQ(s.at(kDeath).get(fld::liveCount), c.death ? 2 : 0) << c.reaction;
    EXPECT_EQ(s.at(kHit).get(fld::liveCount), c.hit ? 3 : 0) << c.reaction;
    for (int32_t fired : {c.death ? kDeath : 0, c.hit ? kHit : 0}) {
      if (fired == 0) continue;
      // The position is passed on in whole pixels: 40.5 becomes 40.
      EXPECT_EQ(s.at(fired).get(fld::emitX), 40) << c.reaction;
      EXPECT_EQ(s.at(fired).get(fld::emitY), 79) << c.reaction;  // before the bounce
    }
  }
}

// A game whose map comes from its map file: the emitter's particles bounce on the floor
// row the file holds.
TEST(TileCollision, AParticleBouncesOnTheFloorOfALoadedMap) {
  std::vector<uint8_t> cells(4 * 6, 0);
  for (int c = 0; c < 4; ++c) cells[5 * 4 + c] = 3;
  Event map = fixture::MakeEvent(orvel::MapLayerEvent);
  map.set(fld::b(0), 0);
  Event emitter = fixture::MakeEmitter(2, 1);
  emitter.set(fld::moveMode, 3);
  // The map is the first event of the data file and the emitter the second, which is why the
  // emitter is addressed as event 1 below.
  emitter.set(fld::mapEvent, 0);
  emitter.set(fld::tileMin, 2);
  emitter.set(fld::tileMax, 4);
  // Nothing is lost in a bounce, so the particle keeps rising and falling for the whole run
  // instead of settling on the floor.
  emitter.set(fld::bouncePercent, 100);
  emitter.set(fld::accelY, 50);
  emitter.set(fld::timeScale, 1.0f);
  support::LoadedGame game({{1, 500, "floor.map"}, {1, 600, "s1.evt"}});
  game.dir.write("floor.map", fixture::MapFile(4, 6, cells, 8));
  game.dir.write("s1.evt", fixture::EventDataFile({{map, emitter}}));
  game.load();
  orvel::Engine& e = game.engine();
  orvel::ParticleArray* a = orvel::ParticleArrayOf(e, 1);
  ASSERT_NE(a, nullptr);
  // Written straight into the slot at rest. With 0.5 added to the speed each frame it stands at y
  // 37.5 after five frames; the sixth would take it to 40.5, inside row 5, and sets it to 38.5
  // instead.
  a->particles[0] = {2, 12, 30, 1, 1, 0, 0, 0, 0};
  float lowest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    orvel::MoveParticle(e, 1, 0);
    // Y grows downward, so the lowest point reached is the largest y.
    lowest = std::max(lowest, a->particles[0].y);
  }
  EXPECT_EQ(a->particles[0].age, 2);
  EXPECT_FLOAT_EQ(lowest, 40 - 1 - 0.5f);  // row 5 starts at y 40
  EXPECT_LT(a->particles[0].y, 39.5f);
}

// --- the scripted mode

// An emitter of mode 12 whose script is event kScript, the spare event pointed at it as
// the emitter's update does.
struct ScriptScene : ParticleScene {
  explicit ScriptScene(std::initializer_list<support::Line> lines) {
    Event& e = emitter(kEmitter, 12);
    e.set(fld::particleScript, kScript);
    e.set(fld::particleLife, 30);
    list(kScript, lines);
    // The mover finds the script through this event, not through the emitter's own field, so the
    // link has to be set by hand when no emitter update has run.
    spare().set(fld::functionListEvent, kScript);
    allocate();
  }
  // The spare event sits one past the counted events, so its index equals the event count.
  Event& spare() { return at(engine.events.eventCount); }
};

enum : int32_t {
  VNowFlg = 4,
  VScrCnt = 6,
  VState = 8,
  VEvtID = 9,
  VXpos = 10,
  VXnpos = 13,
  VYnpos = 14,
  VSXsiz = 16,
  VXadd = 18,
  VYadd = 19,
  VXlsadd = 38,
  VMAngle = 53,
  VMSpeed = 54,
};
// Script lines read as function, target variable, source variable, number. With source 0 the
// number is used, in hundredths: 250 adds 2.5.
constexpr int32_t kVarSet = 6, kVarAdd = 14, kEventSuspend = 9, kEventStop = 10;

TEST(ScriptedParticles, TheScriptSeesTheParticleOnTheSpareEventAndMovesIt) {
  ScriptScene s({
      {kVarSet, VXadd, VScrCnt},   // vx := the age
      {kVarSet, VYadd, VNowFlg},   // vy := 0 on the first frame, else 1
      {kVarAdd, VXnpos, VXlsadd},  // x += its last step
      {kVarSet, VSXsiz, VEvtID},   // width := the running event's index
      {kVarAdd, VMAngle, 0, 250},  // heading += 2.5, whole steps
      {kVarSet, VMSpeed, VXpos},   // speed := trail point 0's x
  });
  // The script runs with the spare event as the current one; setting a known value first lets the
  // test see that it is put back afterwards.
  s.engine.events.currentEvent = kEmitter;
  Particle& p = s.place(kEmitter, 0, 10, 5, 0, 0, 7);
  // The fraction is dropped both before and after the script: 3 + 2.5 = 5.5 gives 5, whereas
  // adding to 3.9 would give 6.
  p.direction = 3.9f;
  // Trail point 0 is the previous position, so the last step is 10 - 6 = 4.
  s.trail(kEmitter, 0)[0] = {6, 5};
  Particle& first = s.place(kEmitter, 1, 0, 0, 0, 0, 1);
  Move(s, 0);
  Move(s, 1);
  EXPECT_FLOAT_EQ(p.vx, 7);
  EXPECT_FLOAT_EQ(p.vy, 1);
  // 10 plus the last step of 4. The vx of 7 written by the same script is not added, because this
  // mode leaves all movement to the script.
  EXPECT_FLOAT_EQ(p.x, 14);
  EXPECT_FLOAT_EQ(p.width, static_cast<float>(s.engine.events.eventCount));
  EXPECT_FLOAT_EQ(p.direction, 5);
  EXPECT_FLOAT_EQ(p.speed, 6);
  EXPECT_EQ(p.age, 7);
  EXPECT_FLOAT_EQ(first.vy, 0);
  EXPECT_EQ(s.engine.events.currentEvent, kEmitter);
  EXPECT_EQ(s.spare().get(fld::kind), orvel::SpriteEvent);
}

TEST(ScriptedParticles, AScriptThatSuspendsItsHostEndsTheParticlesLife) {
  // Suspending the host raises the age to the emitter's particle life of 30, while stopping it or
  // running an empty line leaves the age at 4.
  struct Case {
    int32_t function, age;
  } cases[] = {{kEventSuspend, 30}, {kEventStop, 4}, {0, 4}};
  for (const Case& c : cases) {
    ScriptScene s({{c.function}});
    Particle& p = s.place(kEmitter, 0, 0, 0, 0, 0, 4);
    Move(s);
    EXPECT_EQ(p.age, c.age) << c.function;
  }
  // Writing the running event's state reaches the host, not the emitter.
  ScriptScene s({{kVarSet, VState, 0, 10000}});
  Particle& p = s.place(kEmitter, 0, 0, 0, 0, 0, 4);
  Move(s);
  // Writing 100 into the state variable, 10000 in hundredths, ends the life just as the suspend
  // function does.
  EXPECT_EQ(p.age, 30);
  EXPECT_EQ(s.at(kEmitter).get(fld::state), orvel::EventActive);
}

TEST(ScriptedParticles, WithoutAFunctionListOnlyTheHeadingIsTruncated) {
  ScriptScene s({{kVarSet, VXnpos, 0, 500}});
  // The link to the script stays in place but now leads to an event that is no function list, so
  // the line that would set x to 5 must not run.
  s.at(kScript).set(fld::kind, orvel::SpriteEvent);
  Particle& p = s.place(kEmitter, 0, 1, 2, 3, 4, 5);
  p.direction = 9.75f;
  p.speed = 1.5f;
  Move(s);
  // The velocity of 3 is not applied either: without a script this mode does not move the particle
  // at all.
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.vy, 4);
  EXPECT_FLOAT_EQ(p.direction, 9);
  EXPECT_FLOAT_EQ(p.speed, 1.5f);
  EXPECT_EQ(p.age, 5);
}

}  // namespace
