// The 3-D draw types: each draws a sprite event through its own flat, reading its
// parameters from the record, and leaves the blend states it set. An event without a
// flat draws nothing. And the 3-D map draw type of map layers.
#pragma once
#include <cstdint>

#include "d3d/d3d_device.h"
#include "engine/event_table_state.h"

namespace orvel {

struct Engine;

// The frame, rotated by dAngle and zoomed by dZoom about its centre: alpha blended,
// added, or multiplied with the screen; FlatFlash adds a second, additive or inverting
// pass by dBlend.
void DrawFlatAlpha(Engine& engine, int32_t eventIndex);
void DrawFlatAdd(Engine& engine, int32_t eventIndex);
void DrawFlatMultiply(Engine& engine, int32_t eventIndex);
void DrawFlatFlash(Engine& engine, int32_t eventIndex);
// By blend mode (BlendModeAlpha or BlendModeAdd):
// l0 in decimal, one glyph a digit from right to left, each turned about its centre;
template <int32_t Mode>
void DrawFlatDigits(Engine& engine, int32_t eventIndex);
// the source rectangle on the four corners f0..f7, the texture in perspective;
template <int32_t Mode>
void DrawFlatQuad(Engine& engine, int32_t eventIndex);
// the label formatted with l0 in a bitmap font, neither turned nor zoomed.
template <int32_t Mode>
void DrawFlatText(Engine& engine, int32_t eventIndex);
inline constexpr FrameFunction DrawFlatDigitsAlpha = DrawFlatDigits<BlendModeAlpha>;
inline constexpr FrameFunction DrawFlatDigitsAdd = DrawFlatDigits<BlendModeAdd>;
inline constexpr FrameFunction DrawFlatQuadAlpha = DrawFlatQuad<BlendModeAlpha>;
inline constexpr FrameFunction DrawFlatQuadAdd = DrawFlatQuad<BlendModeAdd>;
inline constexpr FrameFunction DrawFlatTextAlpha = DrawFlatText<BlendModeAlpha>;
inline constexpr FrameFunction DrawFlatTextAdd = DrawFlatText<BlendModeAdd>;

// The map of map layer eventIndex (its b0) over the clip rectangle, one flat a cell,
// scaled by its dZoom about its centre offset; the pixel offset and first cell as the
// map layer works them out. Map draw type 4 blends by alpha, 5 adds.
void DrawMapFlat(Engine& engine, int32_t eventIndex, int32_t offsetX, int32_t offsetY,
                 int32_t firstColumn, int32_t firstRow, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);

}  // namespace orvel
