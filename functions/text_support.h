// What the typewriter and the message windows share: the scene's texts, the fonts they
// name, the image copies they draw on, and the runs of script variables that hold their
// state.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "platform/crt.h"
#include "vars/variables.h"

namespace orvel {

// The script variables base .. base + n of an event, read truncated toward zero and
// written as floats, by their offset in the run.
class VariableBlock {
 public:
  VariableBlock(Engine& engine, Event& event, int64_t base)
      : engine_(engine), event_(event), base_(base) {}
  float value(int32_t offset) { return ReadVariable(engine_, event_, base_ + offset); }
  int32_t get(int32_t offset) { return plat::TruncToInt32(value(offset)); }
  void set(int32_t offset, double v) {
    WriteVariable(engine_, event_, base_ + offset, static_cast<float>(v));
  }

 private:
  Engine& engine_;
  Event& event_;
  int64_t base_;
};

// Text t of the scene up to its terminator; nullopt when t names no text.
std::optional<std::string_view> SceneText(const Engine& engine, int64_t t);

// What a call of a text command works on: the calling event, the number of its text
// (variable a2 when a2 is not 0, else a1) and the text.
struct TextCall {
  Event* event = nullptr;
  int32_t number = 0;
  std::string_view text;
};
// Nothing when the caller or the text is missing.
std::optional<TextCall> BeginTextCall(Engine& engine, int32_t caller, int32_t a1, int32_t a2);

// Where typing stands in a run of variables (the position at offset 1, the page start at
// 3), kept inside the text whatever a script wrote: 0 <= page start <= position <= the
// text's length.
struct TextPlace {
  int64_t position = 0, pageStart = 0;
};
TextPlace PlaceInText(VariableBlock& block, std::string_view text);

// A colour 0x00BBGGRR from three channels, each cut to its low byte.
constexpr uint32_t ColorOf(int64_t red, int64_t green, int64_t blue) {
  return static_cast<uint32_t>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The style of the text of a window: its font number and the arguments of the select.
struct TextFont {
  int32_t number = 0;  // a scene face below the scene's face count, else a preset
  int32_t height = 24;
  int32_t escapement = 0;
  int32_t bold = 0;
  uint8_t italic = 0, underline = 0;
};
// Selects the font on the render target: the scene's face of that number, or the preset.
void SelectTextFont(Engine& engine, const TextFont& font);

// The first copy of scene image k (the one its event shows); 0 when there is none.
int32_t ImageFirstCopy(const Engine& engine, int64_t image);
// The second copy of scene image k, loaded from the image's file as a system-memory
// object when it does not exist yet; 0 when there is none. A failed load is kept for the
// scene and not tried again.
int32_t ImageSecondCopy(Engine& engine, int64_t image);

}  // namespace orvel
