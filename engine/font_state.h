// State of the text layer: the face list made at start-up, the logical font every font
// is made from, and the font and device context held between a select and its release.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/font_catalog.h"
#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

namespace orvel {

constexpr int kFontListSize = 200;
constexpr size_t kFontRecordNameSize = 36;

struct FontRecord {
  std::array<char, kFontRecordNameSize> faceName{};  // code page 932; empty when unused
  uint8_t charSet = 0;
};

struct FontState {
  std::unique_ptr<plat::TextRenderer> renderer;  // made with the face list
  std::unique_ptr<plat::LogFont> logFont;        // from start-up to shut-down

  plat::Font* textFont = nullptr;   // the font last selected
  plat::Surface* textDC = nullptr;  // the surface whose device context is held
  plat::TextPaint textPaint;        // the colours and background mode of that context
  plat::Rect textRect;

  std::array<FontRecord, kFontListSize> fontList{};
  int32_t fontCount = 0;
};

}  // namespace orvel
