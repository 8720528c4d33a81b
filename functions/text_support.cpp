/*
 * Turns numbers that come from scripts into texts, fonts and image surfaces, checking each index
 * against its table before use. A text command starts with BeginTextCall, which finds its text
 * through SceneText, and clamps its stored place with PlaceInText. The image lookups share one
 * surface table, which ImageSecondCopy fills on demand.
 */
#include "functions/text_support.h"

#include <algorithm>

#include "draw/fonts.h"
#include "draw/surfaces.h"
#include "functions/arguments.h"

namespace orvel {

std::optional<std::string_view> SceneText(const Engine& engine, int64_t t) {
  const std::vector<std::string>& texts = engine.scene.textStrings;
  if (t < 0 || t >= static_cast<int64_t>(texts.size())) return std::nullopt;
  // Going through c_str() ends the view at the first zero byte. The view points into the scene's
  // string, so it must not outlive a change to textStrings.
  return std::string_view(texts[static_cast<size_t>(t)].c_str());
}

std::optional<TextCall> BeginTextCall(Engine& engine, int32_t caller, int32_t a1, int32_t a2) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return std::nullopt;
  const int32_t number = IntOrLiteral(engine, *e, a2, a1);
  const std::optional<std::string_view> text = SceneText(engine, number);
  if (!text) return std::nullopt;
  return TextCall{e, number, *text};
}

TextPlace PlaceInText(VariableBlock& b, std::string_view text) {
  const auto length = static_cast<int64_t>(text.size());
  TextPlace p;
  // The page start comes first because it is the lower bound of the position: with length 10,
  // stored values 14 and 3 both become 10.
  p.pageStart = std::clamp<int64_t>(b.get(3), 0, length);
  p.position = std::clamp<int64_t>(b.get(1), p.pageStart, length);
  return p;
}

void SelectTextFont(Engine& engine, const TextFont& f) {
  const std::vector<int32_t>& faces = engine.scene.fontFaceRecords;
  const std::vector<SceneRecord>& records = engine.sceneFile.records;
  if (f.number >= 0 && f.number < static_cast<int64_t>(faces.size())) {
    const int32_t record = faces[static_cast<size_t>(f.number)];
    // A face whose record is out of range falls through to the preset of the same number.
    if (record >= 0 && record < static_cast<int64_t>(records.size())) {
      elDraw::SelectNamedFont(engine, records[static_cast<size_t>(record)].text(), f.height,
                              f.escapement, f.bold, f.italic, f.underline);
      return;
    }
  }
  elDraw::SelectPresetFont(engine, f.number, f.height, f.escapement, f.bold, f.italic, f.underline);
}

int32_t ImageFirstCopy(const Engine& engine, int64_t image) {
  const SceneState& s = engine.scene;
  // The total is checked as well as the size, since slots from the total on hold second copies.
  if (image < 0 || image >= s.sceneImageTotal ||
      image >= static_cast<int64_t>(s.imageSurfaces.size()))
    return 0;
  return s.imageSurfaces[static_cast<size_t>(image)];
}

int32_t ImageSecondCopy(Engine& engine, int64_t image) {
  SceneState& s = engine.scene;
  if (image < 0 || image >= s.sceneImageTotal) return 0;
  // With 5 images, the second copy of image 2 is in slot 7.
  const size_t k = static_cast<size_t>(s.sceneImageTotal + image);
  if (k >= s.imageSurfaces.size()) return 0;
  if (s.imageSurfaces[k] != 0) return s.imageSurfaces[k];
  const auto n = static_cast<size_t>(image);
  if (s.copyLoadFailed.size() <= n) s.copyLoadFailed.resize(static_cast<size_t>(s.sceneImageTotal));
  if (s.copyLoadFailed[n]) return 0;
  // The image's name is the scene record it was loaded from.
  int32_t copy = 0;
  if (n < s.imageTextures.size()) {
    const int32_t record = s.imageTextures[n].sceneRecordIndex;
    const std::vector<SceneRecord>& records = engine.sceneFile.records;
    if (record >= 0 && record < static_cast<int64_t>(records.size())) {
      const SceneRecord& r = records[static_cast<size_t>(record)];
      // A record of another type leaves copy at 0 and is marked as failed below, like a load that
      // fails.
      if (r.type == ResourceImage || r.type == ResourceTextureImage)
        copy = elDraw::LoadObject(engine, r.text(), SystemMemorySurface, nullptr);
    }
  }
  if (copy == 0) {
    s.copyLoadFailed[n] = 1;
    return 0;
  }
  s.imageSurfaces[k] = copy;
  return copy;
}

}  // namespace orvel
