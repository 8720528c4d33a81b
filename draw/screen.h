// Screen set-up: the display mode, the primary and back surfaces, the internal
// surfaces, the pixel format, and the start of the other device layers.
#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace orvel {

struct Engine;
struct DrawState;

namespace elDraw {
// 1 when the screen is ready; 0 after a failure it has reported.
int Screen(Engine& engine, int width, int height, int memoryType);
// Releases every surface record, the primary and back surfaces and the display.
void Shutdown(Engine& engine);
}  // namespace elDraw

// Reads the channel maxima, shifts, pack shifts, half-colour masks and the fill colour
// of a pixel format into the drawing state.
void ReadPixelFormat(DrawState& draw, const plat::FormatMasks& masks);
// entry i = trunc(sin(i degrees) x 360), i = 0..449.
void BuildSineTable360(DrawState& draw);

}  // namespace orvel
