#include "functions/typewriter_commands.h"

#include <algorithm>
#include <string>

#include "draw/blits.h"
#include "draw/fonts.h"
#include "draw/present.h"
#include "draw/render_target.h"
#include "functions/text_support.h"
#include "platform/cp932.h"

namespace orvel {
namespace {

// The colour of the shadow copy.
constexpr uint32_t kShadowColor = 0x101010;
// The page mark shown in place of a page-end or stop tag: "▼".
constexpr char kPageMark[2] = {'\x81', '\xA5'};

// What one call typed: the part of the page to show and where typing stands.
struct Typed {
  std::string shown;
  int64_t position = 0, pageStart = 0;
  bool pageEnded = false;
};

// Types up to `speed` characters from the position, writing the status the tags and the
// end of the text give. The text is cut at its first character that cannot be complete:
// a "%" or a lead byte right before the terminator ends it as the terminator does.
Typed TypeOn(VariableBlock& b, std::string_view text, int64_t position, int64_t pageStart,
             int64_t speed, bool mark) {
  Typed t;
  t.pageStart = pageStart;
  std::string copy(text.substr(static_cast<size_t>(pageStart)));
  const auto at = [&](int64_t k) { return k < static_cast<int64_t>(copy.size()) ? copy[k] : '\0'; };
  int64_t k = position - pageStart;
  const int64_t limit = k + speed;
  int64_t cut = -1;
  // The tag at k is replaced by the mark, or the copy ends before it.
  auto endAtTag = [&] {
    if (mark) {
      copy[k] = kPageMark[0];
      copy[k + 1] = kPageMark[1];
      cut = k + 2;
    } else {
      cut = k;
    }
  };
  while (k < limit) {
    const char c = at(k);
    const bool pair = c == '%' || plat::IsCp932LeadByte(static_cast<uint8_t>(c));
    if (c == '\0' || (pair && at(k + 1) == '\0')) {
      b.set(TextStatus, StatusTextEnd);
      t.position = pageStart + k;
      cut = k;
      break;
    }
    if (c == '%' && at(k + 1) == 'p') {
      t.pageStart = pageStart + k + 2;
      t.position = t.pageStart;
      t.pageEnded = true;
      b.set(PageStart, t.pageStart);
      b.set(TextStatus, StatusPageEnd);
      endAtTag();
      break;
    }
    if (c == '%' && at(k + 1) == 's') {
      b.set(TextStatus, StatusStop);
      t.position = pageStart + k + 2;
      endAtTag();
      break;
    }
    k += pair ? 2 : 1;
  }
  if (cut < 0) {
    cut = k;
    t.position = pageStart + k;
  }
  copy.resize(static_cast<size_t>(std::min<int64_t>(cut, static_cast<int64_t>(copy.size()))));
  // Shown: a tag as two blanks (one before a line feed stays), a tab as a blank.
  for (size_t i = 0; i < copy.size(); ++i) {
    if (copy[i] == '%' && i + 1 < copy.size()) {
      if (copy[i + 1] != '\n') copy[i] = copy[i + 1] = ' ';
      ++i;
    } else if (plat::IsCp932LeadByte(static_cast<uint8_t>(copy[i]))) {
      ++i;
    } else if (copy[i] == '\t') {
      copy[i] = ' ';
    }
  }
  t.shown = std::move(copy);
  return t;
}

// The text into the box at (x, y) on the render target; the shadow variant draws it dark
// one pixel right and down first.
void DrawBox(Engine& engine, const Event& e, int64_t x, int64_t y, const TextFont& font,
             uint32_t colour, int32_t alignment, const std::string& shown, bool shadow) {
  auto draw = [&](int64_t d, uint32_t ink) {
    const int64_t left = x + e.get(fld::cHitX1) + d, top = y + e.get(fld::cHitY1) + d;
    const int64_t right = x + int64_t{e.get(fld::cHitX2)} + 1 + d;
    const int64_t bottom = y + int64_t{e.get(fld::cHitY2)} + 1 + d;
    if (!plat::FitsInt32(left) || !plat::FitsInt32(top) || !plat::FitsInt32(right) ||
        !plat::FitsInt32(bottom))
      return;
    SelectTextFont(engine, font);
    elDraw::SetTextColors(engine, ink, 0, 1);
    elDraw::DrawTextInRect(engine, static_cast<int32_t>(left), static_cast<int32_t>(top),
                           static_cast<int32_t>(right), static_cast<int32_t>(bottom), shown,
                           alignment);
    elDraw::ReleaseFont(engine);
  };
  if (shadow) draw(1, kShadowColor);
  draw(0, colour);
}

// Image mode: the top-left frame of the event's image restored from its clean second
// copy, the text drawn on the cleared scratch surface and laid over it keyed.
void DrawIntoImage(Engine& engine, const Event& e, const TextFont& font, uint32_t colour,
                   int32_t alignment, const std::string& shown, bool shadow) {
  const int32_t image = e.get(fld::dBMPID);
  const int32_t first = ImageFirstCopy(engine, image);
  if (first < kFirstObjectSurface) return;
  const int32_t second = ImageSecondCopy(engine, image);
  if (second == 0) return;
  const int32_t w = e.get(fld::frameWidth), h = e.get(fld::frameHeight);
  elDraw::BltFastOpaqueToObject(engine, first, 0, 0, second, {0, 0, w, h});
  const int32_t scratch = engine.draw.scratchSurface;
  {
    RenderTargetScope target(engine, scratch, false);
    if (!target.ok()) return;
    const plat::Surface& s = *engine.draw.backBuffer;
    const int32_t fillW = std::min(w, s.width()), fillH = std::min(h, s.height());
    if (fillW > 0 && fillH > 0) elDraw::FillRect(engine, 0, 0, fillW, fillH, 0);
    DrawBox(engine, e, 0, 0, font, colour, alignment, shown, shadow);
  }
  elDraw::BltFastKeyedToObject(engine, first, 0, 0, scratch, {0, 0, w, h});
}

LineStep Typewrite(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                   bool shadow) {
  const std::optional<TextCall> call = BeginTextCall(engine, caller, a1, a2);
  if (!call) return kNextLine;
  Event* e = call->event;
  const int32_t number = call->number;
  VariableBlock b(engine, *e, a3);

  // A new text, or a restart, begins at the top; otherwise typing goes on where it
  // stands.
  TextPlace place;
  if (number != b.get(TextNumber) || b.get(TextStatus) == StatusRestart)
    b.set(TextStatus, StatusTyping);
  else
    place = PlaceInText(b, call->text);
  const int64_t speed = std::max(1, b.get(TypeSpeed));
  TextFont font;
  font.height = b.get(TextSize) == 0 ? kDefaultTextSize : b.get(TextSize);
  int64_t lines = b.get(LineCount);
  if (lines == 0) {
    const int64_t boxHeight = int64_t{e->get(fld::cHitY2)} - e->get(fld::cHitY1) + 1;
    if (boxHeight < font.height) return kNextLine;
    lines = boxHeight / font.height;
    b.set(LineCount, static_cast<double>(lines));
  }
  const int64_t pageHeight = lines * font.height;

  Typed typed = TypeOn(b, call->text, place.position, place.pageStart, speed, b.get(PageMark) != 0);
  b.set(TextPosition, static_cast<double>(typed.position));
  b.set(TextNumber, number);

  // The font, and the page fitted to its height: characters dropped from its top scroll
  // it up (after a page end they only shorten what is shown now).
  font.number = b.get(FontNumber);
  font.escapement = b.get(TextEscapement);
  font.bold = b.get(TextBold);
  font.italic = b.get(TextItalic) != 0;
  font.underline = b.get(TextUnderline) != 0;
  SelectTextFont(engine, font);
  const int64_t left = e->get(fld::cHitX1), right = int64_t{e->get(fld::cHitX2)} + 1;
  const size_t dropped = elDraw::DropTextToFit(engine, left, right, typed.shown, pageHeight);
  typed.shown.erase(0, dropped);
  if (!typed.pageEnded) typed.pageStart += static_cast<int64_t>(dropped);
  elDraw::ReleaseFont(engine);
  b.set(PageStart, static_cast<double>(typed.pageStart));

  const uint32_t colour = ColorOf(b.get(TextRed), b.get(TextGreen), b.get(TextBlue));
  const int32_t alignment = b.get(TextAlignment);
  if (e->get(fld::dBMPID) >= 0)
    DrawIntoImage(engine, *e, font, colour, alignment, typed.shown, shadow);
  else
    DrawBox(engine, *e, plat::TruncToInt32(e->get(fld::dXdwpos)),
            plat::TruncToInt32(e->get(fld::dYdwpos)), font, colour, alignment, typed.shown, shadow);
  return kNextLine;
}

// Writes values into the run of variables that starts at `base`, from `first` on.
void SetBlock(Engine& engine, int32_t caller, int32_t base, int32_t first,
              std::initializer_list<int32_t> values) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return;
  VariableBlock b(engine, *e, base);
  int32_t offset = first;
  for (int32_t v : values) b.set(offset++, v);
}

}  // namespace

LineStep TextTypewriter(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t) {
  return Typewrite(engine, caller, a1, a2, a3, false);
}

LineStep TextTypewriterShadow(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t) {
  return Typewrite(engine, caller, a1, a2, a3, true);
}

LineStep TextSetFont(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  SetBlock(engine, caller, a1, FontNumber,
           {a2, a3 == 0 ? kDefaultTextSize : a3, a4 & 1, (a4 >> 1) & 1, (a4 >> 2) & 1});
  return kNextLine;
}

LineStep TextSetColor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  SetBlock(engine, caller, a1, TextRed, {a2, a3, a4});
  return kNextLine;
}

LineStep TextSetLayout(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  SetBlock(engine, caller, a1, TextEscapement, {a2, a3, a4});
  return kNextLine;
}

}  // namespace orvel
