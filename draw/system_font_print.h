// Printing with the 8 x 8 system font.
#pragma once
#include <cstdint>
#include <string_view>

namespace orvel {

struct Engine;

namespace elDraw {
// Draws the line marker and then the text at (x, y), opaque, 8 pixels a byte; bytes
// outside the font leave a gap. At most 258 bytes of text are drawn.
void PrintSystemFont(Engine& engine, int32_t x, int32_t y, std::string_view text);
// The same with the text a label format (FormatLabel) applied to the value.
void PrintSystemFont(Engine& engine, int32_t x, int32_t y, std::string_view format, int32_t value);
}  // namespace elDraw

}  // namespace orvel
