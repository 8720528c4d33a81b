#include "draw/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/blit_geometry.h"
#include "draw/locked_target.h"
#include "engine/engine.h"

namespace orvel {
namespace {

using elDraw::LockedPixels;
using elDraw::LockedTarget;

template <int Bits>
int32_t Lock(Engine& engine) {
  DrawState& d = engine.draw;
  d.lockSurface = nullptr;
  if (!d.backBuffer) return 0;
  uint8_t* bits;
  int pitch;
  if (d.backBuffer->lock(&bits, &pitch) != plat::SurfaceResult::Ok) return 0;
  if (plat::MasksOf(d.backBuffer->format()).bits != Bits) {
    d.backBuffer->unlock();
    return 0;
  }
  d.lockSurface = d.backBuffer;
  d.lockPitchPixels = pitch / (Bits / 8);
  LockedPixels<Bits>::of(d) = reinterpret_cast<typename LockedPixels<Bits>::Pixel*>(bits);
  d.lockWidth = d.backBuffer->width();
  d.lockHeight = d.backBuffer->height();
  return 1;
}

template <int Bits>
int32_t PutPixel(Engine& engine, int32_t x, int32_t y, int32_t colour) {
  const LockedTarget<Bits> c(engine.draw);
  return c.put(x, y, c.colour(colour));
}

template <int Bits>
uint32_t AddToPixel(Engine& engine, int32_t x, int32_t y, int32_t colour) {
  const LockedTarget<Bits> c(engine.draw);
  return c.open() ? c.add(x, y, colour) : 0;
}

template <int Bits>
int32_t PutPixelAdd(Engine& engine, int32_t x, int32_t y, int32_t colour) {
  const LockedTarget<Bits> c(engine.draw);
  return c.putAdd(x, y, c.colour(colour));
}

template <int Bits>
int32_t PutPixelAddFromLeft(Engine& engine, int32_t x, int32_t y, int32_t colour) {
  const LockedTarget<Bits> c(engine.draw);
  return c.putAddFromLeft(x, y, c.colour(colour));
}

// The steps k = 0..kMax of a Bresenham walk from (main0, minor0) along the main axis,
// minor axis moved by minorStep each time the error runs out; only the steps whose main
// coordinate lies in [mainLo, mainHi) are visited. The error and the minor position of the
// first visited step come in closed form, so the result equals a walk from step 0.
template <class Plot>
void WalkLine(int64_t main0, int64_t minor0, int64_t dMain, int64_t dMinor, int64_t minorStep,
              int64_t kMax, int64_t mainLo, int64_t mainHi, Plot plot) {
  const int64_t kLo = std::max<int64_t>(0, mainLo - main0);
  const int64_t kHi = std::min<int64_t>(kMax, mainHi - 1 - main0);
  if (kLo > kHi) return;
  const int64_t e0 = dMain >> 1;
  const __int128 owed = static_cast<__int128>(kLo) * dMinor - e0;
  const int64_t wraps = owed <= 0 ? 0 : static_cast<int64_t>((owed + dMain - 1) / dMain);
  int64_t err = static_cast<int64_t>(static_cast<__int128>(wraps) * dMain - owed);
  int64_t minor = minor0 + minorStep * wraps;
  for (int64_t k = kLo;; ++k) {
    plot(main0 + k, minor);
    if (k == kHi) break;
    err -= dMinor;
    if (err < 0) {
      err += dMain;
      minor += minorStep;
    }
  }
}

template <int Bits, bool Add>
int32_t Line(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
             int32_t clipMode) {
  const LockedTarget<Bits> c(engine.draw);
  if (!c.open()) return 0;
  if (clipMode == 0 && (!c.inside(x1, y1) || !c.inside(x2, y2))) return 0;
  const elDraw::ScreenColour pixel = c.colour(colour);
  auto put = [&](int64_t x, int64_t y) {
    if (Add)
      c.putAdd(x, y, pixel);
    else
      c.put(x, y, pixel);
  };
  const int64_t dx = std::llabs(int64_t{x2} - x1), dy = std::llabs(int64_t{y2} - y1);
  if (dx > dy) {
    const bool firstStarts = x1 <= x2;
    const int64_t sx = firstStarts ? x1 : x2, sy = firstStarts ? y1 : y2;
    const int64_t ey = firstStarts ? y2 : y1;
    WalkLine(sx, sy, dx, dy, ey > sy ? 1 : -1, dx, c.clip().left, c.clip().right,
             [&](int64_t x, int64_t y) { put(x, y); });
  } else {
    const bool firstStarts = y1 <= y2;
    const int64_t sx = firstStarts ? x1 : x2, sy = firstStarts ? y1 : y2;
    const int64_t ex = firstStarts ? x2 : x1;
    WalkLine(sy, sx, dy, dx, ex > sx ? 1 : -1, std::max<int64_t>(dy - 1, 0), c.clip().top,
             c.clip().bottom, [&](int64_t y, int64_t x) { put(x, y); });
  }
  return 1;
}

// d of the circle stepping at (x, y); the stepping keeps d equal to it.
int64_t CircleD(int64_t r, int64_t x, int64_t y) {
  return r * r - x * x + 2 * x - y * y + y;
}

struct Span {
  int64_t from, to;  // inclusive
};

// {t >= 0 : centre + t or centre - t lies in [lo, hi)}, as two spans.
void Offsets(int64_t centre, int64_t lo, int64_t hi, Span out[2]) {
  out[0] = {lo - centre, hi - 1 - centre};
  out[1] = {centre - (hi - 1), centre - lo};
}

template <int Bits>
int32_t Ellipse(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                int32_t clipMode) {
  const DrawState& d = engine.draw;
  if (clipMode == 0) {
    auto within = [&](int64_t x, int64_t y) {
      return x >= d.clipLeft && x <= d.clipRight && y >= d.clipTop && y <= d.clipBottom;
    };
    if (!within(x1, y1) || !within(x2, y2)) return 0;
  }
  const int64_t cx = (int64_t{x1} + x2) / 2, cy = (int64_t{y1} + y2) / 2;
  int64_t rx = std::llabs(int64_t{x2} - x1) / 2, ry = std::llabs(int64_t{y2} - y1) / 2;
  if (cx + rx >= d.clipRight) rx -= 1;
  if (rx <= 0) return 0;
  if (cy + ry >= d.clipBottom) ry -= 1;
  if (ry <= 0) return 0;
  const LockedTarget<Bits> c(engine.draw);
  if (!c.open()) return 0;
  const elDraw::ScreenColour pixel = c.colour(colour);

  // Worked in a frame whose u axis is the long one: for a wide box u is x, else y. The
  // eight points are (cu +- y, cv +- s(x)) and (cu +- x, cv +- s(y)), s(t) = t * minor / R.
  const bool wide = ry < rx;
  const int64_t R = wide ? rx : ry, minorR = wide ? ry : rx;
  const int64_t cu = wide ? cx : cy, cv = wide ? cy : cx;
  const elDraw::WideRect& clip = c.clip();
  const int64_t uLo = wide ? clip.left : clip.top, uHi = wide ? clip.right : clip.bottom;
  const int64_t vLo = wide ? clip.top : clip.left, vHi = wide ? clip.bottom : clip.right;
  auto put = [&](int64_t u, int64_t v) {
    const int64_t x = wide ? u : v, y = wide ? v : u;
    c.put(x, y, pixel);
  };
  auto plot8 = [&](int64_t x, int64_t y) {
    const int64_t sx = x * minorR / R, sy = y * minorR / R;
    put(cu + y, cv + sx);
    put(cu + y, cv - sx);
    put(cu - y, cv + sx);
    put(cu - y, cv - sx);
    put(cu + x, cv + sy);
    put(cu + x, cv - sy);
    put(cu - x, cv + sy);
    put(cu - x, cv - sy);
  };
  // Steps from..to (inclusive) of the stepping, starting from its closed form.
  auto run = [&](int64_t from, int64_t to) {
    int64_t x = from, y = from == 0 ? R : CircleStepY(R, from);
    int64_t dd = CircleD(R, x, y);
    for (; x <= to && x <= y; ++x) {
      plot8(x, y);
      dd += 1 - 2 * x;
      if (dd < 0) {
        dd += 2 * y - 2;
        --y;
      }
    }
  };
  if (R < 2) {
    run(0, R);
    return 1;
  }

  // The steps at which any point can lie inside: those whose x puts (cu +- x) inside,
  // and those whose y puts (cu +- y) inside while s(x) puts (cv +- s(x)) inside.
  const int64_t last = CircleLastStep(R);
  Span u[2], v[2];
  Offsets(cu, uLo, uHi, u);
  Offsets(cv, vLo, vHi, v);
  Span spans[6];
  int count = 0;
  auto add = [&](int64_t from, int64_t to) {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, last);
    if (from <= to) spans[count++] = {from, to};
  };
  for (const Span& s : u) add(s.from, s.to);
  for (const Span& yu : u) {
    // y runs from R down as x grows: the steps with y in [yu.from, yu.to].
    auto firstAtMost = [&](int64_t bound) {  // first step whose y <= bound
      int64_t lo = 0, hi = last + 1;
      while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (CircleStepY(R, mid) <= bound)
          hi = mid;
        else
          lo = mid + 1;
      }
      return lo;
    };
    const int64_t from = firstAtMost(yu.to), to = firstAtMost(yu.from - 1) - 1;
    for (const Span& sv : v) {
      // s(x) in [a, b] for x in [ceil(a R / minor), ((b + 1) R - 1) / minor].
      const int64_t a = std::max<int64_t>(sv.from, 0), b = std::min(sv.to, last);
      if (a > b) continue;
      add(std::max(from, (a * R + minorR - 1) / minorR), std::min(to, ((b + 1) * R - 1) / minorR));
    }
  }
  for (int i = 1; i < count; ++i)  // in order of their first step
    for (int j = i; j > 0 && spans[j].from < spans[j - 1].from; --j)
      std::swap(spans[j], spans[j - 1]);
  int64_t done = -1;
  for (int i = 0; i < count; ++i) {
    const int64_t from = std::max(spans[i].from, done + 1);
    if (from > spans[i].to) continue;
    run(from, spans[i].to);
    done = spans[i].to;
  }
  return 1;
}

}  // namespace

