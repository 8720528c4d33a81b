// Fonts and text on the render target: the list of installed faces, fonts made from the
// one logical font and selected into the render target's device context, the colours of
// that context, text drawn at a point or word-wrapped in a rectangle, and the release.
// Calling order: a select, any number of colour and text calls, then the release; the
// render target must be the same surface at the release as at the select.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvel {

struct Engine;

// The preset faces of SelectPresetFont.
enum FontPreset : int32_t { MinchoPreset = 0, GothicPreset = 1 };

namespace elDraw {
// Makes the logical font and fills the font list with the installed faces.
void InitFonts(Engine& engine);
// Frees the logical font (shut-down).
void ReleaseFonts(Engine& engine);
void SelectPresetFont(Engine& engine, int32_t preset, int32_t height, int32_t escapement,
                      int32_t bold, uint8_t italic, uint8_t underline);
void SelectNamedFont(Engine& engine, std::string_view face, int32_t height, int32_t escapement,
                     int32_t bold, uint8_t italic, uint8_t underline);
// Colours 0x00BBGGRR; a non-zero transparent draws no background behind the text.
void SetTextColors(Engine& engine, uint32_t text, uint32_t background, int32_t transparent);
void TextOut(Engine& engine, int32_t x, int32_t y, std::string_view text);
// Alignment 0 left, 1 centre, 2 right; any other draws nothing.
void DrawTextInRect(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    std::string_view text, int32_t alignment);
// The height the text takes word-wrapped in a rectangle of the width (the measuring
// pass of DrawTextInRect); 0 without a selected font.
int64_t MeasureTextHeight(Engine& engine, int64_t left, int64_t right, std::string_view text);
// The leading bytes to drop, a character at a time, until the rest measures no higher
// than maxHeight; 0 without a selected font.
size_t DropTextToFit(Engine& engine, int64_t left, int64_t right, std::string_view text,
                     int64_t maxHeight);
void ReleaseFont(Engine& engine);
}  // namespace elDraw

}  // namespace orvel
