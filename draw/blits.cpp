#include "draw/blits.h"

#include <algorithm>
#include <limits>

#include "draw/present.h"
#include "engine/engine.h"

namespace orvel::elDraw {
namespace {

plat::Surface* SurfaceOf(Engine& engine, int index) {
  return SurfaceOf(engine.draw, index);
}

bool FitsInt32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The clip rectangle within a surface's own size.
struct Clip {
  int64_t left, top, right, bottom;
};
Clip ClipWithin(const DrawState& d, const plat::Surface& s) {
  return {std::max<int64_t>(d.clipLeft, 0), std::max<int64_t>(d.clipTop, 0),
          std::min<int64_t>(d.clipRight, s.width()), std::min<int64_t>(d.clipBottom, s.height())};
}

void Report(Engine& engine, plat::SurfaceResult r) {
  if (r == plat::SurfaceResult::Lost) RestoreAll(engine);
}

// The clipped copy of the four BltFast forms: the right and bottom overhang is cut from
// the source rectangle, then the left and top one, which also moves the destination.
void ClippedBltFast(Engine& engine, plat::Surface* dest, int64_t x, int64_t y, int source,
                    int64_t l, int64_t t, int64_t r, int64_t b, bool keyed) {
  plat::Surface* src = SurfaceOf(engine, source);
  if (!dest || !src) return;
  const Clip c = ClipWithin(engine.draw, *dest);
  if (x + (r - l) > c.right) r = c.right - x + l;
  if (y + (b - t) > c.bottom) b = c.bottom - y + t;
  if (x < c.left) {
    l += c.left - x;
    x = c.left;
    if (r < l) return;
  }
  if (y < c.top) {
    t += c.top - y;
    y = c.top;
    if (b < t) return;
  }
  if (r <= l || b <= t) return;
  if (!FitsInt32(x) || !FitsInt32(y) || !FitsInt32(l) || !FitsInt32(t) || !FitsInt32(r) ||
      !FitsInt32(b))
    return;
  const plat::Rect rect{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r),
                        static_cast<int32_t>(b)};
  Report(engine, dest->bltFast(static_cast<int>(x), static_cast<int>(y), *src, rect, keyed));
}

void KeyedRow(Engine& engine, int64_t x, int64_t y, int source, int l, int64_t row, int r) {
  ClippedBltFast(engine, engine.draw.backBuffer, x, y, source, l, row, r, row + 1, true);
}

// The source rows that exist: rows outside the source surface are never drawn, so the
// row loops walk only [first, end).
struct RowSpan {
  int64_t first, end;
};
RowSpan SourceRows(Engine& engine, int source, int t, int b) {
  plat::Surface* s = SurfaceOf(engine, source);
  if (!s) return {0, 0};
  return {std::max<int64_t>(t, 0), std::min<int64_t>(b, s->height())};
}

}  // namespace

void BltFastKeyed(Engine& engine, int x, int y, int source, int l, int t, int r, int b) {
  ClippedBltFast(engine, engine.draw.backBuffer, x, y, source, l, t, r, b, true);
}

void BltFastOpaque(Engine& engine, int x, int y, int source, int l, int t, int r, int b) {
  ClippedBltFast(engine, engine.draw.backBuffer, x, y, source, l, t, r, b, false);
}

void BltFastWide(Engine& engine, bool keyed, int64_t x, int64_t y, int source, int64_t l, int64_t t,
                 int64_t r, int64_t b) {
  ClippedBltFast(engine, engine.draw.backBuffer, x, y, source, l, t, r, b, keyed);
}

void BltFastKeyedToObject(Engine& engine, int destination, int x, int y, int source, int l, int t,
                          int r, int b) {
  ClippedBltFast(engine, SurfaceOf(engine, destination), x, y, source, l, t, r, b, true);
}

void BltFastOpaqueToObject(Engine& engine, int destination, int x, int y, int source, int l, int t,
                           int r, int b) {
  ClippedBltFast(engine, SurfaceOf(engine, destination), x, y, source, l, t, r, b, false);
}

