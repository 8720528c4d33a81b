// The 2-D draw types: each handler puts the current frame of sprite event `eventIndex`
// on the render target at (dXdwpos, dYdwpos), inside the clip rectangle in force. A
// handler whose work depends on the colour depth is a template on it, named with the
// depth's suffix for the table.
#pragma once
#include <cstdint>

#include "engine/event_table_state.h"

namespace orvel {

struct Engine;

// Fills drawTypeTable for a 16-bit or a 32-bit screen.
void InstallDrawTypes16(Engine& engine);
void InstallDrawTypes32(Engine& engine);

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

// The members of the two tables.
inline constexpr FrameFunction DrawScaledHalfBlend16 = DrawScaledHalfBlend<false>;
inline constexpr FrameFunction DrawScaledHalfBlend32 = DrawScaledHalfBlend<true>;
inline constexpr FrameFunction DrawScaledAddBlend16 = DrawScaledAddBlend<false>;
inline constexpr FrameFunction DrawScaledAddBlend32 = DrawScaledAddBlend<true>;
inline constexpr FrameFunction DrawScaledAlphaBlend16 = DrawScaledAlphaBlend<false>;
inline constexpr FrameFunction DrawScaledAlphaBlend32 = DrawScaledAlphaBlend<true>;
inline constexpr FrameFunction DrawScaledAddAlphaBlend16 = DrawScaledAddAlphaBlend<false>;
inline constexpr FrameFunction DrawScaledAddAlphaBlend32 = DrawScaledAddAlphaBlend<true>;
inline constexpr FrameFunction DrawAlphaBlend16 = DrawAlphaBlend<false>;
inline constexpr FrameFunction DrawAlphaBlend32 = DrawAlphaBlend<true>;
inline constexpr FrameFunction DrawHalfBlend16 = DrawHalfBlend<false>;
inline constexpr FrameFunction DrawHalfBlend32 = DrawHalfBlend<true>;
inline constexpr FrameFunction DrawAddAlphaBlend16 = DrawAddAlphaBlend<false>;
inline constexpr FrameFunction DrawAddAlphaBlend32 = DrawAddAlphaBlend<true>;
inline constexpr FrameFunction DrawAddBlend16 = DrawAddBlend<false>;
inline constexpr FrameFunction DrawAddBlend32 = DrawAddBlend<true>;
inline constexpr FrameFunction DrawRotate16 = DrawRotate<false>;
inline constexpr FrameFunction DrawRotate32 = DrawRotate<true>;
inline constexpr FrameFunction DrawRotateZoom16 = DrawRotateZoom<false>;
inline constexpr FrameFunction DrawRotateZoom32 = DrawRotateZoom<true>;
inline constexpr FrameFunction DrawRotateZoomAlpha16 = DrawRotateZoomAlpha<false>;
inline constexpr FrameFunction DrawRotateZoomAlpha32 = DrawRotateZoomAlpha<true>;
inline constexpr FrameFunction DrawRotateZoomAdd16 = DrawRotateZoomAdd<false>;
inline constexpr FrameFunction DrawRotateZoomAdd32 = DrawRotateZoomAdd<true>;
inline constexpr FrameFunction DrawTiledScrollAlpha16 = DrawTiledScrollAlpha<false>;
inline constexpr FrameFunction DrawTiledScrollAlpha32 = DrawTiledScrollAlpha<true>;
inline constexpr FrameFunction DrawTiledScrollAdd16 = DrawTiledScrollAdd<false>;
inline constexpr FrameFunction DrawTiledScrollAdd32 = DrawTiledScrollAdd<true>;
inline constexpr FrameFunction DrawDigitsAlpha16 = DrawDigitsAlpha<false>;
inline constexpr FrameFunction DrawDigitsAlpha32 = DrawDigitsAlpha<true>;
inline constexpr FrameFunction DrawDigitsAdd16 = DrawDigitsAdd<false>;
inline constexpr FrameFunction DrawDigitsAdd32 = DrawDigitsAdd<true>;
inline constexpr FrameFunction DrawDebugView16 = DrawDebugView<false>;
inline constexpr FrameFunction DrawDebugView32 = DrawDebugView<true>;

}  // namespace orvel
