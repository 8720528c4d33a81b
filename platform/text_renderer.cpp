/*
 * Turns CP932 text into pixels through FreeType: a font description picks a face, a font fixes its
 * size and style, and each character becomes a list of horizontal pixel runs that are copied into
 * 16- or 32-bit surface rows. Measuring, wrapping and drawing share one glyph lookup, which
 * renders a character the first time it is met, so a measuring pass leaves its glyphs ready for
 * the drawing pass. Faces stay open as long as the renderer, while fonts are evicted by age.
 * FreeType keeps one active size and one glyph slot per face, so the font's own size is activated
 * before a glyph is loaded.
 */
#include "platform/text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>
#include <vector>

#include "platform/cp932.h"
#include "platform/surface.h"

namespace plat {
namespace {

// The cell height of a description of height 0.
constexpr int32_t kDefaultCellHeight = 16;
// Fonts kept at once; the least recently made or used goes first.
constexpr size_t kKeptFonts = 64;
// Italic glyphs lean by a quarter of their height.
constexpr double kItalicSlant = 0.25;

// A row of set pixels of a glyph, relative to its origin on the baseline (y downwards).
struct GlyphRun {
  // A run covers dx up to but not including dx + length. Rows above the baseline have a negative
  // dy: the top row of a glyph that rises 12 pixels has dy = -12.
  int16_t dy, dx, length;
};

// No runs is a valid glyph: spaces, control characters and glyphs that failed to load draw nothing
// but are still kept.
struct Glyph {
  std::vector<GlyphRun> runs;
  int32_t advance = 0;           // pixels along the baseline, for the layout
  int32_t stepX = 0, stepY = 0;  // the pen's step on the surface, 1/64 pixels
};

// An opened font file with the metrics that turn a cell height into an em height.
struct Face {
  FT_Face face = nullptr;
  int32_t unitsPerEm = 1;
  // Their sum is above 0 for an opened face, since make() divides by it.
  int32_t ascender = 1, descender = 0;  // font units, descender positive downwards
};

// The glyphs of one face at the font's size.
struct SizedFace {
  Face* face = nullptr;
  // Null in a font's fallback means that it has none, and glyph() tests this before using the
  // fallback.
  FT_Size size = nullptr;
};

struct FontKey {
  // Compared by address, which works because a face stays in the map until the renderer is
  // destroyed.
  const Face* face;
  int32_t height;
  bool bold, italic, underline;
  int32_t escapement;
  auto operator<=>(const FontKey&) const = default;
};

// A run of text drawn onto a surface: the pixel value of the colour and where it may go.
struct Target {
  Surface& surface;
  Rect clip;  // inside the surface
  uint32_t value = 0;
  uint32_t keep = 0;  // bits of the pixel kept (the alpha of texture formats)
  int bytes = 4;      // per pixel

  // Writes the pixels x0 to x1 - 1 of a row, cut to the clip; as the clip lies inside the surface,
  // this is the bounds check for the pixel writes. With a clip from 0 to 100, a span from -3 to 4
  // writes pixels 0 to 3. The 64-bit coordinates let text start far outside the surface without
  // overflow.
  void span(int64_t y, int64_t x0, int64_t x1) const {
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max<int64_t>(x0, clip.left);
    x1 = std::min<int64_t>(x1, clip.right);
    if (x0 >= x1) return;
    uint8_t* row = surface.row(static_cast<int>(y));
    if (bytes == 2) {
      auto* p = reinterpret_cast<Pixel16*>(row);
      for (int64_t x = x0; x < x1; ++x) p[x] = static_cast<uint16_t>((p[x] & keep) | value);
    } else {
      auto* p = reinterpret_cast<Pixel32*>(row);
      for (int64_t x = x0; x < x1; ++x) p[x] = (p[x] & keep) | value;
    }
  }
  void dot(int64_t x, int64_t y) const { span(y, x, x + 1); }
};

// Cuts the clip to the surface, which span() relies on. If the two do not meet, the resulting clip
// is empty and drawRun() stops early.
Target MakeTarget(Surface& s, const Rect& clip, uint32_t colour) {
  const Rect bounds = s.bounds();
  const Rect c{std::max(clip.left, bounds.left), std::max(clip.top, bounds.top),
               std::min(clip.right, bounds.right), std::min(clip.bottom, bounds.bottom)};
  const FormatMasks m = MasksOf(s.format());
  return Target{s, c, PixelFromColor(s.format(), colour), m.alpha, m.bits / 8};
}

int64_t Round26(int64_t v) {
  // Rounds 1/64 pixels to the nearest whole pixel, halves upwards: 95 gives 1 and 96 gives 2. The
  // shift rounds down for negative values too, so -32 gives 0 and -33 gives -1.
  return (v + 32) >> 6;
}

}  // namespace

class Font {
 public:
  // Needs the faces still open: closing a face also frees its sizes, so the fonts have to go
  // first.
  ~Font() {
    if (primary.size) FT_Done_Size(primary.size);
    if (fallback.size) FT_Done_Size(fallback.size);
  }

