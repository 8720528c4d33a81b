// "scene.scn": the records, then the settings of scene 0 read from them.
#include "data/scene_file.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzEngine f;
  if (!orvel::ParseSceneFile(fuzz::BytesOf(data, size), f.engine.sceneFile.records)) return 0;
  orvel::SetSceneSettingDefaults(f.engine);
  orvel::ApplySceneSettings(f.engine);
  return 0;
}
