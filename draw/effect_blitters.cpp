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
using effect::BlendRow;
using effect::Copy;
using effect::HalfMix;
using effect::WeightedAdd;
using effect::WithChannels;

// ---------------------------------------------------------------------------------------
// Surfaces.

template <class Pixel>
struct PixelView {
  Pixel* pixels = nullptr;
  ptrdiff_t pitch = 0;  // in pixels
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
    if (!s || !d.backBuffer || plat::BytesPerPixel(s->format()) != sizeof(Pixel) ||
        plat::BytesPerPixel(d.backBuffer->format()) != sizeof(Pixel))
      return;
    source = s;
    target = d.backBuffer;
  }
  bool ok() const { return source != nullptr; }
};

// Locks the source, then the render target; unlocks them in the same order.
template <class Pixel>
class Locks {
 public:
  Locks(plat::Surface& source, plat::Surface& target) : source_(source), target_(target) {
    sourceLocked_ = Lock(source_, &sourceView);
    if (sourceLocked_) targetLocked_ = Lock(target_, &targetView);
  }
  ~Locks() {
    if (sourceLocked_) source_.unlock();
    if (targetLocked_) target_.unlock();
  }
  Locks(const Locks&) = delete;
  Locks& operator=(const Locks&) = delete;
  bool ok() const { return targetLocked_; }

  PixelView<Pixel> sourceView, targetView;

 private:
  static bool Lock(plat::Surface& surface, PixelView<Pixel>* view) {
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (surface.lock(&bits, &pitch) != plat::SurfaceResult::Ok) return false;
    view->pixels = reinterpret_cast<Pixel*>(bits);
    view->pitch = pitch / static_cast<int>(sizeof(Pixel));
    return true;
  }

  plat::Surface& source_;
  plat::Surface& target_;
  bool sourceLocked_ = false, targetLocked_ = false;
};

// The clip rectangle within the render target.
struct Box {
  int64_t left, top, right, bottom;
};
Box TargetClip(const DrawState& d, const plat::Surface& target) {
  return {std::max<int64_t>(d.clipLeft, 0), std::max<int64_t>(d.clipTop, 0),
          std::min<int64_t>(d.clipRight, target.width()),
          std::min<int64_t>(d.clipBottom, target.height())};
}

// ---------------------------------------------------------------------------------------
// The straight blitters.

template <class Pixel, class MakeOp>
int32_t Straight(Engine& engine, int64_t x, int64_t y, int32_t index, int64_t left, int64_t top,
                 int64_t right, int64_t bottom, const MakeOp& makeOp) {
  const BlitSurfaces<Pixel> surfaces(engine, index);
  if (!surfaces.ok()) return 0;

  // The source rectangle within the source surface; its left and top edges carry the
  // destination with them.
  if (left < 0) {
    x -= left;
    left = 0;
  }
  if (top < 0) {
    y -= top;
    top = 0;
  }
  right = std::min<int64_t>(right, surfaces.source->width());
  bottom = std::min<int64_t>(bottom, surfaces.source->height());

  const Box clip = TargetClip(engine.draw, *surfaces.target);
  int64_t w = right - left, h = bottom - top;
  if (x + w > clip.right) w = clip.right - x;
  if (y + h > clip.bottom) h = clip.bottom - y;
  if (x < clip.left) {
    w -= clip.left - x;
    left += clip.left - x;
    x = clip.left;
  }
  if (y < clip.top) {
    h -= clip.top - y;
    top += clip.top - y;
    y = clip.top;
  }
  if (w < 0 || h < 0) return 1;

  Locks<Pixel> locks(*surfaces.source, *surfaces.target);
  if (!locks.ok()) return 0;
  WithChannels<Pixel>(engine.draw, [&](const auto& ch) {
    const auto op = makeOp(engine.draw, ch);
    for (int64_t r = 0; r < h; ++r)
      BlendRow(locks.sourceView.row(top + r) + left, locks.targetView.row(y + r) + x, w, op);
  });
  return 1;
}

// ---------------------------------------------------------------------------------------
// The rotating blitters.

struct DestinationRect {
  int64_t left, top, right, bottom;
};
struct SourceRect {
  int32_t index;
  int64_t left, top, right, bottom;
};

