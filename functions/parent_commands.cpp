/*
 * Ties an event to its parent, the event that lies cParent entries away in the table: it follows
 * the parent's position, reads its velocity, takes over its state or circles it as it turns.
 * FamilyOf comes first in the commands, and if it fails nothing is written. The commands for
 * position and velocity end in ReportParent, which leaves in cRetVal whether the parent is active,
 * but they do their work in either case. Positions are computed from the parent anew at each call,
 * so offsets do not add up over the frames.
 */
#include "functions/parent_commands.h"

#include <cmath>
#include <numbers>

#include "events/angle_tables.h"
#include "functions/angle_moves.h"
#include "functions/arguments.h"

namespace orvel {
namespace {

// The caller and its parent; false when either lies outside the table.
struct Family {
  // Both point into the event table and are not owned; with a cParent of 0 they are the same
  // event.
  Event* self;
  Event* parent;
};
// Neither pointer may be used after false: without a caller, parent is not even set.
bool FamilyOf(Engine& engine, int32_t caller, Family* f) {
  f->self = EventAt(engine.events, caller);
  if (!f->self) return false;
  // Caller 7 with a cParent of -2 has event 5 as its parent. Widening keeps the sum from
  // overflowing before EventAt checks it.
  f->parent = EventAt(engine.events, int64_t{caller} + f->self->get(fld::cParent));
  return f->parent != nullptr;
}

bool IsActive(const Event& e) {
  return e.get(fld::state) == EventActive;
}

LineStep ReportParent(const Family& f) {
  f.self->set(fld::cRetVal, IsActive(*f.parent) ? 1 : 0);
  return kNextLine;
}

// The difference of two int32 fields, without overflow.
double Gap(int32_t a, int32_t b) {
  // Widening one side first makes the subtraction 64-bit: 2000000000 less -2000000000 gives
  // 4000000000, which a double holds exactly.
  return static_cast<double>(int64_t{a} - b);
}

// Variables a1, a2 := the parent's velocity, plus `own` times the caller's.
LineStep WriteParentVelocity(Engine& engine, int32_t caller, int32_t a1, int32_t a2, double own) {
  Family f;
  if (!FamilyOf(engine, caller, &f)) return kNextLine;
  // Both sums are formed before either variable is written, so the first write cannot disturb the
  // second sum.
  const double vx = f.parent->get(fld::cXadd) + own * f.self->get(fld::cXadd);
  const double vy = f.parent->get(fld::cYadd) + own * f.self->get(fld::cYadd);
  WriteValue(engine, *f.self, a1, vx);
  WriteValue(engine, *f.self, a2, vy);
  return ReportParent(f);
}

}  // namespace

// The caller keeps its initial position as an offset from the parent: a parent at 100, a cInitX of
// 20 and a variable of 5 give 125.
LineStep ParentFollow(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Family f;
  if (!FamilyOf(engine, caller, &f)) return kNextLine;
  Event& e = *f.self;
  const double ox = ReadVariable(engine, e, a1), oy = ReadVariable(engine, e, a2);
  e.set(fld::cXnpos, static_cast<float>(ox + f.parent->get(fld::cXnpos) + e.get(fld::cInitX)));
  e.set(fld::cYnpos, static_cast<float>(oy + e.get(fld::cInitY) + f.parent->get(fld::cYnpos)));
  return ReportParent(f);
}

// Lays centre on centre, shifted by variables a1 and a2; cInitX and cInitY play no part. A parent
// at 100 with centre offset 32 and a caller with offset 8 give 124, and both centres lie at 132.
LineStep ParentFollowCentre(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                            int32_t) {
  Family f;
  if (!FamilyOf(engine, caller, &f)) return kNextLine;
  Event& e = *f.self;
  const Event& p = *f.parent;
  const double ox = ReadVariable(engine, e, a1), oy = ReadVariable(engine, e, a2);
  const double gx = Gap(p.get(fld::centreOffsetX), e.get(fld::centreOffsetX));
  const double gy = Gap(p.get(fld::centreOffsetY), e.get(fld::centreOffsetY));
  e.set(fld::cXnpos, static_cast<float>(ox + gx + p.get(fld::cXnpos)));
  e.set(fld::cYnpos, static_cast<float>(oy + gy + p.get(fld::cYnpos)));
  return ReportParent(f);
}

LineStep ParentGetVelocity(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                           int32_t) {
  return WriteParentVelocity(engine, caller, a1, a2, 0);
}

LineStep ParentGetSumVelocity(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                              int32_t) {
  return WriteParentVelocity(engine, caller, a1, a2, 1);
}

LineStep ParentCopyState(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  Family f;
  if (FamilyOf(engine, caller, &f)) f.self->set(fld::state, f.parent->get(fld::state));
  return kNextLine;
}

// Shows the caller while its active parent is at the frame given by parentFrame, and stops it
// otherwise.
LineStep ParentFollowFrame(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  Family f;
  // Without the test for 0 the caller would be judged by its own state and frame.
  if (!FamilyOf(engine, caller, &f) || f.self->get(fld::cParent) == 0) return kNextLine;
  const bool shown =
      IsActive(*f.parent) && f.parent->get(fld::cNowFrm) == f.self->get(fld::parentFrame);
  f.self->set(fld::state, shown ? EventActive : EventStopped);
  return kNextLine;
}

// Variables a1 and a2 shift the offset, a nonzero a3 makes the caller take on the parent's angle,
// and a4 chooses between exact and stepped rotation.
LineStep ParentOrbit(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  Family f;
  if (!FamilyOf(engine, caller, &f)) return kNextLine;
  Event& e = *f.self;
  const Event& p = *f.parent;
  // The offset of the caller's centre from the parent's that ParentFollow would give.
  const double dx = ReadVariable(engine, e, a1) + e.get(fld::cInitX) +
                    Gap(e.get(fld::centreOffsetX), p.get(fld::centreOffsetX));
  const double dy = ReadVariable(engine, e, a2) + e.get(fld::cInitY) +
                    Gap(e.get(fld::centreOffsetY), p.get(fld::centreOffsetY));
  const int32_t turn = p.get(fld::dAngle);
  // Centre on centre, then out along the turned offset.
  e.set(fld::cXnpos, static_cast<float>(p.get(fld::cXnpos) +
                                        Gap(p.get(fld::centreOffsetX), e.get(fld::centreOffsetX))));
  e.set(fld::cYnpos, static_cast<float>(p.get(fld::cYnpos) +
                                        Gap(p.get(fld::centreOffsetY), e.get(fld::centreOffsetY))));
  // The length of the unturned offset is the radius, so turning changes the direction alone.
  const double d = std::sqrt(dx * dx + dy * dy);
  if (a4 != 0) {
    // Measured from straight down, so the sine belongs to x and the cosine to y. Subtracting the
    // turn goes clockwise on the screen: an offset of 10 below the parent, turned by a quarter,
    // ends up 10 to its left.
    const double t = std::atan2(dx, dy) -
                     static_cast<double>(turn) / engine.sceneFile.angleSteps * 2 * std::numbers::pi;
    e.set(fld::cXnpos, static_cast<float>(e.get(fld::cXnpos) + d * std::sin(t)));
    e.set(fld::cYnpos, static_cast<float>(e.get(fld::cYnpos) + d * std::cos(t)));
  } else {
    // Whole angle steps and hundredths of a pixel; the angle sum wraps, only its masked
    // value counts.
    const uint32_t angle =
        static_cast<uint32_t>(AngleFromVector(engine, dx, dy)) + static_cast<uint32_t>(turn);
    // Has to come after the centring above, as the distance is counted from there. A radius of
    // 12.347 is passed as 1234 hundredths.
    MoveByAngle(engine, caller, static_cast<int32_t>(angle), 0, plat::TruncToInt32(d * 100), 0);
  }
  if (a3 != 0) e.set(fld::dAngle, turn);
  return ReportParent(f);
}

}  // namespace orvel
