// Drawing through flats that the frame, the tiled-scroll draw types and the text types
// share: the screen fade, a tiled scrolling layer and bitmap-font text.
#pragma once
#include <cstdint>
#include <string_view>

namespace orvel {

struct Engine;
struct Event;

namespace el4D {
// The fade quad over the rectangle (kept inside the clip rectangle): level 1..100
// brightens towards white, -100..0 darkens towards black; beyond 100 counts as 100.
// Nothing without 3-D or without the fade flat. Always 1.
int DrawFade(Engine& engine, int32_t l, int32_t t, int32_t r, int32_t b, int32_t level);
// The source rectangle tiled over the screen through the flat from the offset plus the
// event's scroll offsets, which then advance by the speeds (pixels a second).
void DrawTiledScroll(Engine& engine, float speedX, float speedY, float offsetX, float offsetY,
                     int32_t flat, int32_t l, int32_t t, int32_t r, int32_t b, Event& event);
// The label format applied to the value (at most 255 bytes), each byte c drawn through
// the flat from cell c - 32 of a grid of glyphsPerRow cells a row, from (x, y) on,
// cellWidth + spacing pixels a byte.
void PrintBitmapFont(Engine& engine, int32_t x, int32_t y, int32_t flat, int32_t glyphsPerRow,
                     int32_t cellWidth, int32_t cellHeight, int32_t spacing,
                     std::string_view format, int32_t value);
}  // namespace el4D

}  // namespace orvel
