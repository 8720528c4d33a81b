// The shapes the hit tests compare: an event's hit box (where it is, where it was at the
// start of the frame, or scaled by its draw zoom), its hit circle (plain or zoomed), the
// side bits of one box seen from another, and the direction between two centres. All in
// double precision.
#pragma once
#include <cstdint>

#include "engine/event_record.h"
#include "engine/hundredths.h"
#include "events/angle_tables.h"

namespace orvel {

struct HitBox {
  double left, top, right, bottom;
};

// The hit box relative to a position of the event.
inline HitBox BoxAt(const Event& e, F32Field x, F32Field y) {
  const double px = e.get(x), py = e.get(y);
  return {e.get(fld::cHitX1) + px, e.get(fld::cHitY1) + py, e.get(fld::cHitX2) + px,
          e.get(fld::cHitY2) + py};
}
inline HitBox BoxOf(const Event& e) {
  return BoxAt(e, fld::cXnpos, fld::cYnpos);
}
inline HitBox PreviousBoxOf(const Event& e) {
  return BoxAt(e, fld::cXpos, fld::cYpos);
}

// The zoom in percent as a factor, and half the size of the current frame: the zoomed
// shapes scale about the frame's centre.
struct ZoomFrame {
  double z, hw, hh;
};
inline ZoomFrame ZoomFrameOf(const Event& e) {
  return {Hundredths(e.get(fld::dZoom)),
          static_cast<double>(int64_t{e.get(fld::dDrawX2)} - e.get(fld::dDrawX1)) * 0.5,
          static_cast<double>(int64_t{e.get(fld::dDrawY2)} - e.get(fld::dDrawY1)) * 0.5};
}

inline HitBox ZoomedBoxOf(const Event& e) {
  const ZoomFrame f = ZoomFrameOf(e);
  const double left = e.get(fld::cXnpos) + f.hw - (f.hw - e.get(fld::cHitX1)) * f.z;
  const double top = e.get(fld::cYnpos) + f.hh - (f.hh - e.get(fld::cHitY1)) * f.z;
  const double w = static_cast<double>(int64_t{e.get(fld::cHitX2)} - e.get(fld::cHitX1));
  const double h = static_cast<double>(int64_t{e.get(fld::cHitY2)} - e.get(fld::cHitY1));
  return {left, top, left + w * f.z, top + h * f.z};
}

// Box a (the caller's) and box b touch when they come within the tolerance; 0 makes the
// edges inclusive.
inline bool Overlap(const HitBox& a, const HitBox& b, double tolerance) {
  return a.left <= b.right + tolerance && a.top <= b.bottom + tolerance &&
         b.left - tolerance <= a.right && b.top - tolerance <= a.bottom;
}

// Where box b lies wholly beside box a.
enum SideBit : int32_t { SideTop = 1, SideRight = 2, SideBottom = 4, SideLeft = 8 };
inline int32_t SideBits(const HitBox& a, const HitBox& b) {
  return (b.bottom < a.top ? SideTop : 0) | (a.right < b.left ? SideRight : 0) |
         (a.bottom < b.top ? SideBottom : 0) | (b.right < a.left ? SideLeft : 0);
}
// The sides of b seen from a, from where both were at the start of the frame.
inline int32_t SideBitsOf(const Event& a, const Event& b) {
  return SideBits(PreviousBoxOf(a), PreviousBoxOf(b));
}

struct HitCircle {
  double x, y, r;
};
inline HitCircle CircleOf(const Event& e) {
  const EventCentre c = CentreOf(e);
  return {c.x, c.y, static_cast<double>(e.get(fld::cHitRan))};
}
inline HitCircle ZoomedCircleOf(const Event& e) {
  const ZoomFrame f = ZoomFrameOf(e);
  return {e.get(fld::cXnpos) + f.hw - (f.hw - e.get(fld::centreOffsetX)) * f.z,
          e.get(fld::cYnpos) + f.hh - (f.hh - e.get(fld::centreOffsetY)) * f.z,
          e.get(fld::cHitRan) * f.z};
}

inline double SquaredDistance(const HitCircle& a, const HitCircle& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}
// Circles overlap when their centres lie strictly nearer than the sum of the radii.
inline bool CirclesOverlap(const HitCircle& a, const HitCircle& b) {
  const double reach = a.r + b.r;
  return SquaredDistance(a, b) < reach * reach;
}

// The direction from one event's centre to another's, in angle steps.
inline int32_t DirectionBetween(const Engine& engine, const Event& from, const Event& to) {
  const EventCentre a = CentreOf(from), b = CentreOf(to);
  return AngleFromVector(engine, b.x - a.x, b.y - a.y);
}

}  // namespace orvel
