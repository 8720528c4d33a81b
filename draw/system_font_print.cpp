#include "draw/system_font_print.h"

#include "app/engine.h"
#include "draw/blits.h"

namespace orvel::elDraw {

void PrintSystemFont(Engine& engine, int32_t x, int32_t y, std::string_view text) {
  constexpr size_t kLimit = 258;
  const int32_t font = engine.draw.systemFontSurface;
  auto glyph = [&](unsigned char c) {
    const int32_t g = static_cast<int32_t>(c) - 32;
    const int32_t l = 8 * (g % 16), t = 8 * (g / 16);
    BltFastOpaque(engine, x, y, font, l, t, l + 8, t + 8);
    x += 8;
  };
  glyph(127);
  for (size_t i = 0; i < text.size() && i < kLimit; ++i) glyph(static_cast<unsigned char>(text[i]));
}

}  // namespace orvel::elDraw
