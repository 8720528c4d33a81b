/*
 * Blends, rotates and zooms one surface onto the current render target by writing locked pixels
 * directly. The public functions at the end fix a pixel width and a factory, then hand over to
 * Straight or Rotating. Both first check that the surfaces exist and match that width, clip, and
 * only then lock. The factory builds its pixel operation once the channel layout is known, so one
 * loop serves all the blend kinds. A result of 0 means the surfaces were unusable or could not be
 * locked; 1 means the work was done or nothing was visible.
 */
#include "draw/effect_blitters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "draw/effect_pixel_ops.h"
#include "engine/engine.h"
#include "platform/crt.h"

namespace orvel {
namespace {

using effect::AddMix;
using effect::AlphaMix;
using effect::Area;
using effect::BlendArea;
using effect::Copy;
using effect::HalfMix;
using effect::WeightedAdd;
using effect::WithChannels;
using elDraw::ClipWithin;
using elDraw::CutTo;
using elDraw::Placement;
using elDraw::Span;
using elDraw::SpanWithin;
using elDraw::WideRect;

// ---------------------------------------------------------------------------------------
// Surfaces.

template <class Pixel>
struct PixelView {
  Pixel* pixels = nullptr;
  ptrdiff_t pitch = 0;  // in pixels
  // There is no range check, so y must already be clipped to the surface.
  Pixel* row(int64_t y) const { return pixels + y * pitch; }
};

// The source object and the render target of one blit; null when either is missing or
// its pixels are not `Pixel`-wide.
template <class Pixel>
struct BlitSurfaces {
  plat::Surface* source = nullptr;
  plat::Surface* target = nullptr;

  BlitSurfaces(Engine& engine, int32_t index) {
    DrawState& d = engine.draw;
    plat::Surface* s = SurfaceOf(d, index);
    // The pixels are later read through Pixel pointers, so a surface of another width would be
    // walked with the wrong stride; it is refused here.
    if (!s || !d.backBuffer || plat::BytesPerPixel(s->format()) != sizeof(Pixel) ||
        plat::BytesPerPixel(d.backBuffer->format()) != sizeof(Pixel))
      return;
    source = s;
    target = d.backBuffer;
  }
  // Both pointers are set together or not at all, so testing one is enough.
  bool ok() const { return source != nullptr; }
};

// Locks the source, then the render target; unlocks them in the same order.
template <class Pixel>
class Locks {
 public:
  Locks(plat::Surface& source, plat::Surface& target) : source_(source), target_(target) {
    sourceLocked_ = Lock(source_, &sourceView);
    // The target is locked only after the source lock has succeeded, which is why ok() can test
    // targetLocked_ alone.
    if (sourceLocked_) targetLocked_ = Lock(target_, &targetView);
  }
  ~Locks() {
    // Each surface is unlocked only if its own lock succeeded, so a failed target lock still
    // releases the source.
    if (sourceLocked_) source_.unlock();
    if (targetLocked_) target_.unlock();
  }
  // A copy would unlock the same surfaces a second time.
  Locks(const Locks&) = delete;
  Locks& operator=(const Locks&) = delete;
  bool ok() const { return targetLocked_; }

  // The views point into locked memory and are valid only while this object lives.
  PixelView<Pixel> sourceView, targetView;

 private:
  static bool Lock(plat::Surface& surface, PixelView<Pixel>* view) {
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (surface.lock(&bits, &pitch) != plat::SurfaceResult::Ok) return false;
    view->pixels = reinterpret_cast<Pixel*>(bits);
    // The lock reports the pitch in bytes: 1280 bytes of 2-byte pixels become 640. Casting sizeof
    // to int keeps the division signed, so a negative pitch survives.
    view->pitch = pitch / static_cast<int>(sizeof(Pixel));
    return true;
  }

