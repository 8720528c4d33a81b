// The software effect blitters: a rectangle of a surface object drawn onto the render
// target pixel by pixel with a 50 % mix, an alpha mix, an additive mix with or without a
// weight, or rotated (and zoomed) with a copy, alpha or weighted additive store. A source
// pixel of 0 is transparent. Each exists for 16-bit and 32-bit screens; the caller picks
// the member by the colour depth.
//
// Every blitter returns 1 when it ran (also when clipping left nothing to draw) and 0 when
// a surface could not be locked: a missing source object, a source or render target that
// is locked or lost, or one whose pixel width is not the blitter's.
//
// Source rectangles are cut to the source surface (moving the destination with them);
// destinations are cut to the clip rectangle and the render target. The rectangles hold
// int32 coordinates: the callers refuse wider ones.
#pragma once
#include <cstdint>

#include "draw/blit_geometry.h"

namespace orvel {

struct Engine;

namespace elDraw {

// Straight blitters: the rectangle `from` of the surface object `source` is drawn with its
// top-left corner at (x, y).
int32_t BlendHalf16(Engine& engine, int32_t x, int32_t y, int32_t source, const WideRect& from);
int32_t BlendHalf32(Engine& engine, int32_t x, int32_t y, int32_t source, const WideRect& from);
int32_t BlendAlpha16(Engine& engine, int32_t x, int32_t y, float alpha, int32_t source,
                     const WideRect& from);
int32_t BlendAlpha32(Engine& engine, int32_t x, int32_t y, float alpha, int32_t source,
                     const WideRect& from);
int32_t BlendAdd16(Engine& engine, int32_t x, int32_t y, int32_t source, const WideRect& from);
int32_t BlendAdd32(Engine& engine, int32_t x, int32_t y, int32_t source, const WideRect& from);
int32_t BlendAddAlpha16(Engine& engine, int32_t x, int32_t y, float factor, int32_t source,
                        const WideRect& from);
int32_t BlendAddAlpha32(Engine& engine, int32_t x, int32_t y, float factor, int32_t source,
                        const WideRect& from);

// Rotating blitters: the rectangle `from` drawn rotated by `angle` whole degrees
// (counterclockwise on the screen; reduced modulo 360) and zoomed into the destination
// rectangle `to`.
int32_t BlitRotate16(Engine& engine, const WideRect& to, int32_t angle, int32_t source,
                     const WideRect& from);
int32_t BlitRotate32(Engine& engine, const WideRect& to, int32_t angle, int32_t source,
                     const WideRect& from);
int32_t BlitRotateZoom16(Engine& engine, const WideRect& to, int32_t angle, float zoom,
                         int32_t source, const WideRect& from);
int32_t BlitRotateZoom32(Engine& engine, const WideRect& to, int32_t angle, float zoom,
                         int32_t source, const WideRect& from);
int32_t BlitRotateZoomAlpha16(Engine& engine, const WideRect& to, int32_t angle, float zoom,
                              float alpha, int32_t source, const WideRect& from);
int32_t BlitRotateZoomAlpha32(Engine& engine, const WideRect& to, int32_t angle, float zoom,
                              float alpha, int32_t source, const WideRect& from);
int32_t BlitRotateZoomAdd16(Engine& engine, const WideRect& to, int32_t angle, float zoom,
                            float factor, int32_t source, const WideRect& from);
int32_t BlitRotateZoomAdd32(Engine& engine, const WideRect& to, int32_t angle, float zoom,
                            float factor, int32_t source, const WideRect& from);

}  // namespace elDraw

}  // namespace orvel
