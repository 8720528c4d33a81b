#include "functions/message_window.h"

#include <algorithm>
#include <climits>
#include <string>

#include "draw/blits.h"
#include "draw/fonts.h"
#include "draw/present.h"
#include "draw/render_target.h"
#include "functions/message_block.h"
#include "functions/message_choices.h"
#include "functions/text_support.h"
#include "platform/cp932.h"

namespace orvel {
namespace {

// Tag numbers: the limits beyond which a value leaves the window as it is.
constexpr int64_t kWaitLimit = 10000, kValueLimit = 100000, kTextLimit = 99999;
constexpr int32_t kBVariables = fld::kBBankSize;

// The glyph styles: the copies of a glyph, each a letter for its colour (S the style
// colour, D its shade, M the middle of both, T the text colour) and its offset from the
// glyph's place, in the order they are drawn.
constexpr std::string_view kGlyphStyles[10] = {
    "T00",
    "S11T00",
    "S00S10S20S01S21S02S12S22T11",
    "S01T00",
    "S00S10S20S01S21S02S12D22T11",
    "S10S20S01S21S02S12S22D00T11",
    "T00T10T20",
    "S11S21S31T00T10T20",
    "S00S10S20S30S40S01S41S02S12S22S32S42T11T21T31",
    "S22M11T00",
};

// The colours of the tag %c by letter.
struct TagColor {
  char letter;
  int32_t red, green, blue;
};
constexpr TagColor kTagColors[] = {{'b', 16, 16, 255},   {'g', 16, 255, 16}, {'k', 16, 16, 16},
                                   {'p', 255, 16, 255},  {'r', 255, 16, 16}, {'s', 16, 255, 255},
                                   {'w', 255, 255, 255}, {'y', 255, 255, 16}};

// The window's parameters for this call, read from its run of variables; the tags of
// the step change them (and the run) as they go.
struct Window {
  int32_t image = 0, second = 0, background = 0;  // surfaces; 0 none
  int32_t boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
  int32_t frameWidth = 0, frameHeight = 0;
  int64_t perStep = 1, lineHeight = 0, size = 0, large = 0, small = 0;
  int32_t sizeMode = 0, style = 0, speed = 0;
  TextFont font;
  int32_t textRed = 0, textGreen = 0, textBlue = 0;
  uint32_t styleColor = 0;
  int64_t penX = 0, penY = 0;

