// The geometry the blits share: the rectangle type of every copy, the clip rectangle
// within a surface, and the part of a span of rows or of a copy that lies inside bounds.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/draw_state.h"
#include "platform/crt.h"
#include "platform/geometry.h"
#include "platform/surface.h"

namespace orvel::elDraw {

// A rectangle of surface pixels, right and bottom exclusive. The coordinates are 64-bit so
// that the sums of int32 positions and sizes that callers form do not wrap before the
// blits clip them; what is left after clipping must fit an int32 to be drawn.
struct WideRect {
  int64_t left = 0, top = 0, right = 0, bottom = 0;

  int64_t width() const { return right - left; }
  int64_t height() const { return bottom - top; }
  // Empty or inverted rectangles cover no pixel.
  bool empty() const { return right <= left || bottom <= top; }
  bool fitsInt32() const {
    return plat::FitsInt32(left) && plat::FitsInt32(top) && plat::FitsInt32(right) &&
           plat::FitsInt32(bottom);
  }
  // The same rectangle in int32 coordinates, for one that fits.
  plat::Rect narrow() const {
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
            static_cast<int32_t>(bottom)};
  }
};

// The part of `a` inside `b`; empty when they do not overlap.
inline WideRect Intersection(const WideRect& a, const WideRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The clip rectangle in force within a surface of the given size.
inline WideRect ClipWithin(const DrawState& d, int64_t width, int64_t height) {
  return Intersection({d.clipLeft, d.clipTop, d.clipRight, d.clipBottom}, {0, 0, width, height});
}
inline WideRect ClipWithin(const DrawState& d, const plat::Surface& s) {
  return ClipWithin(d, s.width(), s.height());
}

// The rows (or columns) [first, end) that a loop walks; none when first >= end.
struct Span {
  int64_t first = 0, end = 0;
};
// The part of [first, end) inside [low, high).
inline Span SpanWithin(int64_t first, int64_t end, int64_t low, int64_t high) {
  return {std::max(first, low), std::min(end, high)};
}
// The rows of `from` that exist in surface object `source`, none without one: a loop over
// them costs no more than the surface, whatever rectangle the data gives.
inline Span SourceRows(DrawState& d, int64_t source, const WideRect& from) {
  const plat::Surface* s = SurfaceOf(d, source);
  if (!s) return {};
  return SpanWithin(from.top, from.bottom, 0, s->height());
}

// A copy of the source rectangle with its top-left corner at (x, y).
struct Placement {
  int64_t x = 0, y = 0;
  WideRect source;
};
// The copy cut to the destination's bounds: what overhangs the right and bottom is cut
// from the source rectangle, and so is what overhangs the left and top, which also moves
// the destination. Nothing is left to draw when the source comes out empty or inverted.
inline Placement CutTo(const WideRect& bounds, Placement p) {
  WideRect& s = p.source;
  if (p.x + s.width() > bounds.right) s.right = bounds.right - p.x + s.left;
  if (p.y + s.height() > bounds.bottom) s.bottom = bounds.bottom - p.y + s.top;
  if (p.x < bounds.left) {
    s.left += bounds.left - p.x;
    p.x = bounds.left;
  }
  if (p.y < bounds.top) {
    s.top += bounds.top - p.y;
    p.y = bounds.top;
  }
  return p;
}

}  // namespace orvel::elDraw
