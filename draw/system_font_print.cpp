/*
 * Prints text by copying one 8 x 8 cell of the system font surface per byte, left to right.
 */
#include "draw/system_font_print.h"

#include "draw/blits.h"
#include "engine/label_format.h"
#include "engine/engine.h"

namespace orvel::elDraw {
namespace {

constexpr size_t kTextLimit = 258;

}  // namespace

void PrintSystemFont(Engine& engine, int32_t x, int32_t y, std::string_view text) {
  const int32_t font = engine.draw.systemFontSurface;
  // Held in 64 bits so that steps from a large x cannot overflow.
  int64_t at = x;
  auto glyph = [&](unsigned char c) {
    // Cells start at code 32, 16 to a row: 'A' (65) gives g = 33, so l = 8 and t = 16.
    const int32_t g = static_cast<int32_t>(c) - 32;
    const int32_t l = 8 * (g % 16), t = 8 * (g / 16);
    BltFastWide(engine, false, at, y, font, {l, t, l + 8, t + 8});
    at += 8;
  };
  glyph(127);
  for (size_t i = 0; i < text.size() && i < kTextLimit; ++i)
    glyph(static_cast<unsigned char>(text[i]));
}

void PrintSystemFont(Engine& engine, int32_t x, int32_t y, std::string_view format, int32_t value) {
  PrintSystemFont(engine, x, y, FormatLabel(format, value, kTextLimit));
}

}  // namespace orvel::elDraw