  SizedFace primary, fallback;  // fallback: the gothic face, for characters primary lacks
  FT_Size_RequestRec request{};
  int32_t ascent = 0, descent = 0;
  int32_t underlineOffset = 0, underlineThickness = 1;  // below the baseline, pixels
  int32_t boldStrength = 0;                             // 1/64 pixels, 0 = not bold
  bool italic = false, underline = false;
  double cosine = 1, sine = 0;  // of the escapement
  bool turned = false;          // escapement other than 0
  // The glyphs by character: row = the lead byte (0 for single bytes), column = the
  // last byte; rows are made when first used.
  using GlyphRow = std::array<const Glyph*, 256>;
  std::array<std::unique_ptr<GlyphRow>, 256> glyphRows;
  // A deque, because glyphRows points at its elements and emplace_back leaves existing elements
  // where they are; a growing vector would move them.
  std::deque<Glyph> glyphs;
  // The renderer's clock when createFont last returned this font; drawing with the font does not
  // advance it.
  uint64_t lastUse = 0;
};

struct TextRenderer::Impl {
  FT_Library library = nullptr;
  Cp932Decoder decoder;
  std::map<FontFile, std::unique_ptr<Face>> faces;  // null: the file did not open
  std::map<FontKey, std::unique_ptr<Font>> fonts;
  uint64_t clock = 0;
  Counts counts;

  Impl() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~Impl() {
    // The order matters: fonts free their sizes while the faces are open, then the faces close,
    // then the library that owns them.
    fonts.clear();
    for (auto& [file, face] : faces)
      if (face) FT_Done_Face(face->face);
    if (library) FT_Done_FreeType(library);
  }

  // Opens a font file once and remembers the outcome. A failure is kept as null, so a file that
  // did not open is not tried again.
  Face* open(const std::optional<FontFile>& file) {
    if (!file || !library) return nullptr;
    auto it = faces.find(*file);
    if (it != faces.end()) return it->second.get();
    std::unique_ptr<Face> face;
    FT_Face ft = nullptr;
    if (FT_New_Face(library, file->path.c_str(), file->index, &ft) == 0) {
      // Bitmap-only fonts are turned away: render() works on outlines, and unitsPerEm is used as a
      // divisor.
      if (FT_IS_SCALABLE(ft) && ft->units_per_EM > 0) {
        ++counts.facesOpened;
        face = std::make_unique<Face>();
        face->face = ft;
        face->unitsPerEm = ft->units_per_EM;
        // The cell: the extent the system's metrics give, else the typographic one.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
          face->ascender = os2->usWinAscent;
          face->descender = os2->usWinDescent;
        } else if (ft->ascender - ft->descender > 0) {
          // FreeType gives the descender as negative below the baseline; the sign is flipped to
          // match Face.
          face->ascender = ft->ascender;
          face->descender = -ft->descender;
        } else {
          // Without usable metrics the em is split four to one: 1000 units give 800 above the
          // baseline and 200 below.
          face->ascender = ft->units_per_EM * 4 / 5;
          face->descender = ft->units_per_EM - face->ascender;
        }
      } else {
        FT_Done_Face(ft);
      }
    }
    Face* result = face.get();
    faces.emplace(*file, std::move(face));
    return result;
  }

