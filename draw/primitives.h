// The per-pixel layer: the lock of the render target, plain, additive and smeared
// pixels, lines and ellipse outlines in 16-bit and 32-bit form, filled boxes, and the
// clip rectangle that all 2-D drawing honours.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

namespace elDraw {
// 1 locked, 0 the lock failed. The caller unlocks the render target itself.
int32_t LockBackBuffer16(Engine& engine);
int32_t LockBackBuffer32(Engine& engine);
// 1 written, 0 outside the clip rectangle.
int32_t PutPixel16(Engine& engine, int32_t x, int32_t y, int32_t colour);
int32_t PutPixel32(Engine& engine, int32_t x, int32_t y, int32_t colour);
// The pixel at (x, y) plus the colour, each channel clamped; a point outside the locked
// surface counts as black.
uint32_t AddToPixel16(Engine& engine, int32_t x, int32_t y, int32_t colour);
uint32_t AddToPixel32(Engine& engine, int32_t x, int32_t y, int32_t colour);
int32_t PutPixelAdd16(Engine& engine, int32_t x, int32_t y, int32_t colour);
int32_t PutPixelAdd32(Engine& engine, int32_t x, int32_t y, int32_t colour);
// The left neighbour plus the colour, written at (x, y).
int32_t PutPixelAddFromLeft16(Engine& engine, int32_t x, int32_t y, int32_t colour);
int32_t PutPixelAddFromLeft32(Engine& engine, int32_t x, int32_t y, int32_t colour);
// clipMode 0: refused (0) unless both ends lie inside; otherwise pixels outside are
// skipped. The lower end of a y-major line is not drawn.
int32_t DrawLine16(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                   int32_t clipMode);
int32_t DrawLine32(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                   int32_t clipMode);
int32_t DrawLineAdd16(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t colour, int32_t clipMode);
int32_t DrawLineAdd32(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t colour, int32_t clipMode);
// The outline inside the box of two opposite corners; 0 when refused or too small.
int32_t DrawEllipse16(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t colour, int32_t clipMode);
int32_t DrawEllipse32(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t colour, int32_t clipMode);
// The box between two opposite corners, both inclusive, filled by a colour fill of the
// render target (which must not be locked); 1.
int32_t FillBox(Engine& engine, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void SetClipRect(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The clip rectangle becomes the rectangle intersected with the scene's view rectangle
// (and kept within the screen).
void ClipToView(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The clip rectangle becomes the scene's view rectangle (kept within the screen).
void ResetClipToView(Engine& engine);
}  // namespace elDraw

// The circle stepping of the ellipses (x = 0, y = R, d = R; per step d += 1 - 2x, x += 1,
// when d < 0: d += 2y - 2, y -= 1) in closed form, so drawing can start at any step: the
// y of step x, for R >= 2 and every step that is drawn (x <= y).
int64_t CircleStepY(int64_t radius, int64_t x);
// The last step that is drawn (the largest x with x <= y).
int64_t CircleLastStep(int64_t radius);

}  // namespace orvel
