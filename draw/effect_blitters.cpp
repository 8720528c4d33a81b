#include "draw/effect_blitters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "app/engine.h"
#include "platform/crt.h"

namespace orvel {
namespace {

// ---------------------------------------------------------------------------------------
// Pixel operations. Each maps a non-zero source pixel s and the destination pixel d to
// the new destination pixel; bits outside the three channels come out 0.

// The red, green and blue channels of the screen format, as read at start-up.
struct Channels {
  std::array<uint32_t, 3> max;
  std::array<uint32_t, 3> shift;

  explicit Channels(const DrawState& d)
      : max{d.redMax, d.greenMax, d.blueMax}, shift{d.redShift, d.greenShift, d.blueShift} {}
  uint32_t get(uint32_t pixel, int i) const { return (pixel >> shift[i]) & max[i]; }
  uint32_t largest() const { return std::max({max[0], max[1], max[2]}); }
};

// The platform's two screen formats with their layout known at compile time, so that
// the pixel loops work with constant shifts and masks.
template <uint32_t kRedMax, uint32_t kGreenMax, uint32_t kBlueMax, uint32_t kRedShift,
          uint32_t kGreenShift, uint32_t kBlueShift>
struct FixedChannels {
  static constexpr std::array<uint32_t, 3> max{kRedMax, kGreenMax, kBlueMax};
  static constexpr std::array<uint32_t, 3> shift{kRedShift, kGreenShift, kBlueShift};
  static uint32_t get(uint32_t pixel, int i) { return (pixel >> shift[i]) & max[i]; }
  static constexpr uint32_t largest() { return std::max({kRedMax, kGreenMax, kBlueMax}); }
  static bool Matches(const Channels& ch) { return ch.max == max && ch.shift == shift; }
};
using Rgb565 = FixedChannels<31, 63, 31, 11, 5, 0>;
using Rgb888 = FixedChannels<255, 255, 255, 16, 8, 0>;

// Runs body(channels) with the fixed layout when the screen has it, else the one read.
template <class Pixel, class Body>
void WithChannels(const DrawState& d, const Body& body) {
  const Channels ch(d);
  if (sizeof(Pixel) == 2 && Rgb565::Matches(ch)) {
    body(Rgb565{});
  } else if (sizeof(Pixel) == 4 && Rgb888::Matches(ch)) {
    body(Rgb888{});
  } else {
    body(ch);
  }
}

// Channel values index small tables; wider channels take the direct formula.
constexpr uint32_t kTableSize = 256;

struct Copy {
  uint32_t operator()(uint32_t s, uint32_t) const { return s; }
};

// Both pixels halved channel by channel in one step.
struct HalfMix {
  uint32_t mask;
  template <class P>
  P operator()(P s, P d) const {
    return static_cast<P>(((s >> 1) & mask) + ((d >> 1) & mask));
  }
};

// min(d + s, max) per channel. The fixed layouts add all channels at once: each
// channel's top bit is set aside so that no carry crosses into the next channel, then
// the channels that carried out are filled with ones.
template <class Ch>
struct AddMix {
  Ch ch;
  uint32_t operator()(uint32_t s, uint32_t d) const {
    if constexpr (std::is_same_v<Ch, Rgb565>) {
      return Saturated(s, d, 0x8410, [](uint32_t c) {
        return (c << 1) - ((c & 0x8010) >> 4) - ((c & 0x0400) >> 5);
      });
    } else if constexpr (std::is_same_v<Ch, Rgb888>) {
      return Saturated(s & 0xFFFFFF, d & 0xFFFFFF, 0x808080,
                       [](uint32_t c) { return (c << 1) - (c >> 7); });
    } else {
      uint32_t out = 0;
      for (int i = 0; i < 3; ++i)
        out |= std::min(ch.get(d, i) + ch.get(s, i), ch.max[i]) << ch.shift[i];
      return out;
    }
  }
  // top: the top bit of every channel; fill: the channel bits of the carry bits given.
  template <class Fill>
  static uint32_t Saturated(uint32_t a, uint32_t b, uint32_t top, const Fill& fill) {
    const uint32_t low = (a & ~top) + (b & ~top);
    const uint32_t sum = low ^ ((a ^ b) & top);
    const uint32_t carry = ((a & b) | ((a | b) & ~sum)) & top;
    return sum | fill(carry);
  }
};

// trunc(d x (1 - alpha) + s x alpha) per channel, with 1 - alpha held as a float and the
// sum formed in double precision; the result is taken unsigned and clamped to the maximum.
//
// For alpha in 0..1 the two products and their sum are exact in double precision
// whenever the two floats' binary exponents lie close together: both are multiples of
// 2^base, and d, s <= 255 keep the sum below 2^53 x 2^base. The truncation is then the
// integer sum shifted right by -base, which the tables give without any real arithmetic.
// Other alphas take the defining formula.
template <class Ch>
class AlphaMix {
 public:
  AlphaMix(const Ch& ch, float alpha)
      : ch_(ch), alpha_(alpha), inverse_(static_cast<float>(1.0 - static_cast<double>(alpha))) {
    exact_ = BuildExactTables();
  }