// zoom is used when kZoom; the plain rotation neither tests nor scales by it.
template <class Pixel, bool kZoom, class MakeOp>
int32_t Rotating(Engine& engine, const DestinationRect& dest, int32_t angle, float zoom,
                 const SourceRect& src, const MakeOp& makeOp) {
  const BlitSurfaces<Pixel> surfaces(engine, src.index);
  if (!surfaces.ok()) return 0;
  const DrawState& d = engine.draw;

  const int64_t W = dest.right - dest.left, H = dest.bottom - dest.top;
  const int64_t Ws = src.right - src.left, Hs = src.bottom - src.top;

  // The destination columns and rows inside the clip rectangle.
  const Box clip = TargetClip(d, *surfaces.target);
  const int64_t skipLeft = dest.left < clip.left ? clip.left - dest.left : 0;
  const int64_t limitRight = dest.right > clip.right ? clip.right - dest.left : W;
  const int64_t skipTop = dest.top < clip.top ? clip.top - dest.top : 0;
  const int64_t limitBottom = dest.bottom > clip.bottom ? clip.bottom - dest.top : H;
  if (limitRight < skipLeft || limitBottom < skipTop) return 1;
  if (kZoom && !(zoom > 0)) return 1;

  angle %= 360;
  if (angle < 0) angle += 360;
  const int64_t sinA = d.sineTable360[static_cast<size_t>(angle)];
  const int64_t cosA = d.sineTable360[static_cast<size_t>(angle) + 90];
  const int64_t hw = W >> 1, hh = H >> 1;
  int64_t zw = hw, zh = hh;
  if (kZoom) {
    zw = plat::TruncToInt32(static_cast<double>(zoom) * static_cast<double>(hw));
    zh = plat::TruncToInt32(static_cast<double>(zoom) * static_cast<double>(hh));
  }
  const double inverseZoom = kZoom ? 1.0 / static_cast<double>(zoom) : 1.0;
  const int64_t ox = (W - Ws) >> 1, oy = (H - Hs) >> 1;
  // X and Y at column 0 of row 0, scaled by 360.
  const int64_t X0 = (360 - cosA) * zw + sinA * zh;
  const int64_t Y0 = (360 - cosA) * zh - sinA * zw;

  // Source offsets that lie in the rectangle and in the surface.
  const int64_t sxBegin = std::max<int64_t>(0, -src.left);
  const int64_t sxEnd = std::min<int64_t>(Ws, surfaces.source->width() - src.left);
  const int64_t syBegin = std::max<int64_t>(0, -src.top);
  const int64_t syEnd = std::min<int64_t>(Hs, surfaces.source->height() - src.top);

  Locks<Pixel> locks(*surfaces.source, *surfaces.target);
  if (!locks.ok()) return 0;
  WithChannels<Pixel>(d, [&](const auto& ch) {
    const auto op = makeOp(d, ch);
    for (int64_t r = skipTop; r < limitBottom; ++r) {
      int64_t X = X0 - r * sinA + skipLeft * cosA;
      int64_t Y = Y0 + r * cosA + skipLeft * sinA;
      Pixel* row = locks.targetView.row(dest.top + r);
      for (int64_t c = skipLeft; c < limitRight; ++c, X += cosA, Y += sinA) {
        int64_t sx = X / 360 - ox, sy = Y / 360 - oy;
        if (kZoom) {
          sx = plat::TruncToInt32(static_cast<double>(sx) * inverseZoom);
          sy = plat::TruncToInt32(static_cast<double>(sy) * inverseZoom);
        }
        if (sx < sxBegin || sx >= sxEnd || sy < syBegin || sy >= syEnd) continue;
        const uint32_t s = locks.sourceView.row(src.top + sy)[src.left + sx];
        Pixel& out = row[dest.left + c];
        if (s != 0) out = static_cast<Pixel>(op(s, out));
      }
    }
  });
  return 1;
}

