// Rectangle copies between surface objects and the render target: clipped BltFast copies,
// the row effects built on them, stretching and grabbing.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

namespace elDraw {
void BltFastKeyed(Engine& engine, int x, int y, int source, int l, int t, int r, int b);
void BltFastOpaque(Engine& engine, int x, int y, int source, int l, int t, int r, int b);
void BltFastKeyedToObject(Engine& engine, int destination, int x, int y, int source, int l, int t,
                          int r, int b);
void BltFastOpaqueToObject(Engine& engine, int destination, int x, int y, int source, int l, int t,
                           int r, int b);
// BltFastKeyed or BltFastOpaque with a position and rectangle worked out in 64 bits.
void BltFastWide(Engine& engine, bool keyed, int64_t x, int64_t y, int source, int64_t l, int64_t t,
                 int64_t r, int64_t b);
// Every n-th source row drawn n times (n >= 1).
void BlitRowRepeat(Engine& engine, int x, int y, int n, int source, int l, int t, int r, int b);
// Rows t + n, t + 2n, ... (n > 0), or rows at random steps of 1 to |n| (n < 0), in place.
void BlitRowSkip(Engine& engine, int x, int y, int n, int source, int l, int t, int r, int b);
// Each row shifted sideways by a random -n .. n - 1 (n <= 0: one keyed copy).
void BlitRowJitter(Engine& engine, int x, int y, int n, int source, int l, int t, int r, int b);
void BlitStretch(Engine& engine, int x, int y, int source, int l, int t, int r, int b, int width,
                 int height);
void GrabToObject(Engine& engine, int destination, int l, int t, int r, int b);
}  // namespace elDraw

}  // namespace orvel
