/*
 * Steers an event along the points of a path event at the follower's current speed, and runs a
 * point's command on arrival. AttachPath puts the follower before the first point, and StepPath
 * then moves it once per call. Progress, speed, wait and offsets live in the follower's record
 * while the path is only read, so several followers can share one path. After the last point the
 * follower heads for point 0 again, unless a command sends it elsewhere.
 */
#include "events/path_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "engine/hundredths.h"
#include "events/event_activation.h"

namespace orvel {
namespace {

bool IsPoint(int32_t p) {
  return p >= 0 && p < fld::kPathPointCount;
}

struct PointPosition {
  int32_t x, y;
};

// A point is relative to the follower's initial position: cInitX 100, a point at 40 and an offset
// of -5 give 135.
PointPosition WorldPosition(const Event& follower, const Event& path, int p) {
  const int64_t x =
      int64_t{follower.get(fld::cInitX)} + path.get(fld::pathX(p)) + follower.get(fld::pathOffsetX);
  const int64_t y =
      int64_t{follower.get(fld::cInitY)} + path.get(fld::pathY(p)) + follower.get(fld::pathOffsetY);
  return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

// The offset that makes a point lie at the present position, kept in 16 bits.
int16_t KeptOffset(float position, int16_t point, int32_t initial) {
  // The inverse of WorldPosition: at 150.7, with the point at 40 and cInitX 100, the offset is 10
  // and the point then lies at 150. The fraction is dropped.
  return static_cast<int16_t>(int64_t{plat::TruncToInt32(position)} - point - initial);
}

// Speed change of the accelerating and decelerating points, at the point and on every
// frame of its segment.
void AdjustSpeed(Event& f, const Event& path, int16_t command, int16_t arg) {
  // With a limit of 3.0 and an acceleration of 0.5, a speed of 2.0 becomes 2.5, then 3.0, and
  // stays there. A speed already past the limit is set to it at once; for example, accelerating at
  // 5.0 gives 3.0. Other commands leave the speed alone.
  const double speed = f.get(fld::cPtNSpd);
  if (command == PathAccelerate)
    f.set(fld::cPtNSpd,
          static_cast<float>(std::min(speed + path.get(fld::pathAcceleration), Hundredths(arg))));
  else if (command == PathDecelerate)
    f.set(fld::cPtNSpd,
          static_cast<float>(std::max(speed - path.get(fld::pathDeceleration), Hundredths(arg))));
}

// The emitter or display arg fires where the follower's centre stands.
void FireEmitterAt(Engine& engine, const Event& follower, int32_t arg) {
  Event* emitter = EventAt(engine.events, arg);
  if (!emitter || !IsParticleKind(emitter->get(fld::kind))) return;
  const EventCentre c = CentreOf(follower);
  emitter->set(fld::emitX, plat::TruncToInt32(c.x));
  emitter->set(fld::emitY, plat::TruncToInt32(c.y));
  // The emitter has its new position even when no burst handler is installed.
  if (engine.particles.emitBurst) engine.particles.emitBurst(engine, arg);
}

// Runs the command of the point just reached; true when the step goes on this frame.
bool RunPointCommand(Engine& engine, int32_t i, Event& f, const Event& path, int p) {
  const int16_t command = path.get(fld::pathCommand(p));
  const int16_t arg = path.get(fld::pathArgument(p));
  switch (command) {
    case PathEnd:
      // With -1 as the point reached, the next step heads for point 0 from where the follower
      // stands, so the path starts over without a jump.
      f.set(fld::cPtNPoi, int16_t{-1});
      break;
    case PathAccelerate:
    case PathDecelerate:
      AdjustSpeed(f, path, command, arg);
      break;
    case PathSetSpeed:
      f.set(fld::cPtNSpd, static_cast<float>(Hundredths(arg)));
      break;
    case PathWait:
      // StepPath counts down before it tests, so a wait of 3 holds the follower for two frames and
      // lets it move on the third.
      f.set(fld::cPtWait, arg);
      break;
    case PathJump:
      // An argument that is no point leaves this point as the one reached, and the follower goes
      // on to the one after it.
      if (!IsPoint(arg)) break;
      // The target counts as reached without its command being run; the next step aims at the
      // point after it.
      f.set(fld::cPtNPoi, arg);
      {
        const PointPosition t = WorldPosition(f, path, arg);
        f.set(fld::cXnpos, static_cast<float>(t.x));
        f.set(fld::cYnpos, static_cast<float>(t.y));
      }
      break;
    case PathJumpKeepPosition:
      if (!IsPoint(arg)) break;
      f.set(fld::cPtNPoi, arg);
      // The path is shifted to the follower instead of the follower to the path, so nothing jumps
      // on screen and the step can go on in the same frame.
      f.set(fld::pathOffsetX,
            KeptOffset(f.get(fld::cXnpos), path.get(fld::pathX(arg)), f.get(fld::cInitX)));
      f.set(fld::pathOffsetY,
            KeptOffset(f.get(fld::cYnpos), path.get(fld::pathY(arg)), f.get(fld::cInitY)));
      return f.get(fld::cPtWait) == 0;
    case PathStop:
      f.set(fld::cPtNSpd, 0.0f);
      break;
    case PathSuspendEvent:
      // An argument of 0 means the follower itself, here and in the stop and start commands.
      SuspendEvent(engine, arg == 0 ? i : arg, true);
      break;
    case PathStopEvent:
      StopEvent(engine, arg == 0 ? i : arg, true);
      break;
    case PathStartEvent:
      StartEvent(engine, arg == 0 ? i : arg, i, true);
      break;
    case PathFireEmitter:
      FireEmitterAt(engine, f, arg);
      break;
    default:  // plain points and unknown commands
      break;
  }
  return false;
}

}  // namespace

void AttachPath(EventTableState& table, Event& follower, int32_t path) {
  follower.set(fld::cPthEvt, path);
  follower.set(fld::cPtNPoi, int16_t{-1});
  // Without a record for path, the follower keeps the speed it had.
  if (const Event* p = EventAt(table, path))
    follower.set(fld::cPtNSpd, p->get(fld::pathDefaultSpeed));
  follower.set(fld::cPtWait, int16_t{0});
  follower.set(fld::pathOffsetX, int16_t{0});
  follower.set(fld::pathOffsetY, int16_t{0});
}

void StepPath(Engine& engine, int32_t i) {
  EventTableState& t = engine.events;
  Event* f = EventAt(t, i);
  if (!f) return;
  const int32_t pathIndex = f->get(fld::cPthEvt);
  if (pathIndex <= 0 || !EventHasKind(t, pathIndex, PathEvent)) return;
  const int16_t wait = f->get(fld::cPtWait);
  const int16_t w = wait > 0 ? static_cast<int16_t>(wait - 1) : int16_t{0};
  f->set(fld::cPtWait, w);
  if (w != 0) return;
  // A chain of jumps that keep the position ends after one round of the points.
  for (int arrivals = 0; arrivals < fld::kPathPointCount; ++arrivals) {
    // The path record is read again each round: a command may have changed the table.
    f = EventAt(t, i);
    const Event* path = EventAt(t, pathIndex);
    if (!f || !path) return;
    const int16_t reached = f->get(fld::cPtNPoi);
    // From -1 the next point is 0, and from the last point it is 0 as well.
    const int32_t next = reached >= fld::kPathPointCount - 1 ? 0 : reached + 1;
    if (!IsPoint(next)) return;
    const PointPosition target = WorldPosition(*f, *path, next);
    const double dx = target.x - static_cast<double>(f->get(fld::cXnpos));
    const double dy = target.y - static_cast<double>(f->get(fld::cYnpos));
    const double speed = f->get(fld::cPtNSpd);
    // Comparing squares avoids a root. The test is strict: with dx 3, dy 4 and speed 5, 25 is not
    // above 25, so the follower moves onto the point and its command runs on the next step. At
    // speed 0 no point is ever reached.
    if (speed * speed > dx * dx + dy * dy) {
      // Recorded before the command runs, because the end and jump commands overwrite both the
      // point and, in part, the position.
      f->set(fld::cPtNPoi, static_cast<int16_t>(next));
      f->set(fld::cXnpos, static_cast<float>(target.x));
      f->set(fld::cYnpos, static_cast<float>(target.y));
      if (!RunPointCommand(engine, i, *f, *path, next)) return;
      continue;
    }
    const double d = std::sqrt(dx * dx + dy * dy);
    // The last point reached governs the segment after it, so its acceleration or deceleration
    // applies again before the move.
    if (IsPoint(reached))
      AdjustSpeed(*f, *path, path->get(fld::pathCommand(reached)),
                  path->get(fld::pathArgument(reached)));
    // The distance is 0 when a follower at speed 0 stands on the point, and dividing by it would
    // spoil the position. Otherwise dx 30, dy 40 and speed 5 move it by 3 and 4.
    if (d != 0) {
      const double s = f->get(fld::cPtNSpd);
      f->set(fld::cXnpos, static_cast<float>(f->get(fld::cXnpos) + dx / d * s));
      f->set(fld::cYnpos, static_cast<float>(f->get(fld::cYnpos) + dy / d * s));
    }
    return;
  }
}

}  // namespace orvel