  // Gives the font a size object of its own, so fonts that share a face do not change each other's
  // size. The new size must be activated before the request, which applies to the face's active
  // size.
  bool sizeFace(SizedFace& sized, Face* face, FT_Size_RequestRec& request) {
    sized.face = face;
    if (FT_New_Size(face->face, &sized.size) != 0) {
      sized.size = nullptr;
      return false;
    }
    FT_Activate_Size(sized.size);
    return FT_Request_Size(face->face, &request) == 0;
  }

  Font* make(Face* face, Face* fallback, const FontKey& key) {
    auto font = std::make_unique<Font>();
    // Height: above 0 the cell, below 0 the em, 0 the default cell.
    const int32_t height = key.height == 0 ? kDefaultCellHeight : key.height;
    // Example with 2048 units per em, ascender 1800 and descender 600: height 16 gives an em of 16
    // * 2048 / 2400 = 13.65 pixels, ascent 12 and descent 4. Height -16 gives an em of 16, ascent
    // 14 and descent 5, so a cell of 19.
    const double cell = face->ascender + face->descender;
    double em;
    if (height > 0) {
      em = height * face->unitsPerEm / cell;
      font->ascent = static_cast<int32_t>(std::lround(height * face->ascender / cell));
      // Taken as the remainder, not rounded by itself, so that ascent and descent add up to
      // exactly the height asked for.
      font->descent = height - font->ascent;
    } else {
      em = -static_cast<double>(height);
      font->ascent = static_cast<int32_t>(std::lround(face->ascender * em / face->unitsPerEm));
      font->descent = static_cast<int32_t>(std::lround(face->descender * em / face->unitsPerEm));
    }
    font->request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    font->request.width = 0;
    // In 1/64 pixels, and at least one whole pixel: an em of 13.65 becomes 874.
    font->request.height = std::max<FT_Long>(64, std::lround(em * 64));
    // On failure the unfinished font is destroyed here and nothing enters the map.
    if (!sizeFace(font->primary, face, font->request)) return nullptr;
    // A fallback that cannot be sized does not fail the font; it merely goes without one.
    if (fallback && fallback != face && !sizeFace(font->fallback, fallback, font->request))
      font->fallback = {};

    const FT_Face ft = face->face;
    const double scale = em / face->unitsPerEm;
    font->underlineThickness =
        std::max<int32_t>(1, static_cast<int32_t>(std::lround(ft->underline_thickness * scale)));
    // FreeType measures the underline position upwards from the baseline, so it is negated to
    // count downwards.
    font->underlineOffset = static_cast<int32_t>(std::lround(-ft->underline_position * scale));
    // Keeps the underline inside the cell where the descent has room: with descent 4 and thickness
    // 1 the offset is 1 to 3. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    font->underlineOffset =
        std::clamp(font->underlineOffset, 1, std::max(1, font->descent - font->underlineThickness));
    // About 1/24 of the em, rounded up to whole pixels: an em of 874 gives 36, raised to 64 (one
    // pixel), and an em of 48 pixels gives 128 (two).
    if (key.bold)
      font->boldStrength = std::max<int32_t>(64, (font->request.height / 24 + 63) & ~63);
    font->italic = key.italic;
    font->underline = key.underline;
    if (key.escapement != 0) {
      // The escapement is in tenths of a degree, so 900 is a quarter turn.
      const double angle = key.escapement * std::numbers::pi / 1800.0;
      font->cosine = std::cos(angle);
      font->sine = std::sin(angle);
      font->turned = true;
    }
    ++counts.fontsMade;
    Font* result = font.get();
    fonts.emplace(key, std::move(font));
    return result;
  }

  // Makes room for one more font. Erasing destroys the font and its glyphs, so a Font pointer
  // handed out earlier for it is no longer valid.
  void evictIfFull() {
    if (fonts.size() < kKeptFonts) return;
    auto oldest = fonts.begin();
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
      if (it->second->lastUse < oldest->second->lastUse) oldest = it;
    fonts.erase(oldest);
  }