  int64_t glyphSize() const { return sizeMode == 1 ? large : sizeMode == 2 ? small : size; }
  elDraw::WideRect frame() const { return {0, 0, frameWidth, frameHeight}; }
};

void ReadWindow(Engine& engine, const Event& e, VariableBlock& b, Window& w) {
  w.image = ImageFirstCopy(engine, e.get(fld::dBMPID));
  if (w.image < kFirstObjectSurface) w.image = 0;
  w.second = ImageSecondCopy(engine, e.get(fld::dBMPID));
  if (b.get(MsgBackground) != 0)
    w.background = ImageSecondCopy(engine, int64_t{e.get(fld::dBMPID)} + 1);
  w.boxLeft = e.get(fld::cHitX1);
  w.boxTop = e.get(fld::cHitY1);
  w.boxRight = e.get(fld::cHitX2);
  w.boxBottom = e.get(fld::cHitY2);
  w.frameWidth = e.get(fld::frameWidth);
  w.frameHeight = e.get(fld::frameHeight);
  w.perStep = std::max(1, b.get(MsgPerStep));
  w.size = b.get(MsgSize) == 0 ? kDefaultTextSize : b.get(MsgSize);
  w.lineHeight = w.size + 2 + b.get(MsgLineGap);
  w.large = b.get(MsgLargeSize) <= 0 ? w.size * 2 : b.get(MsgLargeSize);
  w.small = std::max<int64_t>(1, b.get(MsgSmallSize) <= 0 ? w.size / 2 : b.get(MsgSmallSize));
  w.sizeMode = b.get(MsgSizeMode);
  w.style = b.get(MsgStyle);
  w.speed = b.get(MsgSpeed);
  w.font.number = b.get(MsgFont);
  w.font.bold = b.get(MsgBold);
  w.font.italic = b.get(MsgItalic) != 0;
  w.font.underline = b.get(MsgUnderline) != 0;
  w.textRed = b.get(MsgRed);
  w.textGreen = b.get(MsgGreen);
  w.textBlue = b.get(MsgBlue);
  w.styleColor = ColorOf(b.get(MsgStyleRed), b.get(MsgStyleGreen), b.get(MsgStyleBlue));
  w.penX = b.get(MsgPenX);
  w.penY = b.get(MsgPenY);
}

void StorePen(VariableBlock& b, const Window& w) {
  b.set(MsgPenX, static_cast<double>(w.penX));
  b.set(MsgPenY, static_cast<double>(w.penY));
}

// The window's image made from the text layer: the box keyed over what the image shows,
// or, with a background, the background's frame first. `whole`: the whole frame, the text
// layer opaque without a background.
void Compose(Engine& engine, const Window& w, bool whole) {
  if (!w.image || !w.second) return;
  const elDraw::WideRect box{w.boxLeft, w.boxTop, w.boxRight, w.boxBottom};
  if (w.background) {
    elDraw::BltFastOpaqueToObject(engine, w.image, 0, 0, w.background, w.frame());
    if (whole)
      elDraw::BltFastKeyedToObject(engine, w.image, 0, 0, w.second, w.frame());
    else
      elDraw::BltFastKeyedToObject(engine, w.image, w.boxLeft, w.boxTop, w.second, box);
  } else if (whole) {
    elDraw::BltFastOpaqueToObject(engine, w.image, 0, 0, w.second, w.frame());
  } else {
    elDraw::BltFastKeyedToObject(engine, w.image, w.boxLeft, w.boxTop, w.second, box);
  }
}

// The text layer moved up by the step; the anchors below the top move with it.
void Scroll(Engine& engine, VariableBlock& b, Window& w, int64_t step) {
  if (w.second)
    elDraw::BltFastOpaqueToObject(engine, w.second, w.boxLeft, w.boxTop, w.second,
                                  {w.boxLeft, w.boxTop + step, w.frameWidth, w.frameHeight});
  Compose(engine, w, true);
  w.penY -= step;
  for (int32_t k = 0; k < kChoiceCount; ++k) {
    const int32_t y = b.get(MsgAnchors + 2 * k + 1);
    if (y > 0) b.set(MsgAnchors + 2 * k + 1, static_cast<double>(int64_t{y} - step));
  }
  StorePen(b, w);
}

// A glyph at the pen on the render target, in the window's style: large and small glyphs
// stand on the line of the normal ones.
void DrawGlyph(Engine& engine, const Window& w, std::string_view glyph) {
  if (w.style < 0 || w.style > 9) return;
  const int64_t size = w.glyphSize();
  const int64_t top = w.sizeMode == 1 || w.sizeMode == 2 ? w.penY - size + w.size : w.penY;
  if (!plat::FitsInt32(size) || !plat::FitsInt32(w.penX + 4) || !plat::FitsInt32(w.penX) ||
      !plat::FitsInt32(top) || !plat::FitsInt32(top + 2))
    return;
  TextFont font = w.font;
  font.height = static_cast<int32_t>(size);
  font.escapement = 0;
  const uint32_t text = ColorOf(w.textRed, w.textGreen, w.textBlue), style = w.styleColor;
  uint32_t shade = 0, middle = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t t = (text >> shift) & 0xFF, s = (style >> shift) & 0xFF;
    shade |= static_cast<uint32_t>((s - 0x40) & 0xFF) << shift;
    middle |= static_cast<uint32_t>((s + ((t - s) >> 1)) & 0xFF) << shift;
  }
  SelectTextFont(engine, font);
  const std::string_view strokes = kGlyphStyles[w.style];
  for (size_t i = 0; i + 2 < strokes.size(); i += 3) {
    const char ink = strokes[i];
    const uint32_t colour = ink == 'S' ? style : ink == 'D' ? shade : ink == 'M' ? middle : text;
    elDraw::SetTextColors(engine, colour, 0, 1);
    elDraw::TextOut(engine, static_cast<int32_t>(w.penX + (strokes[i + 1] - '0')),
                    static_cast<int32_t>(top + (strokes[i + 2] - '0')), glyph);
  }
  elDraw::ReleaseFont(engine);
}

// A run of decimal digits at `at`: its value, saturated at INT32_MAX; false without one.
bool ReadNumber(const std::string& s, size_t& at, int64_t* value) {
  if (at >= s.size() || s[at] < '0' || s[at] > '9') return false;
  int64_t v = 0;
  for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at)
    v = std::min<int64_t>(v * 10 + (s[at] - '0'), INT32_MAX);
  *value = v;
  return true;
}

// One typing step. Offsets are into the text from the page start.
class Step {
 public:
  Step(Engine& engine, Event& e, VariableBlock& b, Window& w, int32_t textVariable,
       std::string text, int64_t pageStart)
      : engine_(engine),
        e_(e),
        b_(b),
        w_(w),
        textVariable_(textVariable),
        text_(std::move(text)),
        pageStart_(pageStart) {}

