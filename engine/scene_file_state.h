// "scene.scn": the one list of records that describes the whole game. Scene 0 holds
// the engine settings, every other scene the names of its resources.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvel {

constexpr size_t kSceneRecordSize = 136;
constexpr size_t kSceneValueSize = 128;

struct SceneRecord {
  int32_t scene = 0;
  int32_t type = 0;
  std::array<char, kSceneValueSize> value{};  // code page 932, always zero-terminated

  std::string_view text() const { return std::string_view(value.data()); }
};

// Resource types of the records of scenes 1 and up.
enum SceneResourceType : int32_t {
  ResourceImage = 100,
  ResourceTextureImage = 110,
  ResourceSound = 200,
  ResourceAudioItem = 300,
  ResourceMap = 500,
  ResourceEventData = 600,
  ResourceText = 700,
  ResourceSaveName = 800,
  ResourceFontFace = 900,
};

// Engine settings of scene 0.
enum SceneSetting : int32_t {
  SettingTitle = 10000,
  SettingWidth = 10100,
  SettingHeight = 10110,
  SettingAskFullScreen = 10200,
  SettingColorDepth32 = 10300,
  SettingAngleSteps = 11000,
  Setting30000 = 30000,
};

struct SceneFileState {
  std::vector<SceneRecord> records;  // sceneRecords
  int32_t recordLast = -1;           // sceneRecordLast

  int32_t configWidth = 640;
  int32_t configHeight = 480;
  int32_t askFullScreen = 1;
  int32_t angleSteps = 256;
  int32_t angleMask = 255;
  int32_t halfAngleSteps = 128;
  double radiansPerStep = 0;
  float radiansPerStepF = 0;
  int32_t angleShift = 0;
  int32_t setting30000 = 0;
};

}  // namespace orvel
