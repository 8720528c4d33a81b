/*
 * Turns directions, counted in steps of a full turn, into velocities and back. The shared routines
 * take the step count as a parameter, and thin commands fix it for each count. Direction and speed
 * come from literals or the caller's variables, pass through a sine or direction table and end in
 * cXadd and cYadd, with cMAngle and cMSpeed updated to match. The other way round, an offset to an
 * event or the caller's own velocity becomes a direction, read from a precomputed grid or
 * computed.
 */
#include "functions/direction_commands.h"

#include <cstdlib>

#include "engine/engine.h"
#include "events/angle_tables.h"
#include "functions/angle_moves.h"
#include "functions/arguments.h"

namespace orvel {
namespace {

constexpr int32_t kGridReach = kGridRadius - 1;  // offsets -127 .. 127

// A direction and a speed, from a1/a2 and a3/a4, and the velocity they make: from the
// sine table of 256 or 4096 steps, else from the direction table of the step count,
// whose entries hold the unit vector times 10000.
struct DirectedSpeed {
  int32_t direction;
  double speed;
  double vx, vy;
};
DirectedSpeed ReadDirectedSpeed(Engine& engine, Event& e, int32_t steps, int32_t a1, int32_t a2,
                                int32_t a3, int32_t a4) {
  // The mask wraps the direction into one turn and works only for a power of two: with 256 steps,
  // 260 becomes 4 and -1 becomes 255.
  const int32_t d = IntOrLiteral(engine, e, a2, a1) & (steps - 1);
  const double s = ValueOrHundredths(engine, e, a4, a3);
  const size_t k = static_cast<size_t>(d);
  const AngleTables& a = engine.angles;
  // The entry a quarter turn on, 64 of 256 or 1024 of 4096, serves as the cosine, so the table
  // must reach past one turn: direction 255 reads entry 319. Direction 0 gives vx 0 and vy minus
  // the speed.
  if (steps == 256) return {d, s, s * a.sineTable256[k], -s * a.sineTable256[k + 64]};
  if (steps == 4096) return {d, s, s * a.sineTable4096[k], -s * a.sineTable4096[k + 1024]};
  const DirectionTable t = DirectionTableFor(steps);
  return {d, s, s * t.x[k] * 0.0001, s * t.y[k] * 0.0001};
}

// Direction d of a step count in the angle unit: 256 steps shift by angleShift, coarser
// counts further left, 4096 right.
int32_t InAngleUnit(const Engine& engine, int32_t steps, int32_t d) {
  const int32_t shift = engine.sceneFile.angleShift;
  // Needs an angleShift of at most 4, as a shift by a negative count is undefined. With a shift of
  // 2, direction 100 of 4096 becomes 25.
  if (steps == 4096) return d >> (4 - shift);
  int32_t extra = 0;
  // Counts the doublings up to 256: 64 steps need two, so with a shift of 2 direction 3 becomes 3
  // << 4, which is 48.
  for (int32_t n = steps; n < 256; n *= 2) ++extra;
  return d << (shift + extra);
}

LineStep MoveByDir(Engine& engine, int32_t caller, int32_t steps, int32_t a1, int32_t a2,
                   int32_t a3, int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const DirectedSpeed m = ReadDirectedSpeed(engine, *e, steps, a1, a2, a3, a4);
  e->set(fld::cXadd, static_cast<float>(m.vx));
  e->set(fld::cYadd, static_cast<float>(m.vy));
  e->set(fld::cMAngle, InAngleUnit(engine, steps, m.direction));
  e->set(fld::cMSpeed, static_cast<float>(m.speed));
  return kNextLine;
}

LineStep MoveAddDir(Engine& engine, int32_t caller, int32_t steps, int32_t a1, int32_t a2,
                    int32_t a3, int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const DirectedSpeed m = ReadDirectedSpeed(engine, *e, steps, a1, a2, a3, a4);
  e->set(fld::cXadd, static_cast<float>(e->get(fld::cXadd) + m.vx));
  e->set(fld::cYadd, static_cast<float>(e->get(fld::cYadd) + m.vy));
  // Called once both sums are stored, so that it works from the new velocity; the direction and
  // speed just read describe only the part added.
  PolarFromVelocity(engine, *e);
  return kNextLine;
}

// The direction grid's entry for an integer offset within reach; the computed direction
// otherwise, which the grid holds for every offset it has.
int32_t GridDirection(const Engine& engine, int32_t steps, int32_t dx, int32_t dy) {
  const int g = DirectionGridIndex(steps);
  // Widened before abs, because the absolute value of the smallest int32 does not fit an int32.
  if (std::abs(int64_t{dx}) > kGridReach || std::abs(int64_t{dy}) > kGridReach)
    return DirectionInSteps(dx, dy, steps);
  // Rows follow dy and columns dx, each raised by 127 to start at 0, so offset 0, 0 is entry 127
  // of row 127.
  const size_t at = static_cast<size_t>(dy + kGridReach) * kGridSide + (dx + kGridReach);
  return engine.angles.directionGrids[static_cast<size_t>(g)][at];
}

LineStep DirToEvent(Engine& engine, int32_t caller, int32_t steps, int32_t a1, int32_t a2,
                    int32_t a3) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t target = IntOrLiteral(engine, *e, a2, a1);
  const Event* t = EventAt(engine.events, target);
  if (!t) return kNextLine;
  // At itself: back along its last movement.
  double dx, dy;
  if (target == caller) {
    dx = static_cast<double>(e->get(fld::cXpos)) - e->get(fld::cXnpos);
    dy = static_cast<double>(e->get(fld::cYpos)) - e->get(fld::cYnpos);
  } else {
    const EventCentre from = CentreOf(*e), to = CentreOf(*t);
    dx = to.x - from.x;
    dy = to.y - from.y;
  }
  // The two fine counts use the fractional offset. The coarser ones drop the fraction first, so an
  // offset of 0.9, -0.9 counts as 0, 0.
  const int32_t d =
      steps == 256 || steps == 4096
          ? DirectionInSteps(dx, dy, steps)
          : GridDirection(engine, steps, plat::TruncToInt32(dx), plat::TruncToInt32(dy));
  WriteValue(engine, *e, a3, d);
  return kNextLine;
}

LineStep DirOfVelocity(Engine& engine, int32_t caller, int32_t steps, int32_t a1) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  const double vx = e->get(fld::cXadd), vy = e->get(fld::cYadd);
  auto beyond = [](int32_t v) { return std::abs(int64_t{v}) > kGridReach; };
  // Judged to a tenth of a pixel, or to two pixels when that is beyond the grid.
  int32_t dx = plat::TruncToInt32(vx * 10), dy = plat::TruncToInt32(vy * 10);
  // A velocity of 3, -1 is looked up as 30, -10. One of 20, 5 would be 200, 50, so it is halved to
  // 10, 2 instead.
  if (beyond(dx) || beyond(dy)) {
    dx = plat::TruncToInt32(vx * 0.5);
    dy = plat::TruncToInt32(vy * 0.5);
  }
  // A component of 256 or more is still out of reach after halving, and two components under a
  // tenth give 0, 0. In both cases a1 is left unwritten.
  if (beyond(dx) || beyond(dy) || (dx == 0 && dy == 0)) return kNextLine;
  // Set before the direction is written, so if a1 names cRetVal itself, the direction is what
  // stays there.
  e->set(fld::cRetVal, 1);
  WriteValue(engine, *e, a1, GridDirection(engine, steps, dx, dy));
  return kNextLine;
}

}  // namespace