// Factories of the pixel operations from the drawing state and the channel layout.
auto MakeCopy() {
  return [](const DrawState&, const auto&) { return Copy{}; };
}
template <class Pixel>
auto MakeHalf() {
  return [](const DrawState& d, const auto&) {
    return HalfMix{sizeof(Pixel) == 2 ? d.halfColorMask16 : d.halfColorMask32};
  };
}
auto MakeAdd() {
  return [](const DrawState&, const auto& ch) { return AddMix<std::decay_t<decltype(ch)>>{ch}; };
}
auto MakeAlpha(float alpha) {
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

int32_t BlendHalf16(Engine& e, int32_t x, int32_t y, int32_t source, int32_t left, int32_t top,
                    int32_t right, int32_t bottom) {
  return Straight<uint16_t>(e, x, y, source, left, top, right, bottom, MakeHalf<uint16_t>());
}
int32_t BlendHalf32(Engine& e, int32_t x, int32_t y, int32_t source, int32_t left, int32_t top,
                    int32_t right, int32_t bottom) {
  return Straight<uint32_t>(e, x, y, source, left, top, right, bottom, MakeHalf<uint32_t>());
}
int32_t BlendAlpha16(Engine& e, int32_t x, int32_t y, float alpha, int32_t source, int32_t left,
                     int32_t top, int32_t right, int32_t bottom) {
  return Straight<uint16_t>(e, x, y, source, left, top, right, bottom, MakeAlpha(alpha));
}
int32_t BlendAlpha32(Engine& e, int32_t x, int32_t y, float alpha, int32_t source, int32_t left,
                     int32_t top, int32_t right, int32_t bottom) {
  return Straight<uint32_t>(e, x, y, source, left, top, right, bottom, MakeAlpha(alpha));
}
int32_t BlendAdd16(Engine& e, int32_t x, int32_t y, int32_t source, int32_t left, int32_t top,
                   int32_t right, int32_t bottom) {
  return Straight<uint16_t>(e, x, y, source, left, top, right, bottom, MakeAdd());
}
int32_t BlendAdd32(Engine& e, int32_t x, int32_t y, int32_t source, int32_t left, int32_t top,
                   int32_t right, int32_t bottom) {
  return Straight<uint32_t>(e, x, y, source, left, top, right, bottom, MakeAdd());
}
int32_t BlendAddAlpha16(Engine& e, int32_t x, int32_t y, float factor, int32_t source, int32_t left,
                        int32_t top, int32_t right, int32_t bottom) {
  return Straight<uint16_t>(e, x, y, source, left, top, right, bottom, MakeWeighted(factor));
}
int32_t BlendAddAlpha32(Engine& e, int32_t x, int32_t y, float factor, int32_t source, int32_t left,
                        int32_t top, int32_t right, int32_t bottom) {
  return Straight<uint32_t>(e, x, y, source, left, top, right, bottom, MakeWeighted(factor));
}

int32_t BlitRotate16(Engine& e, int32_t dl, int32_t dt, int32_t dr, int32_t db, int32_t angle,
                     int32_t source, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Rotating<uint16_t, false>(e, {dl, dt, dr, db}, angle, 1.0f,
                                   {source, left, top, right, bottom}, MakeCopy());
}
int32_t BlitRotate32(Engine& e, int32_t dl, int32_t dt, int32_t dr, int32_t db, int32_t angle,
                     int32_t source, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Rotating<uint32_t, false>(e, {dl, dt, dr, db}, angle, 1.0f,
                                   {source, left, top, right, bottom}, MakeCopy());
}
int32_t BlitRotateZoom16(Engine& e, int32_t dl, int32_t dt, int32_t dr, int32_t db, int32_t angle,
                         float zoom, int32_t source, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) {
  return Rotating<uint16_t, true>(e, {dl, dt, dr, db}, angle, zoom,
                                  {source, left, top, right, bottom}, MakeCopy());
}
int32_t BlitRotateZoom32(Engine& e, int32_t dl, int32_t dt, int32_t dr, int32_t db, int32_t angle,
                         float zoom, int32_t source, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) {
  return Rotating<uint32_t, true>(e, {dl, dt, dr, db}, angle, zoom,
                                  {source, left, top, right, bottom}, MakeCopy());
}
int32_t BlitRotateZoomAlpha16(Engine& e, int32_t dl, int32_t dt, int32_t dr, int32_t db,
                              int32_t angle, float zoom, float alpha, int32_t source, int32_t left,
                              int32_t top, int32_t right, int32_t bottom) {
  return Rotating<uint16_t, true>(e, {dl, dt, dr, db}, angle, zoom,
                                  {source, left, top, right, bottom}, MakeAlpha(alpha));
}
int32_t BlitRotateZoomAlpha32(Engine& e, int32_t dl, int32_t dt, int32_t dr, int32_t db,
                              int32_t angle, float zoom, float alpha, int32_t source, int32_t left,
                              int32_t top, int32_t right, int32_t bottom) {
  return Rotating<uint32_t, true>(e, {dl, dt, dr, db}, angle, zoom,
                                  {source, left, top, right, bottom}, MakeAlpha(alpha));
}
int32_t BlitRotateZoomAdd16(Engine& e, int32_t dl, int32_t dt, int32_t dr, int32_t db,
                            int32_t angle, float zoom, float factor, int32_t source, int32_t left,
                            int32_t top, int32_t right, int32_t bottom) {
  return Rotating<uint16_t, true>(e, {dl, dt, dr, db}, angle, zoom,
                                  {source, left, top, right, bottom}, MakeWeighted(factor));
}
int32_t BlitRotateZoomAdd32(Engine& e, int32_t dl, int32_t dt, int32_t dr, int32_t db,
                            int32_t angle, float zoom, float factor, int32_t source, int32_t left,
                            int32_t top, int32_t right, int32_t bottom) {
  return Rotating<uint32_t, true>(e, {dl, dt, dr, db}, angle, zoom,
                                  {source, left, top, right, bottom}, MakeWeighted(factor));
}

}  // namespace elDraw
}  // namespace orvel
