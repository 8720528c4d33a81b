// The 2-D draw types: each handler puts the current frame of sprite event `eventIndex`
// on the render target at (dXdwpos, dYdwpos), inside the clip rectangle in force. A
// handler whose work depends on the colour depth is a template on it; the table of draw
// types names the member of each depth.
#pragma once
#include <cstdint>

#include "engine/event_table_state.h"

namespace orvel {

struct Engine;

// Fills drawTypeTable for a 16-bit or a 32-bit screen; with use3D set, a type that has a
// 3-D handler gets it in place of its 2-D one.
void InstallDrawTypes16(Engine& engine);
void InstallDrawTypes32(Engine& engine);
// The image usage bits (UsageSurface, UsageSecondCopy, UsageTexture) that a sprite of the
// draw type needs of its image; a number outside the table needs the image and its second
// copy.
int32_t DrawTypeImageUsage(int32_t drawType);

// Plain, alternate-frame and scaled types.
void DrawPlainKeyed(Engine& engine, int32_t eventIndex);
void DrawPlainOpaque(Engine& engine, int32_t eventIndex);
void DrawKeyedOnEvenFrames(Engine& engine, int32_t eventIndex);
void DrawKeyedOnOddFrames(Engine& engine, int32_t eventIndex);
void DrawScaledKeyed(Engine& engine, int32_t eventIndex);
void DrawScaledOpaque(Engine& engine, int32_t eventIndex);
void DrawScaledKeyedOnEvenFrames(Engine& engine, int32_t eventIndex);
void DrawScaledKeyedOnOddFrames(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawScaledHalfBlend(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawScaledAddBlend(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawScaledAlphaBlend(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawScaledAddAlphaBlend(Engine& engine, int32_t eventIndex);

// Blends in place: the screen under the frame mixed with it on the scratch surface.
template <bool Depth32>
void DrawAlphaBlend(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawHalfBlend(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawAddAlphaBlend(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawAddBlend(Engine& engine, int32_t eventIndex);

// Rotating types.
template <bool Depth32>
void DrawRotate(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawRotateZoom(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawRotateZoomAlpha(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawRotateZoomAdd(Engine& engine, int32_t eventIndex);

// Raster effects and the tiled-scroll composites.
void DrawWave(Engine& engine, int32_t eventIndex);
void DrawTiledScroll(Engine& engine, int32_t eventIndex);
void DrawRowRepeat(Engine& engine, int32_t eventIndex);
void DrawRowSkip(Engine& engine, int32_t eventIndex);
void DrawRowJitter(Engine& engine, int32_t eventIndex);
void DrawVerticalSqueeze(Engine& engine, int32_t eventIndex);
void DrawTiledScrollWave(Engine& engine, int32_t eventIndex);
void DrawTiledScrollJitter(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawTiledScrollAlpha(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawTiledScrollAdd(Engine& engine, int32_t eventIndex);

// Digits and wipes.
void DrawDigits(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawDigitsAlpha(Engine& engine, int32_t eventIndex);
template <bool Depth32>
void DrawDigitsAdd(Engine& engine, int32_t eventIndex);
void DrawWipe(Engine& engine, int32_t eventIndex);

// The debug view and bitmap text.
template <bool Depth32>
void DrawDebugView(Engine& engine, int32_t eventIndex);
void DrawBitmapText(Engine& engine, int32_t eventIndex);

}  // namespace orvel