int64_t CircleStepY(int64_t r, int64_t x) {
  const int64_t s = r * r - x * x + 2 * x;  // y * (y - 1) <= s
  if (s < 0) return -1;
  int64_t y =
      static_cast<int64_t>((1.0L + std::sqrt(1.0L + 4.0L * static_cast<long double>(s))) / 2);
  while ((y + 1) * y <= s) ++y;
  while (y > 0 && y * (y - 1) > s) --y;
  return y;
}

int64_t CircleLastStep(int64_t r) {
  int64_t lo = 0, hi = r;  // x = 0 is always drawn
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo + 1) / 2;
    if (mid <= CircleStepY(r, mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

namespace elDraw {

int32_t LockBackBuffer16(Engine& engine) {
  return Lock<16>(engine);
}
int32_t LockBackBuffer32(Engine& engine) {
  return Lock<32>(engine);
}
int32_t PutPixel16(Engine& e, int32_t x, int32_t y, int32_t c) {
  return PutPixel<16>(e, x, y, c);
}
int32_t PutPixel32(Engine& e, int32_t x, int32_t y, int32_t c) {
  return PutPixel<32>(e, x, y, c);
}
uint32_t AddToPixel16(Engine& e, int32_t x, int32_t y, int32_t c) {
  return AddToPixel<16>(e, x, y, c);
}
uint32_t AddToPixel32(Engine& e, int32_t x, int32_t y, int32_t c) {
  return AddToPixel<32>(e, x, y, c);
}
int32_t PutPixelAdd16(Engine& e, int32_t x, int32_t y, int32_t c) {
  return PutPixelAdd<16>(e, x, y, c);
}
int32_t PutPixelAdd32(Engine& e, int32_t x, int32_t y, int32_t c) {
  return PutPixelAdd<32>(e, x, y, c);
}
int32_t PutPixelAddFromLeft16(Engine& e, int32_t x, int32_t y, int32_t c) {
  return PutPixelAddFromLeft<16>(e, x, y, c);
}
int32_t PutPixelAddFromLeft32(Engine& e, int32_t x, int32_t y, int32_t c) {
  return PutPixelAddFromLeft<32>(e, x, y, c);
}
int32_t DrawLine16(Engine& e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c,
                   int32_t m) {
  return Line<16, false>(e, x1, y1, x2, y2, c, m);
}
int32_t DrawLine32(Engine& e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c,
                   int32_t m) {
  return Line<32, false>(e, x1, y1, x2, y2, c, m);
}
int32_t DrawLineAdd16(Engine& e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c,
                      int32_t m) {
  return Line<16, true>(e, x1, y1, x2, y2, c, m);
}
int32_t DrawLineAdd32(Engine& e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c,
                      int32_t m) {
  return Line<32, true>(e, x1, y1, x2, y2, c, m);
}
int32_t DrawEllipse16(Engine& e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c,
                      int32_t m) {
  return Ellipse<16>(e, x1, y1, x2, y2, c, m);
}
int32_t DrawEllipse32(Engine& e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c,
                      int32_t m) {
  return Ellipse<32>(e, x1, y1, x2, y2, c, m);
}

int32_t FillBox(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  DrawState& d = engine.draw;
  if (!d.backBuffer) return 1;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const WideRect box =
      Intersection({x1, y1, int64_t{x2} + 1, int64_t{y2} + 1}, ClipWithin(d, *d.backBuffer));
  if (box.empty()) return 1;
  const plat::Rect r = box.narrow();  // inside the clip rectangle
  d.backBuffer->fill(&r,
                     plat::PixelFromColor(d.backBuffer->format(), static_cast<uint32_t>(colour)));
  return 1;
}

void SetClipRect(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DrawState& d = engine.draw;
  d.clipLeft = std::max(left, 0);
  d.clipTop = std::max(top, 0);
  d.clipRight = std::min(right, d.screenWidth);
  d.clipBottom = std::min(bottom, d.screenHeight);
}

void ClipToView(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const plat::Rect& v = engine.scene.sceneViewRect;
  SetClipRect(engine, std::max(left, v.left), std::max(top, v.top), std::min(right, v.right),
              std::min(bottom, v.bottom));
}

void ResetClipToView(Engine& engine) {
  const plat::Rect& v = engine.scene.sceneViewRect;
  SetClipRect(engine, v.left, v.top, v.right, v.bottom);
}

}  // namespace elDraw
}  // namespace orvel
