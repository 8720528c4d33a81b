/*
 * Turns sprite events and map layers into textured quads on the Direct3D device. The drawing paths
 * look up the event by index, take its flat through FlatOf, then set the blend mode, the flat's
 * alpha and last the geometry. That order matters, because SetRotatedRect and SetImageRectSized
 * place the quad and draw it in one call, so state set afterwards would miss it. The quad type
 * instead places its corners first and calls Draw itself, and the flash draws the placed quad a
 * second time.
 */
#include "d3d/flat_draw_types.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "d3d/d3d_device.h"
#include "d3d/flat_drawing.h"
#include "d3d/flats.h"
#include "d3d/quad_geometry.h"
#include "engine/engine.h"
#include "engine/hundredths.h"

namespace orvel {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A dZoom from this value up is no percentage: SizeOf then reads the size in pixels from dSXsiz
// and dSYsiz.
constexpr float kExplicitSize = 9999;
// These three share storage with the wave fields of the record, so writing dWaveSp, dWaveWt or
// dWaveSz changes the flip or the map filters here.
constexpr I32Field kTexRev = fld::dWaveSp;      // cTexRev: the flip mode
constexpr I32Field kTileXSpeed = fld::dWaveWt;  // dTilXSp
constexpr I32Field kTileYSpeed = fld::dWaveSz;  // dTilYSp
// The dDrawFn value that makes DrawMapFlat add; other values blend by alpha.
constexpr int32_t kMapFlatAdd = 5;
// The minus sign sits in the cell right after the digits 0 to 9.
constexpr int32_t kMinusGlyph = 10;
// Indexed by decimal place counted from 1, so entry 0 is a filler and entry 10 is 10^9. Ten places
// hold the largest magnitude an int32_t can have, 2147483648.
constexpr int64_t kPowersOfTen[11] = {1,      1,       10,       100,       1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};
constexpr int kPointFilter = 1, kLinearFilter = 2;

// dAngle masked into one turn (stored back), in radians clockwise.
float AngleOf(Engine& engine, Event& e) {
  // With 1024 steps and mask 1023, a dAngle of 1280 is stored back as 256 and gives a quarter
  // turn, about 1.571; -1 becomes 1023.
  const int32_t steps = engine.sceneFile.angleSteps;
  const int32_t masked = e.get(fld::dAngle) & engine.sceneFile.angleMask;
  e.set(fld::dAngle, masked);
  // Without a step count there is nothing to divide by, so the sprite stands upright; dAngle has
  // been masked by then all the same.
  if (steps <= 0) return 0;
  double angle = static_cast<double>(masked) / steps * kTwoPi;
  // A mask that lets the step count itself through yields exactly one full turn, which is the same
  // as none.
  if (angle == kTwoPi) angle = 0;
  return static_cast<float>(angle);
}

// The drawn size: explicit from dZoom 9999 on, the frame's at 100, else the frame's
// zoomed.
void SizeOf(const Event& e, float* w, float* h) {
  const float zoom = e.get(fld::dZoom);
  const float fw = static_cast<float>(e.get(fld::frameWidth)),
              fh = static_cast<float>(e.get(fld::frameHeight));
  // Tested before the percentage, otherwise 9999 would be taken as a zoom of almost a hundred
  // times.
  if (zoom >= kExplicitSize) {
    *w = e.get(fld::dSXsiz);
    *h = e.get(fld::dSYsiz);
  } else if (zoom == 100) {
    *w = fw;
    *h = fh;
  } else {
    // A frame 32 pixels wide at dZoom 150 comes out 48 wide.
    const double z = Hundredths(zoom);
    *w = static_cast<float>(fw * z);
    *h = static_cast<float>(fh * z);
  }
}

// Point filtering at the zoom draws on whole pixels.
void Snap(const Engine& engine, const Event& e, float* x, float* y) {
  const float zoom = e.get(fld::dZoom);
  const D3DState& d = engine.d3d;
  // The magnifying filter decides from 100 up, the minifying one below. An explicit size, with
  // dZoom 9999 or more, therefore goes by the magnifying filter. Truncation is towards zero, so
  // -3.7 becomes -3.
  if ((d.magFilterMode == kPointFilter && zoom >= 100) ||
      (d.minFilterMode == kPointFilter && zoom < 100)) {
    *x = std::trunc(*x);
    *y = std::trunc(*y);
  }
}

// dBlend 50 gives 0.5. Nothing is limited here; the flat clamps each channel when it packs it into
// a byte.
float Alpha(const Event& e) {
  return static_cast<float>(Hundredths(e.get(fld::dBlend)));
}

// The frame of the event turned and zoomed through its flat with a blend mode and the
// event's alpha (1 for the flash's first pass); the flat, or 0 when there is none.
int32_t DrawFrame(Engine& engine, int32_t eventIndex, int32_t mode, bool opaque) {
  Event* e = EventAt(engine.events, eventIndex);
  if (!e) return 0;
  // Runs before the flat is looked up, so dAngle is wrapped even for an event that ends up drawing
  // nothing.
  const float angle = AngleOf(engine, *e);
  const int32_t flat = FlatOf(engine.events, eventIndex);
  if (flat <= 0) return 0;
  float w, h;
  SizeOf(*e, &w, &h);
  // Keeps the centre of the frame in place whatever the size: a frame 32 wide at 100 has its
  // centre at 116, and drawn 64 wide it starts at 100 + 16 - 32 = 84, with the centre still at
  // 116.
  float x = e->get(fld::dXdwpos) + static_cast<float>(e->get(fld::frameWidth)) / 2 - w / 2;
  float y = e->get(fld::dYdwpos) + static_cast<float>(e->get(fld::frameHeight)) / 2 - h / 2;
  el4D::SetBlendMode(engine, mode);
  el4D::Flat::SetAlpha(engine, flat, opaque ? 1.f : Alpha(*e));
  Snap(engine, *e, &x, &y);
  el4D::Flat::SetRotatedRect(engine, x, y, angle, flat, static_cast<float>(e->get(fld::dDrawX1)),
                             static_cast<float>(e->get(fld::dDrawY1)),
                             static_cast<float>(e->get(fld::dDrawX2)),
                             static_cast<float>(e->get(fld::dDrawY2)), w, h, e->get(kTexRev));
  // The flat keeps the vertices just written, which lets DrawFlatFlash draw the same quad again.
  return flat;
}

// Finds the highest non-zero decimal place of l0, then draws from the ones digit leftwards, so the
// event's position is that of the rightmost digit and longer numbers grow to the left.
void DrawDigits(Engine& engine, int32_t eventIndex, int32_t mode) {
  Event* e = EventAt(engine.events, eventIndex);
  if (!e) return;
  const float angle = AngleOf(engine, *e);
  const int32_t number = e->get(fld::l(0));
  // Widened before negating, since the lowest int32_t has no positive counterpart in 32 bits.
  const int64_t value = number < 0 ? -int64_t{number} : number;
  auto digit = [&](int i) { return value / kPowersOfTen[i] % 10; };
  // Starts at 1 so that the number 0 still shows one digit. For 507 the search from place 10 down
  // stops at place 3, where the digit is 5.
  int count = 1;
  for (int i = 10; i >= 2; --i)
    if (digit(i) != 0) {
      count = i;
      break;
    }
  const int32_t flat = FlatOf(engine.events, eventIndex);
  const int32_t perRow = e->get(fld::framesPerRow);
  // perRow divides the glyph number below, so zero has to be turned away here.
  if (flat <= 0 || perRow == 0) return;
  el4D::SetBlendMode(engine, mode);
  el4D::Flat::SetAlpha(engine, flat, Alpha(*e));
  const int64_t fw = e->get(fld::frameWidth), fh = e->get(fld::frameHeight);
  float w, h;
  SizeOf(*e, &w, &h);
  // Glyph g at place i, counted from 1 at the ones digit leftwards.
  auto glyph = [&](int64_t g, int i) {
    // With 8 glyphs a row, the minus glyph 10 lies in column 2 of row 1; cAnimY moves the whole
    // sheet down by that many pixels.
    const int64_t l = fw * (g % perRow), t = fh * (g / perRow) + e->get(fld::cAnimY);
    // The step between places is the unzoomed frame width plus the gap, so zooming enlarges each
    // glyph about its own centre without spreading the number. With a width of 16 and a gap of 2,
    // place 3 lies 36 pixels left of place 1.
    float x = static_cast<float>(e->get(fld::dXdwpos) -
                                 static_cast<double>(e->get(fld::dGapSz) + fw) * (i - 1) +
                                 static_cast<double>(fw) / 2 - w / 2);
    float y = e->get(fld::dYdwpos) + static_cast<float>(fh) / 2 - h / 2;
    Snap(engine, *e, &x, &y);
    el4D::Flat::SetRotatedRect(engine, x, y, angle, flat, static_cast<float>(l),
                               static_cast<float>(t), static_cast<float>(l + fw),
                               static_cast<float>(t + fh), w, h, e->get(kTexRev));
  };
  for (int i = 1; i <= count; ++i) glyph(digit(i), i);
  // The sign takes the place left of the highest digit: for -507 that is place 4.
  if (number < 0) glyph(kMinusGlyph, count + 1);
}

// Stretches the source rectangle over four free corners. Per-corner weights go into rhw so that
// the texture is interpolated in perspective instead of bending along the shared edge of the two
// triangles.
void DrawQuad(Engine& engine, int32_t eventIndex, int32_t mode) {
  Event* e = EventAt(engine.events, eventIndex);
  const int32_t flat = FlatOf(engine.events, eventIndex);
  if (!e || flat <= 0) return;
  el4D::SetBlendMode(engine, mode);
  el4D::Flat::SetAlpha(engine, flat, Alpha(*e));
  // Must come before SetCorners: besides the texture coordinates it also writes an upright
  // rectangle into the corners, which the next call replaces.
  el4D::Flat::SetSourceRect(engine, flat, static_cast<float>(e->get(fld::dDrawX1)),
                            static_cast<float>(e->get(fld::dDrawY1)),
                            static_cast<float>(e->get(fld::dDrawX2)),
                            static_cast<float>(e->get(fld::dDrawY2)));
  el4D::QuadPoint q[4];
  // f0 and f1 are x and y of the top-left corner, followed by top-right, bottom-left and
  // bottom-right, the order SetCorners takes.
  for (int i = 0; i < 4; ++i) q[i] = {e->get(fld::f(2 * i)), e->get(fld::f(2 * i + 1))};
  el4D::Flat::SetCorners(engine, flat, q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x,
                         q[3].y);
  float weight[4];
  el4D::ComputeQuadWeights(weight, q);
  // A quad whose corners give no usable weights is drawn flat.
  if (std::any_of(weight, weight + 4, [](float w) { return !(w > 0) || !std::isfinite(w); }))
    std::fill(weight, weight + 4, 1.f);
  // SetRhw counts by vertex number, which runs bottom-left, top-left, bottom-right, top-right;
  // hence the corner weights are passed as 2, 0, 3, 1.
  el4D::Flat::SetRhw(engine, flat, weight[2], weight[0], weight[3], weight[1]);
  el4D::Flat::Draw(engine, flat);
  // The weights stay in the vertex buffer, and the other draw types do not write rhw, so it is
  // levelled again or a later draw of this flat would be skewed.
  el4D::Flat::SetRhw(engine, flat, 1, 1, 1, 1);
}

void DrawText(Engine& engine, int32_t eventIndex, int32_t mode) {
  Event* e = EventAt(engine.events, eventIndex);
  if (!e) return;
  // Ends the label inside its field, so that the length taken below cannot run on into the bytes
  // after it.
  e->bytes[fld::label + fld::kLabelSize - 1] = 0;
  const int32_t flat = FlatOf(engine.events, eventIndex);
  if (flat <= 0) return;
  el4D::SetBlendMode(engine, mode);
  el4D::Flat::SetAlpha(engine, flat, Alpha(*e));
  const auto* label = reinterpret_cast<const char*>(e->bytes.data() + fld::label);
  el4D::PrintBitmapFont(engine, plat::TruncToInt32(e->get(fld::dXdwpos)),
                        plat::TruncToInt32(e->get(fld::dYdwpos)), flat, e->get(fld::framesPerRow),
                        e->get(fld::frameWidth), e->get(fld::frameHeight), e->get(fld::dGapSz),
                        std::string_view(label, std::char_traits<char>::length(label)),
                        e->get(fld::l(0)));
}

}  // namespace

