// "scene.scn": the one list of records that describes the whole game. Scene 0 holds
// the engine settings, every other scene the names of its resources.
#pragma once
#include <string>
#include <vector>

#include "engine/scene_file_state.h"
#include "platform/bytes.h"

namespace orvel {

struct Engine;

// Parses the file's bytes; false when they cannot be a scene file (too short for its
// count, or a count below -1).
bool ParseSceneFile(const plat::Bytes& bytes, std::vector<SceneRecord>& records);

// Reads the file into the records; on failure shows its message and sets fatalError.
void LoadSceneFile(Engine& engine, const std::string& fileName);

// The defaults of the scene-0 settings.
void SetSceneSettingDefaults(Engine& engine);
// Settings 10100 to 30000 of scene 0, in file order (colorDepth32 included).
void ApplySceneSettings(Engine& engine);
// Sets the angle unit and everything derived from it.
void SetAngleSteps(SceneFileState& s, int32_t steps);

}  // namespace orvel
