// Clipping to a part of the scene's view: the clip rectangle of all software drawing
// and, with 3-D on, the viewport of the 3-D device, set together.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Both become the rectangle intersected with the scene's view rectangle (the clip
// rectangle also kept within the screen).
void SetViewClip(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Both become the scene's view rectangle.
void ResetViewClip(Engine& engine);

}  // namespace orvel