  uint32_t operator()(uint32_t s, uint32_t d) const {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
      const uint32_t dc = ch_.get(d, i), sc = ch_.get(s, i);
      uint32_t v;
      if (exact_) {
        v = static_cast<uint32_t>((destinationTerm_[dc] + sourceTerm_[sc]) >> shift_);
      } else {
        v = static_cast<uint32_t>(plat::TruncToInt32(dc * static_cast<double>(inverse_) +
                                                     sc * static_cast<double>(alpha_)));
      }
      out |= std::min(v, ch_.max[i]) << ch_.shift[i];
    }
    return out;
  }

 private:
  // f = mantissa x 2^exponent exactly, mantissa below 2^24 (f a finite float).
  struct Binary {
    int64_t mantissa = 0;
    int exponent = 0;
  };
  static Binary Decompose(float f) {
    if (f == 0) return {};
    int e = 0;
    const double m = std::frexp(static_cast<double>(f), &e);
    return {plat::TruncToInt32(std::ldexp(m, 24)), e - 24};
  }

  bool BuildExactTables() {
    constexpr int kMaxGap = 20;  // 8-bit channel x 24-bit mantissa x 2^20, twice: < 2^53
    if (!(alpha_ >= 0.0f && alpha_ <= 1.0f) || ch_.largest() >= kTableSize) return false;
    const Binary inv = Decompose(inverse_), a = Decompose(alpha_);
    int base = 0;
    if (inv.mantissa && a.mantissa) {
      base = std::min(inv.exponent, a.exponent);
      if (std::max(inv.exponent, a.exponent) - base > kMaxGap) return false;
    } else {
      base = inv.mantissa ? inv.exponent : a.exponent;
    }
    if (base > 0 || base < -62) return false;
    const int64_t invScaled = inv.mantissa << (inv.mantissa ? inv.exponent - base : 0);
    const int64_t aScaled = a.mantissa << (a.mantissa ? a.exponent - base : 0);
    for (uint32_t v = 0; v <= ch_.largest(); ++v) {
      destinationTerm_[v] = v * invScaled;
      sourceTerm_[v] = v * aScaled;
    }
    shift_ = -base;
    return true;
  }

  Ch ch_;
  float alpha_, inverse_;
  bool exact_ = false;
  int shift_ = 0;
  std::array<int64_t, kTableSize> destinationTerm_{}, sourceTerm_{};
};

// d + trunc(s x factor) per channel, taken unsigned and clamped to the maximum. The
// weighted source value depends on the channel value alone, so it is tabled once a call.
template <class Ch>
class WeightedAdd {
 public:
  WeightedAdd(const Ch& ch, float factor) : ch_(ch), factor_(factor) {
    tabled_ = ch_.largest() < kTableSize;
    if (tabled_)
      for (uint32_t v = 0; v <= ch_.largest(); ++v) weighted_[v] = Weigh(v);
  }

  uint32_t operator()(uint32_t s, uint32_t d) const {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
      const uint32_t sc = ch_.get(s, i);
      const uint32_t v = ch_.get(d, i) + (tabled_ ? weighted_[sc] : Weigh(sc));
      out |= std::min(v, ch_.max[i]) << ch_.shift[i];
    }
    return out;
  }

 private:
  uint32_t Weigh(uint32_t v) const {
    return static_cast<uint32_t>(plat::TruncToInt32(v * static_cast<double>(factor_)));
  }

  Ch ch_;
  float factor_;
  bool tabled_ = false;
  std::array<uint32_t, kTableSize> weighted_{};
};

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
    if (index < 0 || index >= kSurfaceCount || !d.backBuffer) return;
    plat::Surface* s = d.surfaces[static_cast<size_t>(index)].surface.get();
    if (!s || plat::BytesPerPixel(s->format()) != sizeof(Pixel) ||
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

template <class Pixel, class Op>
void BlendRow(const Pixel* __restrict source, Pixel* __restrict target, int64_t width,
              const Op& op) {
  for (int64_t c = 0; c < width; ++c) {
    const Pixel s = source[c], d = target[c];
    target[c] = s != 0 ? static_cast<Pixel>(op(s, d)) : d;
  }
}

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
