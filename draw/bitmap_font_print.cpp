#include "draw/bitmap_font_print.h"

#include "draw/blits.h"
#include "engine/label_format.h"
#include "engine/engine.h"

namespace orvel::elDraw {

void PrintBitmapFont(Engine& engine, int32_t x, int32_t y, int32_t surface, int32_t columns,
                     int32_t cellWidth, int32_t cellHeight, int32_t spacing,
                     std::string_view format, int32_t value) {
  constexpr size_t kTextLimit = 255;
  if (columns == 0) return;
  int64_t at = x;
  for (const char ch : FormatLabel(format, value, kTextLimit)) {
    const int64_t g = static_cast<int64_t>(static_cast<unsigned char>(ch)) - 32;
    const int64_t l = g % columns * cellWidth, t = g / columns * cellHeight;
    BltFastWide(engine, true, at, y, surface, {l, t, l + cellWidth, t + cellHeight});
    at += int64_t{cellWidth} + spacing;
  }
}

}  // namespace orvel::elDraw
