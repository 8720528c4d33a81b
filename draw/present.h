// Fills, presentation and the restore of lost surfaces.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

namespace elDraw {
void ClearBackBuffer(Engine& engine);
void ClearObject(Engine& engine, int index);
void FillBackBuffer(Engine& engine);
// A colour fill of the rectangle of the render target with a pixel value.
void FillRect(Engine& engine, int left, int top, int right, int bottom, uint32_t pixel);
void Present(Engine& engine);
// Shows the last frame again (the window's paint).
void Repaint(Engine& engine);
void RestoreAll(Engine& engine);
}  // namespace elDraw

}  // namespace orvel
