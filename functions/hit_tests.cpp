/*
 * Answers script lines that ask which sprites of a range the caller touches. Each range test looks
 * the caller up, takes its shape once or per candidate, and hands ScanHits a predicate that
 * decides one candidate at a time. A predicate that reports a side or direction writes cHitDir on
 * the candidate only once the overlap is certain, and ScanHits then writes cHitEvt and cRetVal.
 * The group tests put the caller and its children in place of the single shape. HitTestRect and
 * HitSetBox work on the caller alone, without a scan.
 */
#include "functions/hit_tests.h"

#include "engine/engine.h"
#include "functions/arguments.h"
#include "functions/event_ranges.h"
#include "functions/hit_geometry.h"
#include "functions/hit_group.h"
#include "functions/hit_scan.h"

namespace orvel {
namespace {

// The range of a1..a2 with its ends overridden by variables a3 and a4.
EventRange OverriddenRange(Engine& engine, Event& self, int32_t a1, int32_t a2, int32_t a3,
                           int32_t a4) {
  // The variable number goes before the literal it may replace: a3 pairs with a1, a4 with a2. With
  // a3 = 0 and a4 = 7 the range runs from a1 itself to the value of variable 7.
  return ClipRange(engine.events, IntOrLiteral(engine, self, a3, a1),
                   IntOrLiteral(engine, self, a4, a2));
}

// The hit tests without a side or direction to report.
template <typename Hits>
LineStep TestPlainRange(Engine& engine, int32_t caller, int32_t a1, int32_t a2, Hits hits) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  ScanHits(engine.events, caller, *self, ClipRange(engine.events, a1, a2),
           [&](int32_t, Event& b) { return hits(*self, b); });
  return kNextLine;
}

// b's depth within depth of the caller's, ends included.
bool WithinDepth(const Event& self, const Event& b, double depth) {
  const double z = self.get(fld::cZnpos), bz = b.get(fld::cZnpos);
  // With z = 5 and a depth of 0.5 the window is 4.5 to 5.5. A negative depth leaves it empty, so
  // nothing is hit.
  return z - depth <= bz && bz <= z + depth;
}

// The group tests: each event of the range outside the group that `touches` any member
// is hit once; `touches` records on b what the member saw.
template <typename Touches>
LineStep TestGroup(Engine& engine, int32_t caller, Group& group, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a4, Touches touches) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const EventRange r = OverriddenRange(engine, *self, a1, a2, a3, a4);
  // Membership is asked first, so touches never runs on a member and cannot overwrite its cHitDir.
  ScanHits(engine.events, caller, *self, r,
           [&](int32_t j, Event& b) { return !group.has(j) && touches(b); });
  return kNextLine;
}

}  // namespace

LineStep HitTestBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const double h = engine.app.hitCompare;
  const HitBox box = BoxOf(*self);
  ScanHits(engine.events, caller, *self, OverriddenRange(engine, *self, a1, a2, a3, a4),
           [&](int32_t, Event& b) {
             if (!Overlap(box, BoxOf(b), h)) return false;
             // ScanHits does not touch cHitDir, so a candidate that is missed keeps the value of
             // an earlier hit.
             b.set(fld::cHitDir, SideBitsOf(*self, b));
             return true;
           });
  return kNextLine;
}

LineStep HitTestBoxDepth(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const double depth = Hundredths(a3);
  const HitBox box = BoxOf(*self);
  ScanHits(engine.events, caller, *self, ClipRange(engine.events, a1, a2), [&](int32_t, Event& b) {
    // The tolerance is 0 here, not hitCompare as in HitTestBox. The depth is compared first, which
    // spares the box work for sprites at other depths.
    if (!WithinDepth(*self, b, depth) || !Overlap(box, BoxOf(b), 0)) return false;
    b.set(fld::cHitDir, SideBitsOf(*self, b));
    return true;
  });
  return kNextLine;
}

LineStep HitTestZoomBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  return TestPlainRange(engine, caller, a1, a2, [](const Event& self, const Event& b) {
    return Overlap(ZoomedBoxOf(self), ZoomedBoxOf(b), 0);
  });
}

LineStep HitTestZoomBoxDepth(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                             int32_t) {
  const double depth = Hundredths(a3);
  return TestPlainRange(engine, caller, a1, a2, [&](const Event& self, const Event& b) {
    return WithinDepth(self, b, depth) && Overlap(ZoomedBoxOf(self), ZoomedBoxOf(b), 0);
  });
}

LineStep HitTestCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const HitCircle c = CircleOf(*self);
  ScanHits(engine.events, caller, *self, OverriddenRange(engine, *self, a1, a2, a3, a4),
           [&](int32_t, Event& b) {
             if (!CirclesOverlap(c, CircleOf(b))) return false;
             b.set(fld::cHitDir, DirectionBetween(engine, *self, b));
             return true;
           });
  return kNextLine;
}

LineStep HitTestZoomCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                           int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const HitCircle c = ZoomedCircleOf(*self);
  ScanHits(engine.events, caller, *self, ClipRange(engine.events, a1, a2), [&](int32_t, Event& b) {
    if (!CirclesOverlap(c, ZoomedCircleOf(b))) return false;
    b.set(fld::cHitDir, DirectionBetween(engine, *self, b));
    return true;
  });
  return kNextLine;
}

LineStep HitTestGroupBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  Group group(engine, caller);
  const HitBox all = UnionBoxOf(group);
  const double h = engine.app.hitCompare;
  return TestGroup(engine, caller, group, a1, a2, a3, a4, [&](Event& b) {
    const HitBox box = BoxOf(b);
    // Widening the candidate by h stands in for the tolerance argument, so the same box serves the
    // union and each member: with h = 2, an extent of 10 to 20 becomes 8 to 22.
    const HitBox wide{box.left - h, box.top - h, box.right + h, box.bottom + h};
    // The union only rejects early: a box that misses it can touch no member, but one that meets
    // it may still lie in a gap between members, so each is tested below.
    if (!Overlap(all, wide, 0)) return false;
    bool touched = false;
    group.forEach([&](const Event& m) {
      if (!Overlap(BoxOf(m), wide, 0)) return;
      // The loop does not stop at the first contact; when several members touch b, the last one
      // visited decides cHitDir, while the scan still counts b once.
      b.set(fld::cHitDir, SideBitsOf(m, b));
      touched = true;
    });
    return touched;
  });
}

LineStep HitTestGroupCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4) {
  Group group(engine, caller);
  return TestGroup(engine, caller, group, a1, a2, a3, a4, [&](Event& b) {
    const HitCircle c = CircleOf(b);
    bool touched = false;
    group.forEach([&](const Event& m) {
      if (!CirclesOverlap(CircleOf(m), c)) return;
      b.set(fld::cHitDir, DirectionBetween(engine, m, b));
      touched = true;
    });
    return touched;
  });
}

LineStep HitTestRect(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const HitBox rect{static_cast<double>(a1), static_cast<double>(a2), static_cast<double>(a3),
                    static_cast<double>(a4)};
  self->set(fld::cRetVal, Overlap(BoxOf(*self), rect, 0) ? 1 : 0);
  return kNextLine;
}

LineStep HitSetBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  // The corners are offsets from the event's position, not scene pixels: with cXnpos = 100, a
  // cHitX1 of -8 puts the left edge at 92.
  self->set(fld::cHitX1, a1);
  self->set(fld::cHitY1, a2);
  self->set(fld::cHitX2, a3);
  self->set(fld::cHitY2, a4);
  return kNextLine;
}

}  // namespace orvel