  // Renders one glyph of a sized face in the font's style.
  Glyph render(Font& font, const SizedFace& sized, FT_UInt index) {
    // A glyph that cannot be loaded keeps advance 0 and no runs; one that loads but cannot be
    // rasterised keeps its advance, so the text after it stays in place.
    Glyph g;
    const FT_Face ft = sized.face->face;
    // Another font may have used this face since, leaving its own size active.
    FT_Activate_Size(sized.size);
    FT_Set_Transform(ft, nullptr, nullptr);
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return g;
    ++counts.glyphsRendered;
    FT_GlyphSlot slot = ft->glyph;
    // Read before the outline is transformed, so it stays the distance along the baseline whatever
    // the turn.
    int64_t advance = slot->advance.x;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
    if (font.boldStrength) {
      // Thickens horizontally only, so the glyph keeps its height; the advance grows by the same
      // amount to keep the gap to the next character.
      FT_Outline_EmboldenXY(&slot->outline, font.boldStrength, 0);
      advance += font.boldStrength;
    }
    if (font.italic || font.turned) {
      // Lean first, then turn: x' = x + slant y, then the rotation counter-clockwise.
      const double slant = font.italic ? kItalicSlant : 0;
      const double c = font.cosine, s = font.sine;
      FT_Matrix m;
      // The matrix is in 16.16 fixed point, where 65536 is 1. For unturned italics xx and yy are
      // 65536, xy is 16384 and yx is 0: a point 12 pixels above the baseline moves 3 to the right.
      m.xx = static_cast<FT_Fixed>(std::lround(c * 65536));
      m.xy = static_cast<FT_Fixed>(std::lround((slant * c - s) * 65536));
      m.yx = static_cast<FT_Fixed>(std::lround(s * 65536));
      m.yy = static_cast<FT_Fixed>(std::lround((slant * s + c) * 65536));
      FT_Outline_Transform(&slot->outline, &m);
    }
    g.advance = static_cast<int32_t>(Round26(advance));
    // Derived from the rounded advance, so layout and drawing agree on each character's width.
    // Surface y runs downwards, hence the minus: an advance of 8 at a quarter turn gives stepX 0
    // and stepY -512, 8 pixels up.
    g.stepX = static_cast<int32_t>(std::lround(g.advance * 64 * font.cosine));
    g.stepY = static_cast<int32_t>(std::lround(-g.advance * 64 * font.sine));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO) return g;
    for (unsigned r = 0; r < b.rows; ++r) {
      // The cast keeps the product signed, as FreeType's pitch may be negative.
      const unsigned char* bits = b.buffer + static_cast<ptrdiff_t>(r) * b.pitch;
      unsigned c = 0;
      // Bits run from the high end of each byte: a row of the single byte 0x3C gives one run
      // starting at 2 with length 4.
      while (c < b.width) {
        while (c < b.width && !(bits[c >> 3] & (0x80 >> (c & 7)))) ++c;
        const unsigned start = c;
        while (c < b.width && (bits[c >> 3] & (0x80 >> (c & 7)))) ++c;
        // Blank pixels at the end of a row leave an empty run, which is not stored.
        if (c > start)
          g.runs.push_back({static_cast<int16_t>(static_cast<int>(r) - slot->bitmap_top),
                            static_cast<int16_t>(slot->bitmap_left + static_cast<int>(start)),
                            static_cast<int16_t>(c - start)});
      }
    }
    return g;
  }

  // The glyph of the character at the start of text, and its length in *bytes.
  const Glyph& glyph(Font& font, std::string_view text, size_t* bytes) {
    *bytes = Cp932CharLength(text);
    const auto first = static_cast<uint8_t>(*bytes ? text[0] : 0);
    // The bytes 0x82 0xA0 go to row 0x82, column 0xA0; the single byte 0x41 goes to row 0, column
    // 0x41.
    const uint8_t row = *bytes == 2 ? first : 0;
    const uint8_t column = *bytes == 2 ? static_cast<uint8_t>(text[1]) : first;
    std::unique_ptr<Font::GlyphRow>& r = font.glyphRows[row];
    if (!r) {
      r = std::make_unique<Font::GlyphRow>();
      r->fill(nullptr);
    }
    if (const Glyph* known = (*r)[column]) return *known;
    const uint32_t code = decoder.decode(text, bytes);
    Glyph g;
    // Control characters have no picture and take no room.
    if (code >= 0x20 && code != 0x7F) {
      const SizedFace* sized = &font.primary;
      FT_UInt index = FT_Get_Char_Index(font.primary.face->face, code);
      // Index 0 is FreeType's missing glyph. If the fallback lacks the character too, index stays
      // 0 and the primary face's missing-glyph picture is rendered.
      if (index == 0 && font.fallback.size) {
        if (FT_UInt other = FT_Get_Char_Index(font.fallback.face->face, code); other != 0) {
          sized = &font.fallback;
          index = other;
        }
      }
      g = render(font, *sized, index);
    }
    (*r)[column] = &font.glyphs.emplace_back(std::move(g));
    return *(*r)[column];
  }

  int32_t advance(Font& font, std::string_view text, size_t* bytes) {
    return glyph(font, text, bytes).advance;
  }

  // One line of a layout.
  struct Line {
    // The bytes from begin to end are shown; next is where the following line starts, past the
    // line end or the spaces dropped at a wrap.
    size_t begin = 0, end = 0, next = 0;
  };

  // The line that starts at `begin`.
  Line nextLine(Font& font, std::string_view text, size_t begin, int64_t width) {
    const size_t n = text.size();
    size_t p = begin, lastBreak = std::string_view::npos;
    int64_t x = 0;
    bool prevWide = false, prevSpace = false;
    while (p < n) {
      const char c = text[p];
      // CR LF counts as one line end. In a blank line end equals begin, but next still moves on.
      if (c == '\r') return {begin, p, p + 1 + (p + 1 < n && text[p + 1] == '\n' ? 1 : 0)};
      if (c == '\n') return {begin, p, p + 1};
      size_t bytes = 0;
      const int32_t a = advance(font, text.substr(p), &bytes);
      const bool space = c == ' ', wide = bytes == 2;
      // A line may break before or after a space or a double-byte character, but not between two
      // spaces.
      if (p > begin && (space || wide || prevWide || prevSpace) && !(space && prevSpace))
        lastBreak = p;
      // Spaces may run past the edge without causing a wrap. The test p > begin puts at least one
      // character on each line, so the layout advances even at width 0.
      if (!space && p > begin && x + a > width) {
        size_t end = lastBreak != std::string_view::npos ? lastBreak : p;
        // With "ab cd" at 8 pixels a character and width 32, the d overflows and the last break is
        // 3: end is trimmed to 2 and next stays 3, giving the lines "ab" and "cd".
        size_t next = end;
        while (end > begin && text[end - 1] == ' ') --end;
        while (next < n && text[next] == ' ') ++next;
        return {begin, end, next};
      }
      x += a;
      prevWide = wide;
      prevSpace = space;
      p += bytes;
    }
    return {begin, n, n};
  }

  int64_t width(Font& font, std::string_view text) {
    int64_t w = 0;
    for (size_t p = 0, bytes = 0; p < text.size(); p += bytes)
      w += advance(font, text.substr(p), &bytes);
    return w;
  }

  // Fills the character cell whose top-left corner is (tx, ty) along the baseline.
  static void fillCell(const Target& t, const Font& font, double tx, double ty, int32_t advance,
                       int32_t height) {
    if (!font.turned) {
      const auto x0 = static_cast<int64_t>(std::lround(tx)),
                 y0 = static_cast<int64_t>(std::lround(ty));
      for (int64_t y = y0; y < y0 + height; ++y) t.span(y, x0, x0 + advance);
      return;
    }
    // The turned cell: the pixels whose centres lie inside the parallelogram.
    const double ux = advance * font.cosine, uy = -advance * font.sine;
    const double dx = height * font.sine, dy = height * font.cosine;
    const double xs[4] = {tx, tx + ux, tx + dx, tx + ux + dx};
    const double ys[4] = {ty, ty + uy, ty + dy, ty + uy + dy};
    const auto left = static_cast<int64_t>(std::floor(*std::min_element(xs, xs + 4)));
    const auto right = static_cast<int64_t>(std::ceil(*std::max_element(xs, xs + 4)));
    const auto top = static_cast<int64_t>(std::floor(*std::min_element(ys, ys + 4)));
    const auto bottom = static_cast<int64_t>(std::ceil(*std::max_element(ys, ys + 4)));
    const double uu = ux * ux + uy * uy, dd = dx * dx + dy * dy;
    // Characters without an advance have no cell, and their zero length would be a divisor below.
    if (uu <= 0 || dd <= 0) return;
    for (int64_t y = std::max<int64_t>(top, t.clip.top);
         y < std::min<int64_t>(bottom, t.clip.bottom); ++y)
      for (int64_t x = std::max<int64_t>(left, t.clip.left);
           x < std::min<int64_t>(right, t.clip.right); ++x) {
        const double rx = x + 0.5 - tx, ry = y + 0.5 - ty;
        // The pixel centre's position as fractions of the cell's width and height. The ranges
        // exclude 1, so adjoining cells do not both claim a pixel on their common edge. At a
        // quarter turn with advance 8, height 16 and corner (100, 100), pixel (104, 97) gives a =
        // 20/64 and b = 72/256, so it is inside.
        const double a = (rx * ux + ry * uy) / uu, b = (rx * dx + ry * dy) / dd;
        if (a >= 0 && a < 1 && b >= 0 && b < 1) t.dot(x, y);
      }
  }

  // A run of text with the top-left corner of its first cell at (x, y).
  void drawRun(Surface& surface, Font& font, int64_t x, int64_t y, std::string_view text,
               const TextPaint& paint, const Rect& clip) {
    const Target ink = MakeTarget(surface, clip, paint.text);
    if (ink.clip.empty()) return;
    const int32_t height = font.ascent + font.descent;
    // The pen on the baseline in 1/64 pixels: the ascent below the top, across the turn.
    const int64_t startX = x * 64 + std::lround(font.ascent * font.sine * 64);
    const int64_t startY = y * 64 + std::lround(font.ascent * font.cosine * 64);
    // The whole background is filled before the first glyph is drawn; otherwise a cell would erase
    // the part of the preceding glyph that leans into it.
    if (!paint.transparent) {
      const Target back = MakeTarget(surface, clip, paint.background);
      int64_t px = startX, py = startY;
      for (size_t p = 0, bytes = 0; p < text.size(); p += bytes) {
        const Glyph& g = glyph(font, text.substr(p), &bytes);
        // Steps back from the baseline to the cell's top-left corner, undoing the offset added to
        // startX and startY.
        fillCell(back, font, px / 64.0 - font.ascent * font.sine,
                 py / 64.0 - font.ascent * font.cosine, g.advance, height);
        px += g.stepX;
        py += g.stepY;
      }
    }
    int64_t px = startX, py = startY, length = 0;
    for (size_t p = 0, bytes = 0; p < text.size(); p += bytes) {
      const Glyph& g = glyph(font, text.substr(p), &bytes);
      // Only the position drawn at is rounded; the pen keeps its 1/64 pixels, so rounding does not
      // add up along a turned line.
      const int64_t ox = Round26(px), oy = Round26(py);
      for (const GlyphRun& r : g.runs) ink.span(oy + r.dy, ox + r.dx, ox + r.dx + r.length);
      px += g.stepX;
      py += g.stepY;
      length += g.advance;
    }
    if (!font.underline || length == 0) return;
    if (!font.turned) {
      const int64_t ox = Round26(startX), oy = Round26(startY) + font.underlineOffset;
      for (int32_t k = 0; k < font.underlineThickness; ++k) ink.span(oy + k, ox, ox + length);
      return;
    }
    // Places a dot for each pixel of length and thickness: s steps along the turned baseline and d
    // away from it, on the descent side.
    for (int64_t s = 0; s < length; ++s)
      for (int32_t k = 0; k < font.underlineThickness; ++k) {
        const double d = font.underlineOffset + k;
        ink.dot(std::lround(startX / 64.0 + s * font.cosine + d * font.sine),
                std::lround(startY / 64.0 - s * font.sine + d * font.cosine));
      }
  }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
