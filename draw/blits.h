// Rectangle copies between surface objects and the render target: clipped BltFast copies,
// the row effects built on them, stretching and grabbing.
#pragma once
#include <cstdint>

#include "draw/blit_geometry.h"

namespace orvel {

struct Engine;

namespace elDraw {
void BltFastKeyed(Engine& engine, int x, int y, int source, const WideRect& from);
void BltFastOpaque(Engine& engine, int x, int y, int source, const WideRect& from);
void BltFastKeyedToObject(Engine& engine, int destination, int x, int y, int source,
                          const WideRect& from);
void BltFastOpaqueToObject(Engine& engine, int destination, int x, int y, int source,
                           const WideRect& from);
// BltFastKeyed or BltFastOpaque with a position worked out in 64 bits.
void BltFastWide(Engine& engine, bool keyed, int64_t x, int64_t y, int source,
                 const WideRect& from);
// Every n-th source row drawn n times (n >= 1).
void BlitRowRepeat(Engine& engine, int x, int y, int n, int source, const WideRect& from);
// Rows top + n, top + 2n, ... (n > 0), or rows at random steps of 1 to |n| (n < 0), in
// place.
void BlitRowSkip(Engine& engine, int x, int y, int n, int source, const WideRect& from);
// Each row shifted sideways by a random -n .. n - 1 (n <= 0: one keyed copy).
void BlitRowJitter(Engine& engine, int x, int y, int n, int source, const WideRect& from);
void BlitStretch(Engine& engine, int x, int y, int source, const WideRect& from, int width,
                 int height);
// The rectangle `from` of the render target copied to the top-left corner of surface
// object `destination`, the part outside the clip rectangle left out.
void GrabToObject(Engine& engine, int destination, const WideRect& from);
}  // namespace elDraw

}  // namespace orvel
