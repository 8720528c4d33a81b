// Text on surfaces: fonts made from a logical-font description over the installed faces,
// their glyphs rendered once in monochrome (no anti-aliasing, so colour-keyed text has
// no fringes) and kept, and the two ways of drawing text: a run at a point, and a
// word-wrapped layout in a rectangle with its measuring pass.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/font_catalog.h"
#include "platform/geometry.h"

namespace plat {

class Surface;
class Font;  // a face at a size and style, with the glyphs rendered so far

enum class TextAlign : uint8_t { Left, Centre, Right };

// How text is painted: its colour and, unless transparent, the colour of the character
// cells behind it. Colours are 0x00BBGGRR.
struct TextPaint {
  uint32_t text = 0;
  uint32_t background = 0xFFFFFF;
  bool transparent = false;
};

// Font heights beyond this many pixels are made at this height.
constexpr int32_t kLargestFontPixels = 1024;

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  FontCatalog& catalog() { return catalog_; }

  // The font a description asks for; the same description gives the same font, made
  // once. Null when no face can be opened.
  Font* createFont(const LogFont& description);
  // The height of a line of the font: its ascent and descent.
  int32_t cellHeight(const Font& font) const;

  // The text drawn with the top-left corner of its first character cell at (x, y), along
  // the font's baseline, clipped to the surface. The surface's device context must be
  // out; otherwise nothing is drawn.
  void textOut(Surface& surface, Font& font, int32_t x, int32_t y, std::string_view cp932,
               const TextPaint& paint);
  // The text laid out in the rectangle: lines end at CR, LF or CR LF, and wrap at the
  // rectangle's width between words (at spaces, and before and after double-byte
  // characters); a word longer than the width breaks at the edge. Each line is aligned
  // and drawn clipped to the rectangle. Returns the height of all lines. When measuring,
  // nothing is drawn (the surface may be null) and the rectangle's right and bottom
  // become the widest line's end and the last line's bottom.
  int32_t drawText(Surface* surface, Font& font, std::string_view cp932, Rect& rect,
                   TextAlign align, bool measureOnly, const TextPaint& paint);
  // How many leading bytes to drop, a character at a time (two bytes for a double-byte
  // character), until the rest laid out at the width is no higher than maxHeight: the
  // same as measuring after every character dropped, at the cost of one layout.
  size_t dropToFit(Font& font, std::string_view cp932, int64_t width, int64_t maxHeight);

  // What was done so far: faces opened, fonts made, glyphs rendered.
  struct Counts {
    int facesOpened = 0;
    int fontsMade = 0;
    int glyphsRendered = 0;
  };
  const Counts& counts() const;

 private:
  struct Impl;
  FontCatalog catalog_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