TextRenderer::~TextRenderer() = default;

const TextRenderer::Counts& TextRenderer::counts() const {
  return impl_->counts;
}

Font* TextRenderer::createFont(const LogFont& d) {
  Impl& m = *impl_;
  Face* face = m.open(catalog_.fileFor(d.face()));
  if (!face) return nullptr;
  Face* fallback = m.open(catalog_.gothicFile());
  const int32_t height = std::clamp(d.height, -kLargestFontPixels, kLargestFontPixels);
  // The remainder of a negative number is negative in C++, so a full turn is added and reduced
  // again: -900 becomes 2700, and 3600 becomes 0. Equal directions thus share one font.
  const int32_t escapement = ((d.escapement % 3600) + 3600) % 3600;
  const FontKey key{face, height, d.weight >= 600, d.italic != 0, d.underline != 0, escapement};
  Font* font = nullptr;
  if (auto it = m.fonts.find(key); it != m.fonts.end()) {
    font = it->second.get();
  } else {
    // Done before make(), so a new font, whose lastUse is still 0, is not itself taken for the
    // oldest.
    m.evictIfFull();
    font = m.make(face, fallback, key);
  }
  if (font) font->lastUse = ++m.clock;
  return font;
}

int32_t TextRenderer::cellHeight(const Font& font) const {
  return font.ascent + font.descent;
}

