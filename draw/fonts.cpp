/*
 * Keeps one logical font, one created font and one held device context in engine.fonts, and draws
 * or measures text through the renderer with them. InitFonts must run first, since a select does
 * nothing without the logical font. A select gives back any context still held, fills the logical
 * font, creates the font and takes the render target's context. Drawing needs both font and
 * context, while measuring and trimming need the font alone. ReleaseFont ends a select, and
 * ReleaseFonts ends the whole state.
 */
#include "draw/fonts.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"

namespace orvel::elDraw {
namespace {

// Zeroes the whole field and copies at most its size less one, so a long name is cut and the
// result stays null-terminated.
void SetFaceName(plat::LogFont& lf, std::string_view face) {
  lf.faceName.fill(0);
  const size_t n = std::min(face.size(), lf.faceName.size() - 1);
  std::memcpy(lf.faceName.data(), face.data(), n);
}

// Height, width, escapement (degrees to tenths), weight and the flags of a select.
void SetFontFields(plat::LogFont& lf, int32_t height, int32_t escapement, int32_t bold,
                   uint8_t italic, uint8_t underline) {
  lf.height = height;
  lf.width = 0;
  // The product is formed unsigned, so a huge angle wraps instead of overflowing a signed integer;
  // 45 degrees give 450.
  lf.escapement = static_cast<int32_t>(static_cast<uint32_t>(escapement) * 10u);
  // A value other than 0 or 1 leaves the weight at 0, which lets the font mapper choose.
  lf.weight = bold == 1 ? 700 : bold == 0 ? 400 : 0;
  lf.italic = italic;
  lf.underline = underline;
  lf.charSet = plat::kShiftJisCharSet;
}

// The font made from the logical font, selected into the render target's device
// context, which starts with black text on an opaque white background.
void CreateAndSelect(Engine& engine) {
  FontState& f = engine.fonts;
  f.textFont = f.renderer ? f.renderer->createFont(*f.logFont) : nullptr;
  f.textPaint = plat::TextPaint{};
  plat::Surface* target = engine.draw.backBuffer;
  // textDC is set only when getDC succeeded, so a non-null textDC means exactly one releaseDC is
  // owed.
  f.textDC = target && target->getDC() == plat::SurfaceResult::Ok ? target : nullptr;
}

// A context still held from a select without its release is given back first.
bool BeginSelect(Engine& engine) {
  if (engine.fonts.textDC) ReleaseFont(engine);
  return engine.fonts.logFont != nullptr;
}

}  // namespace

void InitFonts(Engine& engine) {
  FontState& f = engine.fonts;
  f.logFont = std::make_unique<plat::LogFont>();
  f.fontList.fill(FontRecord{});
  f.fontCount = 0;
  if (!f.renderer) f.renderer = std::make_unique<plat::TextRenderer>();
  for (const plat::FaceEntry& face : f.renderer->catalog().faces()) {
    // Faces beyond the list's capacity are left out, and selecting one of them by name then gives
    // the gothic face.
    if (f.fontCount == kFontListSize) break;
    FontRecord& r = f.fontList[static_cast<size_t>(f.fontCount++)];
    // The records were cleared above, so stopping one short of the field keeps the terminator that
    // the name search relies on.
    std::memcpy(r.faceName.data(), face.name.data(),
                std::min(face.name.size(), r.faceName.size() - 1));
    r.charSet = face.charSet;
  }
}

void ReleaseFonts(Engine& engine) {
  FontState& f = engine.fonts;
  if (f.textDC) ReleaseFont(engine);
  f.logFont.reset();
  f.renderer.reset();
}

void SelectPresetFont(Engine& engine, int32_t preset, int32_t height, int32_t escapement,
                      int32_t bold, uint8_t italic, uint8_t underline) {
  if (!BeginSelect(engine)) return;
  plat::LogFont& lf = *engine.fonts.logFont;
  // Any other preset keeps the face name left in the logical font by the previous select.
  if (preset == MinchoPreset) SetFaceName(lf, plat::kMinchoPresetName);
  if (preset == GothicPreset) SetFaceName(lf, plat::kGothicPresetName);
  SetFontFields(lf, height, escapement, bold, italic, underline);
  CreateAndSelect(engine);
}

void SelectNamedFont(Engine& engine, std::string_view face, int32_t height, int32_t escapement,
                     int32_t bold, uint8_t italic, uint8_t underline) {
  if (!BeginSelect(engine)) return;
  FontState& f = engine.fonts;
  plat::LogFont& lf = *f.logFont;
  SetFontFields(lf, height, escapement, bold, italic, underline);
  // A name that does not fit the face field, or that is not in the list, becomes the
  // gothic face.
  const FontRecord* found = nullptr;
  if (face.size() < plat::kFaceNameSize) {
    for (int32_t i = 0; i < f.fontCount && !found; ++i) {
      const FontRecord& r = f.fontList[static_cast<size_t>(i)];
      // The stored name is read up to its terminator and must match exactly, case included; the
      // first match wins.
      if (std::string_view(r.faceName.data()) == face) found = &r;
    }
  }
  if (found) {
    SetFaceName(lf, face);
    // Has to follow SetFontFields, which sets the Shift-JIS character set for every font.
    lf.charSet = found->charSet;
  } else {
    SetFaceName(lf, plat::kGothicPresetName);
    lf.charSet = plat::kShiftJisCharSet;
  }
  CreateAndSelect(engine);
}

void SetTextColors(Engine& engine, uint32_t text, uint32_t background, int32_t transparent) {
  plat::TextPaint& p = engine.fonts.textPaint;
  p.text = text;
  p.background = background;
  // Zero does not switch transparency off; the next select does, by starting from a fresh
  // TextPaint.
  if (transparent != 0) p.transparent = true;
}

void TextOut(Engine& engine, int32_t x, int32_t y, std::string_view text) {
  FontState& f = engine.fonts;
  if (!f.textDC || !f.textFont) return;
  f.renderer->textOut(*f.textDC, *f.textFont, x, y, text, f.textPaint);
}

void DrawTextInRect(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    std::string_view text, int32_t alignment) {
  FontState& f = engine.fonts;
  // The rectangle is stored even when the checks below stop the drawing.
  f.textRect = {left, top, right, bottom};
  if (!f.textDC || !f.textFont || alignment < 0 || alignment > 2) return;
  constexpr plat::TextAlign kAlign[3] = {plat::TextAlign::Left, plat::TextAlign::Centre,
                                         plat::TextAlign::Right};
  plat::Rect r = f.textRect;
  f.renderer->drawText(f.textDC, *f.textFont, text, r, kAlign[alignment], false, f.textPaint);
}

int64_t MeasureTextHeight(Engine& engine, int64_t left, int64_t right, std::string_view text) {
  FontState& f = engine.fonts;
  if (!f.textFont) return 0;
  // The width is taken in 64 bits and clamped, so distant edges cannot wrap into a wrong int32
  // width.
  plat::Rect r{0, 0, static_cast<int32_t>(std::clamp<int64_t>(right - left, INT32_MIN, INT32_MAX)),
               0};
  return f.renderer->drawText(nullptr, *f.textFont, text, r, plat::TextAlign::Left, true,
                              f.textPaint);
}

size_t DropTextToFit(Engine& engine, int64_t left, int64_t right, std::string_view text,
                     int64_t maxHeight) {
  FontState& f = engine.fonts;
  if (!f.textFont) return 0;
  return f.renderer->dropToFit(*f.textFont, text, right - left, maxHeight);
}

void ReleaseFont(Engine& engine) {
  FontState& f = engine.fonts;
  if (f.textDC) f.textDC->releaseDC();
  f.textDC = nullptr;
  f.textFont = nullptr;
}

}  // namespace orvel::elDraw
