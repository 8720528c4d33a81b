#include "functions/hit_responses.h"

#include <cmath>

#include "engine/engine.h"
#include "functions/angle_moves.h"
#include "functions/arguments.h"
#include "functions/event_ranges.h"
#include "functions/hit_geometry.h"
#include "functions/hit_scan.h"

namespace orvel {
namespace {

enum class Pusher { Caller, Other };  // who moves: the caller out, or the other away

// The side on which a box resolves, from its masked side bits; a vertical side wins
// over a horizontal one. Several hits resolve only single sides.
enum class Side { None, Top, Bottom, Right, Left };
Side SideToResolve(int32_t m, bool singleBitsOnly) {
  switch (m) {
    case SideTop:
      return Side::Top;
    case SideBottom:
      return Side::Bottom;
    case SideRight:
      return Side::Right;
    case SideLeft:
      return Side::Left;
    case SideTop | SideRight:
    case SideTop | SideLeft:
      return singleBitsOnly ? Side::None : Side::Top;
    case SideBottom | SideRight:
    case SideBottom | SideLeft:
      return singleBitsOnly ? Side::None : Side::Bottom;
    default:
      return Side::None;
  }
}

// How far the caller moves to clear box b on a side, one pixel apart (b above: the
// caller's top goes one below b's bottom), and whether they still overlap there.
struct Clearance {
  bool vertical;
  double amount;
  bool overlapping;
};
Clearance ClearanceOf(const HitBox& self, const HitBox& b, Side side) {
  double d = 0;
  switch (side) {
    case Side::Top:
      d = b.bottom - self.top + 1;
      return {true, d, d > 0};
    case Side::Bottom:
      d = b.top - self.bottom - 1;
      return {true, d, d < 0};
    case Side::Right:
      d = b.left - self.right - 1;
      return {false, d, d < 0};
    case Side::Left:
      d = b.right - self.left + 1;
      return {false, d, d > 0};
    case Side::None:
      break;
  }
  return {false, 0, false};
}

void MoveBy(Event& e, bool vertical, double amount) {
  const F32Field axis = vertical ? fld::cYnpos : fld::cXnpos;
  e.set(axis, static_cast<float>(e.get(axis) + amount));
}

// Resolves hit b on a side. Pushing out moves the caller (only while it still
// overlaps b when onlyOverlapping) and stops its velocity across that side; pushing
// away moves b and no velocity. Answers whether anything moved.
bool Resolve(Event& self, Event& b, Side side, Pusher pusher, bool onlyOverlapping) {
  const Clearance c = ClearanceOf(BoxOf(self), BoxOf(b), side);
  if (pusher == Pusher::Other) {
    MoveBy(b, c.vertical, -c.amount);
    return true;
  }
  if (onlyOverlapping && !c.overlapping) return false;
  MoveBy(self, c.vertical, c.amount);
  self.set(c.vertical ? fld::cYadd : fld::cXadd, 0.0f);
  return true;
}

void ReportPush(Event& self, int32_t caller, Event& b, int32_t m) {
  b.set(fld::cHitEvt, caller);
  b.set(fld::cHitDir, m);
  self.set(fld::cRetVal, self.get(fld::cRetVal) + 1);
}

// The events hit form a list through their cHitEvt, from the highest index down to the
// first hit, whose link is 0; each link is read before the event's cHitEvt is rewritten.
// Event 0 therefore never takes part when there are several hits.
void ResolveList(Engine& engine, int32_t caller, Event& self, int32_t latest, int32_t mask,
                 Pusher pusher) {
  for (int32_t j = latest; j != 0;) {
    Event* b = EventAt(engine.events, j);
    if (!b) return;
    const int32_t next = b->get(fld::cHitEvt);
    b->set(fld::cHitEvt, 0);
    const int32_t m = SideBitsOf(self, *b) & mask;
    const Side side = SideToResolve(m, true);
    if (side != Side::None) {
      if (Resolve(self, *b, side, pusher, true)) self.set(fld::cHitEvt, j);
      ReportPush(self, caller, *b, m);
    }
    if (next >= j) return;  // the list only runs down
    j = next;
  }
}

LineStep Push(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t mask,
              Pusher pusher) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  self->set(fld::cHitEvt, 0);
  self->set(fld::cRetVal, 0);
  const double h = engine.app.hitCompare;
  const HitBox box = BoxOf(*self);
  int32_t latest = 0, bits = 0;
  int64_t hits = 0;
  ScanSprites(engine.events, ClipRange(engine.events, a1, a2), EventActive, false,
              [&](int32_t j, Event& b) {
                if (j == caller || !Overlap(box, BoxOf(b), h)) return true;
                b.set(fld::cHitEvt, latest);
                latest = j;
                ++hits;
                bits |= SideBitsOf(*self, b);
                return true;
              });
  if (hits == 1) {
    Event& b = engine.events.eventTable[static_cast<size_t>(latest)];
    b.set(fld::cHitEvt, 0);
    const int32_t m = SideBitsOf(*self, b) & mask;
    const Side side = SideToResolve(m, false);
    if (side != Side::None) {
      Resolve(*self, b, side, pusher, false);
      self->set(fld::cHitEvt, latest);
      ReportPush(*self, caller, b, m);
    }
  } else if (hits > 1) {
    ResolveList(engine, caller, *self, latest, mask, pusher);
  }
  WriteValue(engine, *self, a3, bits);
  return kNextLine;
}

// A bounce: the caller moves back along the line of centres by `push` hundredths of a
// pixel in direction `away`, loses speed by the factor, and its motion is mirrored
// across the line of centres.
void Bounce(Engine& engine, int32_t caller, Event& self, int32_t away, double push, int32_t a,
            int32_t back, double factor) {
  MoveByAngle(engine, caller, away, 0, plat::TruncToInt32(push), 0);
  self.set(fld::cMSpeed, static_cast<float>(self.get(fld::cMSpeed) * factor));
  const uint32_t turned = static_cast<uint32_t>(back) -
                          static_cast<uint32_t>(self.get(fld::cMAngle)) + static_cast<uint32_t>(a);
  self.set(fld::cMAngle,
           static_cast<int32_t>(turned & static_cast<uint32_t>(engine.sceneFile.angleMask)));
}

enum class Bounds { Circle, Ring };

LineStep BounceOff(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                   Bounds bounds) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const double factor = ValueOrHundredths(engine, *self, a4, a3);
  const int32_t half = engine.sceneFile.halfAngleSteps, mask = engine.sceneFile.angleMask;
  ScanHits(engine.events, caller, *self, ClipRange(engine.events, a1, a2), [&](int32_t, Event& b) {
    // The caller is read again for every candidate: an earlier bounce has moved it.
    const HitCircle c = CircleOf(*self), o = CircleOf(b);
    const double s = SquaredDistance(c, o), d = std::sqrt(s);
    const int32_t a = DirectionBetween(engine, *self, b);
    const int32_t back = (a + half) & mask;
    if (bounds == Bounds::Circle) {
      if (!(s < (o.r + c.r) * (o.r + c.r))) return false;
      b.set(fld::cHitDir, a);
      Bounce(engine, caller, *self, back, 100 * (o.r + c.r) - 100 * d, a, back, factor);
    } else {
      if (!(s > (o.r - c.r) * (o.r - c.r))) return false;
      b.set(fld::cHitDir, back);
      Bounce(engine, caller, *self, a, 100 * (d - (o.r - c.r)), a, back, factor);
    }
    return true;
  });
  return kNextLine;
}

}  // namespace

LineStep HitPushOut(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  return Push(engine, caller, a1, a2, a3, a4, Pusher::Caller);
}

LineStep HitPushAway(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  return Push(engine, caller, a1, a2, a3, a4, Pusher::Other);
}

LineStep HitBounceCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  return BounceOff(engine, caller, a1, a2, a3, a4, Bounds::Circle);
}

LineStep HitBounceRing(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  return BounceOff(engine, caller, a1, a2, a3, a4, Bounds::Ring);
}

}  // namespace orvel
