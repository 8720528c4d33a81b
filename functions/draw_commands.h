// Drawing commands: clearing, filling and presenting the screen, lines, boxes and
// ellipses in the primitive colour with the caller as camera, source rectangles, the
// colour keys of the scene's images, and the colours of an event's flat.
#pragma once
#include <cstdint>

#include "d3d/event_flats.h"
#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

LineStep DrawClearScreen(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
LineStep DrawPresent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
// a1, a2, a3: red, green and blue 0-255; all 0 or less fill white.
LineStep DrawFillScreen(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4);
// Target a1 (0 the caller); position from the variables a2 and a2 + 1, width from
// variable a3, height from variable a4; a zero argument keeps the authored value.
LineStep DrawSetSourceRect(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                           int32_t a4);
// Mode a1 with the colour a2, a3, a4 (red, green, blue).
LineStep DrawSetColorKey(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
// The primitive colour from the variables a1, a2, a3 (red, green, blue).
LineStep DrawSetColor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
// The figures in the primitive colour between the points held by the variables a1, a2
// and a3, a4, seen from the caller as camera.
enum class Figure { Line, Box, FilledBox, Ellipse, LineAdd };
template <Figure F>
LineStep DrawFigure(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
inline constexpr EventFunction DrawLine = DrawFigure<Figure::Line>;
inline constexpr EventFunction DrawBox = DrawFigure<Figure::Box>;
inline constexpr EventFunction DrawFilledBox = DrawFigure<Figure::FilledBox>;
inline constexpr EventFunction DrawEllipse = DrawFigure<Figure::Ellipse>;
inline constexpr EventFunction DrawLineAdd = DrawFigure<Figure::LineAdd>;

// The colour of the flat of the caller, or of the event variable a4 holds: red, green and
// blue in ten-thousandths (all vertices), or from the variables a1, a2, a3 in hundredths
// (all vertices, or one).
LineStep FlatSetColor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
template <el4D::FlatVertices V>
LineStep FlatSetColorOfVariables(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                 int32_t a4);
inline constexpr EventFunction FlatSetColorVar = FlatSetColorOfVariables<el4D::FlatVertices::All>;
inline constexpr EventFunction FlatSetColorTopLeft =
    FlatSetColorOfVariables<el4D::FlatVertices::TopLeft>;
inline constexpr EventFunction FlatSetColorTopRight =
    FlatSetColorOfVariables<el4D::FlatVertices::TopRight>;
inline constexpr EventFunction FlatSetColorBottomLeft =
    FlatSetColorOfVariables<el4D::FlatVertices::BottomLeft>;
inline constexpr EventFunction FlatSetColorBottomRight =
    FlatSetColorOfVariables<el4D::FlatVertices::BottomRight>;

}  // namespace orvel
