/*
 * Copies rectangles between surfaces: whole, row by row or stretched. The keyed, opaque and row
 * copies end in ClippedBltFast, which finds the source, clips in 64 bits and only then narrows to
 * the int coordinates a surface takes. The row effects choose source rows and place each one
 * through KeyedRow, while BlitStretch and GrabToObject also call surfaces directly. Blit results
 * go through Report, so a lost surface leads to RestoreAll and not to an error for the caller.
 */
#include "draw/blits.h"

#include <algorithm>

#include "draw/present.h"
#include "engine/engine.h"

namespace orvel::elDraw {
namespace {

// Lost is the one result acted on. The copy that met it is not repeated here, and other results
// are dropped.
void Report(Engine& engine, plat::SurfaceResult r) {
  if (r == plat::SurfaceResult::Lost) RestoreAll(engine);
}

// The clipped copy of the four BltFast forms: the copy cut to the clip rectangle within
// the destination.
void ClippedBltFast(Engine& engine, plat::Surface* dest, int64_t x, int64_t y, int source,
                    const WideRect& from, bool keyed) {
  plat::Surface* src = SurfaceOf(engine.draw, source);
  if (!dest || !src) return;
  const Placement p = CutTo(ClipWithin(engine.draw, *dest), {x, y, from});
  if (p.source.empty()) return;
  // Tested after the cut, since clipping can bring a far-off position back into int range;
  // narrowing first could wrap it onto the screen.
  if (!plat::FitsInt32(p.x) || !plat::FitsInt32(p.y) || !p.source.fitsInt32()) return;
  Report(engine, dest->bltFast(static_cast<int>(p.x), static_cast<int>(p.y), *src,
                               p.source.narrow(), keyed));
}

void KeyedRow(Engine& engine, int64_t x, int64_t y, int source, const WideRect& from, int64_t row) {
  ClippedBltFast(engine, engine.draw.backBuffer, x, y, source,
                 {from.left, row, from.right, row + 1}, true);
}

}  // namespace

void BltFastKeyed(Engine& engine, int x, int y, int source, const WideRect& from) {
  ClippedBltFast(engine, engine.draw.backBuffer, x, y, source, from, true);
}

void BltFastOpaque(Engine& engine, int x, int y, int source, const WideRect& from) {
  ClippedBltFast(engine, engine.draw.backBuffer, x, y, source, from, false);
}

void BltFastWide(Engine& engine, bool keyed, int64_t x, int64_t y, int source,
                 const WideRect& from) {
  ClippedBltFast(engine, engine.draw.backBuffer, x, y, source, from, keyed);
}

void BltFastKeyedToObject(Engine& engine, int destination, int x, int y, int source,
                          const WideRect& from) {
  // The lookup may give null, which ClippedBltFast tests. The clip rectangle applies to a surface
  // object just as it does to the back buffer.
  ClippedBltFast(engine, SurfaceOf(engine.draw, destination), x, y, source, from, true);
}

void BltFastOpaqueToObject(Engine& engine, int destination, int x, int y, int source,
                           const WideRect& from) {
  ClippedBltFast(engine, SurfaceOf(engine.draw, destination), x, y, source, from, false);
}

void BlitRowRepeat(Engine& engine, int x, int y, int n, int source, const WideRect& from) {
  // n is a divisor and the loop step below, so it must be at least 1.
  if (n < 1 || !engine.draw.backBuffer) return;
  const WideRect c = ClipWithin(engine.draw, *engine.draw.backBuffer);
  const Span rows = SourceRows(engine.draw, source, from);
  // The first row of the progression top, top + n, ... that exists.
  int64_t s = from.top;
  // Rounds the gap up to whole steps so that the rows stay in phase with from.top. With top -5, n
  // 3 and first row 0, s grows by (5 + 2) / 3 * 3 = 6 and becomes 1, as in -5, -2, 1.
  if (s < rows.first) s += (rows.first - s + n - 1) / n * n;
  for (; s < rows.end; s += n) {
    const int64_t top = int64_t{y} + (s - from.top);
    // The copies of the row that land inside the clip rectangle.
    const Span shown = SpanWithin(0, n, c.top - top, c.bottom - top);
    for (int64_t k = shown.first; k < shown.end; ++k) KeyedRow(engine, x, top + k, source, from, s);
  }
}

void BlitRowSkip(Engine& engine, int x, int y, int n, int source, const WideRect& from) {
  if (n == 0) return;
  const Span rows = SourceRows(engine.draw, source, from);
  if (n > 0) {
    // Starts one step down, so row from.top itself is not drawn: top 0 and n 3 give rows 3, 6, 9,
    // each at its own height.
    int64_t s = from.top + n;
    if (s < rows.first) s += (rows.first - s + n - 1) / n * n;
    for (; s < rows.end; s += n) KeyedRow(engine, x, int64_t{y} + (s - from.top), source, from, s);
    return;
  }
  // Negated in 64 bits, as -INT32_MIN does not fit an int.
  const int64_t span = -int64_t{n};
  int64_t s = std::max<int64_t>(from.top, 0);  // rows above the source are not walked
  for (;;) {
    // The + 1 keeps the step from being 0, which would draw the same row again: for n = -3,
    // remainders 0, 1, 2 become steps 1, 2, 3.
    s += engine.random.next() % span + 1;
    if (s >= rows.end) break;
    KeyedRow(engine, x, int64_t{y} + (s - from.top), source, from, s);
  }
}

void BlitRowJitter(Engine& engine, int x, int y, int n, int source, const WideRect& from) {
  if (n <= 0) {
    BltFastKeyed(engine, x, y, source, from);
    return;
  }
  const Span rows = SourceRows(engine.draw, source, from);
  for (int64_t s = rows.first; s < rows.end; ++s) {
    // For n = 4 the remainder 0 to 7 becomes -4 to 3. A number is taken for each row walked, even
    // one that KeyedRow then clips away.
    const int64_t offset = engine.random.next() % (2 * int64_t{n}) - n;
    KeyedRow(engine, int64_t{x} + offset, int64_t{y} + (s - from.top), source, from, s);
  }
}

void BlitStretch(Engine& engine, int x, int y, int source, const WideRect& from, int width,
                 int height) {
  DrawState& d = engine.draw;
  plat::Surface* src = SurfaceOf(d, source);
  if (!src || !d.backBuffer) return;
  const WideRect to{x, y, int64_t{x} + width, int64_t{y} + height};
  if (!to.fitsInt32() || !from.fitsInt32()) return;
  if (d.hardwareStretch) {
    Report(engine, d.backBuffer->blt(to.narrow(), *src, from.narrow()));
    return;
  }
  // Without stretching blits: stretch into internal surface 0, then copy from there.
  plat::Surface* staging = SurfaceOf(d, 0);
  if (!staging) return;
  Report(engine, staging->blt(plat::Rect{0, 0, width, height}, *src, from.narrow()));
  // Overwrites the top-left of surface 0 on the way. This last copy is clipped, so part of the
  // target may lie off the screen.
  BltFastOpaque(engine, x, y, 0, {0, 0, width, height});
}

void GrabToObject(Engine& engine, int destination, const WideRect& from) {
  DrawState& d = engine.draw;
  plat::Surface* dest = SurfaceOf(d, destination);
  if (!dest || !d.backBuffer) return;
  if (from.left > d.clipRight || from.right < d.clipLeft || from.top > d.clipBottom ||
      from.bottom < d.clipTop)
    return;
  // What lies inside the clip rectangle, at its offset within the grabbed rectangle.
  const WideRect shown = Intersection(from, ClipWithin(d, *d.backBuffer));
  // Keeps the grabbed layout: with from.left -20 and a clip starting at 0, the pixels land at x =
  // 20 and the columns before it are not written.
  const int64_t x = shown.left - from.left, y = shown.top - from.top;
  if (shown.empty() || !plat::FitsInt32(x) || !plat::FitsInt32(y)) return;
  Report(engine, dest->bltFast(static_cast<int>(x), static_cast<int>(y), *d.backBuffer,
                               shown.narrow(), false));
}

}  // namespace orvel::elDraw