  plat::Surface& source_;
  plat::Surface& target_;
  // These start out false before the constructor body runs, so the destructor leaves alone
  // whatever was not locked.
  bool sourceLocked_ = false, targetLocked_ = false;
};

// ---------------------------------------------------------------------------------------
// The straight blitters.

template <class Pixel, class MakeOp>
int32_t Straight(Engine& engine, int64_t x, int64_t y, int32_t index, WideRect from,
                 const MakeOp& makeOp) {
  // The coordinates are 64-bit so that the shifts below cannot overflow when the callers pass
  // extreme 32-bit positions.
  const BlitSurfaces<Pixel> surfaces(engine, index);
  if (!surfaces.ok()) return 0;

  // The source rectangle within the source surface; its left and top edges carry the
  // destination with them.
  if (from.left < 0) {
    // With left = -5 and x = 10 the first five columns do not exist, so x becomes 15 and the
    // remaining pixels stay where they would have been.
    x -= from.left;
    from.left = 0;
  }
  if (from.top < 0) {
    y -= from.top;
    from.top = 0;
  }
  // Trimming the right and bottom edges only shortens the copy; the destination does not move.
  from.right = std::min<int64_t>(from.right, surfaces.source->width());
  from.bottom = std::min<int64_t>(from.bottom, surfaces.source->height());

  // The second cut is against the clip rectangle within the target, and it yields the source
  // rectangle and the destination corner together.
  const Placement p = CutTo(ClipWithin(engine.draw, *surfaces.target), {x, y, from});
  const int64_t w = p.source.width(), h = p.source.height();
  // Only a negative size leaves here; a size of zero goes on with an empty area.
  if (w < 0 || h < 0) return 1;
  const int64_t left = p.source.left, top = p.source.top, toX = p.x, toY = p.y;

  Locks<Pixel> locks(*surfaces.source, *surfaces.target);
  if (!locks.ok()) return 0;
  // The pointers address the first visible pixel on each side, and both pitches count pixels, not
  // bytes.
  const Area<Pixel> area{locks.sourceView.row(top) + left,
                         locks.sourceView.pitch,
                         locks.targetView.row(toY) + toX,
                         locks.targetView.pitch,
                         w,
                         h};
  // WithChannels supplies the channel layout to the generic lambda. The operation is built once
  // per blit, not once per pixel.
  WithChannels<Pixel>(engine.draw,
                      [&](const auto& ch) { BlendArea(area, makeOp(engine.draw, ch)); });
  return 1;
}

// ---------------------------------------------------------------------------------------
// The rotating blitters.

// zoom is used when kZoom; the plain rotation neither tests nor scales by it.
template <class Pixel, bool kZoom, class MakeOp>
int32_t Rotating(Engine& engine, const WideRect& dest, int32_t angle, float zoom, int32_t index,
                 const WideRect& src, const MakeOp& makeOp) {
  const BlitSurfaces<Pixel> surfaces(engine, index);
  if (!surfaces.ok()) return 0;
  const DrawState& d = engine.draw;

  const int64_t W = dest.width(), H = dest.height();
  const int64_t Ws = src.width(), Hs = src.height();

  // The destination columns and rows inside the clip rectangle, as offsets into the
  // destination.
  const WideRect clip = ClipWithin(d, *surfaces.target);
  // For a destination starting at -20 and 100 wide, with a clip from 0 to 640, the visible columns
  // are 20 to 100.
  const Span columns = SpanWithin(0, W, clip.left - dest.left, clip.right - dest.left);
  const Span rows = SpanWithin(0, H, clip.top - dest.top, clip.bottom - dest.top);
  const int64_t skipLeft = columns.first, limitRight = columns.end;
  const int64_t skipTop = rows.first, limitBottom = rows.end;
  if (limitRight < skipLeft || limitBottom < skipTop) return 1;
  // Written as a negation so that NaN is turned away along with zero and negative zooms; the
  // reciprocal below depends on it.
  if (kZoom && !(zoom > 0)) return 1;

  // The remainder keeps the sign in C++, so -90 stays -90 and needs the added turn to become 270.
  // Without it the table index would be negative.
  angle %= 360;
  if (angle < 0) angle += 360;
  const int64_t sinA = d.sineTable360[static_cast<size_t>(angle)];
  // The cosine is read as the sine 90 degrees further on. Angle 359 reaches index 449, so the
  // table must hold at least 450 entries.
  const int64_t cosA = d.sineTable360[static_cast<size_t>(angle) + 90];
  const int64_t hw = W >> 1, hh = H >> 1;
  // (zw, zh) is the point the picture turns about, in destination offsets. Unzoomed it is the
  // middle of the destination; at zoom 0.5 and width 100 it is column 25.
  int64_t zw = hw, zh = hh;
  if (kZoom) {
    zw = plat::TruncToInt32(static_cast<double>(zoom) * static_cast<double>(hw));
    zh = plat::TruncToInt32(static_cast<double>(zoom) * static_cast<double>(hh));
  }
  const double inverseZoom = kZoom ? 1.0 / static_cast<double>(zoom) : 1.0;
  // Centres a source of a different size in the destination: W = 100 and Ws = 60 give ox = 20, so
  // column 20 meets source column 0 at angle 0.
  const int64_t ox = (W - Ws) >> 1, oy = (H - Hs) >> 1;
  // X and Y at column 0 of row 0, scaled by 360.
  const int64_t X0 = (360 - cosA) * zw + sinA * zh;
  // These starting values keep the turning point fixed: at column zw and row zh the sine and
  // cosine terms cancel, leaving X = 360 * zw and Y = 360 * zh.
  const int64_t Y0 = (360 - cosA) * zh - sinA * zw;

  // Source offsets that lie in the rectangle and in the surface.
  const Span sourceColumns = SpanWithin(0, Ws, -src.left, surfaces.source->width() - src.left);
  // A source rectangle starting at -4 makes offset 4 the first usable one, so the test in the loop
  // keeps reads inside the surface as well as the rectangle.
  const Span sourceRows = SpanWithin(0, Hs, -src.top, surfaces.source->height() - src.top);
  const int64_t sxBegin = sourceColumns.first, sxEnd = sourceColumns.end;
  const int64_t syBegin = sourceRows.first, syEnd = sourceRows.end;
  const int64_t destLeft = dest.left, destTop = dest.top, srcLeft = src.left, srcTop = src.top;

  Locks<Pixel> locks(*surfaces.source, *surfaces.target);
  if (!locks.ok()) return 0;
  WithChannels<Pixel>(d, [&](const auto& ch) {
    const auto op = makeOp(d, ch);
    for (int64_t r = skipTop; r < limitBottom; ++r) {
      // One row down adds -sinA to X and cosA to Y. The skipLeft terms jump straight to the first
      // visible column.
      int64_t X = X0 - r * sinA + skipLeft * cosA;
      int64_t Y = Y0 + r * cosA + skipLeft * sinA;
      // The visible part of the destination row, walked pixel by pixel.
      Pixel* const row = locks.targetView.row(destTop + r);
      Pixel* const end = row + (destLeft + limitRight);
      // One column right adds cosA to X and sinA to Y. The sums are whole numbers, so no rounding
      // error builds up along a row.
      for (Pixel* out = row + (destLeft + skipLeft); out < end; ++out, X += cosA, Y += sinA) {
        // Division by 360 removes the scale and truncates toward zero; ox and oy then turn a
        // destination offset into a source offset.
        int64_t sx = X / 360 - ox, sy = Y / 360 - oy;
        if (kZoom) {
          // The walk is backward, from destination to source, so the zoom is undone: at zoom 0.5
          // the inverse is 2 and offset 10 reads source offset 20.
          sx = plat::TruncToInt32(static_cast<double>(sx) * inverseZoom);
          sy = plat::TruncToInt32(static_cast<double>(sy) * inverseZoom);
        }
        // Destination pixels with no source pixel behind them, such as the corners uncovered by
        // the turn, keep their old value.
        if (sx < sxBegin || sx >= sxEnd || sy < syBegin || sy >= syEnd) continue;
        const uint32_t s = locks.sourceView.row(srcTop + sy)[srcLeft + sx];
        // A source pixel of 0 is transparent for every operation, the plain copy included.
        if (s != 0) *out = static_cast<Pixel>(op(s, *out));
      }
    }
  });
  return 1;
}

// Factories of the pixel operations from the drawing state and the channel layout.
auto MakeCopy() {
  // The factories share one shape, a lambda taking the drawing state and the channel layout, so
  // Straight and Rotating can call any of them alike.
  return [](const DrawState&, const auto&) { return Copy{}; };
}
template <class Pixel>
auto MakeHalf() {
  return [](const DrawState& d, const auto&) {
    // The mask depends on the channel layout of the pixel width, so it is chosen by the size of
    // Pixel.
    return HalfMix{sizeof(Pixel) == 2 ? d.halfColorMask16 : d.halfColorMask32};
  };
}
auto MakeAdd() {
  // ch is a const reference, and decay_t strips that to give the plain layout type the template
  // needs.
  return [](const DrawState&, const auto& ch) { return AddMix<std::decay_t<decltype(ch)>>{ch}; };
}
auto MakeAlpha(float alpha) {
  // alpha is captured by value because the lambda is used after this function has returned.
  return [alpha](const DrawState&, const auto& ch) {
    return AlphaMix<std::decay_t<decltype(ch)>>(ch, alpha);
  };
}
auto MakeWeighted(float factor) {
  return [factor](const DrawState&, const auto& ch) {
    return WeightedAdd<std::decay_t<decltype(ch)>>(ch, factor);
  };
}

}  // namespace

namespace elDraw {

int32_t BlendHalf16(Engine& e, int32_t x, int32_t y, int32_t source, const WideRect& from) {
  return Straight<uint16_t>(e, x, y, source, from, MakeHalf<uint16_t>());
}
int32_t BlendHalf32(Engine& e, int32_t x, int32_t y, int32_t source, const WideRect& from) {
  return Straight<uint32_t>(e, x, y, source, from, MakeHalf<uint32_t>());
}
int32_t BlendAlpha16(Engine& e, int32_t x, int32_t y, float alpha, int32_t source,
                     const WideRect& from) {
  return Straight<uint16_t>(e, x, y, source, from, MakeAlpha(alpha));
}
int32_t BlendAlpha32(Engine& e, int32_t x, int32_t y, float alpha, int32_t source,
                     const WideRect& from) {
  return Straight<uint32_t>(e, x, y, source, from, MakeAlpha(alpha));
}
// Plain addition takes no factor; BlendAddAlpha16 and BlendAddAlpha32 are the weighted forms.
int32_t BlendAdd16(Engine& e, int32_t x, int32_t y, int32_t source, const WideRect& from) {
  return Straight<uint16_t>(e, x, y, source, from, MakeAdd());
}
int32_t BlendAdd32(Engine& e, int32_t x, int32_t y, int32_t source, const WideRect& from) {
  return Straight<uint32_t>(e, x, y, source, from, MakeAdd());
}
int32_t BlendAddAlpha16(Engine& e, int32_t x, int32_t y, float factor, int32_t source,
                        const WideRect& from) {
  return Straight<uint16_t>(e, x, y, source, from, MakeWeighted(factor));
}
int32_t BlendAddAlpha32(Engine& e, int32_t x, int32_t y, float factor, int32_t source,
                        const WideRect& from) {
  return Straight<uint32_t>(e, x, y, source, from, MakeWeighted(factor));
}

// The zoom of 1.0f only fills the parameter, since kZoom is false.
int32_t BlitRotate16(Engine& e, const WideRect& to, int32_t angle, int32_t source,
                     const WideRect& from) {
  return Rotating<uint16_t, false>(e, to, angle, 1.0f, source, from, MakeCopy());
}
int32_t BlitRotate32(Engine& e, const WideRect& to, int32_t angle, int32_t source,
                     const WideRect& from) {
  return Rotating<uint32_t, false>(e, to, angle, 1.0f, source, from, MakeCopy());
}
int32_t BlitRotateZoom16(Engine& e, const WideRect& to, int32_t angle, float zoom, int32_t source,
                         const WideRect& from) {
  return Rotating<uint16_t, true>(e, to, angle, zoom, source, from, MakeCopy());
}
int32_t BlitRotateZoom32(Engine& e, const WideRect& to, int32_t angle, float zoom, int32_t source,
                         const WideRect& from) {
  return Rotating<uint32_t, true>(e, to, angle, zoom, source, from, MakeCopy());
}
int32_t BlitRotateZoomAlpha16(Engine& e, const WideRect& to, int32_t angle, float zoom, float alpha,
                              int32_t source, const WideRect& from) {
  return Rotating<uint16_t, true>(e, to, angle, zoom, source, from, MakeAlpha(alpha));
}
int32_t BlitRotateZoomAlpha32(Engine& e, const WideRect& to, int32_t angle, float zoom, float alpha,
                              int32_t source, const WideRect& from) {
  return Rotating<uint32_t, true>(e, to, angle, zoom, source, from, MakeAlpha(alpha));
}
// Despite the shorter name, this uses the weighted addition, so factor scales what the source
// adds.
int32_t BlitRotateZoomAdd16(Engine& e, const WideRect& to, int32_t angle, float zoom, float factor,
                            int32_t source, const WideRect& from) {
  return Rotating<uint16_t, true>(e, to, angle, zoom, source, from, MakeWeighted(factor));
}
int32_t BlitRotateZoomAdd32(Engine& e, const WideRect& to, int32_t angle, float zoom, float factor,
                            int32_t source, const WideRect& from) {
  return Rotating<uint32_t, true>(e, to, angle, zoom, source, from, MakeWeighted(factor));
}

}  // namespace elDraw
}  // namespace orvel