  // Types from offset i on, drawing on the render target when asked; `wait` is the wait
  // the call began with.
  void run(int64_t i, int64_t wait, bool drawing) {
    wait_ = wait;
    drawing_ = drawing;
    const int64_t end = i + w_.perStep;
    while (i < end && !ended_) {
      const char c = at(i);
      if (c == '\0') {
        endText(i);
      } else if (c == '\r') {
        // The line's end, and the line feed after it (never the terminator).
        newLine();
        i += at(i + 1) == '\0' ? 1 : 2;
        ended_ = true;
      } else if (c == '\t') {
        w_.penX += w_.size;
        ++i;
      } else if (c == '%') {
        i = tag(i);
      } else {
        const bool wide = plat::IsCp932LeadByte(static_cast<uint8_t>(c));
        if (wide && at(i + 1) == '\0') {
          endText(i);
          break;
        }
        const int64_t advance = wide ? w_.glyphSize() : w_.glyphSize() / 2;
        if (w_.penX + advance < w_.boxRight) {
          if (drawing_)
            DrawGlyph(engine_, w_,
                      std::string_view(text_).substr(static_cast<size_t>(i), wide ? 2 : 1));
          w_.penX += advance;
          i += wide ? 2 : 1;
        } else {
          newLine();
          ended_ = true;
        }
      }
    }
    reached_ = i;
  }

  int64_t position() const { return position_ >= 0 ? position_ : pageStart_ + reached_; }
  int64_t pageStart() const { return pageStart_; }
  int64_t wait() const { return wait_; }

 private:
  char at(int64_t i) const {
    return i >= 0 && i < static_cast<int64_t>(text_.size()) ? text_[static_cast<size_t>(i)] : '\0';
  }
  void newLine() {
    w_.penX = w_.boxLeft;
    w_.penY += w_.lineHeight;
  }
  void endText(int64_t i) {
    b_.set(MsgStatus, StatusTextEnd);
    position_ = pageStart_ + i;
    ended_ = true;
  }
  void endAfter(int64_t i, int32_t status) {
    b_.set(MsgStatus, status);
    position_ = pageStart_ + i;
    ended_ = true;
  }
  void jump(int64_t target) {
    WriteVariable(engine_, e_, textVariable_, static_cast<float>(target));
    pageStart_ = 0;
    position_ = 0;
    ended_ = true;
  }

  // The tag at i; returns the offset after it (or i + 1 when it is no tag).
  int64_t tag(int64_t i) {
    const auto s = static_cast<size_t>(i);
    size_t j = s + 2;
    int64_t n = 0, v = 0;
    switch (at(i + 1)) {
      case '\0':
        endText(i);
        return i;
      case 'p':
        pageStart_ += i + 2;
        b_.set(MsgStatus, StatusPageEnd);
        position_ = pageStart_;
        ended_ = true;
        return i + 2;
      case 's':
        endAfter(i + 2, StatusStop);
        return i + 2;
      case 't':
        if (!ReadNumber(text_, j, &n)) break;
        if (n < kWaitLimit) {
          b_.set(MsgWait, static_cast<double>(n));
          wait_ = n;
        }
        return static_cast<int64_t>(j);
      case 'T':
        if (!ReadNumber(text_, j, &n)) break;
        if (n < kWaitLimit) {
          b_.set(MsgSpeed, static_cast<double>(n));
          w_.speed = static_cast<int32_t>(n);
        }
        return static_cast<int64_t>(j);
      case 'c':
        if (!colourTag(at(i + 2))) break;
        return i + 3;
      case 'f':
        if (!fontTag(at(i + 2))) break;
        return i + 3;
      case 'b':
      case 'g': {
        const bool bank = at(i + 1) == 'b';
        if (!ReadNumber(text_, j, &n)) break;
        const bool set =
            j + 1 < text_.size() && text_[j] == '=' && text_[j + 1] >= '0' && text_[j + 1] <= '9';
        if (set) {
          ++j;
          ReadNumber(text_, j, &v);
        }
        if (n < (bank ? kBVariables : kGlobalVariableCount) && (!set || v < kValueLimit))
          store(bank, n, set ? static_cast<int32_t>(v) : read(bank, n) == 0 ? 1 : 0);
        return static_cast<int64_t>(j);
      }
      case 'i': {
        const char kind = at(i + 2);
        if (kind != 'b' && kind != 'g') break;
        j = s + 3;
        int64_t yes = -1, no = -1;
        if (!ReadNumber(text_, j, &n) || j >= text_.size() || text_[j] != ':') break;
        ++j;
        ReadNumber(text_, j, &yes);
        if (j >= text_.size() || text_[j] != ':') break;
        ++j;
        ReadNumber(text_, j, &no);
        const bool bank = kind == 'b';
        if (n < (bank ? kBVariables : kGlobalVariableCount)) {
          const int64_t target = read(bank, n) != 0 ? yes : no;
          if (target >= 0 && target <= kTextLimit) jump(target);
        }
        return static_cast<int64_t>(j);
      }
      case 'j':
        if (!ReadNumber(text_, j, &n)) break;
        if (n <= kTextLimit) jump(n);
        return static_cast<int64_t>(j);
      case 'e':
        if (!ReadNumber(text_, j, &n)) break;
        if (!inlineImage(n)) return i;  // read again on the new line
        return static_cast<int64_t>(j);
      case '?':
        b_.set(MsgStatus, StatusChoosing);
        SelectFirstChoice(b_);
        position_ = pageStart_ + i + 2;
        ended_ = true;
        return i + 2;
      default: {
        const char d = at(i + 1);
        if (d < '0' || d > '9') break;
        const int32_t k = d - '0';
        b_.set(MsgAnchors + 2 * k, static_cast<double>(w_.penX));
        b_.set(MsgAnchors + 2 * k + 1, static_cast<double>(w_.penY));
        b_.set(MsgTargets + k, -1);
        if (j + 1 < text_.size() && text_[j] == ':' && text_[j + 1] >= '0' && text_[j + 1] <= '9') {
          ++j;
          ReadNumber(text_, j, &n);
          if (n <= kTextLimit) b_.set(MsgTargets + k, static_cast<double>(n));
        }
        return static_cast<int64_t>(j);
      }
    }
    // Not a tag: the "%" is dropped and what follows is typed as text.
    return i + 1;
  }