void TextRenderer::textOut(Surface& surface, Font& font, int32_t x, int32_t y,
                           std::string_view cp932, const TextPaint& paint) {
  if (!surface.dcOut()) return;
  // There is no line layout here: CR and LF are control characters, which draw nothing and take no
  // room.
  impl_->drawRun(surface, font, x, y, cp932, paint, surface.bounds());
}

int32_t TextRenderer::drawText(Surface* surface, Font& font, std::string_view cp932, Rect& rect,
                               TextAlign align, bool measureOnly, const TextPaint& paint) {
  Impl& m = *impl_;
  const int64_t boxWidth = rect.width();
  const int32_t lineHeight = font.ascent + font.descent;
  const bool drawing = !measureOnly && surface && surface->dcOut();
  int64_t widest = 0, lines = 0;
  // A line end at the very end of the text does not add an empty line: "a" followed by LF is one
  // line.
  for (size_t p = 0; p < cp932.size();) {
    const Impl::Line line = m.nextLine(font, cp932, p, boxWidth);
    const std::string_view shown = cp932.substr(line.begin, line.end - line.begin);
    const int64_t w = m.width(font, shown);
    widest = std::max(widest, w);
    const int64_t top = rect.top + lines * lineHeight;
    // Lines below the rectangle are not drawn but are still laid out, because the returned height
    // counts them.
    if (drawing && top < rect.bottom) {
      const int64_t x = align == TextAlign::Left    ? rect.left
                        : align == TextAlign::Right ? rect.right - w
                                                    : rect.left + (boxWidth - w) / 2;
      m.drawRun(*surface, font, x, top, shown, paint, rect);
    }
    ++lines;
    p = line.next;
  }
  const int64_t height = lines * lineHeight;
  if (measureOnly) {
    // The rectangle changes only after the loop, since its old width set the wrapping. Empty text
    // leaves right at left and bottom at top.
    rect.right = static_cast<int32_t>(std::min<int64_t>(rect.left + widest, INT32_MAX));
    rect.bottom = static_cast<int32_t>(std::min<int64_t>(rect.top + height, INT32_MAX));
  }
  return static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
}

