/*
 * Draws a formatted value as a row of glyphs from one image: ForEachGlyph gives each glyph's
 * position and the corner of its cell, and the callback copies that cell at height y.
 */
#include "draw/bitmap_font_print.h"

#include "draw/blits.h"
#include "engine/engine.h"
#include "engine/label_format.h"

namespace orvel::elDraw {

void PrintBitmapFont(Engine& engine, int32_t x, int32_t y, int32_t surface, int32_t columns,
                     int32_t cellWidth, int32_t cellHeight, int32_t spacing,
                     std::string_view format, int32_t value) {
  ForEachGlyph(format, value, x, columns, cellWidth, cellHeight, spacing,
               [&](int64_t at, int64_t l, int64_t t) {
                 // The corners are 64-bit, so adding the cell size does not wrap before clipping.
                 BltFastWide(engine, true, at, y, surface, {l, t, l + cellWidth, t + cellHeight});
               });
}

}  // namespace orvel::elDraw
