#include "draw/raster_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/blits.h"
#include "draw/render_target.h"
#include "engine/engine.h"

namespace orvel::elDraw {
namespace {

// The strip at the bottom of the scratch surface that holds the block of small tiles.
constexpr int64_t kPadRows = 64;
constexpr int64_t kMinBlock = 32;

// The wave's shift of image row r.
int64_t WaveShift(int32_t phase, int32_t amplitude, int32_t period, int64_t r) {
  const int64_t a = int64_t{phase} + (period != 0 ? r / period : r);
  return plat::TruncToInt32(amplitude *
                            std::cos(static_cast<double>(a) * 2 * std::numbers::pi / 360));
}

// Row r of the rectangle as one keyed row at (x + s, y); with wrap, the part shifted out on
// one side drawn in again on the other, within the rectangle's width.
void ShiftedRow(Engine& engine, int64_t x, int64_t y, int64_t s, int32_t source,
                const WideRect& from, int64_t r, bool wrap) {
  const int64_t x1 = from.left, x2 = from.right;
  BltFastWide(engine, true, x + s, y, source, {x1, r, x2, r + 1});
  if (!wrap) return;
  if (s < 0) BltFastWide(engine, true, x + s + (x2 - x1), y, source, {x1, r, x1 - s, r + 1});
  if (s > 0) BltFastWide(engine, true, x, y, source, {x2 - s, r, x2, r + 1});
}

void Wave(Engine& engine, int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
          int32_t source, const WideRect& from, Event& event, int32_t alternate, bool wrap) {
  const int32_t phase = plat::TruncToInt32(event.get(fld::effectPhase));
  const int64_t sign = event.get(fld::waveSign);
  const Span rows = SourceRows(engine.draw, source, from);
  for (int64_t r = rows.first; r < rows.end; ++r) {
    int64_t s = WaveShift(phase, amplitude, period, r);
    // The sign flips once per row from the first row of the rectangle on.
    if (alternate) s *= ((r - from.top) & 1) ? -sign : sign;
    ShiftedRow(engine, x, int64_t{y} + (r - from.top), s, source, from, r, wrap);
  }
  if (alternate && from.bottom > from.top && (from.height() & 1))
    event.set(fld::waveSign, static_cast<int32_t>(-sign));
  float p = event.get(fld::effectPhase) + engine.app.frameDelta * speed;
  if (p >= 360) p -= 360;
  event.set(fld::effectPhase, p);
}

// The tiling of a tiled scroll: the tile, its offset on the screen, the block that small
// tiles are replicated into and the block counts that cover the screen.
struct TileGrid {
  int64_t tw, th, ox, oy, nx, ny, w, h, cols, rows;
};
bool MakeGrid(const Engine& engine, float positionX, float positionY, const WideRect& from,
              const Event& event, TileGrid* g) {
  g->tw = from.width();
  g->th = from.height();
  if (g->tw <= 0 || g->th <= 0) return false;
  g->ox = plat::TruncToInt32(positionX + event.get(fld::scrollOffsetX)) % g->tw - g->tw;
  g->oy = plat::TruncToInt32(positionY + event.get(fld::scrollOffsetY)) % g->th - g->th;
  g->nx = g->tw >= kMinBlock ? 1 : (kMinBlock + g->tw - 1) / g->tw;
  g->ny = g->th >= kMinBlock ? 1 : (kMinBlock + g->th - 1) / g->th;
  g->w = g->nx * g->tw;
  g->h = g->ny * g->th;
  g->cols = engine.draw.screenWidth / g->w + 3;
  g->rows = engine.draw.screenHeight / g->h + 3;
  return true;
}

void AdvanceScroll(Engine& engine, float speedX, float speedY, const TileGrid& g, Event& event) {
  auto advance = [&](F32Field field, float speed, int64_t size) {
    float o = event.get(field) + engine.app.frameDelta * speed;
    if (o < static_cast<float>(-size)) o += static_cast<float>(size);
    if (o > 0) o -= static_cast<float>(size);
    event.set(field, o);
  };
  advance(fld::scrollOffsetX, speedX, g.tw);
  advance(fld::scrollOffsetY, speedY, g.th);
}

// Copies of a rectangle of `source` over a grid of `cols` x `rows` steps of (dx, dy) from
// (x0, y0).
void Tile(Engine& engine, bool keyed, int64_t x0, int64_t y0, int64_t dx, int64_t dy, int64_t cols,
          int64_t rows, int32_t source, const WideRect& from) {
  for (int64_t j = 0; j < rows; ++j)
    for (int64_t i = 0; i < cols; ++i)
      BltFastWide(engine, keyed, x0 + i * dx, y0 + j * dy, source, from);
}

}  // namespace

void BlitWave(Engine& engine, int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
              int32_t source, const WideRect& from, Event& event, int32_t alternate) {
  Wave(engine, x, y, amplitude, period, speed, source, from, event, alternate, false);
}

void BlitWaveWrap(Engine& engine, int32_t x, int32_t y, int32_t amplitude, int32_t period,
                  float speed, int32_t source, const WideRect& from, Event& event,
                  int32_t alternate) {
  Wave(engine, x, y, amplitude, period, speed, source, from, event, alternate, true);
}

void BlitJitterWrap(Engine& engine, int32_t x, int32_t y, int32_t n, int32_t source,
                    const WideRect& from) {
  if (n < 1) {
    BltFastKeyed(engine, x, y, source, from);
    return;
  }
  const Span rows = SourceRows(engine.draw, source, from);
  for (int64_t r = rows.first; r < rows.end; ++r) {
    const int64_t s = engine.random.next() % (2 * int64_t{n}) - n;
    ShiftedRow(engine, x, int64_t{y} + (r - from.top), s, source, from, r, true);
  }
}

void BlitTiledScroll(Engine& engine, float speedX, float speedY, float positionX, float positionY,
                     int32_t source, const WideRect& from, Event& event) {
  TileGrid g;
  if (!MakeGrid(engine, positionX, positionY, from, event, &g)) return;
  if (g.nx == 1 && g.ny == 1) {
    Tile(engine, true, g.ox, g.oy, g.tw, g.th, g.cols, g.rows, source, from);
  } else {
    const int32_t scratch = engine.draw.scratchSurface;
    bool built = false;
    {
      // The block is built within the whole scratch surface, whatever the clip in force.
      RenderTargetScope target(engine, scratch, true);
      if (target.ok()) {
        Tile(engine, false, 0, 0, g.tw, g.th, g.nx, g.ny, source, from);
        built = true;
      }
    }
    if (built) Tile(engine, true, g.ox, g.oy, g.w, g.h, g.cols, g.rows, scratch, {0, 0, g.w, g.h});
  }
  AdvanceScroll(engine, speedX, speedY, g, event);
}

void BlitTiledScrollTargetPad(Engine& engine, float speedX, float speedY, float positionX,
                              float positionY, int32_t source, const WideRect& from, Event& event) {
  TileGrid g;
  if (!MakeGrid(engine, positionX, positionY, from, event, &g)) return;
  DrawState& d = engine.draw;
  const int32_t scratch = d.scratchSurface;
  const plat::Surface* target = d.backBuffer;
  const bool onScratch = target && SurfaceOf(d, scratch) == target;
  const int64_t padTop = target ? target->height() - kPadRows : 0;
  // The block fits the strip, and the tiles, cut by the clip in force, stay above it.
  const bool padFits = onScratch && g.h <= kPadRows && padTop >= 0 && d.clipBottom <= padTop;
  if (g.nx == 1 && g.ny == 1) {
    Tile(engine, false, g.ox, g.oy, g.tw, g.th, g.cols, g.rows, source, from);
  } else if (padFits) {
    {
      ClipScope clip(d);
      ClipToWhole(d, *target);
      Tile(engine, false, 0, padTop, g.tw, g.th, g.nx, g.ny, source, from);
    }
    Tile(engine, false, g.ox, g.oy, g.w, g.h, g.cols, g.rows, scratch,
         {0, padTop, g.w, padTop + g.h});
  } else {
    // No room for the strip: the same tiling, tile by tile.
    Tile(engine, false, g.ox, g.oy, g.tw, g.th, g.cols * g.nx, g.rows * g.ny, source, from);
  }
  AdvanceScroll(engine, speedX, speedY, g, event);
}

void BlitVerticalSqueeze(Engine& engine, int32_t x, int32_t y, int32_t direction, float speed,
                         int32_t source, const WideRect& from, Event& event) {
  const int64_t h = from.height();
  const float phase = event.get(fld::effectPhase);
  if (h > 1 && engine.draw.backBuffer) {
    const int64_t half = h / 2;
    auto target = [&](int64_t r) -> int64_t {
      return plat::TruncToInt32((std::cos((static_cast<double>(r) + phase) * 2 * std::numbers::pi /
                                          static_cast<double>(h - 1)) +
                                 1) *
                                static_cast<double>(half));
    };
    // Destination rows outside the clip are refused anyway: only the visible ones are
    // walked.
    const WideRect clip = ClipWithin(engine.draw, *engine.draw.backBuffer);
    const int64_t lowest = clip.top - y, highest = clip.bottom - 1 - y;
    const Span rows = SourceRows(engine.draw, source, from);
    int64_t next = rows.first > from.top ? target(rows.first - 1) + 1 : 0;
    for (int64_t r = rows.first; r < rows.end; ++r) {
      const int64_t t = target(r);
      for (int64_t dy = std::max(next, lowest); dy <= std::min(t, highest); ++dy)
        BltFastWide(engine, false, x, y + dy, source, {from.left, r, from.right, r + 1});
      next = t + 1;
    }
  }
  const float step = engine.app.frameDelta * speed;
  float p;
  if (direction == 0) {
    p = phase - step;
    if (p < 0) p += static_cast<float>(h);
  } else {
    p = phase + step;
    if (p >= static_cast<float>(h)) p -= static_cast<float>(h);
  }
  event.set(fld::effectPhase, p);
}

}  // namespace orvel::elDraw
