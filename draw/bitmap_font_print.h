// Printing with a bitmap font image of the scene: the glyph of character c is cell
// c - 32 of a grid of `columns` cells a row, counted row by row.
#pragma once
#include <cstdint>
#include <string_view>

namespace orvel {

struct Engine;

namespace elDraw {
// The text, a label format (FormatLabel) applied to the value, at most 255 bytes, drawn
// keyed from (x, y) on, cellWidth + spacing pixels a byte. Nothing without columns.
void PrintBitmapFont(Engine& engine, int32_t x, int32_t y, int32_t surface, int32_t columns,
                     int32_t cellWidth, int32_t cellHeight, int32_t spacing,
                     std::string_view format, int32_t value);
}  // namespace elDraw

}  // namespace orvel