// The number n makes both the command's name and its step argument, so the two cannot differ. It
// has to be a power of two for the mask in ReadDirectedSpeed.
#define ORVEL_DIRECTION_STEPS(n)                                                             \
  LineStep MoveByDir##n(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,  \
                        int32_t a4) {                                                        \
    return MoveByDir(engine, caller, n, a1, a2, a3, a4);                                     \
  }                                                                                          \
  LineStep MoveAddDir##n(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, \
                         int32_t a4) {                                                       \
    return MoveAddDir(engine, caller, n, a1, a2, a3, a4);                                    \
  }                                                                                          \
  LineStep DirToEvent##n(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, \
                         int32_t) {                                                          \
    return DirToEvent(engine, caller, n, a1, a2, a3);                                        \
  }
ORVEL_DIRECTION_STEPS(256)
ORVEL_DIRECTION_STEPS(128)
ORVEL_DIRECTION_STEPS(64)
ORVEL_DIRECTION_STEPS(32)
ORVEL_DIRECTION_STEPS(16)
ORVEL_DIRECTION_STEPS(4096)
#undef ORVEL_DIRECTION_STEPS

LineStep DirOfVelocity8(Engine& engine, int32_t caller, int32_t a1, int32_t, int32_t, int32_t) {
  return DirOfVelocity(engine, caller, 8, a1);
}
LineStep DirOfVelocity16(Engine& engine, int32_t caller, int32_t a1, int32_t, int32_t, int32_t) {
  return DirOfVelocity(engine, caller, 16, a1);
}
LineStep DirOfVelocity32(Engine& engine, int32_t caller, int32_t a1, int32_t, int32_t, int32_t) {
  return DirOfVelocity(engine, caller, 32, a1);
}

// Works on the polar fields alone and leaves cXadd and cYadd as they are. The turn is added in the
// angle unit of cMAngle, not in steps.
LineStep MoveTurn(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  // Summed in 64 bits so that a large turn cannot overflow before the mask wraps it: with a mask
  // of 1023, 1000 plus 50 becomes 26.
  const int64_t turned = int64_t{e->get(fld::cMAngle)} + IntOrLiteral(engine, *e, a2, a1);
  e->set(fld::cMAngle, static_cast<int32_t>(turned & engine.sceneFile.angleMask));
  e->set(fld::cMSpeed,
         static_cast<float>(e->get(fld::cMSpeed) + ValueOrHundredths(engine, *e, a4, a3)));
  return kNextLine;
}

}  // namespace orvel