size_t TextRenderer::dropToFit(Font& font, std::string_view cp932, int64_t width,
                               int64_t maxHeight) {
  Impl& m = *impl_;
  const size_t n = cp932.size();
  const int64_t lineHeight = font.ascent + font.descent;
  // linesFrom[p]: the lines of the layout of the text from byte p; -1 not known yet. A
  // layout from p goes on from the start of its second line, so each start is laid out
  // once however many characters are dropped.
  std::vector<int64_t> linesFrom(n + 1, -1);
  // The end of the text has no lines; this known entry is where each walk stops at the latest.
  linesFrom[n] = 0;
  std::vector<size_t> chain;
  auto lines = [&](size_t start) {
    size_t p = start;
    chain.clear();
    while (linesFrom[p] < 0) {
      chain.push_back(p);
      p = m.nextLine(font, cp932, p, width).next;
    }
    int64_t count = linesFrom[p];
    // Walks back from the first known start, adding a line at each step: starts 0, 20 and 40 in a
    // text of 60 bytes get 3, 2 and 1.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) linesFrom[*it] = ++count;
    return linesFrom[start];
  };
  size_t dropped = 0;
  // With lines of 16 pixels and maxHeight 40, three lines (48) are too high and two (32) fit. If
  // not even one line fits, the whole text is dropped.
  while (dropped < n && lines(dropped) * lineHeight > maxHeight)
    dropped += Cp932CharLength(cp932.substr(dropped));
  return dropped;
}

}  // namespace plat
