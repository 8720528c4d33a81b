// The raster effects: a rectangle `from` of a surface object drawn onto the render target
// row by row through the clipped blits, as a cosine wave of the rows (plain or wrapping
// within the width), random row jitter, tiles scrolled over the screen and a vertical
// squeeze. Their state lives in the event they draw and advances by the frame time at
// every call, so speeds are per second.
#pragma once
#include <cstdint>

#include "draw/blit_geometry.h"

namespace orvel {

struct Engine;
struct Event;

namespace elDraw {
// Row r (an image row) shifted by amplitude x cos(phase + r / period degrees); with
// alternate set the shift's sign alternates from row to row, carried in the event.
void BlitWave(Engine& engine, int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
              int32_t source, const WideRect& from, Event& event, int32_t alternate);
// The same, the part of a row that leaves one side entering again on the other.
void BlitWaveWrap(Engine& engine, int32_t x, int32_t y, int32_t amplitude, int32_t period,
                  float speed, int32_t source, const WideRect& from, Event& event,
                  int32_t alternate);
// Each row shifted by a random -n .. n - 1 with wrapping; n < 1: one keyed copy.
void BlitJitterWrap(Engine& engine, int32_t x, int32_t y, int32_t n, int32_t source,
                    const WideRect& from);
// The rectangle tiled over the screen, keyed, offset by the position plus the event's
// scroll offsets. Tiles under 32 pixels are first built into a block on the scratch
// surface, so the render target must not be the scratch surface.
void BlitTiledScroll(Engine& engine, float speedX, float speedY, float positionX, float positionY,
                     int32_t source, const WideRect& from, Event& event);
// The same, opaque, for the scratch surface as the render target: small tiles are built
// into a strip at its bottom.
void BlitTiledScrollTargetPad(Engine& engine, float speedX, float speedY, float positionX,
                              float positionY, int32_t source, const WideRect& from, Event& event);
// Rows remapped by a moving cosine, opaque: squeezed where it is flat, stretched where it
// is steep. direction 0 moves the phase down, any other value up.
void BlitVerticalSqueeze(Engine& engine, int32_t x, int32_t y, int32_t direction, float speed,
                         int32_t source, const WideRect& from, Event& event);
}  // namespace elDraw

}  // namespace orvel