void DrawFlatAlpha(Engine& engine, int32_t eventIndex) {
  DrawFrame(engine, eventIndex, BlendModeAlpha, false);
}
void DrawFlatAdd(Engine& engine, int32_t eventIndex) {
  DrawFrame(engine, eventIndex, BlendModeAdd, false);
}
void DrawFlatMultiply(Engine& engine, int32_t eventIndex) {
  DrawFrame(engine, eventIndex, BlendModeMultiply, false);
}

// Draws the frame at full opacity, then once more by the sign and size of dBlend: 40 adds the
// picture at 0.4, -40 inverts by 0.4, and 0 leaves the single pass.
void DrawFlatFlash(Engine& engine, int32_t eventIndex) {
  const int32_t flat = DrawFrame(engine, eventIndex, BlendModeAlpha, true);
  if (flat <= 0) return;
  // The second pass over the same geometry: added by dBlend, or inverting by -dBlend.
  const int32_t blend = engine.events.eventTable[static_cast<size_t>(eventIndex)].get(fld::dBlend);
  if (blend == 0) return;
  el4D::SetBlendMode(engine, blend > 0 ? BlendModeAdd : BlendModeInvert);
  // Only the alpha changes between the passes; corners and texture coordinates are still in the
  // vertex buffer. The negation is done in 64 bits so that the lowest dBlend does not overflow.
  el4D::Flat::SetAlpha(engine, flat,
                       static_cast<float>(Hundredths(blend > 0 ? blend : -int64_t{blend})));
  el4D::Flat::Draw(engine, flat);
}

