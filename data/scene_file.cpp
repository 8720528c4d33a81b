/*
 * Turns the bytes of a scene list into records in memory and applies those of scene 0 as engine
 * settings. LoadSceneFile fills the record list that ApplySceneSettings walks, so the load has to
 * come first, and defaults set after the settings would overwrite them. Defaults and the angle
 * record both go through SetAngleSteps, which keeps the mask, half turn, shift and radian factors
 * in agreement.
 */
#include "data/scene_file.h"

#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

#include "engine/engine.h"
#include "engine/system_services.h"
#include "platform/crt.h"
#include "platform/file_names.h"

namespace orvel {

bool ParseSceneFile(const plat::Bytes& bytes, std::vector<SceneRecord>& records) {
  records.clear();
  if (!plat::HasBytes(bytes, 0, 4)) return false;
  // The file stores the index of its last record, not a count: -1 means no records, 4 means five.
  const int32_t last = plat::LoadLeI32(bytes.data());
  if (last < -1) return false;
  const size_t count = static_cast<size_t>(int64_t{last} + 1);
  // Dividing the bytes that remain cannot overflow as multiplying the count could, and a bad count
  // is refused before resize asks for memory. Extra bytes after the last record are accepted.
  if ((bytes.size() - 4) / kSceneRecordSize < count) return false;
  records.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes.data() + 4 + i * kSceneRecordSize;
    SceneRecord& r = records[i];
    r.scene = plat::LoadLeI32(p);
    r.type = plat::LoadLeI32(p + 4);
    std::memcpy(r.value.data(), p + 8, kSceneValueSize);
    r.value[kSceneValueSize - 1] = 0;  // a full value never runs past its record
  }
  return true;
}

void LoadSceneFile(Engine& engine, const std::string& fileName) {
  SceneFileState& s = engine.sceneFile;
  s.records.clear();
  s.recordLast = -1;
  bool read = false;
  try {
    auto bytes = plat::ReadFileBytes(plat::ResolveDataPath(fileName));
    read = bytes && ParseSceneFile(*bytes, s.records);
  } catch (const std::bad_alloc&) {
    read = false;  // more records than the memory to be had holds
  }
  if (!read) {
    s.records.clear();
    ShowFatalMessage(engine,
                     Sjis("シーンファイルが開けませんでした。\nアプリケーションを終了します。"));
    return;
  }
  s.recordLast = static_cast<int32_t>(s.records.size()) - 1;
}

void SetAngleSteps(SceneFileState& s, int32_t steps) {
  if (steps != 256 && steps != 4096) steps = 256;  // the only units the tables support
  s.angleSteps = steps;
  // The mask wraps an angle only because steps is a power of two: with 256 steps, 300 & 255 gives
  // 44.
  s.angleMask = steps - 1;
  s.halfAngleSteps = steps / 2;
  s.radiansPerStep = std::numbers::pi / (steps * 0.5);
  s.radiansPerStepF = static_cast<float>(s.radiansPerStep);
  s.angleShift = steps == 4096 ? 4 : 0;
}

void SetSceneSettingDefaults(Engine& engine) {
  SceneFileState& s = engine.sceneFile;
  s.configWidth = 640;
  s.configHeight = 480;
  s.askFullScreen = 1;
  engine.app.colorDepth32 = 0;
  SetAngleSteps(s, 256);
  s.setting30000 = 0;
}

void ApplySceneSettings(Engine& engine) {
  SceneFileState& s = engine.sceneFile;
  // When a type occurs twice in scene 0, the later record wins.
  for (const SceneRecord& r : s.records) {
    if (r.scene != 0) continue;
    const int32_t v = plat::ParseDecimal(r.text());
    switch (r.type) {
      case SettingWidth:
        s.configWidth = v;
        break;
      case SettingHeight:
        s.configHeight = v;
        break;
      case SettingAskFullScreen:
        s.askFullScreen = v;
        break;
      case SettingColorDepth32:
        engine.app.colorDepth32 = v != 0 ? 1 : 0;
        break;
      case SettingAngleSteps:
        SetAngleSteps(s, v);
        break;
      case Setting30000:
        s.setting30000 = v;
        break;
      default:
        break;  // the title waits for the game start; other types are ignored
    }
  }
}

}  // namespace orvel
