// The digit types, which draw l0 in decimal from a strip of glyphs, and the wipe, which
// reveals part of the frame.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "draw/blits.h"
#include "draw/draw_type_support.h"
#include "draw/draw_types.h"

namespace orvel {
namespace {

using drawtypes::Frame;
using drawtypes::Show;

// Entry i is 10 to the power i - 1, from i = 1.
constexpr std::array<int64_t, 11> kPowersOfTen{
    1, 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr int64_t kMinusGlyph = 10;

// Digits right-aligned at (x, y), the lowest first, then the minus sign; glyphs keyed or
// mixed from the first image copy.
void Digits(Engine& engine, int32_t eventIndex, const drawtypes::DepthRoutines& routines,
            Show how) {
  Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  const Event& e = *f.event;
  const int32_t image = drawtypes::ImageCopy(engine, e, false);
  const int64_t perRow = e.get(fld::framesPerRow);
  if (image == 0 || perRow == 0) return;
  const int32_t value = e.get(fld::l(0));
  const int64_t v = std::llabs(int64_t{value});  // INT32_MIN too
  auto digit = [v](int i) { return v / kPowersOfTen[static_cast<size_t>(i)] % 10; };
  int k = 10;
  while (k > 1 && digit(k) == 0) --k;
  const int64_t w = f.width, h = f.height, step = int64_t{e.get(fld::dGapSz)} + w;
  const int64_t rowOffset = e.get(fld::cAnimY);
  const float factor = drawtypes::BlendFactor(e);
  auto glyph = [&](int64_t g, int64_t position) {
    const int64_t l = w * (g % perRow), t = h * (g / perRow) + rowOffset;
    drawtypes::ShowRect(engine, routines, how, factor, f.x - step * position, f.y, image,
                        {l, t, l + w, t + h});
  };
  for (int i = 1; i <= k; ++i) glyph(digit(i), i - 1);
  if (value < 0) glyph(kMinusGlyph, k);
}

// The pieces of the wipe's strip modes: strips of L rows (columns) each revealing up to
// L of them, G units of the amount n after the one before.
struct Strips {
  int64_t n, L, G;
  int64_t shown(int64_t k) const { return std::min(L, n - k * G); }
};

// The part `from` of the frame's image, keyed, at the offset (dx, dy) from the frame.
void Piece(Engine& engine, const Frame& f, int32_t image, int64_t dx, int64_t dy,
           const elDraw::WideRect& from) {
  elDraw::BltFastWide(engine, true, f.x + dx, f.y + dy, image, from);
}

// Modes 2 to 5. Only strips that lie within the source surface are walked: the others
// could draw nothing.
void StripWipe(Engine& engine, const Frame& f, int32_t image, int32_t mode, const Strips& s) {
  const plat::Surface* src = SurfaceOf(engine.draw, image);
  if (!src) return;
  const bool rows = mode == 2 || mode == 3;
  const int64_t size = rows ? f.height : f.width;
  const int64_t origin = rows ? f.source.top : f.source.left;  // Y1 or X1
  const int64_t limit = rows ? src->height() : src->width();
  if (s.L == 0) return;
  if (s.n > size / s.L * s.G + s.L) {
    Piece(engine, f, image, 0, 0, f.source);
    return;
  }
  if (s.L < 0 || size <= 0) return;
  // A piece from `from` to `to` along the wipe, given as offsets from the origin.
  auto piece = [&](int64_t at, int64_t from, int64_t to) {
    const elDraw::WideRect& frame = f.source;
    if (rows)
      Piece(engine, f, image, 0, at, {frame.left, origin + from, frame.right, origin + to});
    else
      Piece(engine, f, image, at, 0, {origin + from, frame.top, origin + to, frame.bottom});
  };
  const int64_t end = rows ? f.source.bottom : f.source.right;
  if (mode == 3 || mode == 4) {
    // Growing downward (rightward), the first strip first.
    int64_t k = origin < 0 ? (-origin + s.L - 1) / s.L : 0;
    for (int64_t t = k * s.L; t < size && origin + t < limit; t += s.L, ++k) {
      const int64_t r = s.shown(k);
      if (r > 0) piece(t, t, std::min(origin + t + r, end) - origin);
    }
    return;
  }
  // Growing upward (leftward), the last strip first.
  int64_t k = origin + size > limit ? (origin + size - limit + s.L - 1) / s.L : 0;
  for (int64_t e = size - k * s.L; e > 0 && origin + e > 0; e -= s.L, ++k) {
    int64_t r = s.shown(k);
    if (r <= 0) continue;
    int64_t top = e - r;
    if (top < 0) {
      top = 0;
      r = e;
    }
    piece(e - r, top, e);
  }
}

}  // namespace

void DrawDigits(Engine& engine, int32_t eventIndex) {
  Digits(engine, eventIndex, drawtypes::kRoutines16, Show::Keyed);
}

template <bool Depth32>
void DrawDigitsAlpha(Engine& engine, int32_t eventIndex) {
  Digits(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::Alpha);
}

template <bool Depth32>
void DrawDigitsAdd(Engine& engine, int32_t eventIndex) {
  Digits(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::AddAlpha);
}

template void DrawDigitsAlpha<false>(Engine&, int32_t);
template void DrawDigitsAlpha<true>(Engine&, int32_t);
template void DrawDigitsAdd<false>(Engine&, int32_t);
template void DrawDigitsAdd<true>(Engine&, int32_t);

void DrawWipe(Engine& engine, int32_t eventIndex) {
  Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  const Event& e = *f.event;
  const int32_t image = drawtypes::ImageCopy(engine, e, false);
  const int64_t W = f.width, H = f.height;
  if (image == 0 || W <= 0 || H <= 0) return;
  const int64_t n = e.get(fld::dWaveSp);  // dDwSize
  const int32_t mode = e.get(fld::dDwType);
  const int64_t X1 = f.source.left, Y1 = f.source.top, X2 = f.source.right, Y2 = f.source.bottom;
  const int64_t cx = W >> 1, cy = H >> 1;
  // Modes 0 and 1: the reveal along the longer side, the other side in proportion.
  int64_t a = 0, b = 0;
  if (mode == 0 || mode == 1) {
    if (W > H) {
      a = std::min(n, cx);
      b = cx == 0 ? 0 : plat::TruncToInt32(static_cast<double>(cy) / static_cast<double>(cx) * a);
    } else {
      b = std::min(n, cy);
      a = cy == 0 ? 0 : plat::TruncToInt32(static_cast<double>(cx) / static_cast<double>(cy) * b);
    }
  }
  switch (mode) {
    case 0:
      Piece(engine, f, image, 0, 0, {X1, Y1, X1 + a, Y2});
      Piece(engine, f, image, 0, 0, {X1, Y1, X2, Y1 + b});
      Piece(engine, f, image, W - a, 0, {X2 - a, Y1, X2, Y2});
      Piece(engine, f, image, 0, H - b, {X1, Y2 - b, X2, Y2});
      break;
    case 1:
      Piece(engine, f, image, cx - a, cy - b, {X1 + cx - a, Y1 + cy - b, X1 + cx + a, Y1 + cy + b});
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      StripWipe(engine, f, image, mode, Strips{n, e.get(fld::dWaveMd), e.get(fld::dGapSz)});
      break;
    case 6:
      a = std::min(n, cx);
      Piece(engine, f, image, 0, 0, {X1, Y1, X1 + a, Y2});
      Piece(engine, f, image, W - a, 0, {X2 - a, Y1, X2, Y2});
      break;
    case 7:
      a = std::min(n, cx);
      Piece(engine, f, image, cx - a, 0, {X1 + cx - a, Y1, X1 + cx + a, Y2});
      break;
    case 8:
      b = std::min(n, cy);
      Piece(engine, f, image, 0, 0, {X1, Y1, X2, Y1 + b});
      Piece(engine, f, image, 0, H - b, {X1, Y2 - b, X2, Y2});
      break;
    case 9:
      b = std::min(n, cy);
      Piece(engine, f, image, 0, cy - b, {X1, Y1 + cy - b, X2, Y1 + cy + b});
      break;
    default:
      break;
  }
}

}  // namespace orvel
