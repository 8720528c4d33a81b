// The formatter of event labels, shared by the 2-D and the 3-D text printers. A label is
// text from game data, so it never reaches printf: every integer conversion in it (d i u
// x X o c, with the flags - + space # 0, a width and a precision of at most 32, and an
// optional h or l) formats the one given value, each time it appears; "%%" gives "%";
// every other "%" is printed as it stands.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvel {

// At most `limit` bytes come out. The format ends at its first 0 byte, and the text ends
// where a %c puts a 0 byte.
std::string FormatLabel(std::string_view cp932Format, int32_t value, size_t limit);

// The cells of a bitmap font that a formatted label (at most 255 bytes) is drawn from:
// the glyph of byte c is cell c - 32 of a grid `columns` cells a row, each cellWidth x
// cellHeight, the bytes cellWidth + spacing apart from x on. draw(x, left, top) is
// called for each byte, with the cell's top-left corner in the font image. Nothing
// without columns.
template <class Draw>
void ForEachGlyph(std::string_view format, int32_t value, int32_t x, int32_t columns,
                  int32_t cellWidth, int32_t cellHeight, int32_t spacing, Draw draw) {
  constexpr size_t kTextLimit = 255;
  if (columns == 0) return;
  int64_t at = x;
  for (const char ch : FormatLabel(format, value, kTextLimit)) {
    const int64_t g = static_cast<int64_t>(static_cast<unsigned char>(ch)) - 32;
    draw(at, g % columns * cellWidth, g / columns * cellHeight);
    at += int64_t{cellWidth} + spacing;
  }
}

}  // namespace orvel