  bool colourTag(char letter) {
    int32_t& r = w_.textRed;
    int32_t& g = w_.textGreen;
    int32_t& bl = w_.textBlue;
    if (letter == 'l') {
      r = std::min(r + 32, 255), g = std::min(g + 32, 255), bl = std::min(bl + 32, 255);
    } else if (letter == 'd') {
      r = std::max(r - 32, 16), g = std::max(g - 32, 16), bl = std::max(bl - 32, 16);
    } else {
      const TagColor* found = nullptr;
      for (const TagColor& c : kTagColors)
        if (c.letter == letter) found = &c;
      if (!found) return false;
      r = found->red, g = found->green, bl = found->blue;
    }
    b_.set(MsgRed, r);
    b_.set(MsgGreen, g);
    b_.set(MsgBlue, bl);
    return true;
  }

  bool fontTag(char letter) {
    TextFont& f = w_.font;
    switch (letter) {
      case 'B':
        f.bold = 1;
        b_.set(MsgBold, 1);
        return true;
      case 'I':
        f.italic = 1;
        b_.set(MsgItalic, 1);
        return true;
      case 'L':
        f.underline = 1;
        b_.set(MsgUnderline, 1);
        return true;
      case 'N':
        f.bold = f.italic = f.underline = 0;
        b_.set(MsgBold, 0);
        b_.set(MsgItalic, 0);
        b_.set(MsgUnderline, 0);
        return true;
      case 'G':
      case 'M':
        f.number = letter == 'G' ? GothicPreset : MinchoPreset;
        b_.set(MsgFont, f.number);
        return true;
      case 'l':
      case 'm':
      case 's':
        w_.sizeMode = letter == 'l' ? 1 : letter == 's' ? 2 : 0;
        b_.set(MsgSizeMode, w_.sizeMode);
        return true;
      default:
        return false;
    }
  }

  // The calling event's b n or the global g n (n within its bank).
  int32_t read(bool bank, int64_t n) const {
    return bank ? e_.get(fld::b(static_cast<int>(n)))
                : engine_.vars.globalVariables[static_cast<size_t>(n)];
  }
  void store(bool bank, int64_t n, int32_t v) {
    if (bank)
      e_.set(fld::b(static_cast<int>(n)), v);
    else
      engine_.vars.globalVariables[static_cast<size_t>(n)] = v;
  }

  // %e: the current frame of a live event at the pen; false when it does not fit the
  // line, which then breaks.
  bool inlineImage(int64_t n) {
    if (n >= engine_.events.eventCount) return true;
    const Event* other = EventAt(engine_.events, n);
    if (!other || other->get(fld::state) <= kLiveStateAbove) return true;
    const int32_t width = other->get(fld::frameWidth);
    if (w_.penX + width >= w_.boxRight) {
      newLine();
      ended_ = true;
      return false;
    }
    const int32_t source = ImageFirstCopy(engine_, other->get(fld::dBMPID));
    if (drawing_ && source >= kFirstObjectSurface && plat::FitsInt32(w_.penX) &&
        plat::FitsInt32(w_.penY))
      elDraw::BltFastKeyed(engine_, static_cast<int>(w_.penX), static_cast<int>(w_.penY), source,
                           {other->get(fld::dDrawX1), other->get(fld::dDrawY1),
                            other->get(fld::dDrawX2), other->get(fld::dDrawY2)});
    w_.penX += width;
    return true;
  }