// The mode is a template argument so that each variant is a plain function of engine and event
// index, which is what the FrameFunction constants in the header hold.
template <int32_t Mode>
void DrawFlatDigits(Engine& engine, int32_t eventIndex) {
  DrawDigits(engine, eventIndex, Mode);
}
template <int32_t Mode>
void DrawFlatQuad(Engine& engine, int32_t eventIndex) {
  DrawQuad(engine, eventIndex, Mode);
}
template <int32_t Mode>
void DrawFlatText(Engine& engine, int32_t eventIndex) {
  DrawText(engine, eventIndex, Mode);
}
// The header only declares these templates, so the variants it names have to be instantiated here;
// a new mode needs its own line or it will not link.
template void DrawFlatDigits<BlendModeAlpha>(Engine&, int32_t);
template void DrawFlatDigits<BlendModeAdd>(Engine&, int32_t);
template void DrawFlatQuad<BlendModeAlpha>(Engine&, int32_t);
template void DrawFlatQuad<BlendModeAdd>(Engine&, int32_t);
template void DrawFlatText<BlendModeAlpha>(Engine&, int32_t);
template void DrawFlatText<BlendModeAdd>(Engine&, int32_t);

// Works out which cells fall on the clip rectangle once the map is scaled about the centre offset,
// then draws each non-empty cell as one quad. Positions are computed in unscaled pixels and scaled
// at the very end.
void DrawMapFlat(Engine& engine, int32_t eventIndex, int32_t offsetX, int32_t offsetY,
                 int32_t firstColumn, int32_t firstRow, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) {
  Event* e = EventAt(engine.events, eventIndex);
  const auto& maps = engine.scene.maps;
  if (!e) return;
  const int64_t mapIndex = e->get(fld::b(0));
  if (mapIndex < 0 || mapIndex >= static_cast<int64_t>(maps.size())) return;
  const MapRecord& map = maps[static_cast<size_t>(mapIndex)];
  // The filters, and the source rectangles kept off the neighbouring tiles where
  // linear filtering or a zoom would reach them.
  D3DState& d = engine.d3d;
  const float zoomPercent = e->get(fld::dZoom);
  // The modes are kept in the shared Direct3D state and stay after this call; Snap reads the same
  // fields for sprites.
  d.minFilterMode = d.magFilterMode = kPointFilter;
  float uvStart = 0, inset = zoomPercent == 100 ? 0.f : -0.5f;
  // A non-zero horizontal field turns on linear minifying, a non-zero vertical one linear
  // magnifying. Either one moves the start of the source in by half a texel. For the tile at 32
  // with size 32 and a zoom of 150 the source then runs from 32.5 to 63.1 instead of 32 to 64.
  for (auto [speed, mode] : {std::pair{kTileXSpeed, &D3DState::minFilterMode},
                             std::pair{kTileYSpeed, &D3DState::magFilterMode}}) {
    if (e->get(speed) == 0) continue;
    d.*mode = kLinearFilter;
    uvStart = 0.5f;
    if (zoomPercent != 100) inset = -0.9f;
  }
  el4D::SetTextureFilter(engine, d.minFilterMode, d.magFilterMode);
  const int32_t flat = FlatOf(engine.events, eventIndex);
  if (flat <= 0 || !map.drawable()) return;
  el4D::SetBlendMode(engine, e->get(fld::dDrawFn) == kMapFlatAdd ? BlendModeAdd : BlendModeAlpha);
  el4D::Flat::SetAlpha(engine, flat, Alpha(*e));
  // The cells over the clip rectangle, scaled about the centre offset.
  const double z = Hundredths(zoomPercent), tile = map.tileSize, size = z * tile;
  // Written so that NaN fails as well. A size above 0 also means tileSize is not 0, which the
  // divisions and remainders below rely on.
  if (!(size > 0) || !std::isfinite(size)) return;
  const double ox = e->get(fld::centreOffsetX), oy = e->get(fld::centreOffsetY);
  // How many cells the scaling moves the first visible one. With the centre 320 pixels from the
  // left edge and tiles of 32, zoom 50 gives 320 * 0.5 / 16 = 10, so drawing starts 10 columns
  // earlier; zoom 200 gives -5 and starts 5 columns later.
  const double cx = (ox - left) * (1 - z) / size, cy = (oy - top) * (1 - z) / size;
  // No more cells than pixels are visited a side, however small the zoom.
  const int64_t width = int64_t{right} - left, height = int64_t{bottom} - top;
  const int64_t r0 = int64_t{firstRow} - plat::TruncToInt32(cy);
  const int64_t c0 = int64_t{firstColumn} - plat::TruncToInt32(cx);
  // The 4 extra rows cover the partly visible cells at the edges and the row by which y0 starts
  // early.
  const int64_t rowEnd = r0 + std::min<int64_t>(plat::TruncToInt32(height / size), height) + 4;
  const int64_t columnEnd = c0 + std::min<int64_t>(plat::TruncToInt32(width / size), width) + 4;
  const int64_t T = map.tileSize;
  const int64_t ix = plat::TruncToInt32(tile * cx), iy = plat::TruncToInt32(tile * cy);
  // ix % T - ix leaves whole tiles, the same number by which c0 was moved, so cell and position
  // stay in step. For cx = 10.5 and T = 32, ix is 336 and the shift is 16 - 336 = -320, ten tiles.
  // The further -T starts one tile outside the edge.
  const int64_t x0 = left + ix % T - T - ix - offsetX, y0 = top + iy % T - T - iy - offsetY;
  const float s = static_cast<float>(size);
  for (int64_t r = r0; r < rowEnd; ++r)
    for (int64_t c = c0; c < columnEnd; ++c) {
      const int64_t v = map.cell(c, r);
      // Cell value 0 means no tile, so tile 0 of the picture cannot be placed.
      if (v == 0) continue;
      const double px = static_cast<double>(x0 + (c - c0) * T),
                   py = static_cast<double>(y0 + (r - r0) * T);
      const float sx = static_cast<float>(T * (v % map.tilesPerRow)),
                  sy = static_cast<float>(T * (v / map.tilesPerRow));
      // A point scaled about the centre offset lands at ox + z * (px - ox). Neighbours are T apart
      // before scaling and z * T after it, which is the drawn size s, so the cells adjoin.
      el4D::Flat::SetImageRectSized(engine, static_cast<float>(ox + z * (px - ox)),
                                    static_cast<float>(oy + z * (py - oy)), flat, sx + uvStart,
                                    sy + uvStart, sx + static_cast<float>(T) + inset,
                                    sy + static_cast<float>(T) + inset, s, s);
    }
}

}  // namespace orvel