void BlitRowRepeat(Engine& engine, int x, int y, int n, int source, int l, int t, int r, int b) {
  if (n < 1 || !engine.draw.backBuffer) return;
  const Clip c = ClipWithin(engine.draw, *engine.draw.backBuffer);
  const RowSpan rows = SourceRows(engine, source, t, b);
  // The first row of the progression t, t + n, ... that exists.
  int64_t s = t;
  if (s < rows.first) s += (rows.first - s + n - 1) / n * n;
  for (; s < rows.end; s += n) {
    const int64_t top = int64_t{y} + (s - t);
    const int64_t from = std::max<int64_t>(0, c.top - top);
    const int64_t to = std::min<int64_t>(n, c.bottom - top);
    for (int64_t k = from; k < to; ++k) KeyedRow(engine, x, top + k, source, l, s, r);
  }
}

void BlitRowSkip(Engine& engine, int x, int y, int n, int source, int l, int t, int r, int b) {
  if (n == 0) return;
  const RowSpan rows = SourceRows(engine, source, t, b);
  if (n > 0) {
    int64_t s = int64_t{t} + n;
    if (s < rows.first) s += (rows.first - s + n - 1) / n * n;
    for (; s < rows.end; s += n) KeyedRow(engine, x, int64_t{y} + (s - t), source, l, s, r);
    return;
  }
  const int64_t span = -int64_t{n};
  int64_t s = std::max<int64_t>(t, 0);  // rows above the source are not walked
  for (;;) {
    s += engine.random.next() % span + 1;
    if (s >= rows.end) break;
    KeyedRow(engine, x, int64_t{y} + (s - t), source, l, s, r);
  }
}

void BlitRowJitter(Engine& engine, int x, int y, int n, int source, int l, int t, int r, int b) {
  if (n <= 0) {
    BltFastKeyed(engine, x, y, source, l, t, r, b);
    return;
  }
  const RowSpan rows = SourceRows(engine, source, t, b);
  for (int64_t s = rows.first; s < rows.end; ++s) {
    const int64_t offset = engine.random.next() % (2 * int64_t{n}) - n;
    KeyedRow(engine, int64_t{x} + offset, int64_t{y} + (s - t), source, l, s, r);
  }
}

void BlitStretch(Engine& engine, int x, int y, int source, int l, int t, int r, int b, int width,
                 int height) {
  DrawState& d = engine.draw;
  plat::Surface* src = SurfaceOf(engine, source);
  if (!src || !d.backBuffer) return;
  const int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
  if (!FitsInt32(right) || !FitsInt32(bottom)) return;
  if (d.hardwareStretch) {
    Report(engine, d.backBuffer->blt(
                       plat::Rect{x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)},
                       *src, plat::Rect{l, t, r, b}));
    return;
  }
  // Without stretching blits: stretch into internal surface 0, then copy from there.
  plat::Surface* staging = SurfaceOf(engine, 0);
  if (!staging) return;
  Report(engine, staging->blt(plat::Rect{0, 0, width, height}, *src, plat::Rect{l, t, r, b}));
  BltFastOpaque(engine, x, y, 0, 0, 0, width, height);
}

void GrabToObject(Engine& engine, int destination, int l, int t, int r, int b) {
  DrawState& d = engine.draw;
  plat::Surface* dest = SurfaceOf(engine, destination);
  if (!dest || !d.backBuffer) return;
  if (l > d.clipRight || r < d.clipLeft || t > d.clipBottom || b < d.clipTop) return;
  const Clip c = ClipWithin(d, *d.backBuffer);
  int64_t x = 0, y = 0, L = l, T = t, R = r, B = b;
  if (L < c.left) {
    x = c.left - L;
    L = c.left;
  }
  if (T < c.top) {
    y = c.top - T;
    T = c.top;
  }
  R = std::min(R, c.right);
  B = std::min(B, c.bottom);
  if (R <= L || B <= T || !FitsInt32(x) || !FitsInt32(y)) return;
  const plat::Rect rect{static_cast<int32_t>(L), static_cast<int32_t>(T), static_cast<int32_t>(R),
                        static_cast<int32_t>(B)};
  Report(engine,
         dest->bltFast(static_cast<int>(x), static_cast<int>(y), *d.backBuffer, rect, false));
}

}  // namespace orvel::elDraw