  Engine& engine_;
  Event& e_;
  VariableBlock& b_;
  Window& w_;
  int32_t textVariable_;
  std::string text_;
  int64_t pageStart_;
  int64_t position_ = -1;  // set by what ended the step; else page start + offset reached
  int64_t reached_ = 0;
  int64_t wait_ = 0;
  bool drawing_ = false;
  bool ended_ = false;
};

}  // namespace

LineStep MsgWindow(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const std::optional<TextCall> call = BeginTextCall(engine, caller, a1, a2);
  if (!call) return kNextLine;
  Event* e = call->event;
  const int32_t number = call->number;
  VariableBlock b(engine, *e, a3);

  const int32_t status = b.get(MsgStatus);
  if (status == StatusChoosing) {
    RunChoiceMode(engine, *e, b, a2, a4);
    return kNextLine;
  }
  if (status != StatusTyping && status != StatusRestart) return kNextLine;
  // Typing goes on where it stands; a new text or a restart begins at the top.
  TextPlace place;
  if (status == StatusTyping && number == b.get(MsgTextNumber)) {
    place = PlaceInText(b, call->text);
  } else {
    b.set(MsgStatus, StatusTyping);
    b.set(MsgPosition, 0);
    b.set(MsgPageStart, 0);
    b.set(MsgWait, 0);
  }
  b.set(MsgTextNumber, number);

  const int32_t wait = b.get(MsgWait);
  if (wait > 0) {
    b.set(MsgWait, wait - 1);
    return kNextLine;
  }

  Window w;
  ReadWindow(engine, *e, b, w);
  // A page begins on a clear window with the pen at the box's top left and no choices.
  if (place.position == place.pageStart) {
    if (w.image) elDraw::ClearObject(engine, w.image);
    if (w.second) elDraw::ClearObject(engine, w.second);
    w.penX = w.boxLeft;
    w.penY = w.boxTop;
    for (int32_t k = MsgAnchors; k < MsgSpeed; ++k) b.set(k, -1);
    for (int32_t k = MsgChoice; k <= MsgChoiceY; ++k) b.set(k, 0);
  }

  // A full box ends the page, or scrolls a step (at least 1, at most the room below the
  // box), and in continuous mode every call scrolls and types while there is room.
  const int32_t overflow = b.get(MsgOverflow);
  if (w.penY + 2 + w.size > w.boxBottom || overflow == 2) {
    if (overflow == 1) {
      b.set(MsgPageStart, static_cast<double>(place.position));
      b.set(MsgStatus, StatusPageEnd);
      return kNextLine;
    }
    const int64_t room = int64_t{e->get(fld::dDrawY2)} - w.boxBottom;
    const int64_t step =
        std::max<int64_t>(1, std::min<int64_t>(std::max(1, b.get(MsgScrollStep)), room));
    Scroll(engine, b, w, step);
    if (overflow != 2) return kNextLine;
    w.penY = std::max<int64_t>(w.penY, w.boxTop);
    if (w.penY + 2 + w.size > e->get(fld::dDrawY2) - w.size) return kNextLine;
  }

  // The step types on the scratch surface, over a copy of the text layer.
  Step step(engine, *e, b, w, a2,
            std::string(call->text.substr(static_cast<size_t>(place.pageStart))), place.pageStart);
  const int32_t scratch = engine.draw.scratchSurface;
  {
    RenderTargetScope target(engine, scratch, false);
    const bool drawing = target.ok() && w.second;
    if (drawing) elDraw::BltFastOpaque(engine, 0, 0, w.second, w.frame());
    step.run(place.position - place.pageStart, wait, drawing);
  }
  if (w.second && SurfaceOf(engine.draw, scratch))
    elDraw::BltFastOpaqueToObject(engine, w.second, 0, 0, scratch, w.frame());
  Compose(engine, w, false);
  b.set(MsgPosition, static_cast<double>(step.position()));
  b.set(MsgPageStart, static_cast<double>(step.pageStart()));
  StorePen(b, w);
  if (step.wait() == 0) b.set(MsgWait, w.speed);
  return kNextLine;
}

}  // namespace orvel
