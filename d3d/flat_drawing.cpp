/*
 * Draws the screen fade, a repeating scroll layer and bitmap-font text by moving one flat about
 * and drawing it. The fade chooses its own colour, alpha and blend mode and switches blending off
 * afterwards. The scroll and the text set none of these, so callers must do so first. Both reuse a
 * single flat for all tiles or glyphs, with one draw call for each.
 */
#include "d3d/flat_drawing.h"

#include <algorithm>

#include "d3d/d3d_device.h"
#include "d3d/flats.h"
#include "engine/engine.h"
#include "engine/label_format.h"

namespace orvel::el4D {
namespace {
constexpr I32Field kTexRev = fld::dWaveSp;  // cTexRev: the flip mode of the 3-D types
}  // namespace

int DrawFade(Engine& engine, int32_t l, int32_t t, int32_t r, int32_t b, int32_t level) {
  const DrawState& d = engine.draw;
  r = std::min(r, d.clipRight);
  b = std::min(b, d.clipBottom);
  l = std::max(l, d.clipLeft);
  t = std::max(t, d.clipTop);
  // Limiting the level first keeps the alpha computed below within 0..1.
  level = std::clamp(level, -100, 100);
  const int32_t flat = engine.d3d.fadeFlat;
  // The rectangle is checked after clipping, since one lying wholly outside the clip area turns
  // inside out there.
  if (r < l || b < t || flat == -1 || !engine.d3d.use3D) return 1;
  const float fl = static_cast<float>(l), ft = static_cast<float>(t), fr = static_cast<float>(r),
              fb = static_cast<float>(b);
  Flat::SetCorners(engine, flat, fl, ft, fr, ft, fl, fb, fr, fb);
  // Brightening adds white scaled by the alpha; darkening uses a black quad in the shadow mode.
  // Level -30 gives black with alpha 0.3.
  const float white = level > 0 ? 1.f : 0.f;
  Flat::SetColor(engine, flat, white, white, white);
  Flat::SetAlpha(engine, flat, static_cast<float>(level > 0 ? level : -level) / 100);
  Flat::DrawBlended(engine, flat, level > 0 ? BlendModeAdd : BlendModeShadow);
  return 1;
}

void DrawTiledScroll(Engine& engine, float speedX, float speedY, float offsetX, float offsetY,
                     int32_t flat, int32_t l, int32_t t, int32_t r, int32_t b, Event& event) {
  const int64_t w = int64_t{r} - l, h = int64_t{b} - t;
  // Both sizes are divisors below.
  if (w <= 0 || h <= 0) return;
  float scrollX = event.get(fld::scrollOffsetX), scrollY = event.get(fld::scrollOffsetY);
  // Remainders with the sign of the dividend.
  const int64_t x0 = plat::TruncToInt32(offsetX + scrollX) % w - w;
  // The start lies between one pixel and almost two tiles before the screen edge. With h = 256, a
  // sum of 300 gives 44 - 256 = -212, and -300 gives -44 - 256 = -300.
  const int64_t y0 = plat::TruncToInt32(offsetY + scrollY) % h - h;
  // The 3 extra tiles make up for a start up to two tiles outside and for the partial tile at the
  // far edge.
  const int64_t rows = engine.draw.screenHeight / h + 3, columns = engine.draw.screenWidth / w + 3;
  const int32_t flip = event.get(kTexRev);
  const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int64_t i = 0; i < rows; ++i)
    for (int64_t j = 0; j < columns; ++j)
      Flat::SetRotatedRect(engine, static_cast<float>(x0 + j * w), static_cast<float>(y0 + i * h),
                           0, flat, static_cast<float>(l), static_cast<float>(t),
                           static_cast<float>(r), static_cast<float>(b), fw, fh, flip);
  // The offsets advance after drawing, so this frame shows the old position and the next one the
  // new.
  const float delta = engine.app.frameDelta;
  scrollX += delta * speedX;
  scrollY += delta * speedY;
  // Shifting by a whole tile leaves the picture unchanged and keeps the offset between -fw and 0.
  // It is done once a frame, which is enough while a step is shorter than one tile.
  if (scrollX < -fw) scrollX += fw;
  if (scrollX > 0) scrollX -= fw;
  if (scrollY < -fh) scrollY += fh;
  if (scrollY > 0) scrollY -= fh;
  event.set(fld::scrollOffsetX, scrollX);
  event.set(fld::scrollOffsetY, scrollY);
}

void PrintBitmapFont(Engine& engine, int32_t x, int32_t y, int32_t flat, int32_t glyphsPerRow,
                     int32_t cellWidth, int32_t cellHeight, int32_t spacing,
                     std::string_view format, int32_t value) {
  // ForEachGlyph formats the text and hands over, for each glyph, its x and the corner of its
  // source cell. y stays the same throughout, so the text is a single line.
  ForEachGlyph(format, value, x, glyphsPerRow, cellWidth, cellHeight, spacing,
               [&](int64_t at, int64_t l, int64_t t) {
                 Flat::SetImageRect(engine, static_cast<float>(at), static_cast<float>(y), flat,
                                    static_cast<float>(l), static_cast<float>(t),
                                    static_cast<float>(l + cellWidth),
                                    static_cast<float>(t + cellHeight));
               });
}

}  // namespace orvel::el4D
