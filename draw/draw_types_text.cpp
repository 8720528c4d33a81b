// The debug view, which outlines an event's geometry and prints its label, and bitmap
// text.
#include <algorithm>
#include <climits>
#include <string_view>

#include "draw/bitmap_font_print.h"
#include "draw/draw_type_support.h"
#include "draw/draw_types.h"
#include "draw/system_font_print.h"

namespace orvel {
namespace {

// Red sits in the lowest byte and blue in the highest, so 0xFFFF00 is blue plus green, which is
// cyan.
constexpr int32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kCyan = 0xFFFF00;
constexpr int32_t kPerPixel = 1;

// Pins a coordinate to the 32-bit range instead of letting it wrap: 2147483657 becomes 2147483647,
// not a negative number.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The label ended at its twelfth byte (stored back): the format of the printers.
std::string_view TerminatedLabel(Event& e) {
  // The terminator overwrites the event's own last label byte, leaving at most 11 characters. The
  // returned view points into the event, so it must not outlive it.
  e.bytes[fld::label + fld::kLabelSize - 1] = 0;
  const auto* p = reinterpret_cast<const char*>(e.bytes.data() + fld::label);
  return std::string_view(p, std::char_traits<char>::length(p));
}

}  // namespace

template <bool Depth32>
void DrawDebugView(Engine& engine, int32_t eventIndex) {
  drawtypes::Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  Event& e = *f.event;
  const auto& r = drawtypes::Routines<Depth32>();
  const int64_t x = f.x, y = f.y;
  const int64_t cx = x + e.get(fld::centreOffsetX), cy = y + e.get(fld::centreOffsetY);
  // If the lock fails, the outlines are skipped but the label is still printed.
  if (r.lockBackBuffer(engine)) {
    auto line = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t colour) {
      r.drawLine(engine, Saturate(x1), Saturate(y1), Saturate(x2), Saturate(y2), colour, kPerPixel);
    };
    // The edge follows the event's drawn size, not the frame's, and is inclusive: 10.5 + 20
    // truncates to 30, giving 29.
    const int64_t right = int64_t{plat::TruncToInt32(e.get(fld::dXdwpos) + e.get(fld::dSXsiz))} - 1;
    const int64_t bottom =
        int64_t{plat::TruncToInt32(e.get(fld::dYdwpos) + e.get(fld::dSYsiz))} - 1;
    line(x, y, right, y, kWhite);
    line(x, bottom, right, bottom, kWhite);
    line(x, y, x, bottom, kWhite);
    line(right, y, right, bottom, kWhite);
    // The hit box is relative to the frame's corner; drawn after the white outline, it covers it
    // where they meet.
    const int64_t hx1 = x + e.get(fld::cHitX1), hy1 = y + e.get(fld::cHitY1);
    const int64_t hx2 = x + e.get(fld::cHitX2), hy2 = y + e.get(fld::cHitY2);
    line(hx1, hy1, hx2, hy1, kRed);
    line(hx1, hy2, hx2, hy2, kRed);
    line(hx1, hy1, hx1, hy2, kRed);
    line(hx2, hy1, hx2, hy2, kRed);
    // Radius 0 means no circle. Radius 8 about centre 50 spans 42 to 58.
    if (const int64_t radius = e.get(fld::cHitRan); radius != 0)
      r.drawEllipse(engine, Saturate(cx - radius), Saturate(cy - radius), Saturate(cx + radius),
                    Saturate(cy + radius), kRed, kPerPixel);
    line(cx, y, cx, bottom, kCyan);
    line(x, cy, right, cy, kCyan);
    // The surface is unlocked and its pointer cleared before any text is printed.
    engine.draw.backBuffer->unlock();
    engine.draw.lockSurface = nullptr;
  }
  // An empty label is replaced by the event's number; otherwise the label is the format and l(0)
  // its argument.
  if (e.bytes[fld::label] != 0)
    elDraw::PrintSystemFont(engine, f.x, f.y, TerminatedLabel(e), e.get(fld::l(0)));
  else
    elDraw::PrintSystemFont(engine, f.x, f.y, "%d", eventIndex);
}

template void DrawDebugView<false>(Engine&, int32_t);
template void DrawDebugView<true>(Engine&, int32_t);

void DrawBitmapText(Engine& engine, int32_t eventIndex) {
  drawtypes::Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  Event& e = *f.event;
  const std::string_view format = TerminatedLabel(e);
  const int32_t image = drawtypes::ImageCopy(engine, e, false);
  if (image == 0) return;
  // The image is passed as a glyph sheet: the frame size is the cell and framesPerRow the cells
  // per row.
  elDraw::PrintBitmapFont(engine, f.x, f.y, image, e.get(fld::framesPerRow), f.width, f.height,
                          e.get(fld::dGapSz), format, e.get(fld::l(0)));
}

}  // namespace orvel
